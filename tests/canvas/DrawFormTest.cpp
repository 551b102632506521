/*
 * Opens real canvas windows and the zoom window through the main-window fixture and checks their
 * opening state, closing, tool switching and painting. The helpers of the test class put nodes and
 * edges straight into the control arrays, so pictures can be composed without the node or edge
 * collections taking part. Controls are placed in twips, while widget sizes, mouse positions and
 * grabbed images are in pixels, at 15 twips to a pixel. Two tests also save a screenshot before
 * they go on to their checks.
 */
#include "CanvasShots.h"
#include "MainWindowFixture.h"
#include "ScreenContents.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LinesCollection.h"
#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>

namespace {

// Gives the tests a scenario window by name and shortcuts for drawing on it. The static helpers
// write to the controls alone, so counters such as LabelsNo are not touched by them.
class CanvasWindows : public MainWindowFixture {
protected:
    // Creates the scenario first and then looks up the window by the slot it was given; the
    // reference belongs to the program's windows, not to the test.
    DrawForm& Open(const QString& name)
    {
        const int slot = NewScenario(name);
        EXPECT_GE(slot, 0);
        return *LoadedDrawForm(slot);
    }

    // A node drawn straight with its control, as the node collection will.
    static void PutNode(DrawingWindow& w, int index, int type, const QString& caption, double left, double top,
                        double width, double height, quint32 color)
    {
        // The index must not be loaded yet, as Load refuses an index in use. A fresh element
        // starts hidden, so it is shown only after its place and look are set.
        NodeControl& node = w.FormLabels().Load(index);
        node.Move(left, top, width, height);
        node.Tag = QString::number(index);
        node->setNodeType(type);
        node->setCaption(caption);
        node->setBackColor(color);
        node.setVisible(true);
    }

    // An edge drawn straight with its controls: two segments meeting at the
    // middle, its boxes, an arrow at the end.
    static void PutEdge(DrawingWindow& w, int n, QPointF from, QPointF to, int width, int style, const char* arrow)
    {
        // For an edge from (2000, 1125) to (3550, 1125) the middle is (2775, 1125), and both
        // segments share that point.
        const QPointF mid = (from + to) / 2;
        const QPointF points[] = {from, mid, to};
        for (int part = 0; part < 2; ++part) {
            LineControl& line = w.FormLines().Load(2 * n - 1 + part);
            line.setX1(points[part].x());
            line.setY1(points[part].y());
            line.setX2(points[part + 1].x());
            line.setY2(points[part + 1].y());
            line.setBorderColor(0);
            line.setBorderWidth(width);
            line.setBorderStyle(style);
            line.setVisible(true);
        }
        for (int part = 0; part < 3; ++part) {
            // Edge n owns boxes 3n - 2, 3n - 1 and 3n for its start, middle and end; edge 2 gets
            // 4, 5 and 6.
            EdgeBoxControl& box = w.LineEnds().Load(3 * n - 2 + part);
            // Taking 50 off each coordinate centres the box of 100 x 100 on its point.
            box.Move(points[part].x() - 50, points[part].y() - 50, 100, 100);
            // All three boxes carry the number of the edge, not their own index, so any of them
            // leads back to it.
            box.Tag = QString::number(n);
            // The middle box exists but stays hidden, which leaves the line visible where the
            // segments meet.
            box.setVisible(part != 1);
        }
        // Box 3n sits at the point the edge leads to, so the arrow has to be named for the
        // direction of the last segment.
        w.LineEnds()[3 * n]->setPicture(MDIForm1::Instance().EdgeImages(QString::fromLatin1(arrow)));
    }
};

TEST_F(CanvasWindows, ACanvasOpensWithItsSurfaceItsCollectionsAndItsControls)
{
    DrawForm& form = DrawForms(0);
    EXPECT_EQ(form.Caption(), "Drawing");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.IsZoomWindow());

    const auto& surface = form.PicForm();
    EXPECT_EQ(surface.Left(), 0);
    EXPECT_EQ(surface.Top(), 0);
    EXPECT_EQ(surface.Width(), 17000);
    EXPECT_EQ(surface.Height(), 13000);
    // The widget size is the twips divided by 15 and rounded: 17000 / 15 = 1133.3 gives 1133, and
    // 13000 / 15 = 866.7 gives 867.
    EXPECT_EQ(surface->size(), QSize(1133, 867));
    for (const auto* bar : {&form.ScrollBarHor(), &form.ScrollBarVer()}) {
        // A small step is 15 twips, one pixel, and a large one 1500 twips, 100 pixels.
        EXPECT_EQ((*bar)->SmallChange(), 15);
        EXPECT_EQ((*bar)->LargeChange(), 1500);
        EXPECT_EQ((*bar)->minimum(), 0);
    }

    EXPECT_EQ(form.Labels().ParForm, &form);
    EXPECT_EQ(form.Lines().ParForm, &form);
    EXPECT_EQ(form.SelectedLabels().ParForm, &form);
    EXPECT_EQ(form.SelectedLines().ParForm, &form);
    EXPECT_EQ(form.NamesColl().Count(), 0);
    EXPECT_EQ(form.DeletedNodes().Count(), 0);
    EXPECT_EQ(form.LabelsNo, 0);
    EXPECT_EQ(form.LinesNo, 0);
    EXPECT_EQ(form.ActiveLabel, 0);
    EXPECT_EQ(form.ScenarioID, 0);
    EXPECT_FALSE(KeySeparators[1].isEmpty()) << "the key separators are set on opening";

    EXPECT_FALSE(form.CroppingRect().Visible());
    EXPECT_FALSE(form.ResizeLabel().Visible());
    EXPECT_EQ(form.ResizeLabel().Width(), 510);
    EXPECT_EQ(form.ResizeLabel().Height(), 285);
    EXPECT_FALSE(form.Grabber().Visible());
    EXPECT_EQ(form.Grabber().BorderWidth(), 4);
    EXPECT_EQ(form.FocusDummy().Width(), 15);
    // Element 0 of each control array is the template that later elements are loaded from, so it
    // is present in an empty window but must not show.
    EXPECT_FALSE(form.FormLabels()[0].Visible());
    EXPECT_FALSE(form.FormLines()[0].Visible());
    EXPECT_FALSE(form.LineEnds()[0].Visible());
    EXPECT_EQ(form.LineEnds()[0].Width(), 100);

    // The contract answers for nodes and edges the window does not have.
    EXPECT_EQ(form.NodeProperties(1), nullptr);
    EXPECT_TRUE(form.EndingLines(1).isEmpty());
    EXPECT_FALSE(form.EdgeType(1).has_value());
    EXPECT_THROW(form.RemoveFull(1), ModelError);
    EXPECT_EQ(form.WindowObject(), &form);
}

TEST_F(CanvasWindows, AClosedCanvasLetsGoOfItsCollections)
{
    DrawForm& form = Open("Scenario1");
    // Closing asks a question, so the answer has to be waiting before CloseWindow is called. One
    // answer is enough for the later close() as well.
    prompts.answer(MsgResult::OK);
    ASSERT_TRUE(form.CloseWindow());
    EXPECT_TRUE(form.IsUnloaded());
    EXPECT_TRUE(form.Labels().ParForm.isNull());
    EXPECT_TRUE(form.Lines().ParForm.isNull());
    EXPECT_TRUE(form.SelectedLabels().ParForm.isNull());
    EXPECT_TRUE(form.SelectedLines().ParForm.isNull());
    EXPECT_TRUE(form.close()) << "closed once, it asks no more";
}

TEST_F(CanvasWindows, TheZoomWindowIsOneWindowThatStartsAfreshEachTimeItLoads)
{
    // Loaded() only reports the window and gives null while there is none; Instance() makes it
    // when needed and hands back the same one afterwards.
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
    ZoomForm& zoom = ZoomForm::Instance();
    EXPECT_EQ(&ZoomForm::Instance(), &zoom);
    EXPECT_TRUE(zoom.IsZoomWindow());
    EXPECT_FALSE(zoom.isVisible());
    EXPECT_EQ(zoom.BiggestHeight, 0);
    EXPECT_EQ(zoom.LabelsNo, 0);
    EXPECT_EQ(zoom.LinesNo, 0);
    EXPECT_EQ(zoom.New2OldIndex().Count(), 0);
    EXPECT_EQ(zoom.ParForm(), nullptr);
    EXPECT_EQ(zoom.Labels().ParForm, &zoom);

    DrawForm& canvas = Open("Scenario1");
    zoom.SetParForm(&canvas);
    EXPECT_EQ(zoom.ParForm(), &canvas);
    EXPECT_NE(zoom.DeletedNodesList(), canvas.DeletedNodesList()) << "the zoom's deletions wait for applying";
    // An entry added to the canvas's list must not turn up in the zoom's, which shows that the two
    // lists stay separate even after the canvas is set as parent.
    canvas.DeletedNodes().Add(12, DeletedKindActivity);
    EXPECT_EQ(zoom.DeletedNodes().Count(), 0);

    zoom.ShowWindow();
    // Focus inside the zoom window is what the tool flags are checked after: the zoom's go on and
    // the canvas's go off.
    zoom.FocusDummy()->setFocus();
    EXPECT_TRUE(ZoomToolsOn);
    EXPECT_FALSE(CanvasToolsOn);

    // Values other than zero are left behind on purpose, so that zeros after the next load prove a
    // new start.
    zoom.BiggestHeight = 1900;
    zoom.LabelsNo = 5;
    ASSERT_TRUE(zoom.CloseWindow());
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
    // The old reference is not used once the window has closed; everything after that goes through
    // the newly made one.
    ZoomForm& again = ZoomForm::Instance();
    EXPECT_EQ(again.BiggestHeight, 0);
    EXPECT_EQ(again.LabelsNo, 0);
    EXPECT_EQ(canvas.DeletedNodes().Count(), 1) << "the canvas keeps its list";
}

TEST_F(CanvasWindows, AMoveOverTheSurfaceEndsABandDragOut)
{
    DrawForm& form = Open("Scenario1");
    QWidget* surface = &form.PicForm().widget();
    auto moveOverSurface = [&] {
        // The event is sent straight to the surface with no button held, so the result does not
        // depend on where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, QPointF(120, 80), QPointF(surface->mapToGlobal(QPoint(120, 80))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
    };

    // The band's object name decides the outcome: "Edge" and "Node" set their own flag and hide
    // the band, while "Metrics" ends the drag-out with both flags false and the band still
    // showing.
    const struct {
        const char* key;
        bool edgeFloats, nodeFloats;
    } cases[] = {{"Edge", true, false}, {"Node", false, true}, {"Metrics", false, false}};
    for (const auto& c : cases) {
        QWidget band;
        band.setObjectName(QString::fromLatin1(c.key));
        band.show();
        // Both flags are cleared in each round, or the "Node" case would still see the flag that
        // "Edge" had set.
        main->EdgeFormActive = false;
        main->NodeFormActive = false;
        main->MoveBand = &band;
        main->ToolChange = true;
        moveOverSurface();
        EXPECT_FALSE(main->ToolChange) << c.key;
        EXPECT_TRUE(main->MoveBand.isNull()) << c.key;
        EXPECT_EQ(main->EdgeFormActive, c.edgeFloats) << c.key;
        EXPECT_EQ(main->NodeFormActive, c.nodeFloats) << c.key;
        EXPECT_EQ(band.isVisible(), !(c.edgeFloats || c.nodeFloats)) << c.key << ": a floating band is hidden";
    }

    // Without a drag-out a move changes nothing.
    moveOverSurface();
    EXPECT_FALSE(main->ToolChange);
    EXPECT_FALSE(main->EdgeFormActive);
}

TEST_F(CanvasWindows, TheMainWindowWithTwoCanvases)
{
    DrawForm& sales = Open("Sales Load");
    PutNode(sales, 1, TMark::Recordset, "Orders", 900, 900, 1050, 450, 0xFFFFFF);
    PutNode(sales, 2, TMark::Activity, "Filter", 3600, 600, 1200, 1050, 0);
    PutNode(sales, 3, TMark::Recordset, "DW_Orders", 6600, 900, 1050, 450, 0xFFFFFF);
    PutNode(sales, 4, TMark::Comment, "Comment3", 3300, 2700, 1800, 750, 0xC0FFFF);
    // Edge ends keep 50 twips clear of the nodes. Orders ends at 900 + 1050 = 1950, so the edge
    // starts at 2000; Filter begins at 3600, so it stops at 3550.
    PutEdge(sales, 1, {2000, 1125}, {3550, 1125}, 2, 1, "ArrowR");
    PutEdge(sales, 2, {4850, 1125}, {6550, 1125}, 2, 1, "ArrowR");
    PutEdge(sales, 3, {4200, 2650}, {4200, 1700}, 1, 3, "ArrowU");
    // Boxes 1 and 3 are the start and end of edge 1, so both visible ends are marked.
    sales.LineEnds()[3]->setBorderStyle(1); // a highlighted edge
    sales.LineEnds()[1]->setBorderStyle(1);

    DrawForm& customers = Open("Customers");
    PutNode(customers, 1, TMark::Recordset, "Customers", 600, 600, 1050, 450, 0xFFFFFF);
    PutNode(customers, 2, TMark::Activity, "NotNull", 3000, 450, 1200, 1050, 0);
    PutNode(customers, 3, TMark::Log, "LOG", 3150, 2400, 900, 600, 0xFFFFFF);
    PutEdge(customers, 1, {1700, 825}, {2950, 825}, 2, 1, "ArrowR");
    PutEdge(customers, 2, {3600, 1550}, {3600, 2350}, 1, 3, "ArrowD");
    // Both ends of the marker lie on one point, 50 twips to the right of NotNull (3000 + 1200 +
    // 50) and at half its height (450 + 525).
    customers.Grabber().setX1(4250);
    customers.Grabber().setY1(975);
    customers.Grabber().setX2(4250);
    customers.Grabber().setY2(975);
    customers.Grabber().setVisible(true);
    customers.CroppingRect().Move(400, 300, 4200, 1500);
    customers.CroppingRect().setVisible(true);

    main->MdiArea().tileSubWindows();
    // Pending layout and paint events are worked off here, so the picture shows the tiled windows.
    QApplication::processEvents();
    const QString path = ShotPath("main-two-canvases.png");
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();

    // Both canvases show in the main window, each with its caption, its
    // scroll bars and its corner handle; the edges lie beneath the nodes.
    EXPECT_EQ(main->MdiArea().subWindowList().size(), 2);
    for (DrawForm* form : {&sales, &customers}) {
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->ScrollBarHor()->isVisible());
        EXPECT_TRUE(form->lblSroll()->isVisible());
    }
    const QImage image = sales.PicForm()->grab().toImage();
    // The point lies on the second half of edge 1, which runs from 2775 to 3550. The middle box
    // would cover it, from 2725 to 2825, if it were not hidden, so the black of the line is what
    // must show.
    const QPoint onEdge(TwipsGeometry::PixelX(2800), TwipsGeometry::PixelY(1125));
    EXPECT_EQ(image.pixelColor(onEdge), QColor(Qt::black));
}

TEST_F(CanvasWindows, AnEnlargedCanvasShowsWhereItsSurfaceEndsAndTakesNoClickBeyondIt)
{
    DrawForm& form = Open("Scenario1");
    // The window has to be larger than the surface of 1133 x 867 pixels, or there would be nothing
    // beyond its end to look at.
    main->resize(1600, 1100);
    form.SubWindow()->showMaximized();
    QApplication::processEvents();
    const QString path = ShotPath("canvas-surface-end.png");
    ASSERT_TRUE(form.grab().save(path)) << path.toStdString();

    // The surface keeps its size: beyond it the window shows its own background.
    EXPECT_EQ(form.PicForm().Width(), 17000);
    EXPECT_EQ(form.PicForm().Height(), 13000);
    // The scroll bars bound the part of the window to be examined: from the top left corner up to
    // the left side of one and the top of the other.
    const QRect open(0, 0, form.ScrollBarVer()->x(), form.ScrollBarHor()->y());
    EXPECT_EQ(SurfaceEndHidden(form, form.PicForm().widget(), open), "");

    // A node tool places nothing beyond the end, and a node just inside it.
    // The clicks go through the window system to whatever is under the pointer.
    main->DrawMode = QStringLiteral("Comment");
    // QRect::bottomRight is the last pixel inside the rectangle, so adding 10 lands beyond the
    // surface and taking off 5 lands within it.
    const QPoint end = form.PicForm()->geometry().bottomRight();
    const auto click = [&](QPoint onWindow) {
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, form.mapTo(main, onWindow));
    };
    // Beyond the right side, below the bottom and past the corner are tried separately, since each
    // could be handled by a different widget.
    for (const QPoint beyond : {QPoint(end.x() + 10, 300), QPoint(300, end.y() + 10), end + QPoint(10, 10)}) {
        click(beyond);
        EXPECT_EQ(form.LabelsNo, 0) << beyond.x() << ", " << beyond.y();
    }
    click(QPoint(end.x() - 5, 300));
    EXPECT_EQ(form.LabelsNo, 1);
}

} // namespace
