// A held window takes no input: no pointer action of any tool, on a node's
// caption or body or on the empty surface, changes its nodes, edges, records
// or selection, ends its hold, or opens anything. The canvas and the zoom,
// each held every way the program holds it, and the canvas under the login
// dialog; every action goes through the main window as the window system
// delivers it, so it meets what Qt and the node controls do with it before
// the window's handlers.

#include "HeldWindowFixture.h"

#include "canvas/DrawTools.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include <set>
#include <string>
#include <vector>

namespace {

// Every tool key of the tool bars and palettes, the zoom's among them.
const char* const ToolKeys[] = {"None",      "Move",      "Resize",    "Crop",     "RecordSet", "Activity",
                                "Comment",   "Log",       "Function",  "Constant", "Attribute", "Parameter",
                                "Provider",  "Description", "Regulator", "PartOf"};

enum class Action { Click, Drag, DoubleClick, RightClick, Hover };
const Action Actions[] = {Action::Click, Action::Drag, Action::DoubleClick, Action::RightClick, Action::Hover};

const char* ToString(Action a)
{
    switch (a) {
    case Action::Click: return "click";
    case Action::Drag: return "drag";
    case Action::DoubleClick: return "double click";
    case Action::RightClick: return "right click";
    case Action::Hover: return "hover";
    }
    return "?";
}

// A point of the main window and what lies under it there.
struct Spot {
    std::string what;
    QPoint at;
};

// The pointer on the canvas and the zoom, as the window system gives it.
class WindowInput : public HeldWindowFixture {
protected:
    void SetUp() override
    {
        HeldWindowFixture::SetUp();
        main->resize(1400, 900);
        // A comment describing A1 and A1's log: their boxes and pictures
        // take the pointer too.
        canvas->Labels().Add(3000, 1500, 2200, 900, s("C1"), TMark::Comment)->setReady(true);
        canvas->Labels().Add(5000, 1050, 2500, 600, s("L1"), TMark::Log)->setReady(true);
        // A wizard that opens fails the row without waiting for anyone.
        LDLForm::UseModalRunner([](LDLForm& wizard) {
            ADD_FAILURE() << "the LDL wizard opened";
            wizard.Click(WizardControl::cmdCancel);
        });
    }
    void TearDown() override
    {
        main->DrawMode = s("None");
        HeldWindowFixture::TearDown();
    }

    // The held window fills the workspace, above the other children.
    static void ShowWhole(DrawingWindow& window)
    {
        QMdiSubWindow* sub = window.SubWindow();
        ASSERT_NE(sub, nullptr);
        sub->setGeometry(sub->mdiArea()->viewport()->rect());
        sub->raise();
    }

    QPoint OnMain(const QWidget& widget, QPoint at) const { return widget.mapTo(main, at); }

    // The first point of the widget, scanning it in steps, where the main
    // window's child under the point is the widget itself.
    std::optional<QPoint> WhereItTakesThePointer(const QWidget& widget) const
    {
        const QRect area = widget.rect();
        for (int y = area.top() + 2; y < area.bottom() - 1; y += 3)
            for (int x = area.left() + 2; x < area.right() - 1; x += 3) {
                const QPoint at = OnMain(widget, QPoint(x, y));
                if (main->childAt(at) == &widget)
                    return at;
            }
        return std::nullopt;
    }

    // Caption and body of up to four nodes of different kinds that show,
    // and a point of the empty surface.
    void FindSpots(const DrawingWindow& window)
    {
        captions.clear();
        spots.clear();
        std::set<int> kinds;
        for (const auto& node : window.Labels()) {
            if (captions.size() == 4 || kinds.count(node->NodeType()))
                continue;
            const NodeControl* control = window.FormLabels().Item(node->Index());
            if (!control)
                continue;
            const TMark& mark = control->widget();
            const QLabel* label = mark.findChild<QLabel*>(s("Label1"));
            const std::optional<QPoint> caption = label ? WhereItTakesThePointer(*label) : std::nullopt;
            if (!caption)
                continue;
            kinds.insert(node->NodeType());
            const std::string name = node->Caption().toStdString();
            captions.push_back({name + "'s caption", *caption});
            spots.push_back(captions.back());
            const auto* box = mark.findChild<QPlainTextEdit*>(s("txtComment"));
            if (const std::optional<QPoint> body = box && box->isVisible() ? WhereItTakesThePointer(*box->viewport())
                                                                           : WhereItTakesThePointer(mark))
                spots.push_back({name + "'s body", *body});
        }
        // Far from the nodes, at the bottom right of what shows.
        const QWidget& surface = window.PicForm().widget();
        const QRect shown = surface.visibleRegion().boundingRect();
        for (int y = shown.bottom() - 3; y > shown.top(); y -= 7)
            for (int x = shown.right() - 3; x > shown.left(); x -= 7)
                if (const QPoint at = OnMain(surface, QPoint(x, y)); main->childAt(at) == &surface) {
                    spots.push_back({"the surface", at});
                    return;
                }
    }

    void Run(Action action, QPoint at)
    {
        QWindow* window = main->windowHandle();
        const QPoint aside = at + QPoint(37, 23);
        switch (action) {
        case Action::Click:
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            break;
        case Action::Drag:
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            QTest::mouseMove(window, at + QPoint(9, 6));
            QTest::mouseMove(window, aside);
            QTest::mouseRelease(window, Qt::LeftButton, {}, aside);
            break;
        case Action::DoubleClick:
            QTest::mouseDClick(window, Qt::LeftButton, {}, at);
            break;
        case Action::RightClick:
            QTest::mouseClick(window, Qt::RightButton, {}, at);
            break;
        case Action::Hover:
            QTest::mouseMove(window, at);
            QTest::mouseMove(window, at + QPoint(2, 1));
            break;
        }
    }

    // The visible windows but the main window, the held window's holder and
    // the windows in it.
    static std::set<QWidget*> OpenWindows()
    {
        std::set<QWidget*> open;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                open.insert(top);
        return open;
    }

    // The windows opened since, closed again: each fails the test.
    static void CloseWindowsOpenedBy(const std::string& what, const std::set<QWidget*>& openBefore)
    {
        for (QWidget* top : OpenWindows()) {
            if (openBefore.count(top))
                continue;
            ADD_FAILURE() << what << " opened " << top->metaObject()->className() << " \""
                          << top->windowTitle().toStdString() << "\"";
            if (auto* menu = qobject_cast<QMenu*>(top))
                menu->hide();
            else
                top->close();
            ProcessDeletes();
        }
    }

    // The spot of that name; it must be found.
    const Spot& SpotOf(const std::string& what) const
    {
        for (const Spot& spot : spots)
            if (spot.what == what)
                return spot;
        throw std::runtime_error("no spot " + what);
    }

    std::vector<Spot> captions;
    std::vector<Spot> spots;
};

class HeldWindowInput : public WindowInput, public ::testing::WithParamInterface<HoldCase> {
protected:
    // After each sequence: nothing changed, still held, its holder open and
    // nothing else; what opened is closed again.
    void ExpectUntouched(const std::string& what, const std::string& before, const DrawingWindow& held,
                         const QPointer<QWidget>& holder, const std::set<QWidget*>& openBefore)
    {
        CloseWindowsOpenedBy(what, openBefore);
        EXPECT_EQ(DescribeAll(), before) << what;
        ASSERT_TRUE(holder && holder->isVisible()) << what << " closed the holder";
        EXPECT_FALSE(held.TakesInput()) << what;
        if (GetParam().holder == Holder::LoginDialog) {
            ASSERT_FALSE(main->isEnabled()) << what;
        } else {
            ASSERT_TRUE(held.IsHeld()) << what << " ended the hold";
        }
    }
};

TEST_P(HeldWindowInput, NoPointerActionOfAnyToolChangesItOrOpensAnything)
{
    const HoldCase& c = GetParam();
    WhileHeld(c, [&](DrawingWindow& held, QWidget& holderWindow) {
        const QPointer<QWidget> holder = &holderWindow;
        ShowWhole(held);
        FindSpots(held);
        ASSERT_GE(captions.size(), 2u) << "two captions show";
        ASSERT_EQ(spots.back().what, "the surface") << "the surface shows";
        const std::set<QWidget*> openBefore = OpenWindows();
        const std::string before = DescribeAll();
        int sequences = 0;
        for (const char* tool : ToolKeys) {
            main->DrawMode = s(tool);
            for (const Spot& spot : spots)
                for (const Action action : Actions) {
                    const std::string what = std::string(tool) + ": " + ToString(action) + " on " + spot.what;
                    Run(action, spot.at);
                    ++sequences;
                    ExpectUntouched(what, before, held, holder, openBefore);
                    if (HasFailure())
                        return; // the first sequence that acts tells enough
                }
            // A click on one caption, then on the next, and back: the edge
            // tools' way of drawing an edge.
            for (std::size_t i = 0; i + 1 < captions.size(); ++i)
                for (const auto& [from, to] : {std::pair(captions[i], captions[i + 1]),
                                               std::pair(captions[i + 1], captions[i])}) {
                    const std::string what =
                        std::string(tool) + ": click on " + from.what + ", then on " + to.what;
                    Run(Action::Click, from.at);
                    Run(Action::Hover, to.at);
                    Run(Action::Click, to.at);
                    Run(Action::Hover, spots.back().at);
                    ++sequences;
                    ExpectUntouched(what, before, held, holder, openBefore);
                    if (HasFailure())
                        return; // the first sequence that acts tells enough
                }
        }
        main->DrawMode = s("None");
        EXPECT_GT(sequences, 16 * 15);
    });
}

// The same actions reach a window nobody holds: Move drags a node, a double
// click opens its editor, a right click its popup.
TEST_F(WindowInput, TheSameActionsActOnAWindowNobodyHolds)
{
    ShowWhole(*canvas);
    FindSpots(*canvas);
    const std::set<QWidget*> openBefore = OpenWindows();
    const double left = rs1->Left();
    main->DrawMode = s("Move");
    Run(Action::Drag, SpotOf("RS1's caption").at);
    EXPECT_NE(rs1->Left(), left) << "the drag moved RS1";
    main->DrawMode = s("None");
    Run(Action::DoubleClick, SpotOf("A1's caption").at);
    EXPECT_NE(ActivityEditorWindow::Loaded(), nullptr) << "the double click opened A1's editor";
    if (ActivityEditorWindow* editor = ActivityEditorWindow::Loaded())
        editor->CancelButton().click();
    ProcessDeletes();
    std::vector<QMenu*> popups;
    const DrawingWindow::PopupShower shower =
        DrawingWindow::SetPopupShower([&](QMenu& menu, QPoint) { popups.push_back(&menu); });
    Run(Action::RightClick, SpotOf("A1's body").at);
    DrawingWindow::SetPopupShower(shower);
    EXPECT_EQ(popups.size(), 1u) << "the right click showed A1's popup";
    CloseWindowsOpenedBy("", openBefore);
}

// The program's holds, and the login dialog over a kept canvas.
std::vector<HoldCase> EveryHoldAndTheLogin()
{
    std::vector<HoldCase> cases = EveryHold();
    cases.push_back({Held::Canvas, Holder::LoginDialog});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldWindowInput, ::testing::ValuesIn(EveryHoldAndTheLogin()), HoldCaseName);

} // namespace
