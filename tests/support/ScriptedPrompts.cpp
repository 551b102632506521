/*
 * Answers the program's dialogs from a script and keeps a record of them. The answer methods queue
 * one variant each in answers_, whose alternative tells the kind of prompt it is meant for. A
 * message, input, file, color or printer prompt fills in a PromptCall and hands it to take, which
 * records it and pops the front answer if the kind fits. Links and program exits are recorded
 * without using up an answer. Queue the answers before the code under test runs, in the order its
 * prompts will come.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

// replaced_ must be read before setPrompts runs, or it would point at this object. Nested scripts
// have to go in reverse order of their making; otherwise a destructor would put back one that is
// already gone.
ScriptedPrompts::ScriptedPrompts() : replaced_(&prompts()) { setPrompts(this); }

ScriptedPrompts::~ScriptedPrompts()
{
    setPrompts(replaced_);
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " scripted answer(s) were never asked for";
}

ScriptedPrompts& ScriptedPrompts::answer(MsgResult r) { answers_.emplace_back(r); return *this; }
ScriptedPrompts& ScriptedPrompts::answerInput(const QString& text) { answers_.emplace_back(text); return *this; }
// The wrapper gives a path its own alternative in the variant, so a file answer can't serve an
// input prompt, though both hold a QString.
ScriptedPrompts& ScriptedPrompts::answerFile(const QString& path) { answers_.emplace_back(FileAnswer{path}); return *this; }
// An empty optional scripts a cancelled color dialog.
ScriptedPrompts& ScriptedPrompts::answerColor(std::optional<quint32> c) { answers_.emplace_back(ColorAnswer{c}); return *this; }
ScriptedPrompts& ScriptedPrompts::answerPrinter(std::function<bool(QPrinter*)> configure)
{
    answers_.emplace_back(PrinterAnswer{std::move(configure)});
    return *this;
}

std::vector<PromptCall> ScriptedPrompts::messages() const
{
    std::vector<PromptCall> out;
    for (const PromptCall& c : calls_)
        if (c.kind == PromptCall::Message)
            out.push_back(c);
    return out;
}

// The reference points into calls_, so the next prompt or clear() can invalidate it; copy what has
// to last longer.
const PromptCall& ScriptedPrompts::last() const
{
    static const PromptCall none;
    if (calls_.empty()) {
        ADD_FAILURE() << "no prompt was shown";
        return none;
    }
    return calls_.back();
}

// An answer of the wrong kind stays at the front. With Yes and then "abc" queued, an input prompt
// fails and gets nothing, the next message box takes Yes, and "abc" is left for the destructor to
// report.
template <typename T> std::optional<T> ScriptedPrompts::take(const PromptCall& call)
{
    calls_.push_back(call);
    if (answers_.empty() || !std::holds_alternative<T>(answers_.front())) {
        ADD_FAILURE() << "unexpected prompt \"" << call.text.toStdString() << "\" titled \""
                      << call.title.toStdString() << "\"";
        return std::nullopt;
    }
    T answer = std::get<T>(answers_.front());
    answers_.pop_front();
    return answer;
}

MsgResult ScriptedPrompts::message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons)
{
    PromptCall c;
    c.kind = PromptCall::Message;
    c.text = text;
    c.title = title.isEmpty() ? ProgramTitle() : title;
    c.icon = icon;
    c.buttons = buttons;
    // An empty std::function throws when called, hence the test of passOver_ first. The queue
    // isn't looked at here, so an answer meant for a later box keeps its place.
    if (buttons == MsgButtons::OK && passOver_ && passOver_(c)) {
        calls_.push_back(c);
        return MsgResult::OK;
    }
    const std::optional<MsgResult> a = take<MsgResult>(c);
    if (a)
        return *a;
    // The failure take adds doesn't stop the test, so the caller still needs a result to go on
    // with.
    return buttons == MsgButtons::OK ? MsgResult::OK : MsgResult::Cancel;
}

QString ScriptedPrompts::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    PromptCall c;
    c.kind = PromptCall::Input;
    c.text = prompt;
    c.title = title.isEmpty() ? ProgramTitle() : title;
    c.defaultText = defaultText;
    return take<QString>(c).value_or(QString());
}

QString ScriptedPrompts::openFile(const QString& title, const QString& folder, const QString& filter)
{
    PromptCall c;
    c.kind = PromptCall::OpenFile;
    c.text = title;
    c.title = title;
    // Folder and filter share one field: "/tmp" and "*.txt" are recorded as "/tmp|*.txt".
    c.defaultText = folder + QLatin1Char('|') + filter;
    const std::optional<FileAnswer> a = take<FileAnswer>(c);
    return a ? a->path : QString();
}

QString ScriptedPrompts::saveFile(const QString& title, const QString& folder, const QString& filter)
{
    PromptCall c;
    c.kind = PromptCall::SaveFile;
    c.text = title;
    c.title = title;
    c.defaultText = folder + QLatin1Char('|') + filter;
    const std::optional<FileAnswer> a = take<FileAnswer>(c);
    return a ? a->path : QString();
}

bool ScriptedPrompts::chooseColor(quint32& color)
{
    PromptCall c;
    c.kind = PromptCall::Color;
    c.text = QStringLiteral("color");
    const std::optional<ColorAnswer> a = take<ColorAnswer>(c);
    // The outer optional is empty when no answer fitted, the inner one when the script cancels.
    // Either way the caller's color stays unchanged.
    if (!a || !a->color)
        return false;
    color = *a->color;
    return true;
}

bool ScriptedPrompts::choosePrinter(QPrinter* printer)
{
    PromptCall c;
    c.kind = PromptCall::Printer;
    c.text = QStringLiteral("printer");
    const std::optional<PrinterAnswer> a = take<PrinterAnswer>(c);
    // The scripted function sets up the caller's printer itself, and its result tells whether the
    // dialog was accepted; an empty function counts as cancelled.
    return a && a->configure && a->configure(printer);
}

bool ScriptedPrompts::openUrl(const QString& url)
{
    PromptCall c;
    c.kind = PromptCall::Url;
    c.text = url;
    calls_.push_back(c);
    return urlsOpen_;
}

void ScriptedPrompts::exitProgram(int code)
{
    PromptCall c;
    c.kind = PromptCall::Exit;
    c.exitCode = code;
    calls_.push_back(c);
    // Control returns to the caller, so code after an exit still runs in a test. A second exit
    // overwrites the first code here, while calls_ keeps both.
    exitCode_ = code;
}

const char* ToString(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return "None";
    case MsgIcon::Critical: return "Critical";
    case MsgIcon::Question: return "Question";
    case MsgIcon::Exclamation: return "Exclamation";
    case MsgIcon::Information: return "Information";
    }
    // Reached by a value outside the enumerators; leaving out a default label lets compilers warn
    // when a new enumerator has no case.
    return "?";
}

const char* ToString(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return "OK";
    case MsgButtons::OKCancel: return "OKCancel";
    case MsgButtons::AbortRetryIgnore: return "AbortRetryIgnore";
    case MsgButtons::YesNoCancel: return "YesNoCancel";
    case MsgButtons::YesNo: return "YesNo";
    case MsgButtons::RetryCancel: return "RetryCancel";
    }
    return "?";
}

const char* ToString(MsgResult result)
{
    switch (result) {
    case MsgResult::OK: return "OK";
    case MsgResult::Cancel: return "Cancel";
    case MsgResult::Abort: return "Abort";
    case MsgResult::Retry: return "Retry";
    case MsgResult::Ignore: return "Ignore";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
    }
    return "?";
}
