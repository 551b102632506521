#pragma once

#include "ScriptedPrompts.h"
#include "TestRepository.h"
#include "shell/MDIForm1.h"
#include "shell/ToolBarEnableFunctions.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <optional>

// A new main window, shown and active, with the tools in their first state.
inline MDIForm1& ShowMainWindow()
{
    CanvasToolsOn = false;
    ZoomToolsOn = false;
    MDIForm1& main = MDIForm1::Instance();
    main.resize(1000, 700);
    main.show();
    QApplication::setActiveWindow(&main);
    return main;
}

// A shown main window with no canvas open and the tools in their first
// state, on a fresh SQLite repository made by the creation script (a canvas
// reads the data types when it opens); every prompt must be scripted. The main window goes at the end,
// its windows with it.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        repository.emplace(TestDatabase::SQLite);
        repository->create();
        repository->useAsRepository();
        main = &ShowMainWindow();
    }
    void TearDown() override
    {
        MDIForm1::Destroy();
        ProcessDeletes();
    }

    // Windows closed go once the event loop gets to them.
    static void ProcessDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    bool ButtonEnabled(const char* key) const { return main->MenuBarButton(QString::fromLatin1(key))->isEnabled(); }

    std::optional<TestRepository> repository;
    ScriptedPrompts prompts;
    MDIForm1* main = nullptr;
};
