// The zoom window's member expansion and collapse: the fourteen procedures,
// driven by the rows of ZoomLayout.h, and the per-owner commands that
// combine them.

#include "zoomview/ZoomForm.h"

#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/CaseInsensitiveKey.h"
#include "model/CatalogNames.h"
#include "model/FunctionRecords.h"
#include "model/MemberCollections.h"
#include "model/MemberKinds.h"
#include "model/MemberRecords.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"
#include "zoomview/ZoomMemberSets.h"

#include "TMark.h"

#include <algorithm>

// Draws the members of activities, functions and record sets as nodes of the zoom window, and
// later reads those nodes back into the owners' records. Expanding gives each member a node joined
// to its owner by a part-of edge, with the node holding the owner's own member record. Collapsing
// empties the set and refills it from the nodes those edges still reach, so the edges decide what
// returns. Most sets share one table-driven pair of routines, while an activity's functions have
// their own, since they carry members themselves and may outlive a collapse. Expanded flags, on
// the set or on the node, make a repeated call do nothing.
static_assert(TMark::Attribute_ == 4 && TMark::Recordset == 5 && TMark::Function_ == 6 && TMark::Parameter == 7 &&
              TMark::Activity == 8);

namespace {

// Only activities and record sets carry a position. Another owner, such as a function, gets
// ZoomPositionNone, and that value goes on to MemberColumnLeft.
int OwnerZoomPosition(NodeRecord& record)
{
    if (auto* activity = RecordAs<ActivityProperties>(&record))
        return activity->ZoomPosition;
    if (auto* recordSet = RecordAs<RecordSetProperties>(&record))
        return recordSet->ZoomPosition;
    return ZoomPositionNone;
}

// The part-of edges leaving the owner, last first.
std::vector<int> PartOfEdgesFromLast(const DrawingWindow& window, const LabelsD& owner)
{
    // The numbers are gathered into a list of their own, so a caller may remove nodes while
    // walking it. It must then look each edge up again and allow for one that has gone.
    std::vector<int> edges;
    for (const int number : owner.StartingLines().Snapshot()) {
        const auto edge = window.Lines().Item(QString::number(number));
        if (edge && edge->EdgeType() == EdgeTypePartOf)
            edges.push_back(number);
    }
    // Collapsing puts each member back in front of those before it, so walking backwards restores
    // the order: edges 1, 2, 3 are visited as 3, 2, 1 and the set ends as 1, 2, 3.
    std::reverse(edges.begin(), edges.end());
    return edges;
}

// Tests one direction only: the edge must start at the owner and end at the member.
bool PartOfEdgeJoins(const DrawingWindow& window, const LabelsD& owner, const LabelsD& member)
{
    for (const int number : PartOfEdgesFromLast(window, owner))
        if (const auto edge = window.Lines().Item(QString::number(number)); edge && edge->ToLabel() == member.Index())
            return true;
    return false;
}

} // namespace

// Raises when no node has that index, so callers use the result without testing it for null.
std::shared_ptr<LabelsD> ZoomForm::OwnerNode(int labelIndex) const
{
    const QString key = QString::number(labelIndex);
    std::shared_ptr<LabelsD> node = Labels().Item(key);
    if (!node)
        throw ModelError::MissingKey(key);
    return node;
}

// Answers from one of two flags. A set whose row has a collection flag keeps its state in the
// owner's record, so it can be open while its sister sets are closed. The other sets share the
// node's own Expanded flag, and the per-owner commands must therefore change that flag only after
// all such sets are done.
bool ZoomForm::MembersShown(const LabelsD& owner, MemberSetCode set, bool collectionFlag) const
{
    if (!collectionFlag)
        return owner.Expanded();
    NodeRecord* record = owner.Properties().get();
    return record && SetExpanded(*record, set);
}

// ---- One member set ------------------------------------------------------------------

void ZoomForm::ExpandMembers(int labelIndex, MemberSetCode set)
{
    BusyPointer busy(*this);
    const ExpansionRow& row = ExpansionOf(set);
    const std::shared_ptr<LabelsD> owner = OwnerNode(labelIndex);
    NodeRecord* record = owner->Properties().get();
    // A set already shown is left alone, since a second pass would add another node and edge for
    // every member. A node of the wrong type or without a record is passed over silently, whereas
    // an unknown index has already raised above.
    if (owner->NodeType() != row.ownerNodeType || !record || MembersShown(*owner, set, row.collectionFlag))
        return;

    const ZoomLayoutSettings s = ZoomLayoutSettings::Current();
    const QString ownerName = OwnerName(*record);
    const int zoomPosition = OwnerZoomPosition(*record);
    // Row of the next member in its column. A set placed below the outputs starts after them: with
    // three outputs its first member takes row 3 and the next row 4. The count comes from the
    // record, so those rows are kept free even while the outputs are not drawn.
    int k = 0;
    if (row.belowOutputs)
        if (auto* activity = RecordAs<ActivityProperties>(record))
            k = activity->Act_Outputs()->Count();

    DrawingWindowSync sync(*this, this);
    for (const std::shared_ptr<MemberRecord>& member : MembersOf(*record, set)) {
        const double left = MemberColumnLeft(row.column, zoomPosition, owner->Left(), owner->Width(), s);
        const double top = MemberRowTop(owner->Top(), owner->Height(), k, s);
        const QString name = MemberName(*member);
        // The node shows the plain member name, but its key is built from the owner's name, the
        // member kind and the member's key.
        const std::shared_ptr<LabelsD> node =
            Labels().Add(left, s.nodeWidth, top, s.nodeHeight, name, row.memberNodeType,
                         FullMemberKey(ownerName, row.memberKind, member->Key));
        node->setToolTipText(TypedName(name, MemberType(*member)));
        // This edge is what the collapse follows to find the node again. Without it the member
        // would not return to its set.
        Lines().addFullLine(owner->Index(), row.ownerGrabPoint, node->Index(), 2, EdgeTypePartOf, row.angle, 0);
        // A zero in the row leaves the record's kind as it was. The kind matters later, because
        // MemberNodesGivenBack compares it with the kind its collapse row takes.
        if (row.writtenKind != 0)
            member->NodeKind = row.writtenKind;
        // RecordSetOfAttribute finds the owner's node through this name, so it has to be the
        // node's key name.
        member->ParentKeyName = owner->KeyName();
        member->LabelIndex = node->Index();
        // The node holds the collection's own record: what is done to the
        // node is done to the owner's member.
        node->setProperties(member);
        ++k;
        // Done for each node as it is placed, so the drawing surface keeps up with a column of any
        // length.
        GrowSurface(*node, row.growsWidth);
        if (row.constantKind != 0)
            MakeConstantNodes(*node, *member, row.constantKind);
        // Comes after the record has its parent name and node index and the node holds the record.
        // Members of other owners that should be joined to this one need to be on the window by
        // now, which is why ZoomActivity expands the zoomed activity after its neighbours.
        if (auto* attribute = RecordAs<AttributeProperties>(member.get()))
            SynchronizeAttribute(sync, *attribute, false);
        else if (auto* parameter = RecordAs<ParameterProperties>(member.get()))
            SynchronizeParameter(sync, *parameter, false);
    }
    Form_Resize();
    // For a set without its own flag nothing is marked here. The calling command, such as
    // ExpandFunction, sets the node's flag once all its sets are drawn.
    if (row.collectionFlag)
        MarkSetExpanded(*record, set, true);
}

// Rebuilds the set from the window instead of just hiding it: edits made on member nodes are kept,
// and a member whose node or edge is gone drops out of the owner's record.
void ZoomForm::CollapseMembers(int labelIndex, MemberSetCode set)
{
    BusyPointer busy(*this);
    const CollapseRow& row = CollapseOf(set);
    const std::shared_ptr<LabelsD> owner = OwnerNode(labelIndex);
    NodeRecord* record = owner->Properties().get();
    if (owner->NodeType() != row.ownerNodeType || !record || !MembersShown(*owner, set, row.collectionFlag))
        return;

    // Must run before the set is cleared. The list keeps the nodes alive, and the nodes keep the
    // member records alive while the collection is empty.
    const std::vector<std::shared_ptr<LabelsD>> members = MemberNodesGivenBack(*owner, set);
    ClearMembers(*record, set);
    // Each copy goes first, so the set ends in the order of the part-of edges.
    for (const std::shared_ptr<LabelsD>& memberNode : members) {
        // The cast cannot fail, since MemberNodesGivenBack lists only nodes that hold a member
        // record. The record is put back before its node is removed.
        PutMemberBackFirst(*record, set, dynamic_cast<MemberRecord&>(*memberNode->Properties()));
        Labels().Remove(QString::number(memberNode->Index()));
    }
    if (row.collectionFlag)
        MarkSetExpanded(*record, set, false);
}

// Lists the nodes a collapse would take, last edge first, without changing anything, so
// OutputsGivenBack can ask the same question while the set stays open.
std::vector<std::shared_ptr<LabelsD>> ZoomForm::MemberNodesGivenBack(const LabelsD& owner, MemberSetCode set) const
{
    const CollapseRow& row = CollapseOf(set);
    std::vector<std::shared_ptr<LabelsD>> members;
    // A member node that lost its edge is not taken back.
    for (const int number : PartOfEdgesFromLast(*this, owner)) {
        const auto edge = Lines().Item(QString::number(number));
        const auto memberNode = edge ? Labels().Item(QString::number(edge->ToLabel())) : nullptr;
        auto* member = memberNode ? dynamic_cast<MemberRecord*>(memberNode->Properties().get()) : nullptr;
        // A kind of zero in the row accepts any member. Otherwise the kind separates sets that
        // hang from the same owner, so collapsing one does not swallow another. A node reached by
        // two part-of edges is listed once, or its member would enter the set twice.
        if (!member || (row.kindTaken != 0 && member->NodeKind != row.kindTaken) ||
            std::find(members.begin(), members.end(), memberNode) != members.end())
            continue;
        members.push_back(memberNode);
    }
    return members;
}

// Gives the outputs as they would stand after a collapse. While the set is collapsed this is the
// record's own collection, not a copy, so changing the result would change the activity. While it
// is expanded a new collection is built, and only then does leftOut count. A node that is not an
// activity gives null.
std::shared_ptr<Act_Outputs> ZoomForm::OutputsGivenBack(const LabelsD& activity, const LabelsD* leftOut) const
{
    auto* record = RecordAs<ActivityProperties>(activity.Properties().get());
    if (!record)
        return nullptr;
    if (!record->Act_Outputs()->Expanded())
        return record->Act_Outputs();
    // What the collapse would give back; nodes filed by a part-of edge
    // keep records of their own, which the collection holds only as copies.
    auto outputs = std::make_shared<Act_Outputs>();
    for (const std::shared_ptr<LabelsD>& node : MemberNodesGivenBack(activity, MemberSetCode::ActivityOutputs))
        if (node.get() != leftOut)
            if (const auto* output = RecordAs<AttributeProperties>(node->Properties().get()))
                outputs->AddFullAttribute(*output, output->Key, true);
    return outputs;
}

// Tells whether a new name for an output node would clash with another output of an activity that
// owns it. Nodes that are not activity outputs, and a name that SameName holds equal to the
// present one, never count as taken.
bool ZoomForm::OutputNameTaken(const LabelsD& attribute, const QString& name) const
{
    const auto* output = RecordAs<AttributeProperties>(attribute.Properties().get());
    if (!output || output->NodeKind != NodeKindActivityOutput || SameName(output->Attribute_Name, name))
        return false;
    // Owners are found by the edges ending at the node, not by the parent name in its record, so
    // each activity the node is filed under is checked.
    for (const int number : attribute.EndingLines().Snapshot()) {
        const auto edge = Lines().Item(QString::number(number));
        if (!edge || edge->EdgeType() != EdgeTypePartOf)
            continue;
        const auto owner = Labels().Item(QString::number(edge->FromLabel()));
        // The attribute itself is left out, so that its own entry is not compared with the new
        // name.
        const auto outputs = owner ? OutputsGivenBack(*owner, &attribute) : nullptr;
        if (outputs && outputs->Named(name, output->Key))
            return true;
    }
    return false;
}

// Gives the record set's node only if the attribute is a record set output and its parent name
// leads to a record set on the window. Otherwise the answer is null, which the rename takes as a
// refusal.
std::shared_ptr<LabelsD> ZoomForm::RecordSetOfAttribute(const LabelsD& attribute) const
{
    const auto* record = RecordAs<AttributeProperties>(attribute.Properties().get());
    if (!record || record->NodeKind != NodeKindRecordSetOutput)
        return nullptr;
    const auto owner = NodeNamed(record->ParentKeyName);
    auto* recordSet = owner ? RecordAs<RecordSetProperties>(owner->Properties().get()) : nullptr;
    // Its node shows the collection's own record.
    if (!recordSet || recordSet->RecordSet_Outputs()->Find(record->Key).get() != record)
        return nullptr;
    return owner;
}

bool ZoomForm::RenameRecordSetAttribute(LabelsD& attribute, const QString& name)
{
    const auto owner = RecordSetOfAttribute(attribute);
    if (!owner)
        return false;
    auto& recordSet = dynamic_cast<RecordSetProperties&>(*owner->Properties());
    // Held by a shared pointer because the old record is still needed, under its old key, to undo
    // its relationships after the collection has taken the new name.
    const auto old = std::dynamic_pointer_cast<AttributeProperties>(attribute.Properties());
    const QString oldKey = old->Key;
    // A refused rename returns before the node or its relationships are touched.
    if (!recordSet.RenameRecordSetOutPut(oldKey, name, *this))
        return false;
    const auto renamed = recordSet.RecordSet_Outputs()->Item(name);

    // Its relationships leave their other ends here under the old key and
    // come back under the new one; the canvas's nodes take them so when the
    // zoom is applied. Members that take it keep their own keys: those shown
    // here hold their collections' records, which a new key would replace.
    DrawingWindowSync sync(*this, this);
    // The order matters: relationships are taken off through the old record, then the node gets
    // the new record and key, and only then are they made again.
    UnSynchronizeAttribute(sync, *old, false, false);
    attribute.setProperties(renamed);
    attribute.setKeyName(FullMemberKey(owner->KeyName(), NodeKindRecordSetOutput, renamed->Key),
                         LabelsD::NameCheck::AsKey);
    // The renamed record needs the index of the node that now shows it before it is synchronized.
    renamed->LabelIndex = attribute.Index();
    SynchronizeAttribute(sync, *renamed, false);
    return true;
}

void ZoomForm::MakeConstantNodes(const LabelsD& memberNode, MemberRecord& member, int constantKind)
{
    const ZoomLayoutSettings s = ZoomLayoutSettings::Current();
    const int type = MemberType(member);
    // Only entries of the requested kind lead to a node. When two members are regulated by the
    // same constant, the first makes the node and the second finds its name in use.
    for (const auto& entry : member.RegulatedFrom()->Snapshot()) {
        // A constant that has a node already, made for another member or
        // drawn by hand, is not made again.
        if (entry->Regulator_type != constantKind || NamesColl().Item(entry->Regulator_Key) != -1)
            continue;
        const ZoomRect place = ConstantRect(memberNode.Left(), memberNode.Top(), s);
        const std::shared_ptr<LabelsD> constant =
            Labels().Add(place.left, place.width, place.top, place.height, entry->Regulator_Key, TMark::Constant);
        // The constant takes the type of the member it is made for. For a constant shared by
        // several members, that is the first one to be expanded.
        if (auto* record = dynamic_cast<ParameterProperties*>(constant->Properties().get())) {
            record->Parameter_Type = type;
            record->Key = entry->Regulator_Key;
        }
        constant->setToolTipText(TypedName(constant->Caption(), type));
    }
}

// Takes the node's bottom and right edges as the extent to fit. When the layout gives no new size,
// the surface keeps the one it has; the width is considered only on request.
void ZoomForm::GrowSurface(const LabelsD& node, bool acrossToo)
{
    const ZoomLayoutSettings s = ZoomLayoutSettings::Current();
    if (const auto height = GrownSurfaceHeight(node.Top() + node.Height(), PicForm().Height(), s))
        PicForm().setHeight(*height);
    if (!acrossToo)
        return;
    if (const auto width = GrownSurfaceWidth(node.Left() + node.Width(), PicForm().Width(), s))
        PicForm().setWidth(*width);
}

// ---- An activity's functions --------------------------------------------------------------

int ZoomForm::PlaceFunction(const LabelsD& activity, const std::shared_ptr<FunctionProperties>& function,
                            bool typeFunction, int row)
{
    // Places one function beside its activity and returns the row where the next may start. That
    // row depends on how many inputs and outputs the function has, so the caller must pass the
    // result on to the next call.
    const ZoomLayoutSettings s = ZoomLayoutSettings::Current();
    const ZoomRect place = FunctionRect(typeFunction, activity.Left(), activity.Top(), activity.Height(), row, s);
    // Named by its caption first, then by its key: both names meet the
    // window's duplicate-name rule.
    const std::shared_ptr<LabelsD> node = Labels().Add(place.left, place.width, place.top, place.height,
                                                       function->Function_Name, TMark::Function_,
                                                       function->Function_Key);
    Lines().addFullLine(activity.Index(), 5, node->Index(), 2, EdgeTypePartOf, AngleVerticalDown, 0);
    // CollapseActivityFunctions takes back only nodes whose record has this kind.
    function->NodeKind = NodeKindFunction;
    // Has to precede ExpandFunction, which reads the inputs and outputs from the record the node
    // holds.
    node->setProperties(function);
    ExpandFunction(node->Index());
    return NextFunctionRow(row, function->Function_Inputs()->Count(), function->Function_Outputs()->Count());
}

// Works in two passes over the functions: type functions are placed first, then the others that
// have no node yet continue from the row reached. Functions that kept a node are bound to it again
// and use up no row.
void ZoomForm::ExpandActivityFunctions(int labelIndex)
{
    BusyPointer busy(*this);
    const std::shared_ptr<LabelsD> owner = OwnerNode(labelIndex);
    auto* activity = dynamic_cast<ActivityProperties*>(owner->Properties().get());
    if (owner->NodeType() != TMark::Activity || !activity || activity->Act_Functions()->Expanded())
        return;
    const std::vector<std::shared_ptr<FunctionProperties>> functions = activity->Act_Functions()->Snapshot();

    // Functions start below both outputs and parameters, counted from the record whether or not
    // those are drawn.
    int k = FirstFunctionRow(activity->Act_Outputs()->Count(), activity->Act_Parameters()->Count());
    for (const auto& function : functions)
        if (function->Function_Source == SourceKindTypeFunction)
            k = PlaceFunction(*owner, function, true, k);

    for (const auto& function : functions) {
        // Minus one means that no node bears the key. Type functions placed by the first pass are
        // found here and then skipped by the test on their source.
        const int index = NamesColl().Item(function->Function_Key);
        if (index == -1) {
            k = PlaceFunction(*owner, function, false, k);
            continue;
        }
        if (function->Function_Source != SourceKindFunction)
            continue;
        // A function taken from the graph kept its node through the collapse:
        // the node takes the activity's record again.
        const std::shared_ptr<LabelsD> node = Labels().Item(QString::number(index));
        if (!node)
            continue;
        // Its record may still name the activity as it was called before its
        // editor renamed it, though the edge from it stayed: a second edge
        // would make the next collapse take the function in twice.
        const auto* current = dynamic_cast<const FunctionProperties*>(node->Properties().get());
        // An edge is added only when the old record names no parent known to the window and no
        // part-of edge from this activity reaches the node.
        if ((!current || NamesColl().Item(current->ParentKeyName()) == -1) && !PartOfEdgeJoins(*this, *owner, *node))
            Lines().addFullLine(owner->Index(), 5, node->Index(), 2, EdgeTypePartOf, AngleVerticalDown, 0);
        // Must follow the test above, which reads the record the node held until now.
        node->setProperties(function);
        function->NodeKind = NodeKindFunction;
        if (!node->Expanded())
            if (const auto named = Labels().Item(QString::number(NamesColl().Item(function->Function_Name))))
                ExpandFunction(named->Index());
    }
    activity->Act_Functions()->SetExpanded(true);
}

void ZoomForm::CollapseActivityFunctions(int labelIndex)
{
    BusyPointer busy(*this);
    const std::shared_ptr<LabelsD> owner = OwnerNode(labelIndex);
    auto* activity = dynamic_cast<ActivityProperties*>(owner->Properties().get());
    if (owner->NodeType() != TMark::Activity || !activity || !activity->Act_Functions()->Expanded())
        return;
    // The collection is refilled from the nodes below, so a function whose node or part-of edge
    // has gone is not kept. The records still shown survive the clearing because their nodes hold
    // them.
    activity->Act_Functions()->Clear();
    for (const int number : PartOfEdgesFromLast(*this, *owner)) {
        const auto edge = Lines().Item(QString::number(number));
        // The numbers were listed before the loop began removing nodes, so an edge may be gone by
        // its turn.
        if (!edge)
            continue;
        const auto node = Labels().Item(QString::number(edge->ToLabel()));
        const auto* function = node ? dynamic_cast<const FunctionProperties*>(node->Properties().get()) : nullptr;
        if (!function || function->NodeKind != NodeKindFunction)
            continue;
        const int source = function->Function_Source;
        // Comes before AddFunction so that inputs and outputs shown as nodes are back in the
        // function's record when the activity takes it in.
        CollapseFunction(node->Index());
        activity->Act_Functions()->AddFunction(*this, node->KeyName(), owner->KeyName(), source);
        // A function taken from the graph stays on the window, collapsed,
        // with its part-of edge.
        if (source == SourceKindTypeFunction)
            Labels().Remove(QString::number(node->Index()));
    }
    activity->Act_Functions()->SetExpanded(false);
}

// ---- The fourteen procedures --------------------------------------------------------------

void ZoomForm::ExpandActivityInputs(int labelIndex) { ExpandMembers(labelIndex, MemberSetCode::ActivityInputs); }
// The procedures built on ExpandMembers and CollapseMembers differ only in the set they name; what
// varies between them lives in the layout rows.
void ZoomForm::ExpandActivityOutputs(int labelIndex) { ExpandMembers(labelIndex, MemberSetCode::ActivityOutputs); }
void ZoomForm::ExpandActivityParameters(int labelIndex)
{
    ExpandMembers(labelIndex, MemberSetCode::ActivityParameters);
}
void ZoomForm::CollapseActivityParameters(int labelIndex)
{
    CollapseMembers(labelIndex, MemberSetCode::ActivityParameters);
}
void ZoomForm::CollapseActivityOutputs(int labelIndex) { CollapseMembers(labelIndex, MemberSetCode::ActivityOutputs); }
void ZoomForm::CollapseActivityInputs(int labelIndex) { CollapseMembers(labelIndex, MemberSetCode::ActivityInputs); }
void ZoomForm::ExpandFunctionInputs(int labelIndex) { ExpandMembers(labelIndex, MemberSetCode::FunctionInputs); }
void ZoomForm::ExpandFunctionOutputs(int labelIndex) { ExpandMembers(labelIndex, MemberSetCode::FunctionOutputs); }
void ZoomForm::CollapseFunctionInputs(int labelIndex) { CollapseMembers(labelIndex, MemberSetCode::FunctionInputs); }
void ZoomForm::CollapseFunctionOutputs(int labelIndex) { CollapseMembers(labelIndex, MemberSetCode::FunctionOutputs); }
void ZoomForm::ExpandRecordSetOutputs(int labelIndex) { ExpandMembers(labelIndex, MemberSetCode::RecordSetOutputs); }
void ZoomForm::CollapseRecordSetOutputs(int labelIndex)
{
    CollapseMembers(labelIndex, MemberSetCode::RecordSetOutputs);
}

// ---- Per owner ----------------------------------------------------------------------------------

void ZoomForm::ExpandActivity(int labelIndex)
{
    // Setting the node's flag first suits only sets that keep their state in their own collection.
    // A set judged by the node's flag would count as shown already and stay undrawn.
    OwnerNode(labelIndex)->setExpanded(true);
    ExpandActivityInputs(labelIndex);
    ExpandActivityOutputs(labelIndex);
    ExpandActivityParameters(labelIndex);
    ExpandActivityFunctions(labelIndex);
}

// Shows the part of an activity that faces the zoom: everything for the zoomed one, outputs for
// one feeding it, inputs for one it feeds. Only the first case sets the node's own Expanded flag;
// other positions do nothing.
void ZoomForm::ExpandActivityAt(int labelIndex, int zoomPosition)
{
    switch (zoomPosition) {
    case ZoomPositionZoomed: ExpandActivity(labelIndex); break;
    case ZoomPositionFeeding: ExpandActivityOutputs(labelIndex); break;
    case ZoomPositionFed: ExpandActivityInputs(labelIndex); break;
    default: break;
    }
}

void ZoomForm::CollapseActivity(int labelIndex)
{
    const std::shared_ptr<LabelsD> node = OwnerNode(labelIndex);
    CollapseActivityFunctions(labelIndex);
    CollapseActivityParameters(labelIndex);
    CollapseActivityOutputs(labelIndex);
    CollapseActivityInputs(labelIndex);
    // Cleared last, because a set that relies on the node's flag would otherwise look collapsed
    // already, and its nodes would stay on the window.
    node->setExpanded(false);
}

void ZoomForm::ExpandFunction(int labelIndex)
{
    const std::shared_ptr<LabelsD> node = OwnerNode(labelIndex);
    ExpandFunctionInputs(labelIndex);
    ExpandFunctionOutputs(labelIndex);
    // Set only after both sets: if either has no flag of its own, setting this earlier would make
    // its expansion return at once.
    node->setExpanded(true);
}

void ZoomForm::CollapseFunction(int labelIndex)
{
    const std::shared_ptr<LabelsD> node = OwnerNode(labelIndex);
    CollapseFunctionInputs(labelIndex);
    CollapseFunctionOutputs(labelIndex);
    // Both sets must have been read back by now, as a set that relies on this flag is not
    // collapsed once it is false.
    node->setExpanded(false);
}

// Raises on an unknown index before anything is drawn, and sets the node's flag after the outputs
// for the same reason as ExpandFunction.
void ZoomForm::ExpandRecordSet(int labelIndex)
{
    const std::shared_ptr<LabelsD> node = OwnerNode(labelIndex);
    ExpandRecordSetOutputs(labelIndex);
    node->setExpanded(true);
}

void ZoomForm::CollapseRecordSet(int labelIndex)
{
    const std::shared_ptr<LabelsD> node = OwnerNode(labelIndex);
    CollapseRecordSetOutputs(labelIndex);
    node->setExpanded(false);
}
