/*
 * Checks the two floating tool palettes against a table of expected captions, tools, sizes and
 * menus, then drives their docking commands and compares the resulting frames with positions
 * worked out from the main window. Expected positions are summed in twips and turned into pixels
 * at the end, as the palettes' own measures are in twips. Most tests first put a palette into the
 * floating state through the fixture, which hides its band and sets its active flag, and later
 * look at whether docking or closing undoes that. The last test adds a canvas, saves two composed
 * pictures and checks tool states and edge distances.
 */
#include "MainWindowFixture.h"
#include "ShellShots.h"
#include "ToolBarAsDrawn.h"
#include "canvas/DrawForm.h"
#include "platform/Twips.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "shell/ToolPalettes.h"

#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

// Rounds to the nearest pixel, so a sum in twips should be passed whole: at 15 twips a pixel, 20 +
// 20 converts to 3, while converting each 20 first gives 1 + 1 = 2.
int Px(double twips) { return int(std::lround(twips / Twips::TX())); }
int Py(double twips) { return int(std::lround(twips / Twips::TY())); }

// What one palette should look like when newly created, plus the handles a test needs to reach its
// band and flag in the main window.
struct PaletteDesign {
    const char* name;
    // A function and not a reference, because closing a palette destroys it and a later call must
    // fetch the new one. It also keeps the static table from creating widgets before the
    // application object exists.
    std::function<ToolPalette&()> palette;
    const char* caption;
    const char* bar;
    double clientWidth;
    // Object names of the buttons in bar order; tooltips runs parallel to it and is read with the
    // same index.
    QStringList keys;
    QStringList tooltips;
    // Compared as a whole list, so the order of the items counts: the two palettes have Dock Up
    // and Dock Down the other way round.
    QStringList menu;
    const char* markedAtCreation; // null: none
    const char* band;
    // Pointer to the main window's flag for this palette, read and written as main->*d.active.
    bool MDIForm1::*active;
};

// Tests also pick entries by position, 0 for Nodes and 1 for Edges, so new entries belong at the
// end. Edges starts with no docking item marked, although its Docked value is DockNone just like
// that of Nodes.
const PaletteDesign kPalettes[] = {
    {"NodeForm",
     []() -> ToolPalette& { return NodeForm::Instance(); },
     "Nodes",
     "NodeBar",
     5040,
     {"RecordSet", "Activity", "Comment", "Log", "Function", "Constant", "Attribute", "Parameter"},
     {"RecordSet", "Activity", "Comment", "Log", "Function", "Constant", "Attribute", "Parameter"},
     {"Dock Left", "Dock Right", "Dock Up", "Dock Down", "Dock None"},
     "Dock None",
     "Node",
     &MDIForm1::NodeFormActive},
    {"EdgeForm",
     []() -> ToolPalette& { return EdgeForm::Instance(); },
     "Edges",
     "EdgeBar",
     2535,
     {"Provider", "Description", "Regulator", "PartOf"},
     {"Provider Relationships", "Description", "Regulator", "Part-of"},
     {"Dock Left", "Dock Right", "Dock Down", "Dock Up", "Dock None"},
     nullptr,
     "Edge",
     &MDIForm1::EdgeFormActive},
};

// Returns a list, so that two marks at once or a missing mark fail a comparison with the one
// expected caption.
QStringList MarkedItems(const ToolPalette& palette)
{
    QStringList marked;
    for (const QAction* item : palette.Dock().actions())
        if (item->isChecked())
            marked << item->text();
    return marked;
}

// Gives null when no item has exactly this caption. The tests trigger the result at once, so the
// caption must match the menu text.
QAction* MenuItem(const ToolPalette& palette, const QString& caption)
{
    for (QAction* item : palette.Dock().actions())
        if (item->text() == caption)
            return item;
    return nullptr;
}

// Adds to the main window fixture a shortcut into the floating state and the window's measures in
// twips, the unit the docking sums use.
class ToolPalettes : public MainWindowFixture {
protected:
    // Floats a palette as the drag-out of its band leaves it.
    ToolPalette& Float(const PaletteDesign& d, QPoint at = QPoint(300, 300))
    {
        ToolPalette& palette = d.palette();
        // No drag takes place here, so the band and the flag are set by hand. The close and Dock
        // Up tests rely on both, since they expect the band back and the flag cleared.
        main->MainBarBand(QLatin1String(d.band))->hide();
        main->*d.active = true;
        // Moved before it is shown, so it appears at the wanted place straight away.
        palette.move(at);
        palette.show();
        return palette;
    }

    // The main window's outer rectangle, in twips.
    double MainLeft() const { return main->frameGeometry().x() * Twips::TX(); }
    // Like its neighbours it reads the live geometry on each call, so an expectation written after
    // a resize uses the new edges.
    double MainTop() const { return main->frameGeometry().y() * Twips::TY(); }
    double MainWidth() const { return main->frameGeometry().width() * Twips::TX(); }
    double MainHeight() const { return main->frameGeometry().height() * Twips::TY(); }
    double VMenuWidth() const { return main->VMenuCoolBar().width() * Twips::TX(); }
    double StatusBarHeight() const { return main->StatusBar1().height() * Twips::TY(); }
};

TEST_F(ToolPalettes, EachIsAHiddenTopMostToolWindowWithOneRowOfItsToolsAndItsDockingMenu)
{
    for (const PaletteDesign& d : kPalettes) {
        SCOPED_TRACE(d.name);
        ToolPalette& palette = d.palette();
        EXPECT_FALSE(palette.isVisible()) << "created hidden";
        EXPECT_TRUE(palette.isWindow());
        EXPECT_TRUE(palette.windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(palette.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(palette.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(palette.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(palette.objectName(), d.name);
        EXPECT_EQ(palette.windowTitle(), d.caption);
        EXPECT_EQ(palette.ToolBar().objectName(), d.bar);
        EXPECT_EQ(palette.Docked, DockNone);
        // The design gives the client area: at 15 twips a pixel, Nodes would be 5040 / 15 = 336
        // wide and 420 / 15 = 28 high.
        EXPECT_EQ(palette.size(), QSize(Px(d.clientWidth), Py(420)));
        EXPECT_EQ(palette.minimumSize(), palette.maximumSize()) << "fixed size";

        const QList<QAction*> buttons = palette.ToolBar().actions();
        // Must stop the test on a mismatch, because the loop below indexes keys and tooltips by
        // button position.
        ASSERT_EQ(buttons.size(), d.keys.size());
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->objectName(), d.keys[i]);
            EXPECT_EQ(buttons[i]->toolTip(), d.tooltips[i]);
            EXPECT_FALSE(buttons[i]->icon().isNull());
            EXPECT_TRUE(buttons[i]->isCheckable());
            EXPECT_FALSE(buttons[i]->isChecked());
            EXPECT_TRUE(buttons[i]->isEnabled());
            const QToolButton* widget = palette.ToolBar().ButtonWidget(buttons[i]);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->geometry().top(), 0) << "one row";
            // QRect::right() is the last column inside the rectangle, hence the comparison with
            // width() - 1.
            EXPECT_LE(widget->geometry().right(), palette.width() - 1) << "inside the window";
        }

        EXPECT_EQ(palette.Dock().title(), "Docking");
        EXPECT_EQ(palette.Dock().objectName(), "Dock");
        QStringList items;
        for (const QAction* item : palette.Dock().actions())
            items << item->text();
        EXPECT_EQ(items, d.menu);
        EXPECT_EQ(MarkedItems(palette), d.markedAtCreation ? QStringList{d.markedAtCreation} : QStringList{});
    }
}

// Runs one palette through bottom, left and right in turn, so each command also has to undo the
// row or column shape and the menu mark of the one before.
TEST_F(ToolPalettes, DockingDownLeftAndRightFollowsTheMainWindowsEdges)
{
    for (const PaletteDesign& d : kPalettes) {
        SCOPED_TRACE(d.name);
        ToolPalette& palette = Float(d);
        const double bw = palette.ButtonWidth();
        const double bh = palette.ButtonHeight();
        const double n = d.keys.size();
        // Top edge shared by the left and right docks: below the main bar, measured from the
        // window's outer top.
        const double top = main->MainBarHeight() + MainTop() + 630;

        palette.DockD_Click();
        EXPECT_EQ(palette.Docked, DockDown);
        // A row is as wide as its buttons plus 100 twips; for the eight Nodes tools that is 8 * bw
        // + 100, one button high plus 330.
        EXPECT_EQ(palette.frameGeometry().width(), Px(bw * n + 100));
        EXPECT_EQ(palette.frameGeometry().height(), Py(bh + 330));
        EXPECT_EQ(palette.frameGeometry().x(), Px(VMenuWidth() + MainLeft() + 70));
        // Puts the palette's lower edge 100 twips above the level of the window's outer bottom
        // less the status bar's height.
        EXPECT_EQ(palette.frameGeometry().y(),
                  Py(MainHeight() + MainTop() - StatusBarHeight() - (bh + 330) - 100));
        EXPECT_EQ(MarkedItems(palette), QStringList{"Dock Down"});
        // Kept across the next dock command, which rearranges the button widgets but has to leave
        // the actions in place.
        const QAction* last = palette.ToolBar().actions().last();
        EXPECT_EQ(palette.ToolBar().ButtonWidget(last)->geometry().top(), 0) << "a row";

        palette.DockL_Click();
        EXPECT_EQ(palette.Docked, DockLeft);
        // The column swaps the roles: one button wide plus 50 twips, and n buttons high plus 330.
        EXPECT_EQ(palette.frameGeometry().width(), Px(bw + 50));
        EXPECT_EQ(palette.frameGeometry().height(), Py(bh * n + 330));
        EXPECT_EQ(palette.frameGeometry().x(), Px(VMenuWidth() + MainLeft() + 70));
        EXPECT_EQ(palette.frameGeometry().y(), Py(top));
        EXPECT_EQ(MarkedItems(palette), QStringList{"Dock Left"});
        // The button height is rounded first and then multiplied, unlike the frame height. With bh
        // = 320 at 15 twips a pixel, the eighth button starts at 7 * 21 = 147, not at 2240 / 15 =
        // 149.
        EXPECT_EQ(palette.ToolBar().ButtonWidget(last)->geometry().top(), Py(bh) * (int(n) - 1)) << "a column";
        EXPECT_TRUE(palette.isVisible());

        palette.DockR_Click();
        EXPECT_EQ(palette.Docked, DockRight);
        // Solved for the left edge: adding the palette's width of bw + 50 gives a right edge 70
        // twips inside the window's.
        EXPECT_EQ(palette.frameGeometry().x(), Px(MainWidth() + MainLeft() - (bw + 50) - 70));
        EXPECT_EQ(palette.frameGeometry().y(), Py(top));
        EXPECT_EQ(MarkedItems(palette), QStringList{"Dock Right"});

        // Narrower, the window takes the palette along its right edge.
        main->resize(main->width() - 150, main->height());
        // No dock command is repeated here; the palette has to move during the resize itself.
        EXPECT_EQ(palette.frameGeometry().x(), Px(MainWidth() + MainLeft() - (bw + 50) - 70));
        // Gives the width back, so the next palette in the loop meets the same window.
        main->resize(main->width() + 150, main->height());
    }
}

TEST_F(ToolPalettes, DockNoneLeavesThePaletteWhereItIsWhateverTheMainWindowDoes)
{
    ToolPalette& palette = Float(kPalettes[1]);
    palette.DockD_Click();
    // Taken while docked, so the later comparisons show that Dock None neither moves nor resizes
    // the palette and that it stops following the window.
    const QRect docked = palette.frameGeometry();
    MenuItem(palette, "Dock None")->trigger();
    EXPECT_EQ(palette.Docked, DockNone);
    EXPECT_EQ(MarkedItems(palette), QStringList{"Dock None"});
    EXPECT_EQ(palette.frameGeometry(), docked);
    main->resize(main->width() - 100, main->height() - 80);
    EXPECT_EQ(palette.frameGeometry(), docked);
}

TEST_F(ToolPalettes, ADockCommandOnAHiddenPaletteMovesItWithoutShowingIt)
{
    // Fetched without Float(), since the palette has to be still hidden when the command arrives.
    ToolPalette& palette = NodeForm::Instance();
    palette.DockL_Click();
    EXPECT_FALSE(palette.isVisible());
    EXPECT_EQ(palette.frameGeometry().height(), Py(palette.ButtonHeight() * 8 + 330));
}

TEST_F(ToolPalettes, DockUpClosesThePaletteAndPutsItsBandBackIntoTheBar)
{
    for (const PaletteDesign& d : kPalettes) {
        SCOPED_TRACE(d.name);
        // A QPointer turns null when its object is destroyed, which is how the test tells a closed
        // palette from a deleted one.
        QPointer<ToolPalette> palette = &Float(d);
        palette->DockL_Click();
        MenuItem(*palette, "Dock Up")->trigger();
        // The command comes from the palette's own menu, so the palette has to outlive the
        // trigger; its deletion waits for ProcessDeletes() below.
        ASSERT_FALSE(palette.isNull());
        EXPECT_EQ(palette->Docked, DockNone);
        EXPECT_FALSE(palette->isVisible());
        EXPECT_FALSE(main->*d.active);
        EXPECT_TRUE(main->MainBarBand(QLatin1String(d.band))->isVisible());
        ProcessDeletes();
        EXPECT_TRUE(palette.isNull()) << "closing destroys it";

        // Resizing does not bring it back; the next one starts as designed.
        main->resize(main->width() - 50, main->height());
        // The old palette is gone by now, so this call has to build another, with the creation
        // marks and not the Dock Left set earlier.
        ToolPalette& fresh = d.palette();
        EXPECT_FALSE(fresh.isVisible());
        EXPECT_EQ(fresh.Docked, DockNone);
        EXPECT_EQ(MarkedItems(fresh), d.markedAtCreation ? QStringList{d.markedAtCreation} : QStringList{});
    }
}

TEST_F(ToolPalettes, TheCloseBoxOfOnePaletteLeavesTheOtherAndItsBand)
{
    ToolPalette& nodes = Float(kPalettes[0]);
    ToolPalette& edges = Float(kPalettes[1], QPoint(500, 300));
    // Closing has the same effect on flag and band as Dock Up, but must be limited to the palette
    // that was closed.
    edges.close();
    EXPECT_FALSE(main->EdgeFormActive);
    EXPECT_TRUE(main->EdgeBar().isVisible());
    EXPECT_TRUE(main->NodeFormActive);
    EXPECT_TRUE(nodes.isVisible());
    EXPECT_FALSE(main->NodeBar().isVisible());
}

TEST_F(ToolPalettes, TheRightButtonOverTheBarPopsUpDockingAndTheLeftOneDoesNot)
{
    ToolPalette& palette = Float(kPalettes[0]);
    QToolButton* log = palette.ToolBar().ButtonWidget(MDIForm1::BarButton(palette.ToolBar(), "Log"));
    // Press and release are sent separately, because the menu is expected on the press of the
    // right button, before any release.
    QTest::mousePress(log, Qt::LeftButton);
    QTest::mouseRelease(log, Qt::LeftButton);
    EXPECT_FALSE(palette.Dock().isVisible());
    EXPECT_EQ(main->DrawMode, "Log");

    QTest::mousePress(log, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_TRUE(palette.Dock().isVisible());
    // A popup menu is a window of its own, so its geometry is in screen coordinates and the click
    // point has to be mapped to match.
    EXPECT_TRUE(palette.Dock().geometry().contains(log->mapToGlobal(QPoint(5, 5))));
    QTest::mouseRelease(log, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(MDIForm1::BarButton(palette.ToolBar(), "Log")->isChecked()) << "the right button picks no tool";
    MenuItem(palette, "Dock Down")->trigger();
    // Triggering the action from code does not dismiss the popup, so it is closed by hand.
    palette.Dock().close();
    EXPECT_EQ(palette.Docked, DockDown);
    EXPECT_EQ(MarkedItems(palette), QStringList{"Dock Down"});
}

TEST_F(ToolPalettes, PartOfOnTheEdgePalettePressesTheMainBarsPartOf)
{
    ToolPalette& edges = Float(kPalettes[1]);
    // Makes tools on other bars pressed beforehand; without that, the check at the end that they
    // are released would prove nothing.
    main->NodeBar().show();
    MDIForm1::BarButton(main->NodeBar(), "Activity")->trigger();
    // setChecked() presses the button without emitting triggered(), so the tool is not chosen by
    // it.
    MDIForm1::BarButton(main->ArrowBar(), "Move")->setChecked(true);
    QToolButton* partOf = edges.ToolBar().ButtonWidget(MDIForm1::BarButton(edges.ToolBar(), "PartOf"));
    QTest::mouseClick(partOf, Qt::LeftButton);

    EXPECT_EQ(main->DrawMode, "PartOf");
    EXPECT_TRUE(MDIForm1::BarButton(main->EdgeBar(), "PartOf")->isChecked());
    for (const QWidget* bar : {static_cast<QWidget*>(&main->ArrowBar()), static_cast<QWidget*>(&main->NodeBar()),
                               static_cast<QWidget*>(&NodeForm::Instance().ToolBar())})
        for (const QAction* button : bar->actions())
            EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
}

// The screen as the user sees it: the main window with the palettes above
// it, each outlined where its frame would be.
QImage Screen(QWidget& main)
{
    // In painting order, main window first so the palettes land on top. Loaded() may give null,
    // which the loops skip.
    const QList<QWidget*> windows = {&main, NodeForm::Loaded(), EdgeForm::Loaded()};
    QRect all;
    for (const QWidget* window : windows)
        if (window && window->isVisible())
            all |= window->frameGeometry();
    // Ten pixels of margin on each side of the united frames.
    QImage image(all.size() + QSize(20, 20), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QPainter painter(&image);
    // Lets the windows be drawn at their screen positions: if the union starts at (20, 20), a
    // window there lands at (10, 10) in the picture.
    painter.translate(-all.topLeft() + QPoint(10, 10));
    for (QWidget* window : windows)
        if (window && window->isVisible()) {
            // grab() renders the widget without its window frame, so the outline is drawn
            // separately.
            painter.drawPixmap(window->frameGeometry().topLeft(), window->grab());
            painter.setPen(Qt::red);
            // With a one-pixel pen drawRect() covers one pixel more than the rectangle's width and
            // height, so both are reduced by one.
            painter.drawRect(window->frameGeometry().adjusted(0, 0, -1, -1));
        }
    return image;
}

// Pictures kept for a person to look at, and what they must hold: a docked
// palette against an edge (Nodes along the workspace's bottom, then at its
// left; Edges at the window's right), a floating one where it was put, the
// tools as the canvas leaves them: the zoom window's greyed, the chosen one
// pressed.
TEST_F(ToolPalettes, ThePicturesShowThePalettesWhereTheyAreDockedWithTheCanvasToolsOn)
{
    ASSERT_EQ(NewScenario("Palettes"), 0);
    main->move(20, 20);
    QCoreApplication::processEvents();
    ToolPalette& nodes = Float(kPalettes[0]);
    nodes.DockD_Click();
    // Computed once in screen coordinates, as the same point is compared with the palette's
    // position below.
    const QPoint floating = main->mapToGlobal(QPoint(600, 260));
    ToolPalette& edges = Float(kPalettes[1], floating);
    // The canvas took the focus: its tools are on, the zoom window's greyed.
    MDIForm1::BarButton(EdgeForm::Instance().ToolBar(), "Description")->trigger();
    EXPECT_TRUE(MDIForm1::BarButton(main->EdgeBar(), "Description")->isChecked());
    QCoreApplication::processEvents();
    EXPECT_TRUE(Screen(*main).save(ShotPath("palettes.png")));

    using Tools = std::vector<std::string>;
    // A greyed or pressed state follows the name as a suffix. The same lists are used after
    // redocking, so changing row to column must not alter a tool's state.
    const Tools nodeTools{"RecordSet",       "Activity",        "Comment",          "Log",
                          "Function greyed", "Constant greyed", "Attribute greyed", "Parameter greyed"};
    const Tools edgeTools{"Provider", "Description pressed", "Regulator greyed", "PartOf greyed"};
    EXPECT_EQ(ToolBarAsDrawn(nodes.ToolBar()), nodeTools);
    EXPECT_EQ(ToolBarAsDrawn(edges.ToolBar()), edgeTools);
    // Within this many pixels of an edge a palette lies against it.
    const int against = 10;
    const QWidget& workspace = *main->MdiArea().viewport();
    // Workspace in screen coordinates, comparable with the frames. It stays valid for the second
    // half, since the main window is not moved or resized in between.
    const QRect area(workspace.mapToGlobal(QPoint(0, 0)), workspace.size());
    EXPECT_TRUE(area.contains(nodes.frameGeometry()));
    EXPECT_LE(area.bottom() - nodes.frameGeometry().bottom(), against) << "Nodes along the bottom";
    EXPECT_LE(nodes.frameGeometry().left() - area.left(), against);
    EXPECT_GT(nodes.frameGeometry().width(), nodes.frameGeometry().height()) << "a row";
    EXPECT_EQ(edges.pos(), floating) << "Edges where it was put";

    nodes.DockL_Click();
    edges.DockR_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Screen(*main).save(ShotPath("palettes-left-right.png")));
    EXPECT_EQ(ToolBarAsDrawn(nodes.ToolBar()), nodeTools);
    EXPECT_EQ(ToolBarAsDrawn(edges.ToolBar()), edgeTools);
    EXPECT_TRUE(area.contains(nodes.frameGeometry()));
    EXPECT_LE(nodes.frameGeometry().left() - area.left(), against) << "Nodes at the left";
    EXPECT_LT(nodes.frameGeometry().width(), nodes.frameGeometry().height()) << "a column";
    // Measured from the main window's outer frame and not the workspace, as the right dock is
    // worked out from that frame.
    EXPECT_LE(main->frameGeometry().right() - edges.frameGeometry().right(), against) << "Edges at the right";
    EXPECT_LT(edges.frameGeometry().width(), edges.frameGeometry().height()) << "a column";
}

} // namespace
