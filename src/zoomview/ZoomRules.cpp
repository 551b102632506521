/*
 * Decides what an edge between two zoom nodes means, without touching a record or the drawing.
 * DecideRelationship sends the edge by its type to the regulator table, the provider table or the
 * part-of rules, and the row that fits yields a decision with the entries for both ends, the
 * direction of the line and any function to attach. Facts come in as ZoomEndView values and
 * through the ActivityLookup callback, and the caller does the writing. DecideRemoval later
 * rebuilds the keys of those entries from its own rows, so a key form changed in a rule must be
 * changed in the matching removal row too.
 */
#include "zoomview/ZoomRules.h"

#include "model/MemberKinds.h"
#include "model/NodeTypes.h"

#include <algorithm>
#include <array>

namespace {

using namespace NodeTypes;

constexpr int In = NodeKindActivityInput;
constexpr int Out = NodeKindActivityOutput;
constexpr int Param = NodeKindActivityParameter;
constexpr int Attr = NodeKindRecordSetOutput;
constexpr int FnOut = NodeKindFunctionOutput;
constexpr int FnIn = NodeKindFunctionInput;
constexpr int Const = NodeKindConstant;

using N = EntryNameCode;
using K = EntryKeyCode;
constexpr AttachCode NoAttach = AttachCode::Never;

// The regulator rules: R gets RegulatorFor, D RegulatedFrom.
constexpr std::array<RelationshipRule, 16> kRegulatorRules{{
    {1, In, Param, EndTagTypeOrNone | SameOwner | EndUnregulated, false, KindOfInputTag,
     N::Owner, K::InActivityParameter, N::Owner, K::InActivityInput, NoAttach, -1},
    {2, In, FnIn, EndUnregulated | EndActIsStartOwner, false, SourceKindInputToFunction,
     N::Owner, K::FullInput, N::Owner, K::InActivityInput, AttachCode::WhenEndActEmpty, -1},
    {3, Out, Param, SameOwner, true, SourceKindParameter,
     N::Owner, K::InActivityOutput, N::Owner, K::InActivityParameter, NoAttach, -1},
    {4, Out, FnOut, EndActIsStartOwner, true, SourceKindFunctionOutput,
     N::Owner, K::InActivityOutput, N::Owner, K::FullOutput, AttachCode::WhenEndActEmpty, -1},
    {5, Param, In, StartTagType | SameOwner | StartUnregulated, true, KindOfInputTag,
     N::Owner, K::InActivityParameter, N::Owner, K::InActivityInput, NoAttach, -1},
    {6, Param, Out, SameOwner, false, SourceKindParameter,
     N::Owner, K::InActivityOutput, N::Owner, K::InActivityParameter, NoAttach, -1},
    {7, Param, Attr, StartTagType | StartUnregulated, true, SourceKindRecordSet,
     N::Owner, K::FullParameter, N::Owner, K::RecordSetAttribute, NoAttach, -1},
    {8, Param, Const, StartUnregulated, true, SourceKindConstant,
     N::Owner, K::FullParameter, N::Key, K::Bare, NoAttach, -1},
    {9, Const, Param, EndUnregulated, false, SourceKindConstant,
     N::Owner, K::FullParameter, N::Key, K::Bare, NoAttach, -1},
    {10, Const, FnIn, EndUnregulated, false, SourceKindConstantToFunction,
     N::Owner, K::FullInput, N::Key, K::Bare, NoAttach, -1},
    {11, FnIn, In, StartActIsEndOwner | StartUnregulated, true, SourceKindInputToFunction,
     N::Owner, K::FullInput, N::Owner, K::InActivityInput, AttachCode::WhenStartActEmpty, -1},
    {12, FnIn, Attr, StartUnregulated, true, SourceKindRecordSetToFunction,
     N::Owner, K::FunctionInput, N::Owner, K::RecordSetAttribute, NoAttach, -1},
    {13, FnIn, Const, StartUnregulated, true, SourceKindConstantToFunction,
     N::Owner, K::FullInput, N::Key, K::Bare, NoAttach, -1},
    {14, FnOut, Out, StartActIsEndOwner, false, SourceKindFunctionOutput,
     N::Owner, K::InActivityOutput, N::Owner, K::FullOutput, AttachCode::WhenStartActEmpty, -1},
    {15, Attr, FnIn, EndUnregulated, false, SourceKindRecordSetToFunction,
     N::Owner, K::FunctionInput, N::Owner, K::RecordSetAttribute, NoAttach, -1},
    {16, Attr, Param, EndUnregulated, false, SourceKindRecordSet,
     N::Owner, K::FullParameter, N::Owner, K::RecordSetAttribute, NoAttach, -1},
}};
// The kinds that start some rule above. A start kind missing here returns from DecideByTable
// before any rule is read, so a rule with a new start kind needs its kind added, or it is never
// reached.
constexpr std::array<int, 7> kRegulatorStarts{In, Out, Param, Const, FnIn, FnOut, Attr};

// The provider rules: S (R) gets ProviderFor, E (D) ProvidedFrom.
constexpr std::array<RelationshipRule, 4> kProviderRules{{
    {1, In, Out, SameOwner, false, KindOfInputTag,
     N::Owner, K::InActivityOutput, N::Owner, K::InActivityInput, NoAttach, -1},
    {2, Out, In, OtherOwner | EndUnprovided, false, SourceKindActivityOutput,
     N::Owner, K::FullInput, N::Owner, K::FullOutput, NoAttach, SourceKindActivityOutput},
    {3, Out, Attr, 0, false, SourceKindRecordSet,
     N::Owner, K::RecordSetAttribute, N::Owner, K::FullOutput, NoAttach, -1},
    {4, Attr, In, EndUnprovided, false, SourceKindRecordSet,
     N::Owner, K::FullInput, N::Owner, K::RecordSetAttribute, NoAttach, SourceKindRecordSet},
}};
// The same gate for provider edges: it must name each start kind the four rules use.
constexpr std::array<int, 3> kProviderStarts{In, Out, Attr};

// Matched on node types, not on kinds, because a free node has no kind yet. The second row is the
// first one drawn backwards, and its reversed flag makes the caller turn the line so that it runs
// from the activity.
constexpr std::array<PartOfRule, 4> kPartOfRules{{
    {1, Activity, Function_, false, PartOfAction::AttachFunction},
    {2, Function_, Activity, true, PartOfAction::AttachFunction},
    {3, Activity, Attribute_, false, PartOfAction::FileInput}, // an output from grab point 4
    {4, Activity, Parameter, false, PartOfAction::FileParameter},
}};

// The grab point on an activity's apex, from which a part-of edge makes an output.
constexpr int OutputGrabPoint = 4;

// As the edge now runs: S's key of E, then E's key of S.
constexpr std::array<RemovalRow, 12> kRemovalRows{{
    {ZoomRegulatorEdge, In, Param, K::InActivityParameter, K::InActivityInput, false},
    {ZoomRegulatorEdge, In, FnIn, K::FullInput, K::InActivityInput, false},
    {ZoomRegulatorEdge, Param, std::nullopt, K::InActivityOutput, K::InActivityParameter, false},
    {ZoomRegulatorEdge, Attr, Param, K::FullParameter, K::RecordSetAttribute, false},
    {ZoomRegulatorEdge, Attr, FnIn, K::FunctionInput, K::RecordSetAttribute, false},
    {ZoomRegulatorEdge, FnOut, std::nullopt, K::InActivityOutput, K::FullOutput, false},
    {ZoomRegulatorEdge, Const, Param, K::FullParameter, K::Bare, true},
    {ZoomRegulatorEdge, Const, FnIn, K::FullInput, K::Bare, false},
    {ZoomProviderEdge, In, std::nullopt, K::InActivityOutput, K::InActivityInput, false},
    {ZoomProviderEdge, Out, In, K::FullInput, K::FullOutput, false},
    {ZoomProviderEdge, Out, std::nullopt, K::RecordSetAttribute, K::FullOutput, false},
    {ZoomProviderEdge, Attr, std::nullopt, K::FullInput, K::RecordSetAttribute, false},
}};

// Tests the conditions whose bits are set in the mask; the first that fails ends the test. A mask
// of 0, as in the third provider rule, holds for any pair of ends.
bool Holds(unsigned conditions, const ZoomEndView& s, const ZoomEndView& e)
{
    const auto wants = [conditions](ZoomCondition c) { return (conditions & c) != 0; };
    if (wants(EndTagTypeOrNone) && e.tag != SourceKindTypeParameter && e.tag != SourceKindDefault)
        return false;
    if (wants(SameOwner) && e.owner != s.owner)
        return false;
    if (wants(OtherOwner) && e.owner == s.owner)
        return false;
    if (wants(EndUnregulated) && !e.unregulated)
        return false;
    if (wants(StartUnregulated) && !s.unregulated)
        return false;
    if (wants(StartTagType) && s.tag != SourceKindTypeParameter)
        return false;
    // An empty act passes, because the function belongs to no activity yet. The rules with this
    // condition also carry an attach code, so DecideByTable then plans to attach the function to
    // the start's owner. An act naming another activity fails.
    if (wants(EndActIsStartOwner) && !e.act.isEmpty() && e.act != s.owner)
        return false;
    // The same test with the ends exchanged, for edges drawn from the function's side.
    if (wants(StartActIsEndOwner) && !s.act.isEmpty() && s.act != e.owner)
        return false;
    if (wants(EndUnprovided) && !e.unprovided)
        return false;
    return true;
}

// Just the verdict and the message are set, so a refusal carries no entries the caller could
// write.
ZoomDecision Rejected(const char* message)
{
    ZoomDecision decision;
    decision.verdict = ZoomDecision::Verdict::Reject;
    decision.message = QString::fromLatin1(message);
    return decision;
}

// The function a decision attaches, checked before anything is written: an
// activity that holds the key from the graph takes it again without a
// second copy; any other holder refuses the edge.
bool PlanAttachment(ZoomDecision& decision, const QString& functionKey, const QString& activityName,
                    const ActivityLookup& activityOf)
{
    // The member key is left empty, so the lookup answers for the function alone. No value means
    // the activity does not hold the key, which is as good as a match here.
    const std::optional<int> held = activityOf(activityName, QString(), functionKey).heldFunctionSource;
    if (held && *held != SourceKindFunction)
        return false;
    decision.attachFunction = functionKey;
    decision.attachTo = activityName;
    // Tells a repeated attachment from a first one: true when the activity already held the key
    // from the graph.
    decision.attachAgain = held.has_value();
    return true;
}

// Finds the row for the two kinds and fills in a decision from it. A start kind foreign to the
// table gives a default decision without a message; a known start kind with no fitting row is
// refused as not valid.
ZoomDecision DecideByTable(const RelationshipTable& table, const ZoomEndView& s, const ZoomEndView& e,
                           const ActivityLookup& activityOf)
{
    if (!s.kind || std::find(table.startKinds.begin(), table.startKinds.end(), *s.kind) == table.startKinds.end())
        return {};
    for (const RelationshipRule& rule : table.rules) {
        // No pair of kinds appears twice in a table, so a row whose conditions fail leads to the
        // refusal after the loop. An end without a kind matches no row.
        if (rule.startKind != *s.kind || e.kind != rule.endKind || !Holds(rule.conditions, s, e))
            continue;
        // R is the end that feeds the other and D the one fed, whichever way the user drew the
        // line. In the third regulator rule, an output drawn to a parameter, R is the parameter
        // and D the output.
        const ZoomEndView& r = rule.reversed ? e : s;
        const ZoomEndView& d = rule.reversed ? s : e;
        ZoomDecision decision;
        decision.verdict = ZoomDecision::Verdict::Accept;
        decision.rule = rule.number;
        decision.checkTypes = true;
        decision.reverse = rule.reversed;
        // In the rows marked KindOfInputTag R is an activity input, and its tag tells where its
        // value comes from. Tag 0 gives SourceKindInputFromActivity, any other tag is raised by 2,
        // so a tag of 3 becomes kind 5.
        const int kind = rule.kind == KindOfInputTag ? (r.tag == 0 ? SourceKindInputFromActivity : r.tag + 2) : rule.kind;
        // Each end's entry describes the other end. For input ID of activity A1 regulating its
        // parameter P, R gets the name A1 with key .PARAM.P, and D gets A1 with key .IN.ID.
        decision.onR = {EntryName(rule.nameOfD, d), kind, EntryKey(rule.keyOfD, d)};
        decision.onD = {EntryName(rule.nameOfR, r), kind, EntryKey(rule.keyOfR, r)};
        // A rule value of -1 leaves D's tag as it is.
        if (rule.tagOfD >= 0)
            decision.tagOfD = rule.tagOfD;
        // A rule has one attach code, so at most one of the two is true. It names the side whose
        // function still lacks an activity.
        const bool attachEnd = rule.attach == AttachCode::WhenEndActEmpty && e.act.isEmpty();
        const bool attachStart = rule.attach == AttachCode::WhenStartActEmpty && s.act.isEmpty();
        if (attachEnd || attachStart) {
            const ZoomEndView& function = attachEnd ? e : s;
            const ZoomEndView& member = attachEnd ? s : e;
            // The function member's owner is its function and the other member's owner is the
            // activity, which gives the pair to attach. If the activity holds that key from
            // another source, the whole edge is refused, not just the attachment.
            if (!PlanAttachment(decision, function.owner, member.owner, activityOf))
                return Rejected(kNotValid);
            decision.drawAttachEdge = true;
        }
        return decision;
    }
    return Rejected(kNotValid);
}

// Judges an edge that makes a node part of an activity. Functions are attached, or copied if they
// belong to another activity; attributes and parameters are filed, unless the activity already has
// their key in the collection concerned.
ZoomDecision DecidePartOf(const ZoomEndView& s, const ZoomEndView& e, int fromGrabPoint,
                          const ActivityLookup& activityOf)
{
    const auto rule = std::find_if(kPartOfRules.begin(), kPartOfRules.end(), [&](const PartOfRule& r) {
        return r.startNodeType == s.nodeType && r.endNodeType == e.nodeType;
    });
    if (rule == kPartOfRules.end())
        return Rejected(kNotValid);
    ZoomDecision decision;
    decision.verdict = ZoomDecision::Verdict::Accept;
    decision.rule = rule->number;
    decision.reverse = rule->reversed;
    decision.partOf = rule->action;
    const ZoomEndView& activity = rule->reversed ? e : s;
    const ZoomEndView& member = rule->reversed ? s : e;
    if (rule->action == PartOfAction::AttachFunction) {
        // Its copy takes a key the activity does not hold.
        decision.ownCopy = !member.owner.isEmpty() && member.owner != activity.key;
        // A copy needs no plan, since its key is chosen later to be free. A function with no
        // owner, or already owned by this activity, goes through the check.
        if (!decision.ownCopy && !PlanAttachment(decision, member.key, activity.name, activityOf))
            return Rejected(kNotValid);
        return decision;
    }
    // The copy is filed under the member's key, so the same keys refuse it.
    decision.ownCopy = member.kind.value_or(0) != 0;
    // The function key is left empty, as the question here is whether the member's key is held.
    const ZoomActivityView held = activityOf(activity.name, member.key, QString());
    if (rule->action == PartOfAction::FileParameter)
        return held.parameterHeld ? Rejected(kParameterExists) : decision;
    // Parameters have returned above, so the grab point matters for attributes alone. From the
    // apex the attribute becomes an output; from any other point it becomes an input.
    if (fromGrabPoint == OutputGrabPoint) {
        decision.partOf = PartOfAction::FileOutput;
        if (held.outputHeld)
            return Rejected(kOutputExists);
        // Two outputs of one name would name one variable twice in the LDL.
        if (held.outputNamed) {
            // A fresh decision, so nothing of the accepted one goes along. It has no message, and
            // the caller shows the box for this verdict itself.
            ZoomDecision taken;
            taken.verdict = ZoomDecision::Verdict::NameTaken;
            return taken;
        }
        return decision;
    }
    return held.inputHeld ? Rejected(kInputExists) : decision;
}

} // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept.
const RelationshipTable& RegulatorRules()
{
    static const RelationshipTable table{ZoomRegulatorEdge, kRegulatorStarts, kRegulatorRules};
    return table;
}

const RelationshipTable& ProviderRules()
{
    static const RelationshipTable table{ZoomProviderEdge, kProviderStarts, kProviderRules};
    return table;
}

std::span<const PartOfRule> PartOfRules() { return kPartOfRules; }

std::span<const RemovalRow> RemovalRows() { return kRemovalRows; }

QString EntryName(EntryNameCode code, const ZoomEndView& x) { return code == EntryNameCode::Key ? x.key : x.owner; }

// Builds the key under which one end files the other, from the view of the node being filed. For
// key ID of owner A1, InActivityInput gives .IN.ID, FullInput gives A1.IN.ID and
// RecordSetAttribute gives A1.ID. Recording and removal both come through here, which keeps their
// keys alike.
QString EntryKey(EntryKeyCode code, const ZoomEndView& x)
{
    switch (code) {
    case K::InActivityInput: return QStringLiteral(".IN.") + x.key;
    case K::InActivityOutput: return QStringLiteral(".OUT.") + x.key;
    case K::InActivityParameter: return QStringLiteral(".PARAM.") + x.key;
    case K::FullInput: return x.owner + QStringLiteral(".IN.") + x.key;
    case K::FullOutput: return x.owner + QStringLiteral(".OUT.") + x.key;
    case K::FullParameter: return x.owner + QStringLiteral(".PARAM.") + x.key;
    case K::RecordSetAttribute: return x.owner + QLatin1Char('.') + x.key;
    case K::Bare: return x.key;
    // For input X of function F in activity A1, the key is F.A1.X if the function came from the
    // graph and F.IN.X otherwise.
    case K::FunctionInput:
        return x.functionFromGraph ? x.owner + QLatin1Char('.') + x.act + QLatin1Char('.') + x.key
                                   : x.owner + QStringLiteral(".IN.") + x.key;
    }
    return x.key;
}

// The one entry point for a new edge. The duplicate flag is tested before the type, and an edge
// type with no rules gets a default decision, without a refusal.
ZoomDecision DecideRelationship(int edgeType, const ZoomEndView& start, const ZoomEndView& end, bool duplicate,
                                int fromGrabPoint, const ActivityLookup& activityOf)
{
    if (duplicate) {
        ZoomDecision decision;
        decision.verdict = ZoomDecision::Verdict::Duplicate;
        decision.message = QString::fromLatin1(kLineExists);
        return decision;
    }
    switch (edgeType) {
    case ZoomRegulatorEdge: {
        // A regulator edge must end at a parameter node, or run from a parameter node to a
        // constant or an attribute. The gate comes before the table, so an edge between two
        // attribute nodes is refused outright and does not reach the start kinds.
        const bool gate = end.nodeType == Parameter ||
                          (start.nodeType == Parameter &&
                           (end.nodeType == Constant || end.nodeType == Attribute_));
        return gate ? DecideByTable(RegulatorRules(), start, end, activityOf) : Rejected(kNotValid);
    }
    case ZoomProviderEdge:
        return end.nodeType == Attribute_ ? DecideByTable(ProviderRules(), start, end, activityOf)
                                             : Rejected(kNotValid);
    case ZoomPartOfEdge:
        return DecidePartOf(start, end, fromGrabPoint, activityOf);
    default:
        return {};
    }
}

// Finds the keys under which the ends filed each other, by the direction the line has now, after
// any reversal. An end pair with no row, or a start without a kind, gives a default result with no
// keys.
ZoomRemoval DecideRemoval(int edgeType, const ZoomEndView& start, const ZoomEndView& end)
{
    if (!start.kind)
        return {};
    // The first fitting row wins, and a row without an end kind fits any end, so the specific rows
    // must stand first. If the open provider row for outputs came before the one ending at an
    // input, input ID of A2 would be looked for as A2.ID, though it was filed as A2.IN.ID.
    for (const RemovalRow& row : kRemovalRows) {
        if (row.edgeType != edgeType || row.startKind != *start.kind || (row.endKind && end.kind != row.endKind))
            continue;
        // The first key is the start's entry for the end, the second the end's entry for the
        // start; exchanged, neither would be found.
        return {true, EntryKey(row.keyOfE, end), EntryKey(row.keyOfS, start), row.resynchronizeEnd};
    }
    return {};
}
