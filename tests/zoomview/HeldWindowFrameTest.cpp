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

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace ChildFrameInput;

std::string CaptionOf(const DrawingWindow* window) { return window ? window->Caption().toStdString() : "(none)"; }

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
    MenuClose,
    MenuNext,
    CtrlF4,
    PlatformCloseKeys,
    CtrlF6,
    CtrlTab,
};

const Frame EveryFrameAction[] = {
    Frame::CloseButton,  Frame::MinimiseButton, Frame::RestoreButton, Frame::IconDoubleClick,
    Frame::IconClick,    Frame::MenuRestore,    Frame::MenuMove,      Frame::MenuSize,
    Frame::MenuMinimise, Frame::MenuMaximise,   Frame::MenuClose,     Frame::MenuNext,
    Frame::CtrlF4,       Frame::PlatformCloseKeys, Frame::CtrlF6,     Frame::CtrlTab,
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
    case Frame::MenuClose: return "MenuClose";
    case Frame::MenuNext: return "MenuNext";
    case Frame::CtrlF4: return "CtrlF4";
    case Frame::PlatformCloseKeys: return "PlatformCloseKeys";
    case Frame::CtrlF6: return "CtrlF6";
    case Frame::CtrlTab: return "CtrlTab";
    }
    return "?";
}

void PrintTo(Frame f, std::ostream* os) { *os << ToString(f); }

const char* SystemMenuText(Frame f)
{
    switch (f) {
    case Frame::MenuRestore: return "Restore";
    case Frame::MenuMove: return "Move";
    case Frame::MenuSize: return "Size";
    case Frame::MenuMinimise: return "Minimize";
    case Frame::MenuMaximise: return "Maximize";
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

    // The action, done as the user does it on the child the sub-window holds;
    // for an item of the system menu, what became of the choice.
    std::optional<Choice> Do(Frame f, QMdiSubWindow& sub)
    {
        std::optional<Choice> choice;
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
        case Frame::MenuClose:
        case Frame::MenuNext:
            choice = ChooseFromSystemMenu(*main, sub, SystemMenuText(f));
            EXPECT_NE(choice, Choice::NoSuchItem) << SystemMenuText(f);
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
        return choice;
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
                 for (const char* text : {"Restore", "Minimize", "Close", "Next"}) {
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
    const std::optional<Choice> choice = Do(f, *sub);
    if (choice) {
        EXPECT_EQ(*choice, Choice::Chosen) << ToString(*choice);
    }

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
    case Frame::IconClick: EXPECT_TRUE(sub->systemMenu()->isVisible()) << "the system menu opened"; break;
    case Frame::MenuNext:
    case Frame::CtrlF6:
    case Frame::CtrlTab:
        EXPECT_EQ(main->ActiveForm(), other.data()) << "the other child is the one worked on";
        EXPECT_TRUE(other->isAncestorOf(QApplication::focusWidget())) << "and owns the focus";
        break;
    }
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "no keyboard move or size left under way";
    if (DrawingWindow* active = main->ActiveForm()) {
        EXPECT_EQ(ChildrenAbove(*active->SubWindow()).join(u' ').toStdString(), "")
            << "the child worked on is the one in sight";
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, FreeChildFrame, ::testing::ValuesIn(EveryFrameAction),
                         [](const ::testing::TestParamInfo<Frame>& info) { return std::string(ToString(info.param)); });

// ---- What every child's frame offers ------------------------------------------------------

class ChildFrameItems : public FrameInReach {};

// A child's system menu offers what an MDI child's does, in its order: no
// item keeps a child on top, where it would hide the child worked on.
TEST_F(ChildFrameItems, TheSystemMenuOffersTheItemsOfAnMdiChild)
{
    for (DrawForm* child : {canvas, other.data()}) {
        QStringList shown;
        for (QAction* item : child->SubWindow()->systemMenu()->actions())
            if (!item->isSeparator() && item->isVisible())
                shown << QString(item->text()).remove(u'&');
        EXPECT_EQ(shown.join(s(", ")).toStdString(), "Restore, Move, Size, Minimize, Maximize, Close, Next")
            << child->Caption().toStdString();
    }
}

// ---- A child maximised while it is held ---------------------------------------------------

// What changes around the held child while it is held.
enum class WhileItIsHeld {
    // The workspace shows it maximised (as the area shows the child it
    // activates when the one active before was maximised).
    TheWorkspaceMaximisesIt,
    // The user goes to another child, maximises it and closes it: the held
    // child, which takes no activation, stays as it is, and is the child
    // worked on again.
    AnotherMaximisedChildCloses,
};

struct MaximisedWhileHeldCase {
    Holder holder;
    WhileItIsHeld change;
};

std::string NameOf(const MaximisedWhileHeldCase& c)
{
    return std::string(c.change == WhileItIsHeld::TheWorkspaceMaximisesIt ? "TheWorkspaceMaximisesIt"
                                                                            : "AnotherMaximisedChildCloses") +
           "Under" + ToString(c.holder);
}
void PrintTo(const MaximisedWhileHeldCase& c, std::ostream* os) { *os << NameOf(c); }

class MaximisedWhileHeld : public FrameInReach, public ::testing::WithParamInterface<MaximisedWhileHeldCase> {
protected:
    // The buttons and icon in the menu bar are the held child's, and off;
    // none where it is not maximised.
    void ExpectMenuBarFrameOff(const QMdiSubWindow& sub, const char* when)
    {
        SCOPED_TRACE(when);
        if (!sub.isMaximized()) {
            EXPECT_FALSE(Buttons() && Buttons()->isVisible()) << "buttons of another child in the menu bar";
            return;
        }
        ASSERT_EQ(Buttons(), sub.maximizedButtonsWidget()) << "its buttons stand in the menu bar";
        ASSERT_EQ(Icon(), sub.maximizedSystemMenuIconWidget()) << "and its icon";
        ASSERT_TRUE(Buttons() && Icon());
        EXPECT_FALSE(Buttons()->isEnabled()) << "the buttons in the menu bar are off";
        EXPECT_FALSE(Icon()->isEnabled()) << "the icon in the menu bar is off";
    }
};

// The canvas, normal when the window holding it opened: whatever the
// workspace and the other children do meanwhile, the buttons and icon it has
// in the menu bar once maximised are off as soon as they are there, like the
// rest of its frame, and nothing they do reaches it; they come back with the
// release.
TEST_P(MaximisedWhileHeld, KeepsItsButtonsAndIconInTheMenuBarOff)
{
    const MaximisedWhileHeldCase& c = GetParam();
    int releases = 0;
    WhileHeld(
        {Held::Canvas, c.holder},
        [&](DrawingWindow& held, QWidget& holder) {
            QMdiSubWindow* sub = held.SubWindow();
            ASSERT_TRUE(held.IsHeld());
            ASSERT_FALSE(sub->isMaximized());
            switch (c.change) {
            case WhileItIsHeld::TheWorkspaceMaximisesIt:
                sub->showMaximized();
                // Before anything else is handled.
                ExpectMenuBarFrameOff(*sub, "as it is maximised");
                break;
            case WhileItIsHeld::AnotherMaximisedChildCloses: {
                ASSERT_TRUE(other);
                main->MdiArea().setActiveSubWindow(other->SubWindow());
                ASSERT_EQ(main->ActiveForm(), other.data());
                ASSERT_EQ(ChooseFromSystemMenu(*main, *other->SubWindow(), "Maximize"), Choice::Chosen);
                prompts.answer(MsgResult::OK);
                ClickMenuBarButton(*main, QStyle::SC_MdiCloseButton);
                ProcessDeletes();
                ASSERT_FALSE(other) << "the other child closed";
                break;
            }
            }
            // Where a window manager runs, the activations it makes meanwhile
            // come in.
            QTest::qWait(ManagedStacking().isEmpty() ? 0 : 300);
            QCoreApplication::processEvents();
            ASSERT_EQ(main->ActiveForm(), &held) << "the held child is the one worked on";
            ASSERT_EQ(sub->isMaximized(), c.change == WhileItIsHeld::TheWorkspaceMaximisesIt);
            ExpectMenuBarFrameOff(*sub, "once all is handled");
            const QPointer<QWidget> holderKept = &holder;
            const bool maximised = sub->isMaximized();
            for (const Frame f : {Frame::CloseButton, Frame::MinimiseButton, Frame::RestoreButton,
                                  Frame::IconDoubleClick, Frame::IconClick}) {
                SCOPED_TRACE(ToString(f));
                prompts.clear();
                Do(f, *sub);
                ASSERT_TRUE(holderKept) << "the window holding it stays open";
                EXPECT_TRUE(held.IsHeld());
                EXPECT_EQ(sub->isMaximized(), maximised) << "as it was";
                EXPECT_FALSE(sub->isMinimized());
                EXPECT_FALSE(sub->systemMenu()->isVisible()) << "no system menu opened";
                EXPECT_TRUE(prompts.calls().empty()) << "asked \"" << prompts.last().text.toStdString() << "\"";
                if (HasFailure()) {
                    sub->systemMenu()->hide();
                    if (sub->isMaximized() != maximised)
                        maximised ? sub->showMaximized() : sub->showNormal();
                }
            }
        },
        {.beforeHold =
             [](DrawingWindow& window) {
                 window.ShowWindow();
                 window.SubWindow()->showNormal();
             },
         .released =
             [&](DrawingWindow& window) {
                 ++releases;
                 if (!window.SubWindow()->isMaximized())
                     return;
                 ASSERT_TRUE(Buttons() && Icon());
                 EXPECT_TRUE(Buttons()->isEnabled()) << "the buttons are back";
                 EXPECT_TRUE(Icon()->isEnabled()) << "the icon is back";
             }});
    EXPECT_EQ(releases, 1) << "looked at once it was let go";
}

INSTANTIATE_TEST_SUITE_P(
    Holds, MaximisedWhileHeld,
    ::testing::Values(MaximisedWhileHeldCase{Holder::ActivityEditor, WhileItIsHeld::TheWorkspaceMaximisesIt},
                      MaximisedWhileHeldCase{Holder::ActivityEditor, WhileItIsHeld::AnotherMaximisedChildCloses},
                      // The wizard blocks the other children: none closes meanwhile.
                      MaximisedWhileHeldCase{Holder::LDLWizard, WhileItIsHeld::TheWorkspaceMaximisesIt}),
    [](const auto& info) { return NameOf(info.param); });

// ---- The next child beside a held one -----------------------------------------------------

class NextChild : public FrameInReach, public ::testing::WithParamInterface<Frame> {};

// From a free child, Ctrl+F6 and the system menu's Next go to the next free
// child, passing over the held one: from the other canvas to the third, and
// from the third round to the other again.
TEST_P(NextChild, PassesOverAHeldChildToTheFreeOne)
{
    const Frame f = GetParam();
    ASSERT_EQ(NewScenario(s("Third")), 2);
    const QPointer<DrawForm> third = LoadedDrawForm(2);
    ASSERT_NE(third, nullptr);
    canvas->ShowWindow();
    WhileHeld({Held::Canvas, Holder::ActivityEditor}, [&](DrawingWindow& held, QWidget&) {
        ASSERT_TRUE(held.IsHeld());
        // The user goes to the other canvas.
        main->MdiArea().setActiveSubWindow(other->SubWindow());
        ASSERT_EQ(main->ActiveForm(), other.data());
        Do(f, *other->SubWindow());
        EXPECT_EQ(CaptionOf(main->ActiveForm()), "Third") << "from the other canvas";
        if (main->ActiveForm() != third.data())
            main->MdiArea().setActiveSubWindow(third->SubWindow());
        Do(f, *third->SubWindow());
        EXPECT_EQ(CaptionOf(main->ActiveForm()), "Other") << "from the third, round past the held canvas";
        EXPECT_TRUE(held.IsHeld());
        EXPECT_FALSE(held.SubWindow()->isEnabled());
    });
    if (third) {
        prompts.answer(MsgResult::OK);
        third->CloseWindow();
        ProcessDeletes();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, NextChild, ::testing::Values(Frame::CtrlF6, Frame::MenuNext),
                         [](const ::testing::TestParamInfo<Frame>& info) { return std::string(ToString(info.param)); });

} // namespace
