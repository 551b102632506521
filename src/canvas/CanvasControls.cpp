/*
 * Turns Qt mouse and key events into signals with button, shift and key codes and twips, and
 * paints the controls of a drawing window. Lines are no widgets: a changed line asks its surface
 * to repaint the pixels it covered and covers, and the surface's paint event then has the visible
 * lines in that area draw themselves. The other controls are widgets that paint themselves, and
 * their look setters end in an update. The scroll bar keeps the numbers it is given apart from the
 * clamped ones Qt works with.
 */
#include "canvas/CanvasControls.h"

#include "platform/PointerCodes.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowsColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

using namespace TwipsGeometry;

// ---- Pointer events --------------------------------------------------------

void PointerControl::mousePressEvent(QMouseEvent* event)
{
    // The base handler is not called, so the event stays accepted and a press on an edge box does
    // not reach the surface under it as well.
    emit MouseDown(PointerCodes::ButtonCode(event->button()), PointerCodes::ShiftCode(event->modifiers()),
                   TwipsX(event->position().x()), TwipsY(event->position().y()));
}

void PointerControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release that follows still raises MouseUp, so a left double click arrives as MouseDown,
    // MouseUp, MouseUp. Other buttons get a second MouseDown.
    if (event->button() != Qt::LeftButton)
        mousePressEvent(event);
}

void PointerControl::mouseMoveEvent(QMouseEvent* event)
{
    // Reads the held buttons, since a move event has no button of its own.
    emit MouseMove(PointerCodes::ButtonCode(event->buttons()), PointerCodes::ShiftCode(event->modifiers()),
                   TwipsX(event->position().x()), TwipsY(event->position().y()));
}

void PointerControl::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(PointerCodes::ButtonCode(event->button()), PointerCodes::ShiftCode(event->modifiers()),
                 TwipsX(event->position().x()), TwipsY(event->position().y()));
}

// ---- Drawing surface -------------------------------------------------------

DrawingSurface::DrawingSurface(QWidget* parent) : PointerControl(parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

// Both pointers are borrowed: the array and the marker must stay alive for as long as the surface
// may paint, or be replaced by null here.
void DrawingSurface::setLineControls(const ControlArray<LineControl>* lines, const LineControl* marker)
{
    m_lines = lines;
    m_marker = marker;
    update();
}

void DrawingSurface::invalidate(const QRect& pixels)
{
    // A hidden surface needs no request, as it is painted in full when it is shown.
    if (isVisible())
        update(pixels);
}

void DrawingSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (m_lines) {
        // Lines are visited in index order, so a higher index paints over a lower one.
        m_lines->ForEachLoaded([&](int, const LineControl& line) {
            if (line.Visible() && line.PixelBounds().intersects(exposed))
                line.Paint(painter, palette());
        });
    }
    if (m_marker && m_marker->Visible())
        m_marker->Paint(painter, palette());
}

// ---- Line control ------------------------------------------------------------

namespace {

// Styles 1 and 6 and unknown values all come out solid; 0 never gets this far, because Paint
// returns first.
Qt::PenStyle PenStyleOf(int borderStyle)
{
    switch (borderStyle) {
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    case 4: return Qt::DashDotLine;
    case 5: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

} // namespace

void LineControl::Refresh() const
{
    // The surface pointer turns null when the surface is destroyed, so a line may outlive it.
    if (m_surface && m_visible)
        m_surface->invalidate(PixelBounds());
}

// Writes the fields directly, past the setters, so no repaint is asked for; the end points stay as
// they are.
void LineControl::CopyLook(const LineControl& model)
{
    m_color = model.m_color;
    m_width = model.m_width;
    m_style = model.m_style;
    m_visible = false;
}

void LineControl::Paint(QPainter& painter, const QPalette& palette) const
{
    if (m_style == 0)
        return;
    // Round ends, so that a line of no length still shows as a dot.
    painter.setPen(QPen(WindowsColorToQColor(m_color, palette), std::max(1, m_width), PenStyleOf(m_style),
                        Qt::RoundCap));
    const QPointF from = PixelPoint(m_x1, m_y1);
    const QPointF to = PixelPoint(m_x2, m_y2);
    // Equal ends are drawn as a point, which the round cap widens to a dot.
    if (from == to)
        painter.drawPoint(from);
    else
        painter.drawLine(from, to);
}

QRect LineControl::PixelBounds() const
{
    // Must cover all that Paint touches, or traces stay behind when a line moves. Width 1 gives a
    // margin of 2.5, so a line from (10, 10) to (50, 10) spans 7.5 to 52.5 across and is rounded
    // outwards to 7 to 53. Normalizing handles lines that run leftwards or upwards.
    const double margin = std::max(1, m_width) / 2.0 + 2;
    return QRectF(PixelPoint(m_x1, m_y1), PixelPoint(m_x2, m_y2))
        .normalized()
        .adjusted(-margin, -margin, margin, margin)
        .toAlignedRect();
}

// ---- Edge box ----------------------------------------------------------------

EdgeBox::EdgeBox(QWidget* parent) : PointerControl(parent) { setMouseTracking(true); }

void EdgeBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void EdgeBox::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void EdgeBox::setAppearance(int appearance)
{
    m_appearance = appearance;
    update();
}

// Size, place and visibility are not copied.
void EdgeBox::CopyLook(const EdgeBox& model)
{
    m_picture = model.m_picture;
    m_borderStyle = model.m_borderStyle;
    m_appearance = model.m_appearance;
    update();
}

void EdgeBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        // Uses the size in logical pixels: a 64 pixel picture at ratio 2 counts as 32 and starts
        // at 4 in a box 40 wide. A picture larger than the box gets a negative start and is cut on
        // both sides.
        const QSize size = m_picture.deviceIndependentSize().toSize();
        painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                           m_picture);
    }
    if (m_borderStyle == 0)
        return;
    if (m_appearance == 1) {
        qDrawWinPanel(&painter, rect(), palette(), true);
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
        // An outline one pixel wide reaches one past the rectangle's size, so the right and bottom
        // sides are pulled in to stay visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---- Border frame --------------------------------------------------------------

BorderFrame::BorderFrame(Qt::PenStyle style, QWidget* parent) : QWidget(parent), m_style(style)
{
    // Lets a drag go on in the control below while the frame lies under the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BorderFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, m_style));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void BorderFrame::showEvent(QShowEvent* event)
{
    // Raised on each show, because nodes created since the last one would otherwise lie above it.
    raise();
    QWidget::showEvent(event);
}

// ---- Focus sink ----------------------------------------------------------------

FocusSink::FocusSink(QWidget* parent) : QWidget(parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void FocusSink::keyPressEvent(QKeyEvent* event) { event->accept(); }

void FocusSink::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends repeated releases; dropping them leaves one KeyUp for the real one.
    if (!event->isAutoRepeat())
        emit KeyUp(PointerCodes::KeyCode(event), PointerCodes::ShiftCode(event->modifiers()));
    event->accept();
}

// ---- Corner handle ---------------------------------------------------------------

CornerHandle::CornerHandle(QWidget* parent) : PointerControl(parent)
{
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setCursor(Qt::SizeFDiagCursor);
}

void CornerHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSizeGrip option;
    // Fills in the rectangle, palette and state the style needs to draw the grip.
    option.initFrom(this);
    option.corner = Qt::BottomRightCorner;
    style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
}

// ---- Scroll bar ------------------------------------------------------------------

CanvasScrollBar::CanvasScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    // Using the bar leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setRange(0, 0);
}

void CanvasScrollBar::setMax(int max)
{
    m_max = max;
    // After setMax(-300), Max() returns -300 while the range is 0 to 0. A maximum below the
    // current value pulls the value down with it.
    setRange(0, std::max(0, max));
}

void CanvasScrollBar::setSmallChange(int change)
{
    m_smallChange = change;
    setSingleStep(std::max(1, change));
}

void CanvasScrollBar::setLargeChange(int change)
{
    m_largeChange = change;
    setPageStep(std::max(1, change));
}
