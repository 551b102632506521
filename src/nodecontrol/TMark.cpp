/*
 * Draws a diagram node as a custom-shaped widget and reports mouse and keyboard input with
 * Windows-style codes and twip coordinates. The node type picks a row of a table, from which
 * DrawShape sets the visible parts, the colours, the caption and the window mask; paintEvent then
 * draws the visible parts from back to front. Part bounds are held in twips and turned into pixels
 * when placed or painted. The caption and the comment box are child widgets, whose mouse events an
 * event filter feeds into the same path as those of the surface. A property map saves and restores
 * the settings.
 */
#include "TMark.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Part = TMark::Part;
using ShapeForm = TMark::ShapeForm;

// Colours are held with red in the lowest byte, then green, then blue, so 0xFF0000 is blue;
// toQColor takes them apart in that order.
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Black = 0x0;
constexpr quint32 Blue = 0xFF0000;

// Design values of the parts.
constexpr quint32 ButtonFace = 0x8000000F;
// The high bit marks a system colour, and the low byte is its index in SystemColorRoles: 0x12 is
// 18, the ButtonText entry.
constexpr quint32 ButtonText = 0x80000012;
constexpr quint32 WindowBackground = 0x80000005;
constexpr quint32 WindowText = 0x80000008;
const QString DesignCaption = QStringLiteral("Label1");

// Shared by every mark in the program. Each axis falls back to the screen on its own while its
// value is 0.
double s_tx = 0;  // 0: not set, follow the screen
double s_ty = 0;

double ScreenTwipsPerPixel(bool horizontal)
{
    // Without a GUI application there is no screen to ask, and the result is 15. That is also what
    // a screen of 96 dots per inch gives, as 1440 / 96 = 15.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// The integer nearest to v, halves to even, as the window regions need.
int N(double v) { return static_cast<int>(std::nearbyint(v)); }

float MaxOfTwo(float a, float b) { return a > b ? a : b; }

// ---- What DrawShape does per node type ----------------------------------

enum class Region { Keep, Ellipse, Rectangle, Circle, Triangle };
enum class Outline { Hidden, Rectangle, Oval, Circle };
enum class Caption { Unchanged, Centre, Left };

// What DrawShape sets for one node type. With Region::Keep the mask and the painted outline stay
// as they were, and with Caption::Unchanged the captionColor is not read.
struct ShapeRow {
    bool logImage;
    bool textBox;
    Outline shape1;
    bool cylinder;
    Region region;
    quint32 surface;
    Caption caption;
    quint32 captionColor;
};

// DrawShape indexes this table by node type, so a row's place is its number and new rows belong at
// the end. Type 5, for example, shows the cylinder in a rectangular region, on a white surface
// with a centred black caption.
constexpr ShapeRow ShapeRows[] = {
    /* 0 Nothing       */ {false, false, Outline::Hidden, false, Region::Keep, White, Caption::Centre, White},
    /* 1 Data Type     */ {false, false, Outline::Oval, false, Region::Ellipse, Black, Caption::Centre, White},
    /* 2 Function Type */ {false, false, Outline::Rectangle, false, Region::Rectangle, Black, Caption::Centre, White},
    /* 3 Constant      */ {false, false, Outline::Circle, false, Region::Circle, Black, Caption::Centre, White},
    /* 4 Attribute_    */ {false, false, Outline::Oval, false, Region::Ellipse, White, Caption::Centre, Black},
    /* 5 Recordset     */ {false, false, Outline::Hidden, true, Region::Rectangle, White, Caption::Centre, Black},
    /* 6 Function_     */ {false, false, Outline::Rectangle, false, Region::Rectangle, Blue, Caption::Centre, White},
    /* 7 Parameter     */ {false, false, Outline::Rectangle, false, Region::Rectangle, White, Caption::Centre, Black},
    /* 8 Activity      */ {false, false, Outline::Hidden, false, Region::Triangle, Black, Caption::Left, White},
    /* 9 Log           */ {true, false, Outline::Hidden, false, Region::Rectangle, White, Caption::Centre, Black},
    /* 10 Comment      */ {false, true, Outline::Hidden, false, Region::Rectangle, White, Caption::Unchanged, 0},
};

// Uses the same numbering as ShapeRows; a type added to one table needs its entry at the same
// place in the other.
const char* const NodeNames[] = {
    "Nothing", "Data Type", "Function Type", "Constant", "Attribute_", "Recordset",
    "Function_", "Parameter", "Activity", "Log", "Comment",
};

// ---- Windows values of the host's side ---------------------------------

// System colours 0x80000000 + index, by the palette role that plays each part.
constexpr QPalette::ColorRole SystemColorRoles[] = {
    QPalette::Button,          // scroll bar
    QPalette::Window,          // desktop
    QPalette::Highlight,       // active title bar
    QPalette::Mid,             // inactive title bar
    QPalette::Window,          // menu
    QPalette::Base,            // window background
    QPalette::Shadow,          // window frame
    QPalette::WindowText,      // menu text
    QPalette::Text,            // window text
    QPalette::HighlightedText, // title bar text
    QPalette::Window,          // active border
    QPalette::Window,          // inactive border
    QPalette::Dark,            // application workspace
    QPalette::Highlight,       // highlight
    QPalette::HighlightedText, // highlighted text
    QPalette::Button,          // button face
    QPalette::Dark,            // button shadow
    QPalette::PlaceholderText, // grey text
    QPalette::ButtonText,      // button text
    QPalette::Text,            // inactive title bar text
    QPalette::Light,           // button highlight
    QPalette::Shadow,          // 3D dark shadow
    QPalette::Midlight,        // 3D light
    QPalette::ToolTipText,     // tooltip text
    QPalette::ToolTipBase,     // tooltip background
};

struct PointerRow {
    int code;
    std::optional<Qt::CursorShape> shape; // none: the default pointer
};

const PointerRow Pointers[] = {
    {0, std::nullopt},
    {1, Qt::ArrowCursor},
    {2, Qt::CrossCursor},
    {3, Qt::IBeamCursor},
    {4, Qt::ArrowCursor},
    {5, Qt::SizeAllCursor},
    {6, Qt::SizeBDiagCursor},
    {7, Qt::SizeVerCursor},
    {8, Qt::SizeFDiagCursor},
    {9, Qt::SizeHorCursor},
    {10, Qt::UpArrowCursor},
    {11, Qt::WaitCursor},
    {12, Qt::ForbiddenCursor},
    {13, Qt::BusyCursor},
    {14, Qt::WhatsThisCursor},
    {15, Qt::SizeAllCursor},
    {99, std::nullopt}, // custom, but the control has no icon of its own
};

// The null result is how setMousePointer recognises a code it must refuse. Codes 0 and 99 do have
// a row, only without a shape.
const PointerRow* FindPointer(int code)
{
    for (const PointerRow& row : Pointers)
        if (row.code == code)
            return &row;
    return nullptr;
}

// Windows virtual-key codes of the keys that are not letters, digits or
// function keys (those are computed).
struct KeyRow {
    int qtKey;
    int keyCode;
};

// Windows codes name the physical key while Qt reports the symbol typed, so both symbols of a key
// share a code: semicolon and colon both give 186. The first matching row wins.
constexpr KeyRow KeyCodes[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
    {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39},
    {Qt::Key_Down, 40}, {Qt::Key_Select, 41}, {Qt::Key_Printer, 42}, {Qt::Key_Execute, 43},
    {Qt::Key_Print, 44}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}, {Qt::Key_Help, 47},
    {Qt::Key_Meta, 91}, {Qt::Key_Menu, 93}, {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
    // The punctuation keys of a US keyboard, unshifted and shifted.
    {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // Shifted digits.
    {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49}, {Qt::Key_At, 50}, {Qt::Key_NumberSign, 51},
    {Qt::Key_Dollar, 52}, {Qt::Key_Percent, 53}, {Qt::Key_AsciiCircum, 54},
    {Qt::Key_Ampersand, 55}, {Qt::Key_Asterisk, 56}, {Qt::Key_ParenLeft, 57},
};

// Consulted before KeyCodes when the keypad modifier is set, because the same Qt key means another
// code there: plus is 107 on the keypad and 187 elsewhere.
constexpr KeyRow KeypadCodes[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110}, {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

// No row holds code 0, so 0 can stand for a key that was not found.
int Lookup(const KeyRow* begin, const KeyRow* end, int key)
{
    for (const KeyRow* row = begin; row != end; ++row)
        if (row->qtKey == key)
            return row->keyCode;
    return 0;
}

// 0 for a key the Windows keyboard has no code for.
int WindowsKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    // Qt numbers letters and digits by their ASCII capitals and figures, which are the Windows
    // codes too, so they pass through unchanged.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    // Keypad digits have a range of their own: keypad 5 gives 96 + 5 = 101, while the 5 of the
    // main row stays 53.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 96 + (key - Qt::Key_0) : key;
    // F1 gives 112 and F12 gives 112 + 11 = 123.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    // A keypad key without a row here, such as Enter, falls through to the general table and gives
    // 13.
    if (keypad) {
        if (const int code = Lookup(std::begin(KeypadCodes), std::end(KeypadCodes), key))
            return code;
    }
    return Lookup(std::begin(KeyCodes), std::end(KeyCodes), key);
}

// A bit mask: Shift is 1, Control 2 and Alt 4, so Control with Shift gives 3.
int ShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0)
         | (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// Takes a set of buttons, so it serves both the one button of a press and the buttons held during
// a move. Left and middle held together give 5; a button other than these three adds nothing.
int ButtonCodes(Qt::MouseButtons buttons)
{
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0)
         | (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

// Expects bare line feeds, as QPlainTextEdit returns them; a text that already held CR LF would
// get a second carriage return.
QString ToCrLf(QString text)
{
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// ---- Window regions ------------------------------------------------------
//
// A curved or slanted region holds the pixels whose centres lie inside its
// shape, row by row. The shape is painted antialiased but eroded by a little
// more than half a pixel's diagonal along those edges, so the smooth edge
// lies wholly inside the region and the window's clipping never cuts it into
// steps. Edges along the pixel grid are kept: their pixels are whole.

constexpr double Erosion = 0.75;

// Rows top..bottom - 1; span(y) gives the shape's extent along the line
// through the row's pixel centres (first > second when it misses the row).
template <class Span>
QRegion RowRegion(int top, int bottom, Span span)
{
    QList<QRect> rows;
    for (int y = top; y < bottom; ++y) {
        // A pixel belongs to the row when its centre lies within the extent. From 2.3 to 6.8 the
        // bounds become ceil(1.8) = 2 and floor(6.3) = 6, so pixels 2 to 6 are taken, with centres
        // 2.5 to 6.5.
        const auto [from, to] = span(y + 0.5);
        const int first = int(std::ceil(from - 0.5));
        const int last = int(std::floor(to - 0.5));
        if (first <= last)
            rows.append(QRect(first, y, last - first + 1, 1));
    }
    QRegion region;
    // setRects needs rectangles that do not overlap and are sorted from top to bottom. One
    // rectangle per row, with y rising, meets that.
    region.setRects(rows.constData(), int(rows.size()));
    return region;
}

// The ellipse inscribed in a pixel box.
QRegion EllipseRegion(const QRect& box)
{
    const QPointF c = QRectF(box).center();
    const double a = box.width() / 2.0;
    const double b = box.height() / 2.0;
    return RowRegion(box.top(), box.top() + box.height(), [&](double y) {
        // t is the row's distance from the centre as a fraction of the half height. In a box of 20
        // by 10, the row centre 2.5 gives t = -0.5 and half = 10 * 0.866 = 8.66, hence the extent
        // 1.34 to 18.66 and pixels 1 to 18. A box without height has no rows, so b is not 0 here.
        const double t = (y - c.y()) / b;
        if (std::abs(t) > 1)
            return std::pair(1.0, 0.0);
        const double half = a * std::sqrt(1 - t * t);
        return std::pair(c.x() - half, c.x() + half);
    });
}

// The painted counterpart of EllipseRegion for the same box. When a side is 1.5 pixels or less,
// nothing is left after the erosion and the path stays empty.
QPainterPath VisibleEllipse(const QRect& box)
{
    QPainterPath path;
    const double a = box.width() / 2.0 - Erosion;
    const double b = box.height() / 2.0 - Erosion;
    if (a > 0 && b > 0)
        path.addEllipse(QRectF(box).center(), a, b);
    return path;
}

// A convex polygon, as the alternate fill mode fills it.
QRegion ConvexRegion(const QPolygonF& polygon)
{
    const QRectF bounds = polygon.boundingRect();
    return RowRegion(int(std::floor(bounds.top())), int(std::ceil(bounds.bottom())), [&](double y) {
        double from = std::numeric_limits<double>::max();
        double to = std::numeric_limits<double>::lowest();
        for (int i = 0; i < polygon.size(); ++i) {
            const QPointF p = polygon[i];
            const QPointF q = polygon[(i + 1) % polygon.size()];
            // A horizontal edge would divide by zero below, and it is not needed: its end points
            // also belong to the neighbouring edges.
            if (p.y() == q.y() || y < std::min(p.y(), q.y()) || y > std::max(p.y(), q.y()))
                continue;
            // Where the edge crosses the row's centre line. In the triangle (0,0), (20,10), (0,20)
            // the line y = 5.5 meets the upper slant at 5.5 * 20 / 10 = 11 and the left edge at 0,
            // so the row holds pixels 0 to 10.
            const double x = p.x() + (y - p.y()) * (q.x() - p.x()) / (q.y() - p.y());
            from = std::min(from, x);
            to = std::max(to, x);
        }
        return std::pair(from, to);
    });
}

QPolygonF VisibleConvex(const QPolygonF& polygon)
{
    const int n = int(polygon.size());
    // Twice the signed area. Its sign tells which way round the corners run, and so which side of
    // an edge is the inner one.
    double area = 0;
    for (int i = 0; i < n; ++i)
        area += polygon[i].x() * polygon[(i + 1) % n].y() - polygon[(i + 1) % n].x() * polygon[i].y();
    // A polygon with no area, such as the triangle of a mark without width, has no inner side to
    // move towards and comes back as it is.
    if (n < 3 || area == 0)
        return polygon;
    // Each edge moved inwards, unless it runs along the pixel grid.
    std::vector<QLineF> edges;
    for (int i = 0; i < n; ++i) {
        const QLineF edge(polygon[i], polygon[(i + 1) % n]);
        // Only a vertical edge at a whole x or a horizontal edge at a whole y counts. Of the
        // activity triangle, the left edge at x = 0 stays and the two slants move.
        const bool onGrid = (edge.dx() == 0 && edge.x1() == std::floor(edge.x1()))
                         || (edge.dy() == 0 && edge.y1() == std::floor(edge.y1()));
        QPointF inward(-edge.dy(), edge.dx()); // left of the edge
        if (area < 0)
            inward = -inward;
        inward /= edge.length();
        edges.push_back(onGrid ? edge : edge.translated(inward * Erosion));
    }
    QPolygonF eroded;
    for (int i = 0; i < n; ++i) {
        QPointF corner;
        // Corner i is where the moved edge i meets the one before it. QLineF extends both lines
        // without bound, so only parallel neighbours fail to meet, and then the polygon is
        // returned without erosion.
        if (edges[(i + n - 1) % n].intersects(edges[i], &corner) == QLineF::NoIntersection)
            return polygon;
        eroded << corner;
    }
    return eroded;
}

// ---- Drawing helpers -----------------------------------------------------

// A pixel coordinate moved to the middle of its pixel, inside 0..extent, so
// that one-pixel outlines are crisp and the outlines of neighbouring parts
// (the cylinder's ovals and side lines) fall on the same pixels.
double Snap(double pixels, int extent)
{
    // In an extent of 100, 33.4 becomes 33.5, and 100 becomes 100.5 and is pulled back to 99.5.
    // The inner maximum keeps the upper bound from falling below the lower one at extent 0, which
    // std::clamp does not allow.
    const double high = std::max(0.5, extent - 0.5);
    return std::clamp(std::floor(pixels) + 0.5, 0.5, high);
}

// The log symbol in a 72 by 72 design square: the flowchart symbol for
// several documents, three stacked sheets whose front one has a wavy lower
// edge. Only what is not hidden behind a nearer sheet is outlined.
void DrawLogSymbol(QPainter& painter, const QRectF& target)
{
    if (target.width() <= 0 || target.height() <= 0)
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / 72.0, target.height() / 72.0);
    QPen pen(Qt::black, 1.3);
    // A cosmetic pen ignores the painter's scale, so the lines keep their width however large the
    // node is.
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    const QPointF back[] = {{18, 12}, {18, 5}, {67, 5}, {67, 50}, {61, 50}};
    const QPointF middle[] = {{12, 18}, {12, 11}, {61, 11}, {61, 56}, {55, 56}};
    painter.drawPolyline(back, 5);
    painter.drawPolyline(middle, 5);

    QPainterPath front;
    front.moveTo(5, 17);
    front.lineTo(55, 17);
    front.lineTo(55, 59);
    front.cubicTo(39, 49, 22, 71, 5, 60);
    front.closeSubpath();
    painter.drawPath(front);
    painter.restore();
}

// The comment box: keys typed into it stay in it, and the mouse events it
// does not want are not passed on to the surface, which raises them already.
class CommentBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool event(QEvent* event) override
    {
        // The editor acts on the event first. It is then accepted even if the editor ignored it,
        // because an ignored key would travel on to the parent TMark and be raised there as a key
        // event of the surface.
        const bool handled = QPlainTextEdit::event(event);
        return keep(event, {QEvent::KeyPress, QEvent::KeyRelease}) || handled;
    }
    bool viewportEvent(QEvent* event) override
    {
        const bool handled = QPlainTextEdit::viewportEvent(event);
        return keep(event, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseMove})
            || handled;
    }

private:
    // Events of other types keep whatever answer the editor gave them.
    static bool keep(QEvent* event, std::initializer_list<QEvent::Type> types)
    {
        if (std::find(types.begin(), types.end(), event->type()) == types.end())
            return false;
        event->accept();
        return true;
    }
};

} // namespace

// ---- Enumeration, factors ------------------------------------------------

QString TMark::NodeName(int node)
{
    if (node < 0 || node >= int(std::size(NodeNames)))
        return QString();
    return QString::fromLatin1(NodeNames[node]);
}

bool TMark::setTwipsPerPixel(double tx, double ty)
{
    // Both factors are checked before either is stored, so a refused pair changes nothing. Marks
    // are not laid out again here, so the factors belong in place before marks are sized.
    if (!(std::isfinite(tx) && std::isfinite(ty) && tx > 0 && ty > 0))
        return false;
    s_tx = tx;
    s_ty = ty;
    return true;
}

double TMark::twipsPerPixelX() { return s_tx > 0 ? s_tx : ScreenTwipsPerPixel(true); }
double TMark::twipsPerPixelY() { return s_ty > 0 ? s_ty : ScreenTwipsPerPixel(false); }

// ---- Construction --------------------------------------------------------

TMark::TMark(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Needed for move events without a button held. Tracking is a setting of each widget, so the
    // caption and the comment box's viewport get it separately below.
    setMouseTracking(true);

    for (PartState& p : m_parts)
        p.color = WindowBackground;
    state(Part::Label1).visible = true;
    state(Part::Label1).color = ButtonFace;

    m_label = new QLabel(DesignCaption, this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    // ForeColor is the caption's colour on any host: a host painting its
    // background in the Base role would otherwise turn it into Text.
    m_label->setForegroundRole(QPalette::WindowText);
    m_label->setMouseTracking(true);
    m_label->installEventFilter(this);

    m_txtComment = new CommentBox(this);
    m_txtComment->setObjectName(QStringLiteral("txtComment"));
    m_txtComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtComment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box keeps its own font when the caption's font changes.
    m_txtComment->setFont(QApplication::font(m_txtComment));
    m_txtComment->viewport()->setMouseTracking(true);
    // In a scroll area the viewport receives the mouse events, not the frame around it, so the
    // filter is installed there.
    m_txtComment->viewport()->installEventFilter(this);
    m_txtComment->hide();
    connect(m_txtComment, &QPlainTextEdit::textChanged, this, &TMark::TextChange);

    applyCaptionLook();
    applyCommentLook();
    // The starting value against which changeEvent judges whether the font has really changed.
    m_lastFont = Font();
}

TMark::~TMark() = default;

TMark::PartState& TMark::state(Part which) { return m_parts[static_cast<size_t>(which)]; }

const TMark::PartState& TMark::part(Part which) const { return m_parts[static_cast<size_t>(which)]; }

// Front-most part first; paintEvent walks it backwards. The order shapes the cylinder: the body
// covers the upper half of the lower oval RSOval1, and the upper oval RSOval0 is drawn over the
// body.
const std::array<TMark::Part, 9>& TMark::StackingOrder()
{
    static const std::array<Part, 9> order = {Part::txtComment, Part::Label1, Part::LogImage,
                                              Part::RSLine0,    Part::RSLine1, Part::RSOval0,
                                              Part::RSRect,     Part::Shape1, Part::RSOval1};
    return order;
}

TMark::ShapeForm TMark::Shape1Form() const { return m_shape1Form; }

Qt::Alignment TMark::captionAlignment() const { return m_captionAlignment; }

QColor TMark::toQColor(quint32 color) const
{
    // For a system colour only the low byte counts: 0x8000000F is entry 15, Button. An index past
    // the table falls back to Window. The colour is looked up in the mark's palette at each call.
    if (color & 0x80000000u) {
        const quint32 index = color & 0xFFu;
        const QPalette::ColorRole role =
            index < std::size(SystemColorRoles) ? SystemColorRoles[index] : QPalette::Window;
        return palette().color(QPalette::Active, role);
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void TMark::markChanged(const char* name)
{
    // Silent while readProperties runs, so that restoring a mark is not reported as a series of
    // edits.
    if (!m_reading)
        emit PropertyChanged(QString::fromLatin1(name));
}

// The caption label shows only its text: the same colour in every state, so
// a disabled control keeps its look.
void TMark::applyCaptionLook()
{
    QPalette pal = m_label->palette();
    const QColor text = toQColor(m_foreColor);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::WindowText, text);
    m_label->setPalette(pal);
    m_label->setAlignment(m_captionAlignment | Qt::AlignTop);
}

void TMark::applyCommentLook()
{
    // The text colour is fixed at the window text colour; ForeColor reaches the caption only.
    QPalette pal = m_txtComment->palette();
    pal.setColor(QPalette::Base, toQColor(part(Part::txtComment).color));
    pal.setColor(QPalette::Text, toQColor(WindowText));
    m_txtComment->setPalette(pal);
}

// ---- Properties ------------------------------------------------------------

quint32 TMark::BackColor() const { return m_backColor; }

void TMark::setBackColor(quint32 color)
{
    m_backColor = color;
    // The parts take the colour along with the surface. DrawShape, in contrast, changes only the
    // surface colour, so the parts keep what was last set here.
    for (Part p : {Part::Label1, Part::RSRect, Part::RSOval0, Part::RSOval1, Part::txtComment})
        state(p).color = color;
    applyCommentLook();
    update();
    markChanged("BackColor");
}

quint32 TMark::ForeColor() const { return m_foreColor; }

void TMark::setForeColor(quint32 color)
{
    m_foreColor = color;
    applyCaptionLook();
    markChanged("ForeColor");
}

// Reads the mark's own setting. isEnabled would also be false inside a disabled parent, and
// writeProperties would then save a state that was never set on the mark.
bool TMark::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

QFont TMark::Font() const { return font(); } // the caption inherits it

int TMark::BackStyle() const { return m_backStyle; }

bool TMark::setBackStyle(int style)
{
    // Style 1 paints the surface and 0 leaves it unpainted. Any other value is refused, with
    // neither a change nor a signal.
    if (style != 0 && style != 1)
        return false;
    m_backStyle = style;
    update();
    markChanged("BackStyle");
    return true;
}

int TMark::BorderStyle() const { return m_borderStyle; }

bool TMark::setBorderStyle(int style)
{
    if (style != 0 && style != 1)
        return false;
    m_borderStyle = style;
    update();
    markChanged("BorderStyle");
    return true;
}

// Paints at once, where update would only queue the painting.
void TMark::Refresh() { repaint(); }

QString TMark::Caption() const { return m_label->text(); }

void TMark::setCaption(const QString& caption)
{
    m_label->setText(caption);
    markChanged("Caption");
}

// internalWinId gives 0 while no native window exists; winId would create one as a side effect.
quintptr TMark::hwnd() const { return quintptr(internalWinId()); }

int TMark::MousePointer() const { return m_mousePointer; }

bool TMark::setMousePointer(int pointer)
{
    // An unknown code returns false and leaves the cursor alone. A row without a shape drops the
    // mark's own cursor, so that it shows its parent's.
    const PointerRow* row = FindPointer(pointer);
    if (!row)
        return false;
    m_mousePointer = pointer;
    if (row->shape)
        setCursor(*row->shape);
    else
        unsetCursor();
    markChanged("MousePointer");
    return true;
}

QString TMark::ToolTipText() const { return m_label->toolTip(); }

void TMark::setToolTipText(const QString& text)
{
    m_label->setToolTip(text);
    markChanged("ToolTipText");
}

int TMark::NodeType() const { return m_nodeType; }

bool TMark::setNodeType(int node)
{
    // Any 16-bit value is stored, but one without a row in ShapeRows, such as 11, leaves the
    // present look in place.
    if (node < std::numeric_limits<qint16>::min() || node > std::numeric_limits<qint16>::max())
        return false;
    m_nodeType = static_cast<qint16>(node);
    markChanged("NodeType");
    // Replaces the surface colour and, except for type 10, the caption colour with those of the
    // row. A caller who wants other colours sets them after the node type. The signal above goes
    // out while the old shape still stands.
    DrawShape(m_nodeType);
    return true;
}

QString TMark::Text() const { return ToCrLf(m_txtComment->toPlainText()); }

void TMark::setText(const QString& text)
{
    // Also raises TextChange through the editor's own signal, even during readProperties, which
    // holds back only PropertyChanged.
    m_txtComment->setPlainText(text);
    markChanged("Text");
}

void TMark::changeEvent(QEvent* event)
{
    // Qt sends this event for a change in the parent too; comparing with the last own value leaves
    // only changes of the mark itself. In the same way WA_SetFont filters out fonts that are
    // merely inherited.
    if (event->type() == QEvent::EnabledChange && Enabled() != m_lastEnabled) {
        m_lastEnabled = Enabled();
        markChanged("Enabled");
    } else if (event->type() == QEvent::FontChange && testAttribute(Qt::WA_SetFont) && Font() != m_lastFont) {
        m_lastFont = Font();
        markChanged("Font");
    }
    QWidget::changeEvent(event);
}

// ---- Persisted property set ------------------------------------------------

const QStringList& TMark::propertyNames()
{
    // propertyDefault switches on the index in this list, so the order here and the case numbers
    // there must change together.
    static const QStringList names = {
        QStringLiteral("BackColor"), QStringLiteral("ForeColor"),    QStringLiteral("Enabled"),
        QStringLiteral("Font"),      QStringLiteral("BackStyle"),    QStringLiteral("BorderStyle"),
        QStringLiteral("Caption"),   QStringLiteral("MousePointer"), QStringLiteral("ToolTipText"),
        QStringLiteral("NodeType"),  QStringLiteral("Text"),
    };
    return names;
}

QVariant TMark::propertyDefault(const QString& name) const
{
    // An unknown name has index -1 and gets an invalid QVariant.
    switch (propertyNames().indexOf(name)) {
    case 0: return QVariant::fromValue<quint32>(ButtonFace);
    case 1: return QVariant::fromValue<quint32>(ButtonText);
    case 2: return true;
    case 3: return parentWidget() ? parentWidget()->font() : QApplication::font(this);
    case 4: return 1;
    case 5: return 0;
    case 6: return DesignCaption;
    case 7: return 0;
    case 8: return QString();
    case 9: return 0;
    case 10: return QString();
    default: return QVariant();
    }
}

QVariantMap TMark::writeProperties() const
{
    QVariantMap bag;
    // Values equal to their default are left out, and readProperties fills the same defaults in
    // for absent names, so the two stay a pair.
    const auto put = [&](const QString& name, const QVariant& value) {
        if (value != propertyDefault(name))
            bag.insert(name, value);
    };
    put(QStringLiteral("BackColor"), QVariant::fromValue<quint32>(m_backColor));
    put(QStringLiteral("ForeColor"), QVariant::fromValue<quint32>(m_foreColor));
    put(QStringLiteral("Enabled"), Enabled());
    // Judged by whether a font was set, not by its value. A set font that happens to equal the
    // container's is still saved and does not start following the container after a restore.
    if (testAttribute(Qt::WA_SetFont))
        bag.insert(QStringLiteral("Font"), Font());
    put(QStringLiteral("BackStyle"), m_backStyle);
    put(QStringLiteral("BorderStyle"), m_borderStyle);
    put(QStringLiteral("Caption"), Caption());
    put(QStringLiteral("MousePointer"), m_mousePointer);
    put(QStringLiteral("ToolTipText"), ToolTipText());
    put(QStringLiteral("NodeType"), int(m_nodeType));
    put(QStringLiteral("Text"), Text());
    return bag;
}

bool TMark::readProperties(const QVariantMap& bag)
{
    m_reading = true;
    bool allTaken = true;
    const auto value = [&](const char* name) {
        const QString key = QString::fromLatin1(name);
        return bag.contains(key) ? bag.value(key) : propertyDefault(key);
    };
    // Written straight into the field, without the setter's effects. The signed form of a system
    // colour works too: -2147483633 converts back to 0x8000000F. A value that is no number or out
    // of range leaves the field as it was.
    const auto color = [&](const char* name, quint32& into) {
        bool ok = false;
        const qlonglong v = value(name).toLongLong(&ok);
        // A colour may come back as a signed 32-bit number.
        if (ok && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<quint32>::max())
            into = static_cast<quint32>(v);
        else
            allTaken = false;
    };
    // A failed conversion or a refused value keeps the present setting and makes the final result
    // false, but the remaining properties are still read.
    const auto integer = [&](const char* name, const auto& apply) {
        bool ok = false;
        const int v = value(name).toInt(&ok);
        if (!ok || !apply(v))
            allTaken = false;
    };

    color("BackColor", m_backColor); // the surface only, unlike a write
    color("ForeColor", m_foreColor);
    applyCaptionLook();
    setEnabled(value("Enabled").toBool());
    // Brought up to date by hand, here and for the font below, so that a later change event is
    // compared with the values just read.
    m_lastEnabled = Enabled();
    const QVariant font = bag.value(QStringLiteral("Font"));
    if (!bag.contains(QStringLiteral("Font")))
        setFont(QFont()); // the container's
    else if (font.typeId() == QMetaType::QFont)
        setFont(font.value<QFont>());
    else if (font.typeId() == QMetaType::QString)
        setFont(QFont(font.toString()));
    else
        allTaken = false;
    m_lastFont = Font();
    integer("BackStyle", [this](int v) { return setBackStyle(v); });
    integer("BorderStyle", [this](int v) { return setBorderStyle(v); });
    setCaption(value("Caption").toString());
    integer("MousePointer", [this](int v) { return setMousePointer(v); });
    setToolTipText(value("ToolTipText").toString());
    integer("NodeType", [this](int v) {
        if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
            return false;
        // Stored without DrawShape, which would at once replace the colours read above. The shape
        // follows with the next DrawShape call, such as the one in resizeEvent.
        m_nodeType = static_cast<qint16>(v);
        return true;
    });
    setText(value("Text").toString());

    m_reading = false;
    update();
    return allTaken;
}

// ---- Layout and shapes -----------------------------------------------------

void TMark::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
    // The mask and the cylinder depend on the size, so the shape is set up anew; otherwise the
    // mask would still cut the mark to its former size.
    DrawShape(m_nodeType);
}

void TMark::layoutParts()
{
    // Bounds are computed in twips as single floats. A mark of 100 by 40 pixels at 15 twips has W
    // = 1500 and H = 600, which puts the caption at (100, 175) with size 1300 by 250. The minimum
    // of 10 keeps sizes positive on a tiny mark.
    const float W = float(width()) * float(twipsPerPixelX());
    const float H = float(height()) * float(twipsPerPixelY());
    state(Part::Label1).bounds = QRectF(100, MaxOfTwo(H / 2 - 125, 10), MaxOfTwo(W - 200, 10), 250);
    state(Part::Shape1).bounds = QRectF(20, 20, MaxOfTwo(W - 40, 10), MaxOfTwo(H - 40, 10));
    state(Part::LogImage).bounds = QRectF(0, 0, W, H);
    state(Part::txtComment).bounds = QRectF(0, 0, W, H);
    placeChildParts();
}

// The caption and the comment box are widgets of their own, placed on the
// pixels nearest to their twips.
void TMark::placeChildParts()
{
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    // Rounds the edges and takes the size from them, so that parts sharing an edge in twips also
    // share it in pixels. A caption from 100 to 1400 twips at 15 runs from 7 to 93 and is 86
    // pixels wide, where rounding its width alone would give 87.
    const auto pixels = [&](const QRectF& r) {
        const int left = N(r.left() / tx);
        const int top = N(r.top() / ty);
        return QRect(left, top, N(r.right() / tx) - left, N(r.bottom() / ty) - top);
    };
    m_label->setGeometry(pixels(part(Part::Label1).bounds));
    m_txtComment->setGeometry(pixels(part(Part::txtComment).bounds));
}

void TMark::ShowRecordSetShape()
{
    for (Part p : {Part::RSRect, Part::RSOval0, Part::RSOval1, Part::RSLine0, Part::RSLine1})
        state(p).visible = true;
}

void TMark::HideRecordSetShape()
{
    for (Part p : {Part::RSRect, Part::RSOval0, Part::RSOval1, Part::RSLine0, Part::RSLine1})
        state(p).visible = false;
}

void TMark::ArrangeRecordSetShape()
{
    const float W = float(width()) * float(twipsPerPixelX());
    const float H = float(height()) * float(twipsPerPixelY());
    // The body runs from the middle of the upper oval to the middle of the lower one. With H = 800
    // the ovals cover 0 to 200 and 600 to 800, and the body 100 to 700. The side lines stand at
    // the ovals' outer ends, 10 and W - 10.
    const float bodyTop = H * 0.25f / 2;
    const float bodyBottom = (1 - 0.25f / 2) * H;
    state(Part::RSRect).bounds = QRectF(20, bodyTop, W - 40, H * 0.75f);
    state(Part::RSLine0).line = QLineF(10, bodyTop, 10, bodyBottom);
    state(Part::RSLine1).line = QLineF(W - 10, bodyTop, W - 10, bodyBottom);
    state(Part::RSOval0).bounds = QRectF(10, 0, W - 20, H * 0.25f);
    state(Part::RSOval1).bounds = QRectF(10, H * 0.75f, W - 20, H * 0.25f);
}

void TMark::DrawShape(qint16 node)
{
    // An unknown type leaves everything as it is, including the parts, the colours and the mask.
    if (node < 0 || node >= qint16(std::size(ShapeRows)))
        return;
    const ShapeRow& row = ShapeRows[node];

    state(Part::LogImage).visible = row.logImage;
    state(Part::txtComment).visible = row.textBox;
    // The comment box is a real widget that paintPart does not draw, so its visibility has to be
    // set on the widget as well as in the part state.
    m_txtComment->setVisible(row.textBox);
    if (row.shape1 == Outline::Hidden) {
        state(Part::Shape1).visible = false;
    } else {
        m_shape1Form = row.shape1 == Outline::Oval     ? ShapeForm::Oval
                     : row.shape1 == Outline::Circle ? ShapeForm::Circle
                                                     : ShapeForm::Rectangle;
        state(Part::Shape1).visible = true;
    }
    if (row.cylinder) {
        ShowRecordSetShape();
        ArrangeRecordSetShape();
    } else {
        HideRecordSetShape();
    }
    // Set directly and not through setBackColor, so the parts keep their colours and no
    // PropertyChanged is raised; the caption colour below is handled the same way.
    m_backColor = row.surface;
    if (row.caption != Caption::Unchanged) {
        m_captionAlignment = row.caption == Caption::Left ? Qt::AlignLeft : Qt::AlignHCenter;
        m_foreColor = row.captionColor;
        applyCaptionLook();
    }
    update();

    // Without a region of its own the type keeps the mask and outline of the shape before it.
    if (row.region == Region::Keep)
        return;
    const float tx = float(twipsPerPixelX());
    const float ty = float(twipsPerPixelY());
    const float W = float(width()) * tx;
    const float H = float(height()) * ty;
    const int Wp = N(W / tx);
    const int Hp = N(H / ty);

    QRegion region;
    QPainterPath outline;
    switch (row.region) {
    case Region::Rectangle:
        region = QRegion(0, 0, Wp, Hp);
        outline.addRect(0, 0, Wp, Hp);
        break;
    case Region::Ellipse:
        region = EllipseRegion(QRect(0, 0, Wp, Hp));
        outline = VisibleEllipse(QRect(0, 0, Wp, Hp));
        break;
    case Region::Circle: {
        int left, top, right, bottom;
        // The circle's box is a square on the shorter side, centred along the longer one. For 100
        // by 40 pixels it runs from 30 to 70 across and from 0 to 40 down.
        if (W > H) {
            left = N((W / tx - H / ty) / 2);
            top = 0;
            right = N((W / tx - H / ty) / 2 + H / ty);
            bottom = N(H / ty);
        } else {
            left = 0;
            top = N((H / ty - W / tx) / 2);
            right = N(W / tx);
            bottom = N((H / ty - W / tx) / 2 + W / tx);
        }
        const QRect box(left, top, right - left, bottom - top);
        region = EllipseRegion(box);
        outline = VisibleEllipse(box);
        break;
    }
    case Region::Triangle:
        // Points to the right: the corners are the top left, the middle of the right side and the
        // bottom left. The mask takes the full triangle, while the painted outline is the eroded
        // one.
        m_triangle = QPolygon({QPoint(0, 0), QPoint(N(W / tx), N(H / (2 * ty))), QPoint(0, N(H / ty))});
        region = ConvexRegion(QPolygonF(m_triangle));
        outline.addPolygon(VisibleConvex(QPolygonF(m_triangle)));
        outline.closeSubpath();
        break;
    case Region::Keep:
        break;
    }
    // paintEvent fills this outline, so it must be set together with the mask below; a mismatch
    // would show unpainted pixels or cut the smooth edge.
    m_regionOutline = outline;
    // An empty mask would show the whole window; an empty region shows nothing.
    setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

// ---- Painting --------------------------------------------------------------

void TMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_backStyle == 1) {
        QPainterPath surface;
        // Until a type with a region has been drawn there is no outline, and the whole rectangle
        // is filled.
        if (m_regionOutline)
            surface = *m_regionOutline;
        else
            surface.addRect(rect());
        painter.fillPath(surface, toQColor(m_backColor));
    }
    const auto& order = StackingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (part(*it).visible)
            paintPart(painter, *it);
    if (m_borderStyle == 1) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(toQColor(0x80000006)); // window frame
        painter.setBrush(Qt::NoBrush);
        // An outline one pixel wide reaches one pixel beyond the rectangle's width and height, so
        // both are reduced to keep the border inside the mark.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TMark::paintPart(QPainter& painter, Part which) const
{
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    const auto snapped = [&](const QRectF& twips) {
        // On a very narrow mark a width such as W - 40 turns negative; normalizing swaps the
        // edges, so left stays left of right.
        const QRectF r = twips.normalized();
        return QRectF(QPointF(Snap(r.left() / tx, width()), Snap(r.top() / ty, height())),
                      QPointF(Snap(r.right() / tx, width()), Snap(r.bottom() / ty, height())));
    };
    const QPen outlinePen(Qt::black, 1.0);
    const PartState& s = part(which);
    switch (which) {
    case Part::RSOval0:
    case Part::RSOval1:
        painter.setPen(outlinePen);
        painter.setBrush(toQColor(s.color));
        painter.drawEllipse(snapped(s.bounds));
        break;
    case Part::RSRect:
        // Drawn without a pen, because its top and bottom edges would show as lines across the
        // cylinder; the side lines are parts of their own.
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(s.color));
        painter.drawRect(snapped(s.bounds));
        break;
    case Part::RSLine0:
    case Part::RSLine1:
        painter.setPen(outlinePen);
        painter.drawLine(QLineF(Snap(s.line.x1() / tx, width()), Snap(s.line.y1() / ty, height()),
                                Snap(s.line.x2() / tx, width()), Snap(s.line.y2() / ty, height())));
        break;
    case Part::Shape1: {
        painter.setPen(outlinePen);
        painter.setBrush(Qt::NoBrush);
        QRectF box = s.bounds;
        // The circle takes the shorter side and keeps the centre: bounds at (20, 20) of 1460 by
        // 560 twips become a square of 560 starting at x = 470.
        if (m_shape1Form == ShapeForm::Circle) {
            const double side = std::min(box.width(), box.height());
            box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        }
        if (m_shape1Form == ShapeForm::Rectangle)
            painter.drawRect(snapped(box));
        else
            painter.drawEllipse(snapped(box));
        break;
    }
    case Part::LogImage: {
        const QRectF r = s.bounds;
        DrawLogSymbol(painter, QRectF(r.left() / tx, r.top() / ty, r.width() / tx, r.height() / ty));
        break;
    }
    case Part::Label1:
    case Part::txtComment:
        break; // widgets of their own
    }
}

// ---- Events ----------------------------------------------------------------

// Raises a pointer event of the surface or of a part. partPixels is the
// position in the part, partTwips the part's Left and Top: the host gets the
// part's twips position plus the part's Left and Top, as single floats.
void TMark::raisePointerEvent(QWidget* source, QMouseEvent* event, QPointF partPixels, QPointF partTwips)
{
    // At 15 twips per pixel, a pointer at pixel (4, 2) of a caption placed at (100, 175) gives x =
    // 60 + 100 = 160 and y = 30 + 175 = 205.
    const float x = float(partPixels.x() * twipsPerPixelX()) + float(partTwips.x());
    const float y = float(partPixels.y() * twipsPerPixelY()) + float(partTwips.y());
    const int shift = ShiftState(event->modifiers());
    const int button = ButtonCodes(event->button());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton)
            m_leftPressedOn = source;
        emit MouseDown(button, shift, x, y);
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click raises DblClick in its place.
        if (event->button() == Qt::LeftButton) {
            // Forgetting the press keeps the release that follows a double click from raising
            // another Click; it raises MouseUp alone.
            m_leftPressedOn = nullptr;
            emit DblClick();
        } else {
            emit MouseDown(button, shift, x, y);
        }
        break;
    case QEvent::MouseButtonRelease: {
        emit MouseUp(button, shift, x, y);
        if (event->button() == Qt::LeftButton) {
            // A click needs the left press and release on the same part, with the pointer still
            // inside it at the release. MouseUp goes out before Click.
            const bool clicked = m_leftPressedOn == source && source->rect().contains(partPixels.toPoint());
            m_leftPressedOn = nullptr;
            if (clicked)
                emit Click();
        }
        break;
    }
    case QEvent::MouseMove:
        // A move has no button of its own, so the buttons held are reported here.
        emit MouseMove(ButtonCodes(event->buttons()), shift, x, y);
        break;
    default:
        break;
    }
}

bool TMark::eventFilter(QObject* watched, QEvent* event)
{
    const bool onCaption = watched == m_label;
    // The caption's filter is installed before the comment box is created, so the box is checked
    // for null first.
    const bool onComment = m_txtComment && watched == m_txtComment->viewport();
    // The filter sees a part's events before Qt turns them away from a
    // disabled control, or from one in a disabled window: such a control
    // raises nothing, as its surface raises nothing.
    if ((!onCaption && !onComment) || !isEnabled())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Part which = onCaption ? Part::Label1 : Part::txtComment;
        QWidget* partWidget = onCaption ? static_cast<QWidget*>(m_label) : m_txtComment;
        // The viewport lies inside the box's frame, so its coordinates are shifted to those of the
        // whole box, to which the part's bounds refer.
        const QPointF inPart = static_cast<QWidget*>(watched)->mapTo(partWidget, mouse->position());
        raisePointerEvent(partWidget, mouse, inPart, part(which).bounds.topLeft());
        // The caption's event ends here. Passed on, it would reach the surface as the label's
        // parent and be raised a second time.
        if (onCaption) {
            mouse->accept();
            return true;
        }
        return false; // the comment box goes on editing
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Events on the bare surface need no offset, as their position already counts from the mark's own
// corner.
void TMark::mousePressEvent(QMouseEvent* event) { raisePointerEvent(this, event, event->position(), {}); }
void TMark::mouseReleaseEvent(QMouseEvent* event) { raisePointerEvent(this, event, event->position(), {}); }
void TMark::mouseDoubleClickEvent(QMouseEvent* event) { raisePointerEvent(this, event, event->position(), {}); }
void TMark::mouseMoveEvent(QMouseEvent* event) { raisePointerEvent(this, event, event->position(), {}); }

void TMark::keyPressEvent(QKeyEvent* event)
{
    // KeyDown comes before KeyPress, and auto-repeated presses raise both again. Shift with A
    // gives KeyDown(65, 1) and then KeyPress(65).
    if (const int code = WindowsKeyCode(event))
        emit KeyDown(code, ShiftState(event->modifiers()));
    const QString typed = event->text();
    // Only the first UTF-16 unit is reported. Delete can carry the text 0x7F, which is kept out
    // here, so that key raises KeyDown alone.
    if (!typed.isEmpty() && typed.at(0).unicode() != 0x7F)
        emit KeyPress(typed.at(0).unicode());
    event->accept();
}

void TMark::keyReleaseEvent(QKeyEvent* event)
{
    // Qt may send a release for every repetition of a held key; only the real one raises KeyUp.
    if (!event->isAutoRepeat()) {
        if (const int code = WindowsKeyCode(event))
            emit KeyUp(code, ShiftState(event->modifiers()));
    }
    event->accept();
}

QWidget* CreateTilemarkControl(const QString& progId, QWidget* parent)
{
    // Letter case does not matter, and any other name gives null. The new mark belongs to parent,
    // or to the caller when parent is null.
    if (progId.compare(QLatin1String("Tilemark.TMark"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new TMark(parent);
}
