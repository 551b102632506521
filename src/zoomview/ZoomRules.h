#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <span>

// The rules by which an edge drawn on the zoom window becomes a relationship
// of the members at its ends, and by which deleting it takes the
// relationship back, as data: the regulator and provider tables, the part-of
// rules, and the removal tables. The zoom window reads its records into plain
// views, asks the decision, and writes what the decision says; the tables
// drive the tests as well.

// One end of an edge as the rules read it.
struct ZoomEndView {
    QString name;            // the node's KeyName
    int nodeType = 0;        // the node's type, as the node control numbers it
    std::optional<int> kind; // the record's NodeKind; nothing for a record that has none (an activity's)
    int tag = 0;             // Tag
    QString owner;           // ParentKeyName; a function's: the activity it is part of
    QString key;             // Key; a function's Function_Key
    QString act;             // ParentFunctionActivity: the activity a function parameter's function is part of
    bool unregulated = true; // RegulatedFrom is empty
    bool unprovided = true;  // ProvidedFrom is empty (attributes)
    // For a function input: the function node registered under its owner was
    // attached from the graph (Function_Source 5).
    bool functionFromGraph = false;
};

// What an activity already holds under the keys in question: the activity
// at one end of a part-of edge, or the one a rule attaches a function to.
struct ZoomActivityView {
    bool inputHeld = false;     // Act_Inputs holds the other end's Key
    bool outputHeld = false;    // Act_Outputs holds it
    bool parameterHeld = false; // Act_Parameters holds it
    // Act_Functions holds the function's key, with this Function_Source.
    std::optional<int> heldFunctionSource;
    // Another output the activity will hold bears the name of the attribute
    // at the other end (letter case aside).
    bool outputNamed = false;
};

// The messages of the rules; each goes with the edge's removal.
inline constexpr const char* kLineExists = "THIS LINE ALLREADY EXISTS!!";
inline constexpr const char* kNotValid = "This Relationship Is Not Valid!";
inline constexpr const char* kInputExists = "An Input With The Same Name Allready Exists.\r\nPlease Rename The Current Attribute!";
inline constexpr const char* kOutputExists =
    "An Output With The Same Name Allready Exists.\r\nPlease Rename The Current Attribute!";
inline constexpr const char* kParameterExists =
    "A Parameter With The Same Name Allready Exists.\r\nPlease Rename The Current Parameter!";

// One entry to add: the other end's owner name, the kind and the other end's key.
struct ZoomEntry {
    QString name;
    int kind = 0;
    QString key;
    bool operator==(const ZoomEntry&) const = default;
};

// What becomes of a part-of edge that is accepted.
enum class PartOfAction {
    None,
    AttachFunction, // the function node becomes part of the activity node
    FileInput,      // the attribute becomes an input of the activity
    FileOutput,     // the attribute becomes an output
    FileParameter,  // the parameter becomes a parameter of the activity
};

struct ZoomDecision {
    enum class Verdict {
        Duplicate,  // another edge of the type joins the same nodes: it goes, with its message
        Reject,     // the edge goes after the message
        NameTaken,  // the edge goes after the box that refuses another output's name
        Unrecorded, // the edge stays, and nothing is written
        Accept,
    };
    Verdict verdict = Verdict::Unrecorded;
    QString message;  // of a duplicate or a rejection
    int rule = 0;     // the row accepted (its number in its table), 0 for none
    bool checkTypes = false; // the data types of the ends, as drawn, must fit first
    bool reverse = false;    // the edge is replaced by one the other way first
    // Provider and regulator: the entry of the providing or regulating
    // member R, which describes the other member D, and D's, which describes R;
    // after any reversal R is the edge's start.
    ZoomEntry onR;
    ZoomEntry onD;
    // The Tag D takes; nothing leaves it.
    std::optional<int> tagOfD;
    // A function to attach: the key of its node and the name of the
    // activity's node; again is set when the activity holds it from the
    // graph already, which attaches it without a second copy.
    QString attachFunction;
    QString attachTo;
    bool attachAgain = false;
    bool drawAttachEdge = false;
    PartOfAction partOf = PartOfAction::None;
    // Part-of: the member at the end is part of an owner already, or the
    // function part of another activity. That one keeps it as it is; the
    // activity gets a copy of its own, new to the repository and without the
    // other's relationships, on a node of its own (a function's under a key
    // of its own).
    bool ownCopy = false;
};

// The edge types the rules know, as the canvas numbers them.
inline constexpr int ZoomProviderEdge = 0;
inline constexpr int ZoomPartOfEdge = 1;
inline constexpr int ZoomRegulatorEdge = 3;

// What the activity whose node bears that name holds under the member key
// and the function key given (either may be empty); an activity the window
// does not have holds nothing.
using ActivityLookup =
    std::function<ZoomActivityView(const QString& activityName, const QString& memberKey, const QString& functionKey)>;

// The decision on an edge of that type from start to end. duplicate: another
// edge of the type runs from the same start to the same end already.
// fromGrabPoint: where the edge leaves its start (part-of to an attribute).
ZoomDecision DecideRelationship(int edgeType, const ZoomEndView& start, const ZoomEndView& end, bool duplicate,
                                int fromGrabPoint, const ActivityLookup& activityOf);

// ---- The tables --------------------------------------------------------------------

// Which entries a row writes, naming the member the entry describes (the
// other end): its owner or its own key as name; as key, its key within one
// activity, its full key, a recordset attribute's key, a constant's bare key,
// or the function-input key (rules 12 and 15).
enum class EntryNameCode { Owner, Key };
enum class EntryKeyCode {
    InActivityInput,     // ".IN." + key
    InActivityOutput,    // ".OUT." + key
    InActivityParameter, // ".PARAM." + key
    FullInput,           // owner + ".IN." + key
    FullOutput,          // owner + ".OUT." + key
    FullParameter,       // owner + ".PARAM." + key
    RecordSetAttribute,  // owner + "." + key
    Bare,                // key
    FunctionInput,       // owner + "." + act + "." + key for a function from the graph, else FullInput
};

// Conditions of a row, all of which must hold.
enum ZoomCondition : unsigned {
    EndTagTypeOrNone = 1u << 0,     // Tag(E) is 8 or 0
    SameOwner = 1u << 1,            // Owner(E) = Owner(S)
    OtherOwner = 1u << 2,           // Owner(E) differs from Owner(S)
    EndUnregulated = 1u << 3,
    StartUnregulated = 1u << 4,
    StartTagType = 1u << 5,         // Tag(S) = 8
    EndActIsStartOwner = 1u << 6,   // Act(E) = Owner(S) or empty
    StartActIsEndOwner = 1u << 7,   // Act(S) = Owner(E) or empty
    EndUnprovided = 1u << 8,
};

// The kind written into both entries: a fixed SourceKindCode, or the
// in-activity kind of the input among R's: 4 for an input fed by nothing, its
// Tag + 2 otherwise.
inline constexpr int KindOfInputTag = -1;

// When a rule attaches the function of one of its ends to the activity of
// the other.
enum class AttachCode { Never, WhenEndActEmpty, WhenStartActEmpty };

struct RelationshipRule {
    int number;
    int startKind; // NodeKindCode of S
    int endKind;   // of E
    unsigned conditions;
    bool reversed; // R is E and D is S; else R is S
    int kind;      // SourceKindCode, or KindOfInputTag
    EntryNameCode nameOfD; EntryKeyCode keyOfD; // R's entry, describing D
    EntryNameCode nameOfR; EntryKeyCode keyOfR; // D's entry, describing R
    AttachCode attach;
    int tagOfD; // the Tag D takes; -1 leaves it
};

struct RelationshipTable {
    int edgeType;
    // The start kinds the table knows, in the order they are tried: another
    // start kind leaves the edge unrecorded, a known one without a row that
    // holds rejects it.
    std::span<const int> startKinds;
    std::span<const RelationshipRule> rules;
};

const RelationshipTable& RegulatorRules();
const RelationshipTable& ProviderRules();

// The part-of rules on the node types (start, end).
struct PartOfRule {
    int number;
    int startNodeType;
    int endNodeType;
    bool reversed;
    PartOfAction action;
};
std::span<const PartOfRule> PartOfRules();

// The key of one entry, describing member x.
QString EntryKey(EntryKeyCode code, const ZoomEndView& x);
QString EntryName(EntryNameCode code, const ZoomEndView& x);

// ---- Removal ----------------------------------------------------------------------

// The keys that deleting a provider or regulator edge takes from the lists
// of its ends as the edge now runs: from S's ProviderFor or RegulatorFor,
// and from E's ProvidedFrom or RegulatedFrom.
struct RemovalRow {
    int edgeType;
    int startKind;
    std::optional<int> endKind; // nothing: any end
    EntryKeyCode keyOfE;        // removed from S's list
    EntryKeyCode keyOfS;        // removed from E's list
    // A constant's regulation of an activity parameter: the parameter's
    // other regulators are taken off their ends and mirrored again around the
    // removal of its own entry.
    bool resynchronizeEnd;
};
std::span<const RemovalRow> RemovalRows();

struct ZoomRemoval {
    bool removes = false;
    QString keyFromStart;
    QString keyFromEnd;
    bool resynchronizeEnd = false;
};

// What deleting the edge takes back. A start record without a member kind,
// or a pair the tables do not list, takes nothing.
ZoomRemoval DecideRemoval(int edgeType, const ZoomEndView& start, const ZoomEndView& end);
