/*
 * Exercises the slots that hold the open scenario windows: opening, closing, leaving the program
 * and the tool buttons that follow. New takes the lowest free slot and returns its number, or -1
 * when it opens nothing; a confirmed close frees the slot. Whether a slot is in use and whether
 * its window is loaded are separate facts, and one test sets them apart on purpose. Closed windows
 * are destroyed later, so tests call ProcessDeletes before they check that an object is gone.
 * Prompts take their queued answers in order.
 */
#include "MainWindowFixture.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "model/ModelError.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "zoomview/ZoomForm.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "TMark.h"

namespace {

// Compared in full, so the line break must be the pair \r\n and the wording must match to the
// letter.
const QString kLimitMessage = QStringLiteral(
    "Maximum Number Of Possible Concurrently Loaded Scenarios is Exceeded\r\n"
    "You Will Have To Close One Of the Allready Open Scenarios Before Opening A New One");

QString CloseQuestion(const QString& caption)
{
    return QStringLiteral("ARE YOU SURE YOU WANT TO CLOSE ") + caption + QStringLiteral(" ?");
}

class ScenarioSlots : public MainWindowFixture {
protected:
    // New, answering the name prompt with name.
    int NewNamed(const QString& name)
    {
        // The answer has to be waiting before NewScenario runs, because a call without a name asks
        // for one at once.
        prompts.answerInput(name);
        return NewScenario(QString());
    }

    // Checks the buttons and icon along with the text, so the tests for different ways of closing
    // all expect the same question.
    void ExpectCloseQuestion(const PromptCall& call, const QString& caption)
    {
        EXPECT_EQ(call.kind, PromptCall::Message);
        EXPECT_EQ(call.text, CloseQuestion(caption));
        EXPECT_EQ(call.title, "Closing Scenario");
        EXPECT_EQ(call.icon, MsgIcon::Question);
        EXPECT_EQ(call.buttons, MsgButtons::OKCancel);
    }
};

TEST_F(ScenarioSlots, NewFillsTheSlotsInOrderUnderTheirDefaultNamesUntilTheLimit)
{
    for (int slot = 0; slot < ScenarioSlotCount; ++slot) {
        // The name offered counts from 1 and the slots from 0: slot 0 gives Scenario1, slot 10
        // gives Scenario11.
        const QString name = QStringLiteral("Scenario%1").arg(slot + 1);
        ASSERT_EQ(NewNamed(name), slot);
        const PromptCall& asked = prompts.last();
        EXPECT_EQ(asked.kind, PromptCall::Input);
        EXPECT_EQ(asked.text, "Give The Name Of The New Scenario:");
        EXPECT_EQ(asked.title, "Scenario Name");
        EXPECT_EQ(asked.defaultText, name);

        DrawForm* form = LoadedDrawForm(slot);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Caption(), name);
        // The window carries its slot number as text in Tag.
        EXPECT_EQ(form->Tag, QString::number(slot));
        EXPECT_TRUE(ScenarioSlotUsed(slot));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(main->ActiveForm(), form);
        EXPECT_EQ(form->SubWindow()->windowTitle(), name);
    }
    EXPECT_TRUE(ButtonEnabled("Save"));
    EXPECT_TRUE(ButtonEnabled("Print"));

    // Cleared so that the single call counted below is the limit message. With the slots full,
    // that message comes in place of the name prompt.
    prompts.clear();
    prompts.answer(MsgResult::OK);
    EXPECT_EQ(NewScenario(QString()), -1);
    ASSERT_EQ(prompts.calls().size(), 1u) << "the name is not asked for";
    EXPECT_EQ(prompts.last().kind, PromptCall::Message);
    EXPECT_EQ(prompts.last().text, kLimitMessage);
    EXPECT_EQ(prompts.last().title, ProgramTitle());
    EXPECT_EQ(prompts.last().icon, MsgIcon::None);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
    EXPECT_EQ(main->MdiArea().subWindowList().size(), ScenarioSlotCount);
}

TEST_F(ScenarioSlots, ACancelledNameLeavesTheSlotFreeAndAGivenNameIsNotAskedFor)
{
    // A null string plays the part of Cancel in the name prompt.
    prompts.answerInput(QString());
    EXPECT_EQ(NewScenario(QString()), -1);
    EXPECT_FALSE(ScenarioSlotUsed(0));
    EXPECT_TRUE(main->MdiArea().subWindowList().isEmpty());
    EXPECT_FALSE(ButtonEnabled("Save"));

    prompts.clear();
    EXPECT_EQ(NewNamed("Scenario1"), 0);
    EXPECT_EQ(prompts.last().defaultText, "Scenario1") << "the same slot is offered again";

    prompts.clear();
    // A name passed in skips the prompt and is not checked against the open windows, so slots 0
    // and 1 now both show Scenario1. Slots, not captions, tell scenarios apart.
    EXPECT_EQ(NewScenario("Scenario1"), 1) << "a loader's name, even one shown already";
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(LoadedDrawForm(1)->Caption(), "Scenario1");
}

TEST_F(ScenarioSlots, ClosingAsksAndCancelKeepsTheWindowAndItsSlot)
{
    ASSERT_EQ(NewNamed("Scenario1"), 0);
    DrawForm* form = LoadedDrawForm(0);
    prompts.clear();

    prompts.answer(MsgResult::Cancel);
    // The close is declined here, so window, visibility and slot must all be as they were.
    CloseScenario();
    ASSERT_EQ(prompts.calls().size(), 1u);
    ExpectCloseQuestion(prompts.last(), "Scenario1");
    EXPECT_EQ(LoadedDrawForm(0), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(ScenarioSlotUsed(0));

    // A declined close keeps the slot in use, so New takes the next one.
    EXPECT_EQ(NewNamed("Scenario2"), 1);
}

TEST_F(ScenarioSlots, ConfirmingFreesTheSlotAndTheNextUseOpensAFreshWindow)
{
    ASSERT_EQ(NewNamed("Scenario1"), 0);
    // A QPointer turns null when its object is destroyed, which a plain pointer could not show.
    QPointer<DrawForm> form = LoadedDrawForm(0);
    // A mark on the old window: a new one starts at 0, so a 7 found later would mean that the old
    // window had been used again.
    form->LabelsNo = 7;

    prompts.answer(MsgResult::OK);
    CloseScenario();
    ExpectCloseQuestion(prompts.last(), "Scenario1");
    EXPECT_FALSE(ScenarioSlotUsed(0));
    EXPECT_EQ(LoadedDrawForm(0), nullptr);
    // The slot is free and the window no longer listed before this point; the object itself is
    // checked after the pending deletions have run.
    ProcessDeletes();
    EXPECT_TRUE(form.isNull()) << "the window goes with its sub-window";
    EXPECT_TRUE(main->MdiArea().subWindowList().isEmpty());

    EXPECT_EQ(NewNamed("Again"), 0);
    EXPECT_EQ(LoadedDrawForm(0)->LabelsNo, 0);
    EXPECT_EQ(LoadedDrawForm(0)->Caption(), "Again");
}

// A free slot whose window is still open (the demo's, in slot 10 once slots
// 0 to 9 are in use) gets it closed first, through its question, after the
// name is given: a new scenario starts empty. Cancel there opens nothing.
TEST_F(ScenarioSlots, AnOpenWindowInAFreeSlotClosesFirstSoTheNewScenarioStartsEmpty)
{
    // Passing the names in avoids ten prompts and leaves slot 10 as the one free slot.
    for (int slot = 0; slot < 10; ++slot)
        ASSERT_EQ(NewScenario(QStringLiteral("S%1").arg(slot)), slot);
    // DrawForms gives the window of a slot without marking the slot as used, which is how an open
    // window comes to stand in a free slot.
    QPointer<DrawForm> demo = &DrawForms(10);
    // One node on the old canvas, so a scenario that took over its contents would be noticed.
    demo->Labels().Add(100, 1050, 100, 450, QStringLiteral("RS1"), TMark::Recordset);
    demo->Tag = QStringLiteral("10");
    demo->ShowWindow();
    ASSERT_FALSE(ScenarioSlotUsed(10));
    prompts.clear();

    // Two answers for two prompts: the name first, then the question about the old window.
    prompts.answerInput(QStringLiteral("Scenario11")).answer(MsgResult::Cancel);
    EXPECT_EQ(NewScenario(QString()), -1);
    ASSERT_EQ(prompts.calls().size(), 2u);
    EXPECT_EQ(prompts.calls()[0].defaultText, "Scenario11");
    ExpectCloseQuestion(prompts.calls()[1], "Drawing");
    // After Cancel the old window keeps its caption and its node, and the name just typed is
    // dropped.
    EXPECT_EQ(LoadedDrawForm(10), demo.data());
    EXPECT_EQ(demo->Caption(), "Drawing");
    EXPECT_EQ(demo->Labels().Count(), 1);
    EXPECT_FALSE(ScenarioSlotUsed(10));

    prompts.clear();
    prompts.answerInput(QStringLiteral("Scenario11")).answer(MsgResult::OK);
    EXPECT_EQ(NewScenario(QString()), 10);
    ProcessDeletes();
    // Confirmed this time: the old window is destroyed, and slot 10 holds another one with no
    // nodes.
    EXPECT_TRUE(demo.isNull());
    DrawForm* form = LoadedDrawForm(10);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), "Scenario11");
    EXPECT_EQ(form->Labels().Count(), 0);
    EXPECT_EQ(form->LabelsNo, 0);
    EXPECT_TRUE(ScenarioSlotUsed(10));
    EXPECT_EQ(main->ActiveForm(), form);
}

TEST_F(ScenarioSlots, NewTakesTheFirstFreeSlot)
{
    for (const char* name : {"A", "B", "C", "D"})
        NewNamed(QString::fromLatin1(name));
    // Closing slot 2 of 0 to 3 leaves a gap. New must fill it and not go on to slot 4, and the
    // name offered follows the slot: 2 + 1 gives Scenario3.
    prompts.answer(MsgResult::OK);
    ASSERT_TRUE(LoadedDrawForm(2)->CloseWindow());
    prompts.clear();

    EXPECT_EQ(NewNamed("E"), 2);
    EXPECT_EQ(prompts.last().defaultText, "Scenario3");
}

TEST_F(ScenarioSlots, EveryWayOfClosingAsks)
{
    NewNamed("Scenario1");
    NewNamed("Scenario2");
    NewNamed("Scenario3");
    prompts.clear();

    prompts.answer(MsgResult::Cancel);
    // close() returns false when the window refuses its close event, so the result itself tells
    // that Cancel was respected.
    EXPECT_FALSE(LoadedDrawForm(0)->SubWindow()->close()) << "the sub-window's close box";
    ExpectCloseQuestion(prompts.last(), "Scenario1");

    prompts.answer(MsgResult::OK);
    EXPECT_TRUE(LoadedDrawForm(1)->close()) << "the window itself";
    ExpectCloseQuestion(prompts.last(), "Scenario2");
    EXPECT_FALSE(ScenarioSlotUsed(1));
    ProcessDeletes();
    // Three were opened and one was confirmed; the declined one still counts.
    EXPECT_EQ(main->MdiArea().subWindowList().size(), 2) << "its sub-window went with it";
}

TEST_F(ScenarioSlots, ClosingTheLastCanvasTurnsTheToolsOff)
{
    NewNamed("Scenario1");
    NewNamed("Scenario2");
    // Switched on first, so that the change to off further down is a real one.
    EnableDrawTools();
    ASSERT_TRUE(CanvasToolsOn);

    prompts.answer(MsgResult::OK);
    LoadedDrawForm(1)->CloseWindow();
    EXPECT_TRUE(CanvasToolsOn) << "one canvas is still open";
    EXPECT_TRUE(ButtonEnabled("Save"));

    prompts.answer(MsgResult::OK);
    // The canvas in slot 0 is the last one. Its closing turns off both tool flags and the Save,
    // Print and Undo buttons.
    CloseScenario();
    EXPECT_FALSE(CanvasToolsOn);
    EXPECT_FALSE(ZoomToolsOn);
    EXPECT_FALSE(ButtonEnabled("Save"));
    EXPECT_FALSE(ButtonEnabled("Print"));
    EXPECT_FALSE(ButtonEnabled("Undo"));
}

TEST_F(ScenarioSlots, CloseActsOnTheActiveCanvasAndKeepsSaveWhileOneIsLeft)
{
    NewNamed("Scenario1");
    NewNamed("Scenario2");
    EXPECT_TRUE(CanvasToolsOn) << "the canvas shown took the focus";
    prompts.clear();

    prompts.answer(MsgResult::OK);
    CloseScenario();
    // The canvas opened last is the active one, so the question names Scenario2. Once it is gone,
    // the remaining canvas becomes active.
    ExpectCloseQuestion(prompts.last(), "Scenario2");
    EXPECT_NE(LoadedDrawForm(0), nullptr);
    EXPECT_EQ(main->ActiveForm(), LoadedDrawForm(0));
    EXPECT_TRUE(ButtonEnabled("Save"));
    EXPECT_TRUE(ButtonEnabled("Print"));
}

TEST_F(ScenarioSlots, ACanvasThatGetsTheFocusTurnsTheCanvasToolsOn)
{
    NewNamed("Scenario1");
    DrawForm* form = LoadedDrawForm(0);
    // Buttons and flag are both put off, so that what is on afterwards was switched on by the
    // focus.
    DisableAllTools();
    CanvasToolsOn = false;
    // The active canvas holds the focus already: it goes away first.
    main->setFocus();
    form->FocusDummy()->setFocus();
    EXPECT_TRUE(CanvasToolsOn);
    EXPECT_FALSE(ZoomToolsOn);
    EXPECT_TRUE(ButtonEnabled("Print"));
}

TEST_F(ScenarioSlots, TheExitAsksEachCanvasInSlotOrderAndAnyCancelKeepsTheProgram)
{
    for (const char* name : {"S0", "S1", "S2"})
        NewNamed(QString::fromLatin1(name));
    // Closing slot 1 and filling it again makes the order of opening S0, S2, S1b, which differs
    // from the slot order S0, S1b, S2 expected below.
    prompts.answer(MsgResult::OK);
    LoadedDrawForm(1)->CloseWindow();
    NewScenario("S1b"); // slot 1 again, opened last
    prompts.clear();

    // Slot order: S0 closes, S1b cancels, S2 closes; S1b is asked again and cancels.
    prompts.answer(MsgResult::OK).answer(MsgResult::Cancel).answer(MsgResult::OK).answer(MsgResult::Cancel);
    EXPECT_FALSE(main->close());
    ASSERT_EQ(prompts.calls().size(), 4u);
    const char* asked[] = {"S0", "S1b", "S2", "S1b"};
    for (int i = 0; i < 4; ++i)
        ExpectCloseQuestion(prompts.calls()[size_t(i)], QString::fromLatin1(asked[i]));
    EXPECT_TRUE(main->isVisible());
    ASSERT_NE(LoadedDrawForm(1), nullptr);
    // A cancelled exit does not bring back the windows already confirmed: S0 and S2 stay closed.
    EXPECT_EQ(LoadedDrawForm(0), nullptr);
    EXPECT_EQ(LoadedDrawForm(2), nullptr);

    prompts.clear();
    // One canvas is left and one answer is queued; the single call counted below shows that a
    // confirmed close is not asked about twice.
    prompts.answer(MsgResult::OK);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(prompts.calls().size(), 1u);
}

TEST_F(ScenarioSlots, TheExitWithNoCanvasAsksNothing)
{
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(ScenarioSlots, ClosingTheZoomWindowLeavesTheCanvasesAlone)
{
    NewNamed("Scenario1");
    ZoomForm& zoom = ZoomForm::Instance();
    zoom.ShowWindow();
    ASSERT_EQ(main->ActiveForm(), &zoom);
    prompts.clear();
    // The command acts on the active window. That is the zoom window here, which closes without a
    // question.
    CloseScenario();
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
    EXPECT_NE(LoadedDrawForm(0), nullptr);
    EXPECT_TRUE(ButtonEnabled("Save"));
}

TEST_F(ScenarioSlots, ASlotOutsideZeroToTenRaises)
{
    // The nearest numbers outside the range on both sides, -1 and the slot count. Both functions
    // must raise for them instead of returning a window or a flag.
    for (int slot : {-1, ScenarioSlotCount}) {
        EXPECT_THROW(DrawForms(slot), ModelError);
        EXPECT_THROW(ScenarioSlotUsed(slot), ModelError);
    }
}

} // namespace
