#include "canvas/EdgeRules.h"

#include "canvas/LinesD.h"

#include "TMark.h"

#include <array>

namespace {

struct StartRow {
    DrawTool tool;
    int edgeType;
    std::array<int, 2> startNodeTypes;
};
constexpr std::array<StartRow, 2> Starts{{
    {DrawTool::Provider, EdgeTypeProvider, {TMark::Recordset, TMark::Activity}},
    {DrawTool::Description, EdgeTypeDescription, {TMark::Activity, TMark::Comment}},
}};

} // namespace

int EdgeTypeStarted(DrawTool tool, int nodeType)
{
    for (const StartRow& row : Starts)
        if (row.tool == tool)
            for (const int type : row.startNodeTypes)
                if (type == nodeType)
                    return row.edgeType;
    return -1;
}

bool ValidEdge(int edgeType, int fromType, int toType)
{
    if (edgeType == EdgeTypeProvider)
        return toType != TMark::Log && toType != TMark::Comment;
    return (toType == TMark::Activity || fromType != TMark::Comment)
        && (toType == TMark::Log || fromType != TMark::Activity);
}
