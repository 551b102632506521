/*
 * Checks the window helpers for grid rounding, larger and smaller values, suspended drawing, the
 * help page and windows kept on top. Drawing and stacking are tried on real widgets. The help
 * tests call LoadOptions() before ShowHelp() and read from ScriptedPrompts, in order, what was
 * asked of the user's desktop.
 */
#include "ScriptedPrompts.h"
#include "model/OptionsData.h"
#include "platform/TwipsArithmetic.h"
#include "platform/WindowHelpers.h"

#include <QTest>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(WindowHelpers, SnapToGridRoundsToTheHundredHalvesToTheEvenOne)
{
    // 150 is 1.5 hundreds and 250 is 2.5: both go to the even 2, so 200. Just off the half, 149
    // gives 100 and 151 gives 200. For -50 the sign of the zero does not matter, as 0 and -0
    // compare equal.
    const struct {
        double x, snapped;
    } cases[] = {
        {50, 0}, {150, 200}, {250, 200}, {350, 400}, {-150, -200}, {149, 100}, {151, 200}, {-50, 0}, {475, 500},
        {1049.99, 1000}, {56.25, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapToGrid(c.x), c.snapped) << c.x;
}

TEST(WindowHelpers, MaxAndMinOfEqualValuesAnswerTheSecond)
{
    EXPECT_EQ(MaxSingle(3, 3), 3);
    EXPECT_EQ(MinSingle(3, 3), 3);
    // 0 and -0 are equal: the sign tells which one came back.
    EXPECT_TRUE(std::signbit(MaxSingle(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(MinSingle(0.0, -0.0)));
    EXPECT_EQ(MaxSingle(2, 5), 5);
    EXPECT_EQ(MaxSingle(5, 2), 5);
    EXPECT_EQ(MinSingle(2, 5), 2);
    EXPECT_EQ(MinSingle(5, 2), 2);
}

class PaintCounter final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(WindowHelpers, LockRedrawSuspendsDrawingAndUnlockingRepaintsEvenUnlocked)
{
    PaintCounter window;
    window.resize(50, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // How many paints showing takes may vary, so the later counts are relative to this one.
    const int shown = window.paints;

    LockRedraw(window, true);
    EXPECT_FALSE(window.updatesEnabled());
    window.repaint();
    EXPECT_EQ(window.paints, shown);

    LockRedraw(window, false);
    EXPECT_TRUE(window.updatesEnabled());
    // No events are processed in between, so unlocking has to paint at once; a paint merely posted
    // would not be counted yet.
    EXPECT_EQ(window.paints, shown + 1);

    LockRedraw(window, false);
    // Qt's setUpdatesEnabled(true) does nothing on a widget already enabled, so this paint needs a
    // repaint of its own.
    EXPECT_EQ(window.paints, shown + 2);
}

TEST(WindowHelpers, ShowHelpOpensTheHelpFileOfTheProgramFolder)
{
    LoadOptions();
    ScriptedPrompts prompts;
    ShowHelp();
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().kind, PromptCall::Url);
    EXPECT_EQ(QUrl(prompts.last().text).toLocalFile(), HelpFilePath);
}

TEST(WindowHelpers, AHelpPageNothingOpensIsGivenByItsPath)
{
    LoadOptions();
    ScriptedPrompts prompts;
    // The page fails to open, and the message box that follows is answered with OK.
    prompts.urlsOpen(false).answer(MsgResult::OK);
    ShowHelp();
    // Stops the test here if a call is lacking, before calls()[0] and last() are read.
    ASSERT_EQ(prompts.calls().size(), 2u);
    EXPECT_EQ(prompts.calls()[0].kind, PromptCall::Url);
    EXPECT_EQ(prompts.last().kind, PromptCall::Message);
    EXPECT_EQ(prompts.last().text, "THE HELP PAGE COULD NOT BE OPENED!\r\nYou Can Open It In A Web Browser From:\r\n" +
                                       HelpFilePath);
    EXPECT_EQ(prompts.last().title, "Help");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Information);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
}

TEST(WindowHelpers, SetTopMostKeepsAWindowOnTopWhereItWas)
{
    QWidget window;
    window.setGeometry(120, 80, 200, 100);
    window.show();
    const QRect before = window.geometry();
    SetTopMost(window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing the flags of a visible widget hides it in Qt, so it must be shown again, in the
    // same place.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);

    // A window not shown before gets the flag but must not appear because of it.
    QWidget hidden;
    SetTopMost(hidden);
    EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(hidden.isVisible());
}

} // namespace
