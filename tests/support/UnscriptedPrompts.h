#pragma once

#include "platform/Prompts.h"

// The prompts of a test that scripted none: they answer as the program does
// before its real prompts are installed, except that an error box fails the
// running test with the box's text. A test that meets an error it did not ask
// for has passed over a fault the box would have hidden. An error box is one
// that tells the user something failed or was refused: a critical box, or an
// exclamation box that only tells (its one button OK); boxes that ask and
// notices are answered as before.
class UnscriptedPrompts final : public Prompts {
public:
    // Puts them in place of the prompts in force, whose answers they give;
    // both test mains call it before the first test.
    static void Install();

    MsgResult message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override;
    bool chooseColor(quint32& color) override;
    bool choosePrinter(QPrinter* printer) override;
    bool openUrl(const QString& url) override;
    void exitProgram(int code) override;

private:
    explicit UnscriptedPrompts(Prompts& answers) : m_answers(answers) {}

    Prompts& m_answers;
};
