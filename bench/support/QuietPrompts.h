#pragma once

#include "platform/Prompts.h"

// Answers every box with OK and keeps the program running: the benchmarks
// measure the work, not a dialog.
class QuietPrompts final : public Prompts {
public:
    // The last box's text, to tell why a step failed.
    QString lastMessage;

    MsgResult message(const QString& text, const QString&, MsgIcon, MsgButtons) override
    {
        lastMessage = text;
        return MsgResult::OK;
    }
    QString input(const QString&, const QString&, const QString& defaultText) override { return defaultText; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    bool chooseColor(quint32&) override { return false; }
    bool choosePrinter(QPrinter*) override { return false; }
    bool openUrl(const QString&) override { return true; }
    void exitProgram(int) override {}
};
