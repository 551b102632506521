// The zoom window's relationship edges: what an edge drawn or re-attached
// there records, by the rules of ZoomRules.h, and what deleting it takes back.

#include "zoomview/ZoomForm.h"

#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/CatalogNames.h"
#include "model/HelpingFunctions.h"
#include "model/FunctionRecords.h"
#include "model/MemberCollections.h"
#include "model/MemberKinds.h"
#include "model/MemberRecords.h"
#include "model/NodeRecords.h"
#include "platform/Prompts.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"
#include "zoomview/ZoomMemberSets.h"
#include "zoomview/ZoomRules.h"

#include "TMark.h"

// The edge type of a line goes unconverted into DecideRelationship and DecideRemoval, which
// compare it with the Zoom constants. If the two sets of numbers parted, an edge would be judged
// by the wrong table, so the build stops instead.
static_assert(ZoomProviderEdge == EdgeTypeProvider && ZoomPartOfEdge == EdgeTypePartOf &&
              ZoomRegulatorEdge == EdgeTypeRegulator);

namespace {

// The wildcard data type, which a target takes over from its source.
const QString kDefinedBySource = QStringLiteral("[DEFINED BY SOURCE]");

// The rules' boxes: OK, exclamation, the program's title.
void Say(const QString& text) { prompts().message(text, QString(), MsgIcon::Exclamation, MsgButtons::OK); }

// A node's data type: an attribute node's Attribute_Type, any other's Parameter_Type.
int DataTypeOf(const LabelsD& node)
{
    // The node type picks the field and the cast then confirms the record's class. A missing
    // record or one of another class reads as type 0, so two such nodes count as equal in
    // CheckDataTypes.
    NodeRecord* record = node.Properties().get();
    if (node.NodeType() == TMark::Attribute_) {
        const auto* attribute = dynamic_cast<const AttributeProperties*>(record);
        return attribute ? attribute->Attribute_Type : 0;
    }
    const auto* parameter = dynamic_cast<const ParameterProperties*>(record);
    return parameter ? parameter->Parameter_Type : 0;
}

// Writes the same field that DataTypeOf reads for the node, chosen by the same test on the node
// type. The two must stay in step, or a type taken over from the source would not be the one
// compared next time.
void SetDataType(LabelsD& node, int type)
{
    NodeRecord* record = node.Properties().get();
    if (node.NodeType() == TMark::Attribute_) {
        if (auto* attribute = dynamic_cast<AttributeProperties*>(record))
            attribute->Attribute_Type = type;
    } else if (auto* parameter = dynamic_cast<ParameterProperties*>(record)) {
        parameter->Parameter_Type = type;
    }
    // The changed mark sits on StoredRecord, which a NodeRecord pointer reaches through a
    // dynamic_cast.
    if (auto* stored = dynamic_cast<StoredRecord*>(record))
        stored->Changed = true;
}

// Gives null for a node whose record is not a member, such as a function or an activity, so
// callers test the result before writing.
MemberRecord* MemberOf(const LabelsD& node) { return dynamic_cast<MemberRecord*>(node.Properties().get()); }

// What another owner is given of a member: its name, key and data type, as
// a member made on the zoom by hand has them; none of the first's id,
// origin or relationships.
std::shared_ptr<MemberRecord> MemberOfItsOwn(const MemberRecord& member)
{
    std::shared_ptr<MemberRecord> copy;
    // The copy has the class of the original, because the filing code casts the record to
    // attribute or parameter again and skips one of the wrong class. Whatever is not an attribute
    // is copied as a parameter.
    if (dynamic_cast<const AttributeProperties*>(&member))
        copy = std::make_shared<AttributeProperties>();
    else
        copy = std::make_shared<ParameterProperties>();
    SetMemberName(*copy, MemberName(member));
    SetMemberType(*copy, MemberType(member));
    copy->Key = member.Key;
    copy->Changed = true;
    return copy;
}

// What another activity is given of a function: its type and parameters
// under the key given, none of them stored, related or shown yet.
std::shared_ptr<FunctionProperties> FunctionOfItsOwn(const FunctionProperties& function, const QString& key)
{
    // Works on a clone, so the new key and the cleared parent leave the first activity's function
    // as it was.
    const auto copy = function.Clone();
    copy->MakeUnstored();
    copy->Function_Key = key;
    copy->Function_Name = key;
    copy->Changed = true;
    copy->SetParentKeyName(QString());
    // The parameters name their function by its key, so they follow it to the new one. With the
    // old key they would still point at the function they were copied from.
    copy->ForEachParameter([&](ParameterProperties& parameter) {
        parameter.ParentKeyName = key;
        parameter.LabelIndex = 0;
    });
    return copy;
}

} // namespace

// Finds a node by the name it is registered under, in two steps: the name gives a label index, and
// the index, as text, gives the label. Null comes back for an unknown name, so callers test it.
std::shared_ptr<LabelsD> ZoomForm::NodeNamed(const QString& name) const
{
    // NamesColl is not const, hence the cast; the call here is a lookup.
    const int index = const_cast<ZoomForm*>(this)->NamesColl().Item(name);
    return index < 0 ? nullptr : Labels().Item(QString::number(index));
}

// Takes a snapshot of one end of an edge, so that the rules can decide from plain values without
// reaching into records. The kind is filled for members and left empty for functions and
// activities, which is how the tables tell that such a node has no row of its own.
ZoomEndView ZoomForm::EndView(const LabelsD& node) const
{
    ZoomEndView view;
    view.name = node.KeyName();
    view.nodeType = node.NodeType();
    NodeRecord* record = node.Properties().get();
    if (auto* member = dynamic_cast<MemberRecord*>(record)) {
        view.kind = member->NodeKind;
        view.tag = member->Tag;
        view.owner = member->ParentKeyName;
        view.key = member->Key;
        // An empty RegulatedFrom list is what the rules' unregulated conditions ask for: an end
        // under that condition takes one regulator, and a second edge to it is refused.
        view.unregulated = member->RegulatedFrom()->Count() == 0;
        if (auto* attribute = dynamic_cast<AttributeProperties*>(member))
            view.unprovided = attribute->ProvidedFrom()->Count() == 0;
        if (auto* parameter = dynamic_cast<ParameterProperties*>(member))
            view.act = parameter->ParentFunctionActivity;
        // A function input's parent is its function, so the function's node is looked up by that
        // name. Whether the function came from the graph decides the form of the key EntryKey
        // builds for the input; with no such node the flag keeps its default.
        if (member->NodeKind == NodeKindFunctionInput)
            if (const auto function = NodeNamed(member->ParentKeyName))
                if (const auto* f = dynamic_cast<const FunctionProperties*>(function->Properties().get()))
                    view.functionFromGraph = f->Function_Source == SourceKindFunction;
    } else if (const auto* function = dynamic_cast<const FunctionProperties*>(record)) {
        view.key = function->Function_Key;
        // A function's owner is the activity it is attached to, empty while it is free.
        // DecidePartOf compares it with the activity at the other end to see whether a copy is
        // needed.
        view.owner = function->ParentKeyName();
    } else if (const auto* activity = dynamic_cast<const ActivityProperties*>(record)) {
        view.key = activity->Act_Name;
    }
    return view;
}

// Answers the rules' questions about one activity: which of its collections hold the member's key,
// whether an output's name is taken, and where a function it holds came from. An empty key skips
// its question, and a name that is no activity node gives a view with nothing held.
ZoomActivityView ZoomForm::ActivityView(const QString& activityName, const QString& memberKey,
                                        const QString& functionKey, const LabelsD* member) const
{
    ZoomActivityView view;
    const auto node = NodeNamed(activityName);
    auto* activity = node ? dynamic_cast<ActivityProperties*>(node->Properties().get()) : nullptr;
    if (!activity)
        return view;
    if (!memberKey.isEmpty()) {
        view.inputHeld = activity->Act_Inputs()->Contains(memberKey);
        view.outputHeld = activity->Act_Outputs()->Contains(memberKey);
        view.parameterHeld = activity->Act_Parameters()->Contains(memberKey);
    }
    // The name test applies to attributes, the records filed as outputs. The member comes from the
    // edge's end and is passed for part-of edges; for the others it is null and the test is
    // skipped.
    if (const auto* attribute = member ? RecordAs<AttributeProperties>(member->Properties().get()) : nullptr)
        view.outputNamed = OutputsGivenBack(*node, member)->Named(attribute->Attribute_Name, memberKey) != nullptr;
    // Left empty when the activity does not hold the key, which PlanAttachment reads as free to
    // attach. A value means held, and says from which source.
    if (!functionKey.isEmpty())
        if (const auto function = activity->Act_Functions()->Find(functionKey))
            view.heldFunctionSource = function->Function_Source;
    return view;
}

// ---- Registering ---------------------------------------------------------------------------

void ZoomForm::RegisterRelationship(int lineIndex)
{
    // Comes first because it may remove the edge, after which the index leads nowhere. It also
    // explains the false passed for the duplicate argument of DecideRelationship below.
    if (CheckDuplicateLine(lineIndex, *this))
        return;
    const auto edge = Lines().Item(QString::number(lineIndex));
    const auto start = edge ? Labels().Item(QString::number(edge->FromLabel())) : nullptr;
    const auto end = edge ? Labels().Item(QString::number(edge->ToLabel())) : nullptr;
    if (!start || !end)
        return;
    // What a part-of edge would file is the node at its end.
    const LabelsD* filed = edge->EdgeType() == EdgeTypePartOf ? end.get() : nullptr;
    // The decision is complete before anything is written, so a refused edge leaves both records
    // as they were and just the line has to go.
    const ZoomDecision decision =
        DecideRelationship(edge->EdgeType(), EndView(*start), EndView(*end), false, edge->FromGrabbingPoint(),
                           [this, filed](const QString& activity, const QString& member, const QString& function) {
                               return ActivityView(activity, member, function, filed);
                           });
    switch (decision.verdict) {
    // The edge stays on the drawing, with no entry on either end.
    case ZoomDecision::Verdict::Unrecorded:
        return;
    case ZoomDecision::Verdict::Duplicate:
    case ZoomDecision::Verdict::Reject:
        RefuseEdge(lineIndex, decision.message);
        return;
    // This verdict carries no message of its own, so its box is shown here and the edge dropped
    // without the usual one.
    case ZoomDecision::Verdict::NameTaken:
        ShowOutputNameTaken();
        DropEdge(lineIndex);
        return;
    case ZoomDecision::Verdict::Accept:
        break;
    }
    if (edge->EdgeType() == EdgeTypePartOf)
        RecordPartOf(lineIndex, decision, *start, *end);
    else
        RecordRelationship(lineIndex, decision, *start, *end, edge->EdgeType());
}

// Writes what a rule accepted onto both ends, in an order that matters: data types, redrawing,
// attachment, entries. CheckDataTypes may drop the edge by its index and so must run before
// ReverseLine replaces that index. It compares the ends as drawn, also when the rule reverses
// them.
void ZoomForm::RecordRelationship(int lineIndex, const ZoomDecision& decision, LabelsD& start, LabelsD& end,
                                  int edgeType)
{
    // Every condition held: the data types are the last test before writing.
    if (!CheckDataTypes(start, end, lineIndex))
        return;
    int line = lineIndex;
    // Reversing removes the line and draws another, so the entries below must carry the new index
    // and not lineIndex.
    if (decision.reverse)
        line = ReverseLine(line);
    // Set when a function input or output is tied to an activity member while its function has no
    // activity yet. The function is attached first, with an edge of its own if the decision asks
    // for one.
    if (!decision.attachFunction.isEmpty()) {
        const auto function = NodeNamed(decision.attachFunction);
        const auto activity = NodeNamed(decision.attachTo);
        if (function && activity)
            AttachFunctionToActivity(*function, *activity, decision.drawAttachEdge);
    }
    // start and end are still the nodes as the user drew them, so a reversed rule swaps them here.
    // A parameter drawn to an activity input is reversed, for example: the input becomes R and
    // gets RegulatorFor, the parameter becomes D and gets RegulatedFrom.
    MemberRecord* r = MemberOf(decision.reverse ? end : start);
    MemberRecord* d = MemberOf(decision.reverse ? start : end);
    if (!r || !d)
        return;
    const ZoomEntry& a = decision.onR;
    const ZoomEntry& b = decision.onD;
    // Provider lists exist on attributes, so both casts must succeed before either side is
    // written; otherwise one end would name a partner that knows nothing of it.
    if (edgeType == EdgeTypeProvider) {
        auto* providing = dynamic_cast<AttributeProperties*>(r);
        auto* provided = dynamic_cast<AttributeProperties*>(d);
        if (!providing || !provided)
            return;
        // Each end files the other under a key built from the other's view, and both carry the
        // same line index. RemoveRelationship builds the same keys again to find these entries.
        providing->ProviderFor()->Add(a.name, a.kind, a.key, line);
        provided->ProvidedFrom()->Add(b.name, b.kind, b.key, line);
    } else {
        r->RegulatorFor()->Add(a.name, a.kind, a.key, line);
        d->RegulatedFrom()->Add(b.name, b.kind, b.key, line);
    }
    // Set by the provider rules that end at an activity input. The tag notes where the input gets
    // its value, and later edges from that input derive their entry kind from it.
    if (decision.tagOfD)
        d->Tag = *decision.tagOfD;
}

// Files a node under an activity, either as an attached function or as an input, output or
// parameter. A node that already belongs elsewhere is not moved: a copy is made, and the edge is
// led to the copy.
void ZoomForm::RecordPartOf(int lineIndex, const ZoomDecision& decision, LabelsD& start, LabelsD& end)
{
    // The activity is the end as drawn only when a function was drawn to it; otherwise it is the
    // start.
    LabelsD& activity = decision.reverse ? end : start;
    LabelsD* member = decision.reverse ? &start : &end;
    auto* A = dynamic_cast<ActivityProperties*>(activity.Properties().get());
    if (decision.partOf == PartOfAction::AttachFunction) {
        // After this the line runs from activity to function, the direction that
        // RemoveRelationship expects and the one in which NodeOfItsOwn can replace the far end.
        const int line = decision.reverse ? ReverseLine(lineIndex) : lineIndex;
        const auto* function = dynamic_cast<const FunctionProperties*>(member->Properties().get());
        if (decision.ownCopy && function && A) {
            // A key counts as taken if a node on the zoom bears it or the activity already holds a
            // function under it. Both are tested, as the key becomes the node's name as well as
            // the activity's key.
            const QString key = FreeName(function->Function_Key, [this, A](const QString& name) {
                return NamesColl().NameHolder(name) != -1 || A->Act_Functions()->Contains(name);
            });
            member = NodeOfItsOwn(line, *member, FunctionOfItsOwn(*function, key), key, key).get();
        }
        // No edge is drawn, since the user's own line already joins the two.
        AttachFunctionToActivity(*member, activity, false);
        return;
    }
    MemberRecord* record = MemberOf(*member);
    if (!A || !record)
        return;
    // The caption serves as the owner's name in the member's full key and as its parent key below.
    const QString owner = activity.Caption();
    // An action that is neither output nor parameter falls through to the input kind.
    const int kind = decision.partOf == PartOfAction::FileOutput      ? NodeKindActivityOutput
                     : decision.partOf == PartOfAction::FileParameter ? NodeKindActivityParameter
                                                                      : NodeKindActivityInput;
    if (decision.ownCopy) {
        // Named by its key, as an expansion of the activity names it.
        member = NodeOfItsOwn(lineIndex, *member, MemberOfItsOwn(*record), member->Caption(),
                              FullMemberKey(owner, kind, record->Key))
                     .get();
        // From here on member and record mean the copy, so the kind, the owner and the filing
        // below leave the original untouched.
        record = MemberOf(*member);
        record->LabelIndex = member->Index();
    } else {
        // A name another node bears is refused by the node; the member is filed all the same.
        member->setKeyName(FullMemberKey(owner, kind, member->Caption()), LabelsD::NameCheck::AsKey);
    }
    // Kind and owner are set before the Add calls, so what the activity is handed already carries
    // them.
    record->NodeKind = kind;
    record->ParentKeyName = owner;
    switch (decision.partOf) {
    case PartOfAction::FileInput:
        if (auto* attribute = dynamic_cast<AttributeProperties*>(record)) {
            A->Act_Inputs()->AddFullAttribute(*attribute);
            A->Act_Inputs()->SetChanged(true);
        }
        return;
    case PartOfAction::FileOutput:
        if (auto* attribute = dynamic_cast<AttributeProperties*>(record))
            A->Act_Outputs()->AddFullAttribute(*attribute);
        return;
    case PartOfAction::FileParameter:
        if (auto* parameter = dynamic_cast<ParameterProperties*>(record))
            A->Act_Parameters()->AddFullParameter(*parameter);
        return;
    default:
        return;
    }
}

// Puts a copied record on a node of its own beside the original and leads the edge's far end to
// it. The edge is redrawn and gets a new index, so the caller must not use lineIndex afterwards.
std::shared_ptr<LabelsD> ZoomForm::NodeOfItsOwn(int lineIndex, const LabelsD& member,
                                                std::shared_ptr<NodeRecord> record, const QString& caption,
                                                const QString& keyName)
{
    const ZoomLayoutSettings s = ZoomLayoutSettings::Current();
    // The copy stands to the right of the original at the same top and size. With the original at
    // 200, 100 wide, and a gap of 40, its left edge is at 340.
    const std::shared_ptr<LabelsD> node = Labels().Add(member.Left() + member.Width() + s.hDist, member.Width(),
                                                       member.Top(), member.Height(), caption, member.NodeType(),
                                                       keyName);
    node->setProperties(std::move(record));
    // Just members get a tooltip with name and type; a function's record fails the cast and is
    // passed over.
    if (const auto* copy = dynamic_cast<const MemberRecord*>(node->Properties().get()))
        node->setToolTipText(TypedName(MemberName(*copy), MemberType(*copy)));
    GrowSurface(*node, true);
    // The near end and both grab points are kept, and just the node at the far end changes.
    if (const auto edge = Lines().Item(QString::number(lineIndex)))
        RedrawLine(lineIndex, edge->FromLabel(), edge->FromGrabbingPoint(), node->Index(), edge->ToGrabbingPoint());
    return node;
}

// Two lines are duplicates when start, end and edge type all agree. An edge from B to A, or one of
// another type from A to B, does not clash with an edge from A to B. Returns true when it has
// removed the line, and the caller must then stop.
bool ZoomForm::CheckDuplicateLine(int lineIndex, DrawingWindow& window)
{
    const auto edge = window.Lines().Item(QString::number(lineIndex));
    const auto start = edge ? window.Labels().Item(QString::number(edge->FromLabel())) : nullptr;
    if (!start)
        return false;
    bool duplicate = false;
    for (const int number : start->StartingLines()) {
        // The line being tested is on its start node's list too and would otherwise match itself.
        if (number == lineIndex)
            continue;
        const auto other = window.Lines().Item(QString::number(number));
        if (other && other->ToLabel() == edge->ToLabel() && other->EdgeType() == edge->EdgeType()) {
            duplicate = true;
            break;
        }
    }
    if (!duplicate)
        return false;
    // The line under test goes and the earlier one stays, along with whatever was recorded for it.
    window.Lines().RemoveFull(QString::number(edge->Index()));
    // The window passed may be another than this one, whose edge list would hold no such line.
    if (&window == this)
        ForgetEdges({lineIndex});
    Say(QString::fromLatin1(kLineExists));
    return true;
}

void ZoomForm::RejectRelationship(int lineIndex) { RefuseEdge(lineIndex, QString::fromLatin1(kNotValid)); }

void ZoomForm::RefuseEdge(int lineIndex, const QString& message)
{
    Say(message);
    DropEdge(lineIndex);
}

// Does nothing for a line already gone, so a refusal may call it without testing first.
void ZoomForm::DropEdge(int lineIndex)
{
    if (Lines().Item(QString::number(lineIndex))) {
        Lines().RemoveFull(QString::number(lineIndex));
        ForgetEdges({lineIndex});
    }
}

// Compares the data types of the two ends and may change the target's. On false the user has been
// told and the edge is already dropped, so the caller just returns.
bool ZoomForm::CheckDataTypes(LabelsD& sourceNode, LabelsD& targetNode, int lineIndex)
{
    const int source = DataTypeOf(sourceNode);
    const int target = DataTypeOf(targetNode);
    if (QString::number(source) == QString::number(target))
        return true;
    // The wildcard is known by its name in the catalogue, not by its number, so both names are
    // looked up first; the message below uses them as well.
    const QString sourceName = DataTypeNames.nameOrEmpty(source);
    const QString targetName = DataTypeNames.nameOrEmpty(target);
    // Works one way: a wildcard target takes the source's type, while a wildcard source with a
    // typed target is refused. Two wildcards are equal and have passed above.
    if (targetName == kDefinedBySource) {
        SetDataType(targetNode, source);
        targetNode.setToolTipText(targetNode.Caption() + '(' + sourceName + ')');
        return true;
    }
    RefuseEdge(lineIndex, QStringLiteral("This Relationship Is Not Valid!\r\nDifferent Data Types Found.\r\nSource: ") +
                              sourceName + QStringLiteral(".\r\nTarget: ") + targetName + QLatin1Char('.'));
    return false;
}

// Swaps the ends together with their grab points, so the line stays on the same spots of both
// nodes. Returns the new line's index, or -1 if there is no such line or it could not be drawn.
int ZoomForm::ReverseLine(int lineIndex)
{
    const auto edge = Lines().Item(QString::number(lineIndex));
    if (!edge)
        return -1;
    return RedrawLine(lineIndex, edge->ToLabel(), edge->ToGrabbingPoint(), edge->FromLabel(), edge->FromGrabbingPoint());
}

// Replaces a line by one between the ends given, keeping its type, angle and colour. The new line
// has its own index, and whatever holds the old one must switch to the value returned.
int ZoomForm::RedrawLine(int lineIndex, int from, int fromPoint, int to, int toPoint)
{
    const auto edge = Lines().Item(QString::number(lineIndex));
    if (!edge)
        return -1;
    // Read before RemoveFull takes the line off the drawing.
    const int edgeType = edge->EdgeType();
    const int angle = edge->Angle();
    const quint32 color = edge->Color();
    Lines().RemoveFull(QString::number(lineIndex));
    ForgetEdges({lineIndex});
    const auto redrawn = Lines().addFullLine(from, fromPoint, to, toPoint, edgeType, angle, color);
    return redrawn ? redrawn->Index() : -1;
}

// Ties a function to an activity in both directions: the function names its activity, and the
// activity lists the function. The line is drawn when the attachment follows from another edge; a
// part-of edge the user drew serves as that line itself.
void ZoomForm::AttachFunctionToActivity(LabelsD& functionNode, LabelsD& activityNode, bool drawEdge)
{
    if (drawEdge)
        Lines().addFullLine(activityNode.Index(), 5, functionNode.Index(), 2, EdgeTypePartOf, AngleVerticalDown, 0);
    auto* function = dynamic_cast<FunctionProperties*>(functionNode.Properties().get());
    auto* activity = dynamic_cast<ActivityProperties*>(activityNode.Properties().get());
    if (!function || !activity)
        return;
    function->SetParentKeyName(activity->Act_Name);
    // This source is what PlanAttachment accepts when the function is attached again; a function
    // held from any other source makes it refuse.
    function->Function_Source = SourceKindFunction;
    // Attached from the graph before, the activity keeps the copy it has.
    if (!activity->Act_Functions()->Contains(function->Function_Key))
        activity->Act_Functions()->AddFunctionProps(*function, function->Function_Key);
}

// ---- Removing ------------------------------------------------------------------------------

void ZoomForm::RemoveRelationship(int lineIndex)
{
    // Must run while the line is still on the drawing, since both ends are read from it. It takes
    // back the records and leaves the line itself to the caller.
    const auto edge = Lines().Item(QString::number(lineIndex));
    const auto start = edge ? Labels().Item(QString::number(edge->FromLabel())) : nullptr;
    const auto end = edge ? Labels().Item(QString::number(edge->ToLabel())) : nullptr;
    if (!start || !end)
        return;
    if (edge->EdgeType() == EdgeTypePartOf) {
        // Of the part-of edges, those from an activity to a function are undone. One to an
        // attribute or parameter leaves the filed member in place.
        if (start->NodeType() != TMark::Activity || end->NodeType() != TMark::Function_)
            return;
        const auto* function = dynamic_cast<const FunctionProperties*>(end->Properties().get());
        const auto* activity = dynamic_cast<const ActivityProperties*>(start->Properties().get());
        const auto functionNode = function ? NodeNamed(function->Function_Key) : nullptr;
        if (functionNode)
            DetachFunctionFromActivity(*functionNode, activity ? NodeNamed(activity->Act_Name).get() : nullptr);
        return;
    }
    // The keys are built from the ends as they are now, so they are computed before any list is
    // changed.
    const ZoomRemoval removal = DecideRemoval(edge->EdgeType(), EndView(*start), EndView(*end));
    MemberRecord* s = MemberOf(*start);
    MemberRecord* e = MemberOf(*end);
    if (!removal.removes || !s || !e)
        return;
    // Each end loses its entry for the other, under the key RecordRelationship filed it by.
    if (edge->EdgeType() == EdgeTypeProvider) {
        if (auto* providing = dynamic_cast<AttributeProperties*>(s))
            providing->ProviderFor()->Remove(removal.keyFromStart);
        if (auto* provided = dynamic_cast<AttributeProperties*>(e))
            provided->ProvidedFrom()->Remove(removal.keyFromEnd);
        return;
    }
    s->RegulatorFor()->Remove(removal.keyFromStart);
    auto* regulated = dynamic_cast<ParameterProperties*>(e);
    // The plain case: the end's entry is removed and nothing else on the drawing is touched.
    if (!removal.resynchronizeEnd || !regulated) {
        e->RegulatedFrom()->Remove(removal.keyFromEnd);
        return;
    }
    // The parameter's other regulators are taken off and mirrored again, so
    // that their edges are drawn anew.
    DrawingWindowSync sync(*this, this);
    UnSynchronizeParameter(sync, *regulated, false, false);
    // Removed between the two calls, so the first still works on the full list and the second
    // mirrors just what is left.
    regulated->RegulatedFrom()->Remove(removal.keyFromEnd);
    SynchronizeParameter(sync, *regulated, false);
}

// Undoes AttachFunctionToActivity and takes the function's stored identity away. Without an
// activity node nothing is changed.
void ZoomForm::DetachFunctionFromActivity(LabelsD& functionNode, LabelsD* activityNode)
{
    if (!activityNode)
        return;
    auto* function = dynamic_cast<FunctionProperties*>(functionNode.Properties().get());
    if (!function)
        return;
    // Parent and source are cleared together, so the function counts as free and may be attached
    // to another activity without a copy.
    function->SetParentKeyName(QString());
    function->Function_Source = 0;
    DrawingWindowSync sync(*this, this);
    UnSynchronizeFunction(sync, *function, true, false);
    // The activity may hold no function under this key, so it is asked before the removal.
    auto* activity = dynamic_cast<ActivityProperties*>(activityNode->Properties().get());
    if (activity && activity->Act_Functions()->Contains(function->Function_Key))
        activity->Act_Functions()->Remove(function->Function_Key);
    // Pending with the zoom's other deletions until it is applied.
    DeletedNodes().Add(function->FunctionID, NodeKindFunction);
    // Every stored id goes: a stale one would later update a deleted row.
    function->MakeUnstored();
}
