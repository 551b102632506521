#include "CanvasShots.h"
#include "NodeFixture.h"
#include "ScreenContents.h"
#include "canvas/SelectedLabelsCollection.h"
#include "zoomview/ZoomForm.h"

#include <QImage>
#include <QMdiSubWindow>

namespace {

using NodeShots = NodeFixture;

// The colour painted at a point of the surface, in twips.
QColor PaintedAt(const QImage& surface, double x, double y)
{
    return surface.pixelColor(TwipsGeometry::PixelX(x), TwipsGeometry::PixelY(y));
}

TEST_F(NodeShots, ACanvasWithOneNodeOfEachKindOneSelected)
{
    form->SubWindow()->resize(900, 560);
    LabelsCollection& labels = form->Labels();
    auto recordset = labels.Add(600, 1050, 900, 450, "RecordSet1", TMark::Recordset);
    auto activity = labels.Add(3300, 1050, 900, 450, "Activity1", TMark::Activity);
    auto comment = labels.Add(6000, 1500, 600, 750, "Comment2", TMark::Comment);
    auto log = labels.Add(3300, 1050, 3000, 450, "LOG3", TMark::Log);
    auto late = labels.Add(600, 1050, 3000, 450, "RecordSet2", TMark::Recordset);
    // Comments and logs keep the colour they were made with, as the tools leave them.
    for (const auto& node : {recordset, activity})
        node->setReady(true);
    late->setReady(false);
    comment->setComment("Loads the customers");
    form->SelectedLabels().Add(activity->Index());
    QApplication::processEvents();

    const QImage surface = form->PicForm()->grab().toImage();
    form->grab().save(ShotPath("canvas-nodes.png"));
    // The activity's triangle shows its selected colour; the not-ready recordset is red.
    // Points beside the captions.
    EXPECT_EQ(PaintedAt(surface, 3300 + 45, 900 + 375), QColor(0x00, 0x80, 0xFF));
    EXPECT_EQ(PaintedAt(surface, 600 + 45, 3000 + 225), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(PaintedAt(surface, 600 + 45, 900 + 225), QColor(0xFF, 0xFF, 0xFF));
}

TEST_F(NodeShots, NodesPaintedBeforeTheirWindowShowsKeepTheirColours)
{
    DrawForm& hidden = DrawForms(1);
    ASSERT_FALSE(hidden.isVisible());
    auto activity = hidden.Labels().Add(600, 1050, 600, 450, "Activity1", TMark::Activity);
    activity->setReady(false);
    hidden.ShowWindow();
    QApplication::processEvents();
    const QImage surface = hidden.PicForm()->grab().toImage();
    EXPECT_EQ(Control(hidden, 1).BackColor(), 0xFFu);
    EXPECT_EQ(PaintedAt(surface, 600 + 45, 600 + 375), QColor(0xFF, 0x00, 0x00));
}

// A picture kept for a person to look at, and what it must hold: each kind
// of node drawn at its place in its own shape and fill, the oval and round
// ones leaving their corners to the surface, and the selected function in
// the inverse of a function's blue.
TEST_F(NodeShots, AZoomWindowDrawsEachKindInItsShapeAndFillAndTheSelectedOneInverted)
{
    ZoomForm& zoom = ZoomForm::Instance();
    zoom.ShowWindow();
    zoom.SubWindow()->resize(900, 420);
    const QColor black(Qt::black), white(Qt::white), green(0x00, 0x80, 0x00), any;
    const struct {
        int type;
        const char* caption;
        QPointF inside; // a point of the shape, as shares of the node's size, clear of the caption
        QColor fill;
        QColor corner; // invalid: not looked at
    } kinds[] = {
        {TMark::DataType, "integer", {0.5, 0.85}, black, white},
        {TMark::FunctionType, "SK", {0.5, 0.85}, black, black},
        {TMark::Constant, "100", {0.5, 0.85}, black, white},
        {TMark::Attribute_, "AU_ID", {0.5, 0.85}, white, white},
        {TMark::Function_, "Fun1", {0.5, 0.85}, green, green},
        {TMark::Parameter, "P1", {0.5, 0.85}, white, white},
        {TMark::Recordset, "Customers", {0.5, 0.85}, white, any},
        {TMark::Activity, "Activity1", {0.1, 0.2}, black, black},
    };
    int i = 0;
    for (const auto& k : kinds) {
        const double size = k.type == TMark::Constant ? 500 : 1050;
        auto node = zoom.Labels().Add(300 + (i % 4) * 1500, size, 300 + (i / 4) * 1500,
                                      k.type == TMark::Constant ? 500 : 450, k.caption, k.type);
        node->setReady(true);
        ++i;
    }
    zoom.SelectedLabels().Add(5);
    QApplication::processEvents();
    const QImage picture = zoom.grab().toImage();
    picture.save(ShotPath("zoom-nodes.png"));
    EXPECT_EQ(zoom.Labels().Count(), 8);

    i = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.caption);
        const QWidget& shape = Control(zoom, ++i);
        const QRect place(shape.mapTo(&zoom, QPoint(0, 0)), shape.size());
        ASSERT_TRUE(picture.rect().contains(place));
        const QPoint inside(int(place.width() * k.inside.x()), int(place.height() * k.inside.y()));
        const auto at = [&](QPoint p) { return picture.pixelColor(place.topLeft() + p).name().toStdString(); };
        EXPECT_EQ(at(inside), k.fill.name().toStdString());
        if (k.corner.isValid()) {
            EXPECT_EQ(at({2, 2}), k.corner.name().toStdString());
        }
        // Halfway down, clear of the outline, only the caption breaks the fill.
        const QRect middle(place.left() + place.width() * 3 / 10, place.center().y() - 3, place.width() * 2 / 5, 7);
        EXPECT_FALSE(Blank(picture, middle)) << "its caption drawn";
    }
}

} // namespace
