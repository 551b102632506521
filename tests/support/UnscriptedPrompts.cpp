/*
 * Passes every prompt on to the prompts it was installed over and returns their answer, after
 * adding a test failure when a message is an error box. A ScriptedPrompts made later takes its
 * place and puts it back when it goes.
 */
#include "UnscriptedPrompts.h"

#include <gtest/gtest.h>

namespace {

// Critical with YesNo counts as an error, Exclamation with YesNo doesn't.
bool IsErrorBox(MsgIcon icon, MsgButtons buttons)
{
    return icon == MsgIcon::Critical || (icon == MsgIcon::Exclamation && buttons == MsgButtons::OK);
}

} // namespace

void UnscriptedPrompts::Install()
{
    // Being static, it wraps the prompts found at the first call; a second Install reuses it
    // instead of wrapping it in itself.
    static UnscriptedPrompts unscripted(prompts());
    setPrompts(&unscripted);
}

MsgResult UnscriptedPrompts::message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons)
{
    if (IsErrorBox(icon, buttons))
        ADD_FAILURE() << "An unscripted " << (icon == MsgIcon::Critical ? "critical" : "exclamation")
                      << " box: " << text.toStdString() << " (titled \""
                      << (title.isEmpty() ? ProgramTitle() : title).toStdString() << "\")";
    // ADD_FAILURE doesn't end the test, so the box still gets its answer.
    return m_answers.message(text, title, icon, buttons);
}

QString UnscriptedPrompts::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    return m_answers.input(prompt, title, defaultText);
}

QString UnscriptedPrompts::openFile(const QString& title, const QString& folder, const QString& filter)
{
    return m_answers.openFile(title, folder, filter);
}

QString UnscriptedPrompts::saveFile(const QString& title, const QString& folder, const QString& filter)
{
    return m_answers.saveFile(title, folder, filter);
}

bool UnscriptedPrompts::chooseColor(quint32& color) { return m_answers.chooseColor(color); }

bool UnscriptedPrompts::choosePrinter(QPrinter* printer) { return m_answers.choosePrinter(printer); }

bool UnscriptedPrompts::openUrl(const QString& url) { return m_answers.openUrl(url); }

void UnscriptedPrompts::exitProgram(int code) { m_answers.exitProgram(code); }
