/*
 * Computes positions, colours, surface width and grab points for the instance-of view from its
 * arguments alone, keeping no state.
 */
#include "zoomview/RelationshipViewLayout.h"

#include "model/MemberKinds.h"
#include "model/NodeTypes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double FirstFunctionTypeLeft = 2100;
// The gap between two type nodes of the row, and between the row and
// BiggestHeight.
constexpr double TypeNodeGap = 50;

} // namespace

ZoomRect DataTypeNodeRect(int dataTypeCount, double biggestHeight, const ZoomLayoutSettings& s)
{
    // The count starts at 1, so the first node already stands one node width and gap right of the
    // row's base.
    return {4 * s.wDist + dataTypeCount * (s.nodeWidth + TypeNodeGap) + s.bigDist,
            biggestHeight - s.bigHeight - TypeNodeGap, s.nodeWidth, s.bigHeight};
}

ZoomRect FunctionTypeNodeRect(int functionTypeCount, double biggestHeight, const ZoomLayoutSettings& s)
{
    return {functionTypeCount * (s.nodeWidth + TypeNodeGap) + FirstFunctionTypeLeft,
            biggestHeight - s.bigHeight - TypeNodeGap, s.nodeWidth, s.bigHeight};
}

quint32 InstanceOfColor(int sequence, int dataTypeCount)
{
    // With four types, red runs 256, 192, 128, 64, and the first is clamped to 255. The count must
    // not be zero. Red fills the low byte, green the next, blue the third.
    const double red = std::nearbyint(256.0 - 256.0 * sequence / dataTypeCount);
    const bool even = sequence % 2 == 0;
    const auto part = [](double value) { return quint32(std::clamp(value, 0.0, 255.0)); };
    return part(red) | part(even ? 192 : 0) << 8 | part(even ? 0 : 64) << 16;
}

double InstanceOfSurfaceWidth(int dataTypeCount, double rightmostTypeNode, const ZoomLayoutSettings& s)
{
    return std::max(4 * s.wDist + dataTypeCount * s.nodeWidth + s.bigDist, rightmostTypeNode);
}

int InstanceOfStartPoint(int nodeType, int memberKind)
{
    if (nodeType == NodeTypes::Function_)
        return 1;
    return memberKind == NodeKindFunctionInput ? 4 : 3;
}
