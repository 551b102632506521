#include "platform/Prompts.h"

#include <QCoreApplication>

namespace {

// Before a real implementation is installed nothing may block: boxes answer
// their first button and inputs are cancelled.
class SilentPrompts final : public Prompts {
public:
    MsgResult message(const QString&, const QString&, MsgIcon, MsgButtons buttons) override
    {
        // The answer has to be a button of the set that was asked for, since callers branch on it.
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgResult::Yes;
        case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
        case MsgButtons::RetryCancel: return MsgResult::Retry;
        default: return MsgResult::OK;
        }
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    bool chooseColor(quint32&) override { return false; }
    bool choosePrinter(QPrinter*) override { return false; }
    bool openUrl(const QString&) override { return false; }
    void exitProgram(int code) override { QCoreApplication::exit(code); }
};

SilentPrompts silent;
Prompts* current = &silent;
std::function<bool()> mainWindowClose;

} // namespace

Prompts& prompts() { return *current; }

// Null brings the silent prompts back, so current is never null. The pointer is only borrowed: an
// installed object must outlive its use here.
void setPrompts(Prompts* p) { current = p ? p : &silent; }

QString ProgramTitle() { return QStringLiteral("VelkorII"); }

void SetMainWindowClose(std::function<bool()> close) { mainWindowClose = std::move(close); }

bool CloseProgram(int code)
{
    // The close comes before the exit, so a refusal returns while nothing has been ended yet.
    if (mainWindowClose && !mainWindowClose())
        return false;
    prompts().exitProgram(code);
    return true;
}
