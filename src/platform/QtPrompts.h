#pragma once

#include "platform/Prompts.h"

// The real dialogs, for the running program.
class QtPrompts final : public Prompts {
public:
    MsgResult message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override;
    bool chooseColor(quint32& color) override;
    bool choosePrinter(QPrinter* printer) override;
    bool openUrl(const QString& url) override;
    void exitProgram(int code) override;
};
