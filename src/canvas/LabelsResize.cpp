/*
 * Works out which border zone of a node the pointer is in and stretches a ghost rectangle as that
 * zone is dragged. The zone and ghost arithmetic works on plain numbers, and the handlers carry
 * its results to the window's controls. A hover has to come first, since it leaves the zone in the
 * ghost's Tag, where the press and the moves read it back. The node's rectangle is written only at
 * the release, so the moves in between measure from an unchanged node.
 */
#include "canvas/LabelsResize.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "model/ModelError.h"
#include "platform/PointerCodes.h"
#include "platform/TwipsArithmetic.h"

#include "TMark.h"

#include <array>

namespace {

// The pointer of each zone, by its code.
constexpr std::array<int, 9> ZonePointers{
    PointerCodes::SizeWEPointer,   PointerCodes::SizeNWSEPointer, PointerCodes::SizeNSPointer,
    PointerCodes::SizeNESWPointer, PointerCodes::SizeWEPointer,   PointerCodes::SizeNESWPointer,
    PointerCodes::SizeNSPointer,   PointerCodes::SizeNWSEPointer, PointerCodes::DefaultPointer,
};

bool IsZone(int zone) { return zone >= ZoneLeft && zone <= ZoneInside; }

// The zone the last hover recorded; none before the first.
int RecordedZone(const DrawingWindow& form)
{
    // Text that is no number clears the flag; that and a number outside the codes, such as 12,
    // both count as ZoneInside, so no drag starts from them.
    bool isNumber = false;
    const int zone = form.ResizeLabel().Tag.toInt(&isNumber);
    return isNumber && IsZone(zone) ? zone : ZoneInside;
}

LabelsD& NodeOf(const DrawingWindow& form, int labelIndex)
{
    const QString key = QString::number(labelIndex);
    const std::shared_ptr<LabelsD> node = form.Labels().Item(key);
    if (!node)
        throw ModelError::MissingKey(key);
    return *node;
}

GhostRect PlaceOf(const NodeControl& control)
{
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

// The ghost's left or top border follows the pointer, its opposite border
// stays; both stop at the smallest ghost.
void DragNearBorder(double nodeStart, double nodeSize, double pointer, double& start, double& size)
{
    // What the start gains the size loses: start 500, size 400 and pointer 150 give 650 and 250,
    // so the far border stays at 900.
    start = MaxSingle(nodeStart + pointer, SmallestGhost);
    size = MaxSingle(nodeSize - pointer, SmallestGhost);
}

} // namespace

ResizeZoneCode ResizeZoneAt(double w, double h, double x, double y)
{
    const bool left = x < ResizeZoneDepth;
    const bool right = x > w - ResizeZoneDepth;
    const bool top = y < ResizeZoneDepth;
    const bool bottom = y > h - ResizeZoneDepth;
    // Corners must be tested before single borders, which would otherwise catch their points. On a
    // node 152 high, y = 75 is both below 100 and above 52, so bottom wins by being tested before
    // top.
    if (right && bottom)
        return ZoneBottomRight;
    if (left && top)
        return ZoneTopLeft;
    if (top && right)
        return ZoneTopRight;
    if (left && bottom)
        return ZoneBottomLeft;
    if (right)
        return ZoneRight;
    if (left)
        return ZoneLeft;
    if (bottom)
        return ZoneBottom;
    if (top)
        return ZoneTop;
    return ZoneInside;
}

int ResizeZonePointer(int zone)
{
    return IsZone(zone) ? ZonePointers[std::size_t(zone)] : PointerCodes::DefaultPointer;
}

GhostRect ResizedGhost(int zone, const GhostRect& node, GhostRect ghost, double x, double y)
{
    const bool nearLeft = zone == ZoneLeft || zone == ZoneTopLeft || zone == ZoneBottomLeft;
    const bool nearTop = zone == ZoneTopLeft || zone == ZoneTop || zone == ZoneTopRight;
    const bool farRight = zone == ZoneTopRight || zone == ZoneRight || zone == ZoneBottomRight;
    const bool farBottom = zone == ZoneBottomLeft || zone == ZoneBottom || zone == ZoneBottomRight;
    if (nearTop)
        DragNearBorder(node.top, node.height, y, ghost.top, ghost.height);
    // The ghost's top is still the node's here, so y is the new height itself: 750 for a pointer
    // 150 below a node 600 high.
    if (farBottom)
        ghost.height = MaxSingle(y, SmallestGhost);
    if (nearLeft)
        DragNearBorder(node.left, node.width, x, ghost.left, ghost.width);
    if (farRight)
        ghost.width = MaxSingle(x, SmallestGhost);
    return ghost;
}

void SetResizeCursor(DrawingWindow& form, int labelIndex, double x, double y)
{
    const NodeControl& control = form.FormLabels()[labelIndex];
    const ResizeZoneCode zone = ResizeZoneAt(control.Width(), control.Height(), x, y);
    NodeOf(form, labelIndex).setMousePointer(ResizeZonePointer(zone));
    form.ResizeLabel().Tag = QString::number(zone);
}

void StartResize(DrawingWindow& form, int labelIndex, double, double)
{
    if (RecordedZone(form) == ZoneInside)
        return;
    form.FocusDummy()->setFocus();
    const GhostRect node = PlaceOf(form.FormLabels()[labelIndex]);
    PlacedControl<BorderFrame>& ghost = form.ResizeLabel();
    // Placed before it is shown, so it does not appear where the last drag left it.
    ghost.Move(node.left, node.top, node.width, node.height);
    ghost.setVisible(true);
}

void ResizeMove(DrawingWindow& form, int labelIndex, double x, double y)
{
    PlacedControl<BorderFrame>& ghost = form.ResizeLabel();
    // The ghost's present rectangle goes in too, because the sides that the zone does not drag are
    // kept from it.
    const GhostRect moved = ResizedGhost(RecordedZone(form), PlaceOf(form.FormLabels()[labelIndex]),
                                         {ghost.Left(), ghost.Top(), ghost.Width(), ghost.Height()}, x, y);
    ghost.Move(moved.left, moved.top, moved.width, moved.height);
}

void EndResize(DrawingWindow& form, int labelIndex, double, double)
{
    PlacedControl<BorderFrame>& ghost = form.ResizeLabel();
    ghost.setVisible(false);
    // With the zone cleared, another press starts nothing until a hover records one.
    ghost.Tag = QString::number(ZoneInside);
    LabelsD& node = NodeOf(form, labelIndex);
    // The values come from the ghost, so what one setter does to the node's control cannot alter
    // the next value.
    node.setTop(SnapToGrid(ghost.Top()));
    node.setLeft(SnapToGrid(ghost.Left()));
    node.setWidth(SnapToGrid(ghost.Width()));
    node.setHeight(SnapToGrid(ghost.Height()));
}
