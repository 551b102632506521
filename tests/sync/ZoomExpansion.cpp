/*
 * Expands one member collection of a zoom node by adding a node for each member below the owner.
 * Each round places the node, ties it to its record, joins it to the owner and then synchronizes
 * the member, in that order. No row counter is kept: the next free row is worked out from the
 * edges already leaving the owner, so each part-of edge must exist before the following member is
 * placed.
 */
#include "ZoomExpansion.h"

#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/RecordCollection.h"
#include "sync/WindowSynchronization.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <gtest/gtest.h>

namespace {

constexpr double Indent = 300;
constexpr double RowHeight = 300;
// A step is the row's height of 300 plus a gap of 150.
constexpr double RowStep = 450;
constexpr double MemberWidth = 1200;

// The member nodes already standing in the owner's column at that left edge.
int RowsAt(ZoomForm& zoom, const LabelsD& owner, double left)
{
    int rows = 0;
    for (const int number : owner.StartingLines()) {
        const auto edge = zoom.Lines().Item(QString::number(number));
        const auto end = edge ? zoom.Labels().Item(QString::number(edge->ToLabel())) : nullptr;
        // Exact comparison works because nodes of one column get their left edge from the same
        // expression. Edges to other columns do not count.
        if (end && end->Left() == left)
            ++rows;
    }
    return rows;
}

template <typename Collection>
std::vector<std::shared_ptr<MemberRecord>> Shown(Collection& members)
{
    members.SetExpanded(true);
    // The members are copied into a vector of base pointers, so the caller walks its own list
    // while it synchronizes.
    return {members.begin(), members.end()};
}

} // namespace

std::vector<std::shared_ptr<LabelsD>> ExpandMembers(ZoomForm& zoom, LabelsD& owner, MemberRows rows)
{
    std::vector<std::shared_ptr<MemberRecord>> members;
    if (rows == MemberRows::Attributes) {
        auto& recordSet = dynamic_cast<RecordSetProperties&>(*owner.Properties());
        owner.setExpanded(true);
        members.assign(recordSet.RecordSet_Outputs()->begin(), recordSet.RecordSet_Outputs()->end());
    } else {
        auto& activity = dynamic_cast<ActivityProperties&>(*owner.Properties());
        if (rows == MemberRows::Inputs)
            members = Shown(*activity.Act_Inputs());
        else if (rows == MemberRows::Outputs)
            members = Shown(*activity.Act_Outputs());
        else
            members = Shown(*activity.Act_Parameters());
    }
    const int nodeType = rows == MemberRows::Parameters ? TMark::Parameter : TMark::Attribute_;
    // Part-of edges leave a recordset at its bottom and an activity at its lower slant.
    const int ownerPoint = owner.NodeType() == TMark::Activity ? 5 : 4;

    // Outputs stand in a column of their own, right of the inputs they come from.
    const double left = owner.Left() + Indent + (rows == MemberRows::Outputs ? MemberWidth + Indent : 0);

    std::vector<std::shared_ptr<LabelsD>> nodes;
    for (const std::shared_ptr<MemberRecord>& member : members) {
        // For an owner at top 300 with height 450, the first row is at 300 + 450 + 450 - 300 = 900
        // and the second at 1350.
        const double top = owner.Top() + owner.Height() + RowStep * (RowsAt(zoom, owner, left) + 1) - RowHeight;
        const QString fullKey = FullMemberKey(member->ParentKeyName, member->NodeKind, member->Key);
        std::shared_ptr<LabelsD> node =
            zoom.Labels().Add(left, MemberWidth, top, RowHeight, member->Key, nodeType, fullKey);
        EXPECT_EQ(node->KeyName(), fullKey);
        node->setProperties(member);
        node->setReady(true);
        // Set before the member is synchronized, so the record already names its node by then.
        member->LabelIndex = node->Index();
        EXPECT_NE(zoom.Lines().addFullLine(owner.Index(), ownerPoint, node->Index(), 2, EdgeTypePartOf,
                                           AngleVerticalDown),
                  nullptr);
        if (auto* attribute = dynamic_cast<AttributeProperties*>(member.get()))
            SynchronizeAttribute(zoom, *attribute, false);
        else
            SynchronizeParameter(zoom, dynamic_cast<ParameterProperties&>(*member), false);
        nodes.push_back(std::move(node));
    }
    return nodes;
}
