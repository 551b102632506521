#include "CanvasShots.h"
#include "NodeFixture.h"
#include "ScreenContents.h"
#include "canvas/SelectedLinesCollection.h"
#include "zoomview/ZoomForm.h"

#include <QImage>
#include <QMdiSubWindow>

namespace {

bool Inked(const QImage& surface, int x, int y) { return qGray(surface.pixel(x, y)) < 128; }

// The share of the pixels of a horizontal run, in twips, that are inked.
double InkedShare(const QImage& surface, double fromX, double toX, double y)
{
    const int py = TwipsGeometry::PixelY(y);
    const int first = TwipsGeometry::PixelX(fromX);
    const int last = TwipsGeometry::PixelX(toX);
    int inked = 0;
    for (int px = first; px <= last; ++px)
        inked += Inked(surface, px, py) ? 1 : 0;
    return double(inked) / (last - first + 1);
}

using EdgeShots = NodeFixture;

TEST_F(EdgeShots, EveryEdgeTypeAndRoutingBetweenTwoNodes)
{
    form->SubWindow()->resize(1000, 760);
    LabelsCollection& labels = form->Labels();
    LinesCollection& lines = form->Lines();

    // One row per edge type: a straight edge from the right side of one node
    // to the left side of the other.
    const char* const kinds[] = {"provider", "part-of", "instance-of", "regulator", "description", "derived"};
    const auto rowTop = [](int type) { return 300.0 + type * 900; };
    for (int type = EdgeTypeProvider; type <= EdgeTypeDerived; ++type) {
        const QString kind = QString::fromLatin1(kinds[type]);
        labels.Add(600, 1200, rowTop(type), 450, "from " + kind, TMark::Recordset)->setReady(true);
        labels.Add(4500, 1200, rowTop(type), 450, "to " + kind, TMark::Recordset)->setReady(true);
        ASSERT_NE(lines.addFullLine(2 * type + 1, 3, 2 * type + 2, 1, type, AngleStraight), nullptr);
    }

    // The routings between nodes set apart: up, down, and a bent free middle;
    // one edge selected and one highlighted.
    const struct {
        int angle;
        double top;
        const char* caption;
    } routes[] = {{AngleVerticalUp, 300, "up"}, {AngleVerticalDown, 2100, "down"}, {AngleNone, 3900, "none"}};
    std::vector<std::shared_ptr<LinesD>> routed;
    for (const auto& r : routes) {
        auto from = labels.Add(7000, 1200, r.top, 450, QStringLiteral("%1 from").arg(r.caption), TMark::Recordset);
        auto to = labels.Add(10500, 1200, r.top + 1000, 450, QStringLiteral("%1 to").arg(r.caption), TMark::Activity);
        from->setReady(true);
        to->setReady(true);
        routed.push_back(lines.addFullLine(from->Index(), 3, to->Index(), 1, EdgeTypeProvider, r.angle));
        ASSERT_NE(routed.back(), nullptr);
    }
    routed[2]->setXm(routed[2]->Xm() + 600);
    routed[2]->setYm(routed[2]->Ym() - 900);
    form->SelectedLines().Add(routed[1]->Index());
    routed[0]->setHighLighted(true);
    QApplication::processEvents();

    form->grab().save(ShotPath("canvas-edges.png"));
    const QImage surface = form->PicForm()->grab().toImage();

    // Solid types ink their whole run, the others leave gaps.
    for (int type = EdgeTypeProvider; type <= EdgeTypeDerived; ++type) {
        const double y = rowTop(type) + 225;
        const double share = InkedShare(surface, 2200, 4300, y);
        if (type == EdgeTypeProvider || type == EdgeTypePartOf)
            EXPECT_GT(share, 0.95) << kinds[type];
        else
            EXPECT_TRUE(share > 0.2 && share < 0.9) << kinds[type] << " " << share;
    }
    // A provider edge is two pixels wide, a part-of edge one.
    const auto thickness = [&](int type) {
        const int px = TwipsGeometry::PixelX(3300);
        const int py = TwipsGeometry::PixelY(rowTop(type) + 225);
        int inked = 0;
        for (int dy = -3; dy <= 3; ++dy)
            inked += Inked(surface, px, py + dy) ? 1 : 0;
        return inked;
    };
    EXPECT_EQ(thickness(EdgeTypeProvider), 2);
    EXPECT_EQ(thickness(EdgeTypePartOf), 1);

    // The elbow of "up" runs level from its start, then down into its end.
    const LinesD& up = *routed[0];
    EXPECT_GT(InkedShare(surface, up.X1() + 100, up.X2() - 100, up.Y1()), 0.95);
    EXPECT_TRUE(Inked(surface, TwipsGeometry::PixelX(up.X2()), TwipsGeometry::PixelY((up.Y1() + up.Y2()) / 2)));
}

// The zoom view's edges: an activity's members hang from it by part-of
// elbows, and synchronization joins members by straight provider and
// regulator edges from grab point 3 to grab point 1. Its picture, kept for
// a person to look at, must show each edge's ink running between its
// nodes, the provider solid and the regulator dashed.
TEST_F(EdgeShots, ZoomWindowEdgesJoinTheirMembersTheProviderSolidTheRegulatorDashed)
{
    ZoomForm& zoom = ZoomForm::Instance();
    zoom.ShowWindow();
    zoom.SubWindow()->resize(760, 460);
    LabelsCollection& labels = zoom.Labels();
    auto source = labels.Add(300, 1200, 300, 450, "Customers", TMark::Recordset);
    auto activity = labels.Add(4500, 1200, 300, 450, "Activity1", TMark::Activity);
    auto column = labels.Add(600, 1050, 1500, 300, "CU_ID", TMark::Attribute_);
    auto input = labels.Add(4800, 1050, 1500, 300, "IN_ID", TMark::Attribute_);
    auto parameter = labels.Add(4800, 1050, 2400, 300, "PUB_ID", TMark::Parameter);
    for (const auto& node : {source, activity, column, input, parameter})
        node->setReady(true);
    LinesCollection& lines = zoom.Lines();
    ASSERT_NE(lines.addFullLine(source->Index(), 4, column->Index(), 2, EdgeTypePartOf, AngleVerticalDown), nullptr);
    ASSERT_NE(lines.addFullLine(activity->Index(), 5, input->Index(), 2, EdgeTypePartOf, AngleVerticalDown), nullptr);
    ASSERT_NE(lines.addFullLine(activity->Index(), 5, parameter->Index(), 2, EdgeTypePartOf, AngleVerticalDown),
              nullptr);
    auto provider = lines.addFullLine(column->Index(), 3, input->Index(), 1, EdgeTypeProvider, AngleStraight);
    auto regulator = lines.addFullLine(column->Index(), 3, parameter->Index(), 1, EdgeTypeRegulator, AngleStraight);
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(regulator, nullptr);
    QApplication::processEvents();
    const QImage picture = zoom.grab().toImage();
    picture.save(ShotPath("zoom-edges.png"));

    EXPECT_EQ(lines.FindConnectingLine(column->Index(), parameter->Index(), EdgeTypeRegulator), regulator);
    EXPECT_EQ(lines.FindConnectingLine(column->Index(), input->Index(), EdgeTypeProvider), provider);

    const auto place = [&](const LabelsD& node) {
        const QWidget& shape = Control(zoom, node.Index());
        return QRect(shape.mapTo(&zoom, QPoint(0, 0)), shape.size());
    };
    QList<QRect> nodes;
    for (const auto& node : {source, activity, column, input, parameter})
        nodes << place(*node);
    const auto joined = [&](const LabelsD& from, const LabelsD& to) {
        return InkJoins(picture, nodes, place(from), place(to), TwipsGeometry::PixelX(LabelsD::GrabPointDistance) + 1);
    };
    EXPECT_TRUE(joined(*source, *column)) << "Customers to CU_ID";
    EXPECT_TRUE(joined(*activity, *input)) << "Activity1 to IN_ID";
    EXPECT_TRUE(joined(*column, *input)) << "the provider, CU_ID to IN_ID";

    // The share of the middle of a straight edge the picture inks, a pixel
    // either side of its course allowed.
    const QWidget& surface = zoom.PicForm().widget();
    const auto inkedAlong = [&](const LinesD& edge) {
        const auto pixel = [&](double x, double y) {
            return surface.mapTo(&zoom, QPoint(TwipsGeometry::PixelX(x), TwipsGeometry::PixelY(y)));
        };
        const QPoint from = pixel(edge.X1(), edge.Y1());
        const QPoint to = pixel(edge.X2(), edge.Y2());
        const int first = from.x() + (to.x() - from.x()) / 5;
        const int last = to.x() - (to.x() - from.x()) / 5;
        int inked = 0;
        for (int x = first; x <= last; ++x) {
            const int y = from.y() + (to.y() - from.y()) * (x - from.x()) / (to.x() - from.x());
            inked += Inked(picture, x, y - 1) || Inked(picture, x, y) || Inked(picture, x, y + 1);
        }
        return double(inked) / (last - first + 1);
    };
    EXPECT_GT(inkedAlong(*provider), 0.95) << "solid";
    const double dashed = inkedAlong(*regulator);
    EXPECT_TRUE(dashed > 0.2 && dashed < 0.9) << "dashed: " << dashed;
}

} // namespace
