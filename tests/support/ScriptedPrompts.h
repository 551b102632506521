#pragma once

#include "platform/Prompts.h"

class QPrinter;

#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// What a prompt asked, for assertions on exact texts, titles and icons.
struct PromptCall {
    enum Kind { Message, Input, OpenFile, SaveFile, Color, Printer, Url, Exit };
    Kind kind = Message;
    QString text; // message text, input prompt, dialog title or URL
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    QString defaultText;
    int exitCode = 0;
};

// Replays queued answers in order and records every call. A prompt with no
// queued answer of its kind fails the test with its text; so does an answer
// left unused when the object goes. Installs itself for its lifetime and then
// gives the prompts back to those it replaced.
class ScriptedPrompts final : public Prompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    ScriptedPrompts& answer(MsgResult r);
    ScriptedPrompts& answerInput(const QString& text);
    ScriptedPrompts& answerFile(const QString& path);
    ScriptedPrompts& answerColor(std::optional<quint32> color);
    ScriptedPrompts& answerPrinter(std::function<bool(QPrinter*)> configure);
    // Boxes with an OK button alone that the test lets come whenever they
    // do: answered OK without taking a scripted answer, and recorded. Empty:
    // none (the default).
    ScriptedPrompts& passOver(std::function<bool(const PromptCall&)> box)
    {
        passOver_ = std::move(box);
        return *this;
    }
    // Whether links are taken by an opener from now on; they are at first.
    ScriptedPrompts& urlsOpen(bool opened)
    {
        urlsOpen_ = opened;
        return *this;
    }

    const std::vector<PromptCall>& calls() const { return calls_; }
    std::vector<PromptCall> messages() const;
    const PromptCall& last() const;
    void clear() { calls_.clear(); }
    bool exited() const { return exitCode_.has_value(); }
    int exitCode() const { return exitCode_.value_or(-1); }
    std::size_t pending() const { return answers_.size(); }

    MsgResult message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override;
    bool chooseColor(quint32& color) override;
    bool choosePrinter(QPrinter* printer) override;
    bool openUrl(const QString& url) override;
    void exitProgram(int code) override;

private:
    struct FileAnswer { QString path; };
    struct ColorAnswer { std::optional<quint32> color; };
    struct PrinterAnswer { std::function<bool(QPrinter*)> configure; };
    using Answer = std::variant<MsgResult, QString, FileAnswer, ColorAnswer, PrinterAnswer>;

    template <typename T> std::optional<T> take(const PromptCall& call);

    std::deque<Answer> answers_;
    std::vector<PromptCall> calls_;
    std::optional<int> exitCode_;
    bool urlsOpen_ = true;
    std::function<bool(const PromptCall&)> passOver_;
    Prompts* replaced_;
};

const char* ToString(MsgIcon icon);
const char* ToString(MsgButtons buttons);
const char* ToString(MsgResult result);
