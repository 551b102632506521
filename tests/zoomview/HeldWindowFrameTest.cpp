// A held window is shut frame and all. A maximised child's window buttons
// stand at the right end of the main window's menu bar and its icon at the
// left end, outside the sub-window the hold disables: no button there, no
// item of its system menu and none of the child's keys acts on a held child.
// It stays open, in its state and held, and the window holding it stays open;
// the buttons and items come back when the hold ends. The same actions on a
// child nobody holds do act, which shows that each reaches its target.
//
// Every press and click goes through the window system as the user's does;
// the keys go to the window the user works in.

#include "HeldWindowFixture.h"

#include "ChildFrameInput.h"
#include "WindowSystem.h"

#include "shell/MenuHandlers.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace ChildFrameInput;

enum class Frame {
    CloseButton,
    MinimiseButton,
    RestoreButton,
    IconDoubleClick,
    IconClick,
    MenuRestore,
    MenuMove,
    MenuSize,
    MenuMinimise,
    MenuMaximise,
    MenuStayOnTop,
    MenuClose,
    MenuNext,
    CtrlF4,
    PlatformCloseKeys,
    CtrlF6,
    CtrlTab,
};

const Frame EveryFrameAction[] = {
    Frame::CloseButton,   Frame::MinimiseButton, Frame::RestoreButton, Frame::IconDoubleClick,
    Frame::IconClick,     Frame::MenuRestore,    Frame::MenuMove,      Frame::MenuSize,
    Frame::MenuMinimise,  Frame::MenuMaximise,   Frame::MenuStayOnTop, Frame::MenuClose,
    Frame::MenuNext,      Frame::CtrlF4,         Frame::PlatformCloseKeys, Frame::CtrlF6,
    Frame::CtrlTab,
};

const char* ToString(Frame f)
{
    switch (f) {
    case Frame::CloseButton: return "CloseButton";
    case Frame::MinimiseButton: return "MinimiseButton";
    case Frame::RestoreButton: return "RestoreButton";
    case Frame::IconDoubleClick: return "IconDoubleClick";
    case Frame::IconClick: return "IconClick";
    case Frame::MenuRestore: return "MenuRestore";
    case Frame::MenuMove: return "MenuMove";
    case Frame::MenuSize: return "MenuSize";
    case Frame::MenuMinimise: return "MenuMinimise";
    case Frame::MenuMaximise: return "MenuMaximise";
    case Frame::MenuStayOnTop: return "MenuStayOnTop";
    case Frame::MenuClose: return "MenuClose";
    case Frame::MenuNext: return "MenuNext";
    case Frame::CtrlF4: return "CtrlF4";
    case Frame::PlatformCloseKeys: return "PlatformCloseKeys";
    case Frame::CtrlF6: return "CtrlF6";
    case Frame::CtrlTab: return "CtrlTab";
    }
    return "?";
}

const char* SystemMenuText(Frame f)
{
    switch (f) {
    case Frame::MenuRestore: return "Restore";
    case Frame::MenuMove: return "Move";
    case Frame::MenuSize: return "Size";
    case Frame::MenuMinimise: return "Minimize";
    case Frame::MenuMaximise: return "Maximize";
    case Frame::MenuStayOnTop: return "Stay on Top";
    case Frame::MenuClose: return "Close";
    case Frame::MenuNext: return "Next";
    default: return nullptr;
    }
}

// The main window's menu bar, its corners and the child's frame in them.
class FrameInReach : public HeldWindowFixture {
protected:
    void SetUp() override
    {
        HeldWindowFixture::SetUp();
        main->resize(1200, 860);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        UserActivates(*main);
        // Another canvas, for the keys that go to the next child.
        ASSERT_EQ(NewScenario(s("Other")), 1);
        other = LoadedDrawForm(1);
        ASSERT_NE(other, nullptr);
        canvas->ShowWindow();
    }
    void TearDown() override
    {
        for (QMdiSubWindow* sub : main->MdiArea().subWindowList())
            if (QMenu* menu = sub->systemMenu())
                menu->hide();
        HeldWindowFixture::TearDown();
    }

    QWidget* Buttons() const { return MenuBarButtons(*main); }
    QWidget* Icon() const { return MenuBarIcon(*main); }

    // The user goes back to the main window to type, where it takes input:
    // not under a modal window, nor while a window over it turns its input off.
    QWidget& WhereKeysGo()
    {
        ActivateForPress(*main);
        QWidget* focus = QApplication::focusWidget();
        return focus ? *focus : *main;
    }
    void UserKeys(QKeyCombination keys) { QTest::keyClick(&WhereKeysGo(), keys.key(), keys.keyboardModifiers()); }
    // Ctrl held down over Tab, then let go: the area's own way to the next child.
    void UserCtrlTab()
    {
        QWidget* to = &WhereKeysGo();
        QTest::keyPress(to, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(to, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(to, Qt::Key_Control);
    }
    // In the keyboard's Move or Size of the system menu: two steps right, Return.
    static void StepRightAndLeave(QMdiSubWindow& sub)
    {
        QTest::keyClick(&sub, Qt::Key_Right);
        QTest::keyClick(&sub, Qt::Key_Right);
        QTest::keyClick(&sub, Qt::Key_Return);
    }

    // The action, done as the user does it on the child the sub-window holds.
    void Do(Frame f, QMdiSubWindow& sub)
    {
        switch (f) {
        case Frame::CloseButton: ClickMenuBarButton(*main, QStyle::SC_MdiCloseButton); break;
        case Frame::MinimiseButton: ClickMenuBarButton(*main, QStyle::SC_MdiMinButton); break;
        case Frame::RestoreButton: ClickMenuBarButton(*main, QStyle::SC_MdiNormalButton); break;
        case Frame::IconDoubleClick: ClickMenuBarIcon(*main, true); break;
        case Frame::IconClick: OpenSystemMenu(*main, sub); break;
        case Frame::MenuRestore:
        case Frame::MenuMove:
        case Frame::MenuSize:
        case Frame::MenuMinimise:
        case Frame::MenuMaximise:
        case Frame::MenuStayOnTop:
        case Frame::MenuClose:
        case Frame::MenuNext:
            ASSERT_TRUE(ChooseFromSystemMenu(*main, sub, SystemMenuText(f))) << SystemMenuText(f);
            if (f == Frame::MenuMove || f == Frame::MenuSize)
                StepRightAndLeave(sub);
            break;
        case Frame::CtrlF4: UserKeys(Qt::CTRL | Qt::Key_F4); break;
        case Frame::PlatformCloseKeys:
            for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Close))
                UserKeys(keys[0]);
            break;
        case Frame::CtrlF6: UserKeys(Qt::CTRL | Qt::Key_F6); break;
        case Frame::CtrlTab: UserCtrlTab(); break;
        }
        QCoreApplication::processEvents();
        ProcessDeletes();
    }

    QPointer<DrawForm> other;
};

// ---- A held child -------------------------------------------------------------------------

// Every hold a maximised child can be seen under. The zoom over its canvas
// leaves none: opening it takes the workspace maximised itself, the canvas
// going back to its normal size, so the menu bar holds the zoom's frame.
std::vector<HoldCase> HoldsOfAMaximisedChild()
{
    std::vector<HoldCase> holds;
    for (const HoldCase& c : EveryHold())
        if (c.holder != Holder::ZoomOverIt)
            holds.push_back(c);
    return holds;
}

class HeldWindowFrame : public FrameInReach, public ::testing::WithParamInterface<HoldCase> {};

// The held child, maximised before the window holding it opened: each action
// of its frame leaves it open, maximised, held and unchanged, the window
// holding it open and nothing asked; the buttons and icon in the menu bar
// and the items of its system menu are off and come back with the release.
TEST_P(HeldWindowFrame, NoFrameActionReachesAMaximisedHeldChild)
{
    const HoldCase& c = GetParam();
    int releases = 0;
    WhileHeld(
        c,
        [&](DrawingWindow& held, QWidget& holder) {
            QMdiSubWindow* sub = held.SubWindow();
            ASSERT_TRUE(held.IsHeld());
            ASSERT_TRUE(sub->isMaximized());
            ASSERT_EQ(Buttons(), sub->maximizedButtonsWidget()) << "its buttons stand in the menu bar";
            ASSERT_EQ(Icon(), sub->maximizedSystemMenuIconWidget()) << "and its icon";
            ASSERT_TRUE(Buttons() && Icon());
            EXPECT_FALSE(Buttons()->isEnabled()) << "the buttons in the menu bar are off";
            EXPECT_FALSE(Icon()->isEnabled()) << "the icon in the menu bar is off";
            for (QAction* item : sub->systemMenu()->actions())
                if (!item->isSeparator()) {
                    EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
                }
            const QPointer<QWidget> holderKept = &holder;
            const QPointer<DrawingWindow> heldKept = &held;
            for (const Frame f : EveryFrameAction) {
                SCOPED_TRACE(ToString(f));
                const std::string before = DescribeAll();
                prompts.clear();
                Do(f, *sub);
                ASSERT_TRUE(heldKept && !heldKept->IsUnloaded()) << "the held child stays open";
                ASSERT_TRUE(holderKept) << "the window holding it stays open";
                EXPECT_TRUE(holderKept->isVisible());
                EXPECT_TRUE(heldKept->IsHeld());
                EXPECT_TRUE(sub->isMaximized()) << "still maximised";
                EXPECT_FALSE(sub->isMinimized());
                EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "no keyboard move or size under way";
                EXPECT_EQ(main->ActiveForm(), heldKept.data()) << "still the child worked on";
                EXPECT_FALSE(sub->systemMenu()->isVisible()) << "no system menu opened";
                EXPECT_TRUE(prompts.calls().empty()) << "asked \"" << prompts.last().text.toStdString() << "\"";
                EXPECT_EQ(DescribeAll(), before);
                if (HasFailure()) {
                    // The next action starts where this one should have left it.
                    sub->systemMenu()->hide();
                    if (!sub->isMaximized())
                        sub->showMaximized();
                    ProcessDeletes();
                }
            }
            // By any path: each item triggered, the menu shown as Qt shows it.
            sub->showSystemMenu();
            for (QAction* item : sub->systemMenu()->actions()) {
                if (item->isSeparator())
                    continue;
                const std::string before = DescribeAll();
                item->trigger();
                QCoreApplication::processEvents();
                EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << item->text().toStdString();
                EXPECT_TRUE(sub->isMaximized()) << item->text().toStdString();
                EXPECT_EQ(DescribeAll(), before) << item->text().toStdString();
            }
            sub->systemMenu()->hide();
            ASSERT_TRUE(heldKept && heldKept->IsHeld() && holderKept);
        },
        {.beforeHold =
             [](DrawingWindow& window) {
                 window.ShowWindow();
                 window.SubWindow()->showMaximized();
             },
         .released =
             [&](DrawingWindow& window) {
                 ++releases;
                 QMdiSubWindow* sub = window.SubWindow();
                 ASSERT_TRUE(sub->isMaximized());
                 ASSERT_NE(Buttons(), nullptr);
                 ASSERT_NE(Icon(), nullptr);
                 EXPECT_TRUE(Buttons()->isEnabled()) << "the buttons are back";
                 EXPECT_TRUE(Icon()->isEnabled()) << "the icon is back";
                 for (const char* text : {"Restore", "Minimize", "Stay on Top", "Close", "Next"}) {
                     const QAction* item = SystemMenuItem(*sub, text);
                     ASSERT_NE(item, nullptr) << text;
                     EXPECT_TRUE(item->isEnabled()) << text << " is back";
                 }
                 for (const char* text : {"Move", "Size", "Maximize"})
                     EXPECT_FALSE(SystemMenuItem(*sub, text)->isEnabled()) << text << " stays off on a maximised child";
             }});
    EXPECT_EQ(releases, 1) << "looked at once it was let go";
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldWindowFrame, ::testing::ValuesIn(HoldsOfAMaximisedChild()), HoldCaseName);

// ---- A child nobody holds -----------------------------------------------------------------

class FreeChildFrame : public FrameInReach, public ::testing::WithParamInterface<Frame> {};

// The same actions on the canvas nobody holds, maximised (not maximised for
// the items a maximised child has off: Move, Size, Maximize): each acts.
TEST_P(FreeChildFrame, EachFrameActionActsOnAChildNobodyHolds)
{
    const Frame f = GetParam();
    QMdiSubWindow* sub = canvas->SubWindow();
    const bool normal = f == Frame::MenuMove || f == Frame::MenuSize || f == Frame::MenuMaximise;
    if (normal) {
        sub->showNormal();
        sub->setGeometry(20, 20, 600, 400);
    } else {
        sub->showMaximized();
    }
    ASSERT_EQ(main->ActiveForm(), canvas);
    ASSERT_TRUE(canvas->isAncestorOf(QApplication::focusWidget())) << "the canvas owns the focus";
    const QRect before = sub->geometry();
    const QString question = s("ARE YOU SURE YOU WANT TO CLOSE Scenario1 ?");
    const bool closes = f == Frame::CloseButton || f == Frame::IconDoubleClick || f == Frame::MenuClose ||
                        f == Frame::CtrlF4 || f == Frame::PlatformCloseKeys;
    if (closes) {
        // Kept through each question it asks.
        const int asks = f == Frame::PlatformCloseKeys ? int(QKeySequence::keyBindings(QKeySequence::Close).size()) : 1;
        for (int i = 0; i < asks; ++i)
            prompts.answer(MsgResult::Cancel);
    }
    Do(f, *sub);

    switch (f) {
    case Frame::CloseButton:
    case Frame::IconDoubleClick:
    case Frame::MenuClose:
    case Frame::CtrlF4:
    case Frame::PlatformCloseKeys:
        ASSERT_FALSE(prompts.calls().empty()) << "nothing asked";
        EXPECT_EQ(prompts.last().text, question);
        EXPECT_EQ(prompts.pending(), 0u) << "asked once for each key";
        EXPECT_FALSE(canvas->IsUnloaded()) << "kept by Cancel";
        break;
    case Frame::MinimiseButton:
    case Frame::MenuMinimise: EXPECT_TRUE(sub->isMinimized()); break;
    case Frame::RestoreButton:
    case Frame::MenuRestore:
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_FALSE(sub->isMinimized());
        break;
    case Frame::MenuMaximise: EXPECT_TRUE(sub->isMaximized()); break;
    case Frame::MenuMove:
        EXPECT_GT(sub->x(), before.x()) << "moved right";
        EXPECT_EQ(sub->size(), before.size());
        break;
    case Frame::MenuSize:
        EXPECT_GT(sub->width(), before.width()) << "wider";
        EXPECT_EQ(sub->pos(), before.topLeft());
        break;
    case Frame::MenuStayOnTop: EXPECT_TRUE(sub->windowFlags().testFlag(Qt::WindowStaysOnTopHint)); break;
    case Frame::IconClick: EXPECT_TRUE(sub->systemMenu()->isVisible()) << "the system menu opened"; break;
    case Frame::MenuNext:
    case Frame::CtrlF6:
    case Frame::CtrlTab:
        EXPECT_EQ(main->ActiveForm(), other.data()) << "the other child is the one worked on";
        EXPECT_TRUE(other->isAncestorOf(QApplication::focusWidget())) << "and owns the focus";
        break;
    }
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "no keyboard move or size left under way";
}

INSTANTIATE_TEST_SUITE_P(Actions, FreeChildFrame, ::testing::ValuesIn(EveryFrameAction),
                         [](const ::testing::TestParamInfo<Frame>& info) { return std::string(ToString(info.param)); });

} // namespace
