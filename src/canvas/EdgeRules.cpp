/*
 * Judges hand-drawn edges in two stages: tables pair a tool and a start node type with an edge
 * type, and ValidEdge looks at both ends of a finished edge. Canvas and zoom window differ in the
 * table searched when an edge starts.
 */
#include "canvas/EdgeRules.h"

#include "canvas/LinesD.h"

#include "TMark.h"

#include <array>

namespace {

// Zero ends a shorter list: no node has type 0.
struct StartRow {
    DrawTool tool;
    int edgeType;
    std::array<int, 3> startNodeTypes;
};
constexpr std::array<StartRow, 2> Starts{{
    {DrawTool::Provider, EdgeTypeProvider, {TMark::Recordset, TMark::Activity, 0}},
    {DrawTool::Description, EdgeTypeDescription, {TMark::Activity, TMark::Comment, 0}},
}};
// The zoom window relates members: attributes provide; parameters,
// constants and attributes regulate; functions are part of activities.
constexpr std::array<StartRow, 3> ZoomStarts{{
    {DrawTool::Provider, EdgeTypeProvider, {TMark::Attribute_, 0, 0}},
    {DrawTool::Regulator, EdgeTypeRegulator, {TMark::Parameter, TMark::Constant, TMark::Attribute_}},
    {DrawTool::PartOf, EdgeTypePartOf, {TMark::Recordset, TMark::Function_, TMark::Activity}},
}};

// Provider pressed on an activity gives EdgeTypeProvider from Starts but -1 from ZoomStarts, whose
// Provider row lists attributes alone.
template <std::size_t N>
int StartedBy(const std::array<StartRow, N>& rows, DrawTool tool, int nodeType)
{
    for (const StartRow& row : rows)
        if (row.tool == tool)
            for (const int type : row.startNodeTypes)
                if (type != 0 && type == nodeType)
                    return row.edgeType;
    return -1;
}

} // namespace

int EdgeTypeStarted(DrawTool tool, int nodeType) { return StartedBy(Starts, tool, nodeType); }

int ZoomEdgeTypeStarted(DrawTool tool, int nodeType) { return StartedBy(ZoomStarts, tool, nodeType); }

bool ValidEdge(int edgeType, int fromType, int toType)
{
    if (edgeType == EdgeTypeProvider)
        return toType != TMark::Log && toType != TMark::Comment;
    // Activity to log passes both halves; activity to activity fails the second, and comment to
    // log the first.
    return (toType == TMark::Activity || fromType != TMark::Comment)
        && (toType == TMark::Log || fromType != TMark::Activity);
}
