/*
 * Computes in twips where the nodes of a zoom go, and holds the two tables that say how each
 * member set is expanded and collapsed. Nothing is drawn or remembered here: a caller passes the
 * settings and the edges of nodes already placed and gets a coordinate or rectangle back.
 * Neighbour columns are built downwards, each top being the input for the next one. For an
 * expansion, the table row gives the column code for MemberColumnLeft, and MemberRowTop gives the
 * height of each row. The figures in the comments below use the default settings.
 */
#include "zoomview/ZoomLayout.h"

#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"
#include "model/OptionsData.h"

#include <algorithm>
#include <array>

namespace {

using namespace NodeTypes;

// The grab points and angles of part-of edges as the canvas numbers them.
constexpr int LowerSlant = 5;  // an activity's grab point below its middle
constexpr int Bottom = 4;      // the bottom grab point of other nodes; an activity's apex
constexpr int LeftSide = 1;    // an activity's grab point on its left side
constexpr int VerticalUp = 1;  // AngleCode

constexpr std::array<ExpansionRow, 7> kExpansions{{
    {MemberSetCode::ActivityInputs, Activity, true, MemberColumnCode::Inputs, false, Attribute_,
     NodeKindActivityInput, 0, LeftSide, VerticalUp, false, 0},
    {MemberSetCode::ActivityOutputs, Activity, true, MemberColumnCode::Outputs, false, Attribute_,
     NodeKindActivityOutput, 0, Bottom, VerticalUp, true, 0},
    {MemberSetCode::ActivityParameters, Activity, true, MemberColumnCode::Below, true, Parameter,
     NodeKindActivityParameter, 0, LowerSlant, VerticalUp, false, SourceKindConstant},
    // Laid out by its own procedure: only the owner, the flag and the kind count here.
    {MemberSetCode::ActivityFunctions, Activity, true, MemberColumnCode::Below, true, Function_,
     NodeKindFunction, NodeKindFunction, LowerSlant, 2, false, 0},
    {MemberSetCode::FunctionInputs, Function_, false, MemberColumnCode::FunctionInputs, false, Parameter,
     NodeKindFunctionInput, NodeKindFunctionInput, Bottom, VerticalUp, false, SourceKindConstantToFunction},
    {MemberSetCode::FunctionOutputs, Function_, false, MemberColumnCode::FunctionOutputs, false, Parameter,
     NodeKindFunctionOutput, NodeKindFunctionOutput, Bottom, VerticalUp, true, 0},
    {MemberSetCode::RecordSetOutputs, Recordset, false, MemberColumnCode::Below, false, Attribute_,
     NodeKindRecordSetOutput, NodeKindRecordSetOutput, Bottom, VerticalUp, true, 0},
}};

// Members are taken back by kind because an owner's part-of edges can lead to members of several
// sets at once. A recordset has a single set, so its 0 takes every member.
constexpr std::array<CollapseRow, 7> kCollapses{{
    {MemberSetCode::ActivityInputs, Activity, true, NodeKindActivityInput},
    {MemberSetCode::ActivityOutputs, Activity, true, NodeKindActivityOutput},
    {MemberSetCode::ActivityParameters, Activity, true, NodeKindActivityParameter},
    {MemberSetCode::ActivityFunctions, Activity, true, NodeKindFunction},
    {MemberSetCode::FunctionInputs, Function_, false, NodeKindFunctionInput},
    {MemberSetCode::FunctionOutputs, Function_, false, NodeKindFunctionOutput},
    {MemberSetCode::RecordSetOutputs, Recordset, false, 0},
}};

// Searches by set code, so the order of the rows does not matter. A set without a row throws
// instead of yielding a default, and the reference stays valid because both tables are static.
template <typename Row, std::size_t N>
const Row& RowOf(const std::array<Row, N>& rows, MemberSetCode set)
{
    const auto row = std::find_if(rows.begin(), rows.end(), [set](const Row& r) { return r.set == set; });
    if (row == rows.end())
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("There is no member set %1.").arg(int(set)));
    return *row;
}

} // namespace

// Filled by position: the values must keep the order of the struct's fields, and as all six are
// doubles a swapped pair would still compile.
ZoomLayoutSettings ZoomLayoutSettings::Current()
{
    return {ZoomWDist, ZoomHDist, ZoomNodeWidth, ZoomNodeHeight, ZoomBigDist, ZoomBigHeight};
}

ZoomRect ZoomedActivityRect(const ZoomLayoutSettings& s)
{
    return {2 * s.wDist + s.nodeWidth + s.bigDist, s.hDist - s.nodeHeight / 2, s.nodeWidth, s.bigHeight};
}

// The fed column starts at 2100 + 3150 + 6900 = 12150, and the zoomed copy ends at 7650. Between
// them fit the zoomed activity's outputs (8700 to 9750) and the neighbour's inputs (11100 to
// 12150), with room left for edges.
double NeighbourColumnLeft(int zoomPosition, const ZoomLayoutSettings& s)
{
    if (zoomPosition == ZoomPositionFed)
        return 2 * s.nodeWidth + 3 * s.wDist + 2 * s.bigDist;
    return s.hDist;
}

double FirstNeighbourTop(int zoomPosition, const ZoomLayoutSettings& s)
{
    // The fed column starts a little higher, as the zoomed activity does.
    return zoomPosition == ZoomPositionFed ? s.hDist - s.hDist / 4 : s.hDist;
}

// A feeding copy at 150 that shows two rows puts the next one at 150 + 450 + 150 + 2 * 375 - 75 =
// 1425, while its second row ends at 1275.
double NextNeighbourTop(int zoomPosition, double previousTop, int rows, const ZoomLayoutSettings& s)
{
    const double lift = zoomPosition == ZoomPositionFed ? 3 * s.hDist / 4 : s.hDist / 2;
    return previousTop + s.bigHeight + s.hDist + (s.nodeHeight + s.hDist) * rows - lift;
}

const ExpansionRow& ExpansionOf(MemberSetCode set) { return RowOf(kExpansions, set); }

const CollapseRow& CollapseOf(MemberSetCode set) { return RowOf(kCollapses, set); }

double MemberColumnLeft(MemberColumnCode column, int ownerZoomPosition, double ownerLeft, double ownerWidth,
                        const ZoomLayoutSettings& s)
{
    // The zoomed activity keeps a gap for the relationship edges to its
    // neighbours; a neighbour's members stand against it.
    const double gap = ownerZoomPosition == ZoomPositionZoomed ? s.wDist : 0;
    switch (column) {
    case MemberColumnCode::Inputs:
        return ownerLeft - gap - s.nodeWidth;
    case MemberColumnCode::Outputs:
        return ownerLeft + ownerWidth + gap;
    case MemberColumnCode::Below:
        return ownerLeft;
    case MemberColumnCode::FunctionInputs:
        // The extra 10 on either side keeps the two columns apart: for a function at 6600 the
        // inputs span 6065 to 7115 and the outputs begin at 7135.
        return ownerLeft - s.nodeWidth / 2 - 10;
    case MemberColumnCode::FunctionOutputs:
        return ownerLeft + ownerWidth - s.nodeWidth / 2 + 10;
    }
    return ownerLeft;
}

// Rows are two hDist apart, 300 by default, so a node 225 high leaves 75 free before the next.
double MemberRowTop(double ownerTop, double ownerHeight, int row, const ZoomLayoutSettings& s)
{
    return ownerTop + ownerHeight + (2.0 * row + 1) * s.hDist;
}

ZoomRect ConstantRect(double memberLeft, double memberTop, const ZoomLayoutSettings& s)
{
    return {memberLeft - s.wDist - s.nodeWidth, memberTop, s.bigHeight, s.bigHeight};
}

int FirstFunctionRow(int outputs, int parameters) { return outputs + parameters + 1; }

// The two extra rows leave room for the function node itself. A function in row 6 with two inputs
// ends 2400 below the activity, its second input ends at 3075, and the next function, in row 10,
// starts at 3150.
int NextFunctionRow(int row, int inputs, int outputs) { return row + std::max(inputs, outputs) + 2; }

ZoomRect FunctionRect(bool typeFunction, double ownerLeft, double ownerTop, double ownerHeight, int row,
                      const ZoomLayoutSettings& s)
{
    if (typeFunction)
        return {ownerLeft, MemberRowTop(ownerTop, ownerHeight, row, s), s.nodeWidth, s.bigHeight};
    return {ownerLeft - 2.5 * s.nodeWidth, ownerTop + ownerHeight + (2.0 * row + 2) * s.hDist, s.nodeWidth,
            s.bigHeight};
}

// Adds three bigHeight beyond the node, so that the nodes placed next need not each grow the
// surface: a bottom of 3100 on a height of 3000 gives 4450. A node ending exactly at the edge
// changes nothing.
std::optional<double> GrownSurfaceHeight(double bottom, double surfaceHeight, const ZoomLayoutSettings& s)
{
    if (bottom > surfaceHeight)
        return bottom + 3 * s.bigHeight;
    return std::nullopt;
}

std::optional<double> GrownSurfaceWidth(double right, double surfaceWidth, const ZoomLayoutSettings& s)
{
    if (right > surfaceWidth)
        return right + s.nodeWidth;
    return std::nullopt;
}
