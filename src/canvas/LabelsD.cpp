#include "canvas/LabelsD.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "model/TypeCatalogRecords.h"
#include "platform/Prompts.h"
#include "platform/TwipsArithmetic.h"

#include "TMark.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const QString RefusedName = QStringLiteral("Error_myCode");

// A grab point as a fraction of the node's box and a step outside it.
struct GrabPlace {
    int xNum, xDen;
    double dx;
    int yNum, yDen;
    double dy;
};
constexpr double Out = LabelsD::GrabPointDistance;
constexpr GrabPlace LeftMiddle{0, 1, -Out, 1, 2, 0};
constexpr GrabPlace TopMiddle{1, 2, 0, 0, 1, -Out};
constexpr GrabPlace RightMiddle{1, 1, Out, 1, 2, 0};
constexpr GrabPlace BottomMiddle{1, 2, 0, 1, 1, Out};
constexpr GrabPlace UpperSlant{1, 2, Out, 1, 4, 0};
constexpr GrabPlace LowerSlant{1, 2, Out, 3, 4, 0};

// Points 1 to 5 of a box, of an activity with one input schema and of an
// activity with more.
constexpr std::array<GrabPlace, 4> BoxPlaces{LeftMiddle, TopMiddle, RightMiddle, BottomMiddle};
constexpr std::array<GrabPlace, 5> OneSchemaPlaces{LeftMiddle, LeftMiddle, UpperSlant, RightMiddle, LowerSlant};
constexpr std::array<GrabPlace, 5> ManySchemaPlaces{
    GrabPlace{0, 1, -Out, 1, 3, 0}, GrabPlace{0, 1, -Out, 2, 3, 0}, UpperSlant, RightMiddle, LowerSlant};

// The arrow pointing into the node from the side of grab points 1 to 5.
const std::array<const char*, 5> BoxArrows{"ArrowR", "ArrowD", "ArrowL", "ArrowU", ""};
const std::array<const char*, 5> ActivityArrows{"ArrowR", "ArrowR", "ArrowD", "ArrowL", "ArrowU"};

// Nodes whose taken names are renumbered: the length of the name's stem as
// counted when the number is read, and the stem the new name is made with.
struct Renumbering {
    int nodeType;
    int stemLength;
    const char* stem;
};
constexpr std::array<Renumbering, 2> Renumberings{{
    {TMark::Comment, 7, "Comment"},
    {TMark::Log, 3, "Log"},
}};

// The number the text starts with, as far as it reads as one (spaces before
// it and a sign allowed); 0 when it starts with none.
double LeadingNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    bool point = false;
    while (end < text.size() && (text[end].isDigit() || (text[end] == u'.' && !point))) {
        point = point || text[end] == u'.';
        ++end;
    }
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? value : 0;
}

[[noreturn]] void CounterOverflow()
{
    throw ModelError(ModelError::Kind::OutOfBounds, QStringLiteral("Overflow in the node name's number."));
}

// The counter a taken name continues from: its number after the stem, plus 1.
int NextNumber(const QString& name, int stemLength)
{
    const double next = std::nearbyint(LeadingNumber(QStringView(name).mid(stemLength)) + 1);
    if (!(next >= std::numeric_limits<int>::min() && next <= std::numeric_limits<int>::max()))
        CounterOverflow();
    return int(next);
}

void Refused(bool accepted, const char* property)
{
    if (!accepted)
        throw ModelError(ModelError::Kind::InvalidArgument,
                         QStringLiteral("The node control refuses this %1.").arg(QLatin1String(property)));
}

} // namespace

LabelsD::LabelsD() : m_endingLines(std::make_shared<EdgeNumbers>()), m_startingLines(std::make_shared<EdgeNumbers>())
{
}

DrawingWindow& LabelsD::window() const { return RequireWindow(ParForm); }

PlacedControl<TMark>& LabelsD::control() const { return window().FormLabels()[m_index]; }

bool LabelsD::isActivity() const { return m_nodeType == TMark::Activity; }

// ---- Edge lists ------------------------------------------------------------------

void LabelsD::setEndingLines(std::shared_ptr<EdgeNumbers> lines)
{
    m_endingLines = lines ? std::move(lines) : std::make_shared<EdgeNumbers>();
}

void LabelsD::setStartingLines(std::shared_ptr<EdgeNumbers> lines)
{
    m_startingLines = lines ? std::move(lines) : std::make_shared<EdgeNumbers>();
}

void LabelsD::EndingLinesClear() { m_endingLines = std::make_shared<EdgeNumbers>(); }

void LabelsD::StartingLinesClear() { m_startingLines = std::make_shared<EdgeNumbers>(); }

// ---- Grab points --------------------------------------------------------------------

Point LabelsD::GrabPoint(int grabPoint) const
{
    const std::size_t i = std::size_t(grabPoint - 1);
    const GrabPlace* place = nullptr;
    if (!isActivity()) {
        if (grabPoint >= 1 && i < BoxPlaces.size())
            place = &BoxPlaces[i];
    } else if (grabPoint >= 1 && i < OneSchemaPlaces.size()) {
        // One input schema puts both input points at the middle of the left side.
        const auto* record = dynamic_cast<const ActivityProperties*>(m_properties.get());
        if (!record)
            throw ModelError(ModelError::Kind::InvalidArgument,
                             QStringLiteral("The activity node %1 has no activity record.").arg(m_index));
        place = record->Act_SchemaNo == SchemaNoOne ? &OneSchemaPlaces[i] : &ManySchemaPlaces[i];
    }
    if (!place)
        return Point();
    const PlacedControl<TMark>& c = control();
    return Point(c.Left() + c.Width() * place->xNum / place->xDen + place->dx,
                 c.Top() + c.Height() * place->yNum / place->yDen + place->dy);
}

Point LabelsD::DrawRect(double x, double y)
{
    const PlacedControl<TMark>& c = control();
    const double w = c.Width();
    const double h = c.Height();
    int chosen = 0;
    if (isActivity()) {
        if (x > 2 * w / 3)
            chosen = 4;
        else if (x < w / 3)
            chosen = y <= h / 2 ? 1 : 2;
        else
            chosen = y < h / 2 ? 3 : 5;
    } else {
        if (x < w / 4)
            chosen = 1;
        else if (x > 3 * w / 4)
            chosen = 3;
        else
            chosen = y < h / 2 ? 2 : 4;
    }
    const Point p = GrabPoint(chosen);
    DrawingWindow& form = window();
    LineControl& grabber = form.Grabber();
    grabber.setX1(p.x);
    grabber.setX2(p.x);
    grabber.setY1(p.y);
    grabber.setY2(p.y);
    form.GrabbingPoint = chosen;
    grabber.Refresh();
    return p;
}

QString LabelsD::LineArrowDirection(int grabPoint) const
{
    const auto& arrows = isActivity() ? ActivityArrows : BoxArrows;
    if (grabPoint < 1 || grabPoint > int(arrows.size()))
        return QString();
    return QString::fromLatin1(arrows[std::size_t(grabPoint - 1)]);
}

// ---- Drawing properties ------------------------------------------------------------------

void LabelsD::setComment(const QString& comment)
{
    m_comment = comment;
    control()->setText(comment);
    auto* record = dynamic_cast<CommentProperties*>(m_properties.get());
    if (!record)
        throw ModelError(ModelError::Kind::InvalidArgument,
                         QStringLiteral("The node %1 holds no comment record.").arg(m_index));
    record->Comment = comment;
}

void LabelsD::setNodeType(int nodeType)
{
    m_nodeType = nodeType;
    Refused(control()->setNodeType(nodeType), "node type");
}

void LabelsD::Drag(int) { window().Drag(DragSource{DragSource::Kind::Node, m_index}); }

void LabelsD::setIndex(int index)
{
    m_index = index;
    window().FormLabels()[index].Tag = QString::number(index);
}

void LabelsD::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    Refused(control()->setMousePointer(pointer), "mouse pointer");
}

void LabelsD::setVisible(bool visible)
{
    m_visible = visible;
    control().setVisible(visible);
}

void LabelsD::setColor(quint32 color)
{
    m_color = color;
    control()->setBackColor(color);
}

void LabelsD::setToolTipText(const QString& text)
{
    m_toolTipText = text;
    control()->setToolTipText(text);
}

void LabelsD::setReady(bool ready)
{
    m_ready = ready;
    quint32 color = ready ? ReadyColor : NotReadyColor;
    if (window().SelectedLabels().Item(QString::number(m_index)))
        color ^= quint32(SelectedNodeColor);
    setColor(color);
}

// ---- Name and caption ------------------------------------------------------------------------

void LabelsD::setKeyName(const QString& name, NameCheck check)
{
    Names2IndexColl& names = window().NamesColl();
    // A refused name was never registered, so there is nothing to take back.
    if (m_keyName != m_refusedKeyName)
        names.Remove(m_keyName);
    if ((check == NameCheck::AsKey || noOtherNodeNamed(name)) && names.Add(m_index, name) != -1) {
        m_keyName = name;
        if (check == NameCheck::AsKey)
            m_placedName = name;
        return;
    }
    nameTaken(name);
}

bool LabelsD::NameRefused() const { return m_keyName == RefusedName; }

bool LabelsD::NameFree(const QString& name) const
{
    const int holder = window().NamesColl().Item(name);
    return (holder == -1 || holder == m_index) && noOtherNodeNamed(name);
}

bool LabelsD::noOtherNodeNamed(const QString& name) const
{
    DrawingWindow& form = window();
    const std::vector<int> holders = form.NamesColl().NameHolders(name, m_index);
    // A stored scenario may hold names that differ only by blanks: nodes
    // that bear the names they were placed under keep them.
    return std::all_of(holders.begin(), holders.end(), [&](int holder) {
        const std::shared_ptr<LabelsD> other = form.Labels().Item(QString::number(holder));
        return name == m_placedName && other && other->m_keyName == other->m_placedName;
    });
}

void LabelsD::nameTaken(const QString& name)
{
    Names2IndexColl& names = window().NamesColl();
    for (const Renumbering& rule : Renumberings) {
        if (rule.nodeType != m_nodeType)
            continue;
        const QString stem = QString::fromLatin1(rule.stem);
        int n = NextNumber(name, rule.stemLength);
        while (names.NameHolder(stem + QString::number(n), m_index) != -1
               || names.Add(m_index, stem + QString::number(n)) == -1) {
            if (n == std::numeric_limits<int>::max())
                CounterOverflow();
            ++n;
        }
        m_keyName = stem + QString::number(n);
        return;
    }
    m_keyName = RefusedName;
    m_refusedKeyName = RefusedName;
    ShowNameTaken();
}

void ShowNameTaken()
{
    prompts().message(QStringLiteral("THIS NAME IS USED FOR ANOTHER NODE OF THE GRAPH.\r\nPLEASE GIVE ANOTHER NAME!"),
                      QStringLiteral("DUPLICATE NAME!"), MsgIcon::Critical, MsgButtons::OK);
}

void LabelsD::setCaption(const QString& caption, NameCheck check)
{
    // Attributes and parameters are named by their keys, not their captions.
    if (m_nodeType != TMark::Attribute_ && m_nodeType != TMark::Parameter)
        setKeyName(caption, check);
    m_caption = caption;
    control()->setCaption(m_nodeType == TMark::Log ? QStringLiteral("LOG") : caption);
}

// ---- Geometry --------------------------------------------------------------------------------

void LabelsD::setLeft(double left)
{
    m_left = left;
    control().setLeft(m_left);
    geometryWritten();
}

void LabelsD::setTop(double top)
{
    m_top = top;
    control().setTop(m_top);
    geometryWritten();
}

void LabelsD::setWidth(double width)
{
    m_width = MaxSingle(width, MinimumWidth);
    control().setWidth(m_width);
    sizeWritten();
}

void LabelsD::setHeight(double height)
{
    m_height = MaxSingle(height, MinimumHeight);
    control().setHeight(m_height);
    sizeWritten();
}

void LabelsD::sizeWritten()
{
    // The control redraws its shape in the type's colour when its size
    // changes; the node's own colour carries its selected or not-ready look.
    // A node not yet typed has no colour of its own.
    if (m_nodeType != TMark::Nothing)
        control()->setBackColor(m_color);
    geometryWritten();
}

void LabelsD::geometryWritten()
{
    // Records the repository keeps carry the changed mark; the others
    // (function types, logs) only move.
    if (auto* stored = dynamic_cast<StoredRecord*>(m_properties.get()))
        stored->Changed = true;
    UpdateLines();
}

void LabelsD::UpdateLines()
{
    if (m_startingLines->IsEmpty() && m_endingLines->IsEmpty())
        return;
    LinesCollection& lines = window().Lines();
    const auto edgeOf = [&lines](int number) {
        const QString key = QString::number(number);
        std::shared_ptr<LinesD> edge = lines.Item(key);
        if (!edge)
            throw ModelError::MissingKey(key);
        return edge;
    };
    for (const int number : *m_startingLines) {
        const std::shared_ptr<LinesD> edge = edgeOf(number);
        const Point p = GrabPoint(edge->FromGrabbingPoint());
        edge->setX1(p.x);
        edge->setY1(p.y);
    }
    for (const int number : *m_endingLines) {
        const std::shared_ptr<LinesD> edge = edgeOf(number);
        const Point p = GrabPoint(edge->ToGrabbingPoint());
        edge->setX2(p.x);
        edge->setY2(p.y);
    }
}
