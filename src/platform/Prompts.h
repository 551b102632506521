#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

// Icons and button sets of the system's message boxes.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgResult { OK, Cancel, Abort, Retry, Ignore, Yes, No };

// Every box, input box, file, colour and print dialog and the program's exit
// pass through here, so tests can answer them and read back what was asked.
class Prompts {
public:
    virtual ~Prompts() = default;

    // An empty title shows the program's title.
    virtual MsgResult message(const QString& text, const QString& title = QString(),
                              MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::OK) = 0;
    // The empty text means Cancel, as in the system's input boxes.
    virtual QString input(const QString& prompt, const QString& title = QString(),
                          const QString& defaultText = QString()) = 0;
    // Empty when cancelled.
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& folder, const QString& filter) = 0;
    // Windows colour value (0x00BBGGRR); false when cancelled.
    virtual bool chooseColor(quint32& color) = 0;
    // Fills the printer's destination, orientation and copies; false when cancelled.
    virtual bool choosePrinter(QPrinter* printer) = 0;
    // Hands a link to the desktop's opener; false when none would take it.
    virtual bool openUrl(const QString& url) = 0;
    // Ends the program; code is the process's exit status.
    virtual void exitProgram(int code) = 0;
};

// The prompts the program uses; the UI installs its Qt implementation at start,
// tests install a scripted one.
Prompts& prompts();
void setPrompts(Prompts* p);

// The caption of boxes that have no title of their own.
QString ProgramTitle();

// The program's exit through its main window's ordinary close, so that every
// window asks its closing question first. The main window installs how it
// closes (answering false when a window refused); an empty function, or
// none, and the program simply ends.
void SetMainWindowClose(std::function<bool()> close);
// Closes the main window and, once it has closed, ends the program with code
// through the prompts. Answers false when a window refused: the program goes
// on.
bool CloseProgram(int code);
