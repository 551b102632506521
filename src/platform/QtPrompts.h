#pragma once

#include "platform/Prompts.h"

class QWidget;

// The real dialogs, for the running program. Each opens above the window it
// answers (BoxOwner), whatever was active a moment before, and above the
// windows kept on top (OpenAboveAll).
class QtPrompts final : public Prompts {
public:
    // Starts following which window the user works in.
    QtPrompts();

    // The window a box asked now belongs to, which the window system keeps
    // it above: the modal window on top when there is one (a box asked over
    // another, or from the LDL wizard); else the window the user activated
    // last that still takes input (a dialog that disabled the one beneath it
    // answers before that one); else none. Not simply the active window: a
    // box that just closed leaves none, or one the window system has not yet
    // told of, and a box owned by no window or by the disabled main window
    // opens below the dialogs kept on top.
    static QWidget* BoxOwner();
    MsgResult message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override;
    bool chooseColor(quint32& color) override;
    bool choosePrinter(QPrinter* printer) override;
    bool openUrl(const QString& url) override;
    void exitProgram(int code) override;
};
