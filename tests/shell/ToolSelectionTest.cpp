/*
 * Checks how a tool choice spreads over five bars, three in the main window and two on the
 * palettes, and how dragging a band out of the main bar turns it into a palette. The first fixture
 * clicks real buttons, and its tests compare the draw mode and the pressed buttons of the bars.
 * The second sends pointer events to the native window in the order press, move, release. Its
 * tests follow the two-step drag-out: one move far enough below the bar arms the band, and the
 * next move opens the palette there and hides the band.
 */
#include "MainWindowFixture.h"
#include "canvas/DrawForm.h"
#include "model/CanvasBookkeeping.h"
#include "platform/Twips.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "shell/ToolPalettes.h"

#include <QMdiArea>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <cmath>
#include <vector>

namespace {

int Py(double twips) { return int(std::lround(twips / Twips::TY())); }

// The main window with every tool bar at hand: the bands "Node" and "Edge"
// shown, both palettes created (hidden, as the tool enabling leaves them).
class ToolSelection : public MainWindowFixture {
protected:
    // The base set-up has to come first, as the lines after it use the main window. Calling
    // Instance() is enough to create the palettes; neither is shown.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        main->NodeBar().show();
        main->EdgeBar().show();
        NodeForm::Instance();
        EdgeForm::Instance();
    }

    // "Arrow", "Node" and "Edge" are the main window's bars, "Nodes" and
    // "Edges" the palettes' bars.
    QWidget& Bar(const QString& name) const
    {
        if (name == "Nodes")
            return NodeForm::Instance().ToolBar();
        if (name == "Edges")
            return EdgeForm::Instance().ToolBar();
        // Other names, such as "General", go to the main window too. The result is dereferenced,
        // so the name has to be that of an existing band.
        return *main->MainBarBand(name);
    }

    // A real click on the button, as the user gives it.
    void Click(const QString& bar, const QString& key) const
    {
        // The ASSERT lines below leave just this helper when they fail; the calling test runs on.
        QWidget& widget = Bar(bar);
        QAction* button = MDIForm1::BarButton(widget, key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        // Null for the main window's bars. Palette bars look up their button widgets through
        // ButtonWidget(), the others through QToolBar, so the cast decides which call is valid.
        auto* palette = qobject_cast<PaletteBar*>(&widget);
        QWidget* buttonWidget =
            palette ? palette->ButtonWidget(button) : static_cast<QToolBar&>(widget).widgetForAction(button);
        ASSERT_NE(buttonWidget, nullptr) << key.toStdString();
        QTest::mouseClick(buttonWidget, Qt::LeftButton);
    }

    // The pressed button of each bar, "-" where none is: "Arrow:Move Node:- ...".
    QString PressedTools() const
    {
        // Two pressed buttons on one bar come out joined, as in "Node:Activity+Log", so a tool
        // that was not released shows up in the text.
        QStringList pressed;
        for (const char* name : {"Arrow", "Node", "Edge", "Nodes", "Edges"}) {
            QStringList keys;
            for (const QAction* button : Bar(QLatin1String(name)).actions())
                if (button->isChecked())
                    keys << button->objectName();
            pressed << QLatin1String(name) + ':' + (keys.isEmpty() ? QStringLiteral("-") : keys.join('+'));
        }
        return pressed.join(' ');
    }
};

// Each row gives the clicks, the draw mode after the last one and the pressed tools in the form of
// PressedTools(). In the fifth, Crop and Log are each released by the click after them, and PartOf
// stays pressed on both edge bars although it was clicked on the palette.
const struct {
    std::vector<std::pair<const char*, const char*>> clicks;
    const char* drawMode;
    const char* pressed;
} kToolClicks[] = {
    {{{"Node", "Activity"}, {"Arrow", "Move"}}, "Move", "Arrow:Move Node:- Edge:- Nodes:- Edges:-"},
    {{{"Node", "Activity"}}, "Activity", "Arrow:- Node:Activity Edge:- Nodes:Activity Edges:-"},
    {{{"Edge", "Regulator"}, {"Node", "Comment"}}, "Comment", "Arrow:- Node:Comment Edge:- Nodes:Comment Edges:-"},
    {{{"Node", "Log"}, {"Edge", "Description"}}, "Description",
     "Arrow:- Node:- Edge:Description Nodes:- Edges:Description"},
    {{{"Arrow", "Crop"}, {"Node", "Log"}, {"Edges", "PartOf"}}, "PartOf",
     "Arrow:- Node:- Edge:PartOf Nodes:- Edges:PartOf"},
    {{{"Edge", "Provider"}, {"Nodes", "Parameter"}}, "Parameter",
     "Arrow:- Node:Parameter Edge:- Nodes:Parameter Edges:-"},
    {{{"Nodes", "Function"}, {"Arrow", "None"}}, "None", "Arrow:None Node:- Edge:- Nodes:- Edges:-"},
    {{{"Edges", "Provider"}, {"Node", "Constant"}}, "Constant",
     "Arrow:- Node:Constant Edge:- Nodes:Constant Edges:-"},
};

TEST_F(ToolSelection, AfterAnyToolClickOneToolIsPressedAndThePalettesShowTheSame)
{
    // The window is not reset between rows, so a row starts with the tool the previous one left
    // pressed; the second row must also release Move.
    for (const auto& c : kToolClicks) {
        QString clicked;
        for (const auto& [bar, key] : c.clicks) {
            Click(QLatin1String(bar), QLatin1String(key));
            // Collects the clicks as text, for example "Node Log, Edge Description, ", so a
            // failure tells which row it came from.
            clicked += QStringLiteral("%1 %2, ").arg(bar, key);
        }
        EXPECT_EQ(main->DrawMode, c.drawMode) << clicked.toStdString();
        EXPECT_EQ(PressedTools(), c.pressed) << clicked.toStdString();
    }
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(ToolSelection, ANodeToolPressedOnTheMainBarIsPressedOnItsPaletteThatItCreatesHidden)
{
    // The fixture has already created both palettes, so they are unloaded and their deferred
    // deletion is run to start without any.
    NodeForm::Unload();
    EdgeForm::Unload();
    ProcessDeletes();
    Click("Node", "Comment");
    ASSERT_NE(NodeForm::Loaded(), nullptr);
    EXPECT_FALSE(NodeForm::Loaded()->isVisible());
    EXPECT_TRUE(MDIForm1::BarButton(NodeForm::Loaded()->ToolBar(), "Comment")->isChecked());
    EXPECT_EQ(EdgeForm::Loaded(), nullptr) << "releasing needs no palette";
    // Choosing an arrow tool has to release Comment on the existing palette without creating the
    // missing one.
    Click("Arrow", "Resize");
    EXPECT_EQ(EdgeForm::Loaded(), nullptr);
    EXPECT_FALSE(MDIForm1::BarButton(NodeForm::Loaded()->ToolBar(), "Comment")->isChecked());
}

TEST_F(ToolSelection, APaletteToolLeavesTheFocusWhereItWas)
{
    ASSERT_EQ(NewScenario("Focused"), 0);
    NodeForm::Instance().show();
    // QApplication::focusWidget() reports focus in the active window, so the main window is
    // activated after the palette was shown and before the focus is set.
    QApplication::setActiveWindow(main);
    LoadedDrawForm(0)->FocusDummy()->setFocus();
    QWidget* focused = QApplication::focusWidget();
    // Without this stop, two null pointers would compare equal below and the test would pass with
    // no focus at all.
    ASSERT_NE(focused, nullptr);

    Click("Nodes", "Log");
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_EQ(main->DrawMode, "Log");
}

TEST_F(ToolSelection, UndoOnlySaysUndoAlsoWithDeletedNodes)
{
    ASSERT_EQ(NewScenario("Deleted"), 0);
    // Gives the canvas something that could be undone, so the unchanged count of 1 below shows
    // that the command leaves it alone.
    LoadedDrawForm(0)->DeletedNodes().Add(7, DeletedKindActivity);
    // A disabled button ignores clicks, so it is enabled by hand before the click.
    main->MenuBarButton("Undo")->setEnabled(true);
    // The reply is queued before the click, because the message comes up while the click is being
    // handled.
    prompts.answer(MsgResult::OK);
    Click("General", "Undo");
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "Undo");
    EXPECT_EQ(LoadedDrawForm(0)->DeletedNodes().Count(), 1);
    EXPECT_TRUE(main->DrawMode.isEmpty());
}

// ---- Dragging a band out of the cool bar ------------------------------------------

// The user's own pointer on the main window: presses, moves with the button
// held and releases, through the window system's path.
class BandDrag : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        main->NodeBar().show();
        main->EdgeBar().show();
        // Lets the layout place the newly shown bands, whose geometry the grip positions are read
        // from.
        QCoreApplication::processEvents();
    }

    // Events sent to the QWindow leave it to Qt to find the receiving widget, as with a real
    // pointer; sending them to a widget would skip that.
    QWindow* Window() const { return main->windowHandle(); }
    // The grip at the start of a band.
    QPoint Grip(const QToolBar& band) const { return band.mapTo(main, QPoint(8, band.height() / 2)); }
    // That many twips below MainBar as it stands (a band lifted out of its
    // row takes the row with it), over the client area.
    QPoint Below(double twips) const
    {
        // bottom() is the last row of the bar, so the + 1 starts counting at the first row beneath
        // it. At 15 twips a pixel, Below(400) is 27 pixels further down. The bar is measured on
        // each call, so equal arguments can give different points once its height changes.
        return QPoint(main->MdiArea().mapTo(main, QPoint(120, 0)).x(),
                      main->MainBarGeometry().bottom() + 1 + Py(twips));
    }
    // Takes the band by its grip and shifts it along its row, as a drag
    // starts; then, if asked, over the row of the band "General", where the
    // cool bar lifts it out of its own row.
    void Take(const QToolBar& band, bool overGeneral = false) const
    {
        QTest::mousePress(Window(), Qt::LeftButton, {}, Grip(band));
        QTest::mouseMove(Window(), Grip(band) + QPoint(40, 0));
        if (overGeneral) {
            const QPoint general = main->MenuBar().geometry().center();
            QTest::mouseMove(Window(), QPoint(Grip(band).x() + 200, general.y()));
            // While Qt drags a tool bar outside its row, the bar is a top-level window of its own.
            EXPECT_TRUE(band.isWindow()) << "the cool bar's own drag is under way";
        }
    }
    void MoveHeld(QPoint to) const { QTest::mouseMove(Window(), to); }
    void Release(QPoint at) const { QTest::mouseRelease(Window(), Qt::LeftButton, {}, at); }

    // The band must belong to the top area and not be a window, whether it is shown or hidden.
    void ExpectBandInMainBar(const QToolBar& band, bool shown) const
    {
        EXPECT_FALSE(band.isWindow()) << band.objectName().toStdString() << " never floats on its own";
        EXPECT_EQ(main->toolBarArea(const_cast<QToolBar*>(&band)), Qt::TopToolBarArea);
        EXPECT_EQ(band.isVisible(), shown) << band.objectName().toStdString();
        // A hidden band takes no part in the layout, so its geometry is checked just when it is
        // shown.
        if (shown) {
            EXPECT_TRUE(main->MainBarGeometry().contains(band.geometry()));
        }
    }
};

TEST_F(BandDrag, TwoHundredTwipsBelowTheBarStartsNoDragOut)
{
    Take(main->NodeBar(), true);
    MoveHeld(Below(200));
    // A second move still under 300 twips, because a drag-out takes two moves and one alone could
    // not show that nothing was armed.
    MoveHeld(Below(250));
    EXPECT_FALSE(main->ToolChange);
    EXPECT_TRUE(main->MoveBand.isNull());
    Release(Below(250));
    EXPECT_FALSE(main->NodeFormActive);
    EXPECT_TRUE(NodeForm::Loaded() == nullptr || !NodeForm::Loaded()->isVisible());
    ExpectBandInMainBar(main->NodeBar(), true);
}

TEST_F(BandDrag, TheNodeBandDraggedMoreThanThreeHundredTwipsBelowFloatsAsThePaletteWhereItIsLetGo)
{
    Take(main->NodeBar(), true);
    // The first move beyond the limit arms the band: flag and band are set, but nothing floats
    // yet.
    MoveHeld(Below(400));
    EXPECT_TRUE(main->ToolChange) << "the band is taken";
    EXPECT_EQ(main->MoveBand, &main->NodeBar());
    EXPECT_TRUE(main->NodeBar().isVisible());

    // Stored before the move, since hiding the band may change the bar's height and a later
    // Below(500) would then give another point.
    const QPoint drop = Below(500);
    MoveHeld(drop);
    EXPECT_FALSE(main->ToolChange);
    EXPECT_TRUE(main->MoveBand.isNull());
    EXPECT_TRUE(main->NodeFormActive);
    EXPECT_FALSE(main->EdgeFormActive);
    ASSERT_NE(NodeForm::Loaded(), nullptr);
    EXPECT_TRUE(NodeForm::Loaded()->isVisible());
    // The palette's outer corner goes to the pointer, which is in window coordinates and has to be
    // mapped to the screen.
    EXPECT_EQ(NodeForm::Loaded()->frameGeometry().topLeft(), main->mapToGlobal(drop));
    ExpectBandInMainBar(main->NodeBar(), false);

    // The button comes up later; the palette stays where it went.
    MoveHeld(Below(700));
    // The drag-out ended with the second move, so neither further movement nor the release may
    // shift the palette or bring the band back.
    Release(Below(700));
    EXPECT_EQ(NodeForm::Loaded()->frameGeometry().topLeft(), main->mapToGlobal(drop));
    ExpectBandInMainBar(main->NodeBar(), false);
    ExpectBandInMainBar(main->EdgeBar(), true);
    EXPECT_FALSE(main->ToolChange);
}

TEST_F(BandDrag, TheArrowBandFarBelowStaysInTheBarAndOpensNoPalette)
{
    Take(main->ArrowBar(), true);
    MoveHeld(Below(600));
    // Two moves well past the limit would float the node or edge band; the arrow band is not armed
    // by either.
    MoveHeld(Below(900));
    EXPECT_FALSE(main->ToolChange);
    EXPECT_TRUE(main->MoveBand.isNull());
    ExpectBandInMainBar(main->ArrowBar(), true);
    Release(Below(900));
    ExpectBandInMainBar(main->ArrowBar(), true);
    // Null, and not merely hidden: the drag must not have created a palette.
    EXPECT_EQ(NodeForm::Loaded(), nullptr);
    EXPECT_EQ(EdgeForm::Loaded(), nullptr);
    EXPECT_FALSE(main->NodeFormActive || main->EdgeFormActive);
}

TEST_F(BandDrag, ABandLetGoBeforeItsSecondMoveStaysArmedUntilThePointerCrossesTheClientArea)
{
    Take(main->EdgeBar(), true);
    MoveHeld(Below(400));
    // Releasing after a single move does not disarm the band, which stays visible in the bar.
    Release(Below(400));
    EXPECT_TRUE(main->ToolChange) << "armed";
    ExpectBandInMainBar(main->EdgeBar(), true);

    const QPoint over = Below(1500);
    // No button is held now; the move alone carries out the second step and opens the palette at
    // this point.
    QTest::mouseMove(Window(), over);
    EXPECT_FALSE(main->ToolChange);
    EXPECT_TRUE(main->EdgeFormActive);
    ASSERT_NE(EdgeForm::Loaded(), nullptr);
    EXPECT_TRUE(EdgeForm::Loaded()->isVisible());
    EXPECT_EQ(EdgeForm::Loaded()->frameGeometry().topLeft(), main->mapToGlobal(over));
    ExpectBandInMainBar(main->EdgeBar(), false);
}

TEST_F(BandDrag, TheEdgeBandLetGoOverACanvasFloatsThere)
{
    ASSERT_EQ(NewScenario("Under"), 0);
    QCoreApplication::processEvents();
    QWidget& surface = LoadedDrawForm(0)->PicForm().widget();
    const QPoint over = surface.mapTo(main, QPoint(60, 60));
    // Confirms that the canvas point lies beyond the 300 twips, so it counts as a drop outside the
    // bar.
    ASSERT_GT(over.y(), Below(300).y());
    // Confirms that the canvas surface itself is under the pointer, so the move passes over a
    // child window and not the bare client area.
    ASSERT_EQ(QApplication::widgetAt(main->mapToGlobal(over)), &surface);

    // Taken without the detour over "General", so the band is shifted in its own row before it
    // goes down to the canvas.
    Take(main->EdgeBar());
    MoveHeld(Below(400));
    MoveHeld(over);
    EXPECT_FALSE(main->ToolChange);
    EXPECT_TRUE(main->EdgeFormActive);
    ASSERT_NE(EdgeForm::Loaded(), nullptr);
    EXPECT_TRUE(EdgeForm::Loaded()->isVisible());
    EXPECT_EQ(EdgeForm::Loaded()->frameGeometry().topLeft(), main->mapToGlobal(over));
    Release(over);
    ExpectBandInMainBar(main->EdgeBar(), false);
}

} // namespace
