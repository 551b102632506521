/*
 * Builds a demonstration graph in one canvas slot, entirely from the constant tables below, with
 * activity and function types filled in from the catalogs. The work runs in two stages. First
 * every node record is put together in memory, so that a lacking catalog is reported before any
 * window is touched. Then the slot's old window is closed, a new one is shown, nodes are placed
 * and given their records by caption, edges are drawn, and the relationships are synchronized
 * last, when all the nodes they name exist. Node captions are the keys that join the tables to one
 * another.
 */
#include "shell/TestGraph.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/Failure.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "model/TypeCatalogRecords.h"
#include "platform/Prompts.h"
#include "platform/TwipsGeometry.h"
#include "repository/TypesLoadFunctions.h"
#include "repositorywindows/ScenarioWindows.h"
#include "shell/BuildSettings.h"

#include "TMark.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "zoomview/ZoomForm.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// ---- The demo, as data ------------------------------------------------------------

struct NodeDesign {
    // Must equal the name of one row in kRecordSets or kActivities. A caption without such a row
    // would leave its node on the canvas with no record.
    const char* caption;
    int nodeType;
    double left;
    double top;
};

// Nodes are added to the canvas in this order, which differs from the order the records are built
// in. That is harmless because records and edges find their node by caption, not by position.
const NodeDesign kNodes[] = {
    {"RS1", TMark::Recordset, 200, 2000},        {"RS2", TMark::Recordset, 12000, 100},
    {"RS3", TMark::Recordset, 5500, 6000},       {"RS4", TMark::Recordset, 5000, 100},
    {"RS5", TMark::Recordset, 12000, 4500},      {"Activity3", TMark::Activity, 2000, 200},
    {"Activity1", TMark::Activity, 3500, 3500},  {"Activity2", TMark::Activity, 9000, 100},
    {"Activity4", TMark::Activity, 12000, 5500},
};

// One attribute each, taken from the column of the same name.
struct RecordSetDesign {
    // Also the ParentKeyName of the recordset's attribute, and the node name that kEntries is
    // searched for.
    const char* name;
    // Serves as the attribute's name, as its key and as the last part of the database key, so all
    // three change together.
    const char* attribute;
    int dataType;
    const char* table;
    const char* sqlFirstLine;
    const char* sqlSecondLine;
};

// RS2 and RS5 read the same column, EDITORS.ED_ID. They stay apart because entries are matched by
// recordset name first.
const RecordSetDesign kRecordSets[] = {
    {"RS1", "AU_ID", 6, "AUTHORS", " SELECT a.AU_ID", " FROM AUTHORS a;"},
    {"RS2", "ED_ID", 6, "EDITORS", "SELECT a.ED_ID", " FROM EDITORS a"},
    {"RS3", "PUB_ID", 7, "PUBLISHERS", "SELECT a.PUB_ID", " FROM PUBLISHERS a"},
    {"RS4", "SONUM", 6, "SALES", "SELECT a.SONUM", " FROM SALES a"},
    {"RS5", "ED_ID", 6, "EDITORS", "SELECT a.ED_ID", " FROM EDITORS a"},
};

// What each activity takes from its activity type besides its own members.
struct ActivityDesign {
    const char* name;
    // The number handed to LoadActivityType. The rows use 0 to 2, which is why BuildRecords asks
    // for at least three activity types; a row with 3 would need that check raised.
    int activityType;
    // These three flags are independent. Activity4, for example, takes its type's outputs but
    // neither its parameters nor its functions.
    bool typeOutputs;
    bool typeParameters;
    bool typeFunctions;
};

// In the order they are built; the canvas holds them in the node order.
const ActivityDesign kActivities[] = {
    {"Activity3", 2, false, false, false},
    {"Activity1", 0, true, true, true},
    {"Activity2", 1, true, true, true},
    {"Activity4", 2, true, false, false},
};

// Chooses the collection a member goes into. BuildActivity calls AddMembers once for each value,
// so the three kinds may be mixed freely in kMembers.
enum class MemberList { Inputs, Outputs, Parameters };

// The tag is the member's origin, a SourceKindCode.
struct MemberDesign {
    // The activity's Act_Name. Rows whose activity does not match are skipped without a word, so a
    // misspelt name simply yields no member.
    const char* activity;
    MemberList list;
    const char* name;
    const char* key;
    int dataType;
    int tag;
};

// Within one activity and list, members are added in row order. Name and key differ for a member
// passed on from another activity: Activity2 shows "Output12" but keys it "Activity1.Output12",
// the same form BuildActivity gives to outputs that Activity1 takes from its type.
const MemberDesign kMembers[] = {
    {"Activity3", MemberList::Inputs, "AU_ID", "AU_ID", 6, 1},
    {"Activity3", MemberList::Outputs, "AU_ID", "AU_ID", 6, 3},
    {"Activity1", MemberList::Inputs, "AU_ID", "AU_ID", 6, 1},
    {"Activity1", MemberList::Outputs, "AU_ID", "AU_ID", 6, 3},
    {"Activity2", MemberList::Inputs, "SONUM", "SONUM", 6, 1},
    {"Activity2", MemberList::Inputs, "AU_ID", "AU_ID", 6, 2},
    {"Activity2", MemberList::Inputs, "Output12", "Activity1.Output12", 2, 2},
    {"Activity2", MemberList::Outputs, "ED_ID", "ED_ID", 6, 1},
    {"Activity2", MemberList::Outputs, "SONUM", "SONUM", 6, 3},
    {"Activity2", MemberList::Outputs, "AU_ID", "AU_ID", 6, 4},
    {"Activity2", MemberList::Outputs, "Output12", "Activity1.Output12", 2, 4},
    {"Activity2", MemberList::Parameters, "Constant1", "Constant1", 7, 6},
    {"Activity2", MemberList::Parameters, "PUB_ID", "PUB_ID", 7, 1},
    {"Activity2", MemberList::Parameters, "SONUM", "SONUM", 7, 3},
    {"Activity2", MemberList::Parameters, "AU_ID", "AU_ID", 6, 4},
    {"Activity4", MemberList::Inputs, "AU_ID", "AU_ID", 6, 2},
    {"Activity4", MemberList::Inputs, "ED_ID", "ED_ID", 6, 2},
    {"Activity4", MemberList::Outputs, "AU_ID", "AU_ID", 6, 4},
    {"Activity4", MemberList::Outputs, "ED_ID", "ED_ID", 6, 4},
};

// The member an entry belongs to: on a recordset, its attribute; on an
// activity, an input, output or parameter by key, or the last output it took
// from its type; on a function (by its key), its input or output by place,
// "1" the first.
enum class Holder { Attribute, Input, Output, Parameter, LastTypeOutput, FunctionInput, FunctionOutput };
// The two Provided lists are reached through AttributeProperties, the two Regulated lists through
// any MemberRecord. Rows for parameters and for function inputs and outputs therefore use only the
// Regulated lists.
enum class EntryList { ProvidedFrom, ProviderFor, RegulatedFrom, RegulatorFor };

// One relationship half: the other end's node name, the relationship's
// SourceKindCode and the other end's key.
struct EntryDesign {
    // The near end, which owns the entry: a recordset, an activity, or a function's key such as
    // "MyFun". The far end is in name and key.
    const char* node;
    Holder holder;
    const char* member;
    EntryList list;
    const char* name;
    int kind;
    const char* key;
};

using H = Holder;
using E = EntryList;

// Rows are added to their member in table order. A key with a leading dot points into the same
// activity, whose name stands in the name column: ".OUT.AU_ID" with "Activity3" is that activity's
// output AU_ID. Many relationships appear from both ends, such as RS1.AU_ID and Activity3's input
// AU_ID, while Activity4's outputs name its inputs with no row leading back. The keys are literal
// text, so a key changed in kMembers has to be changed in every row that spells it.
const EntryDesign kEntries[] = {
    {"RS1", H::Attribute, "AU_ID", E::ProviderFor, "Activity3", 1, "Activity3.IN.AU_ID"},
    {"RS1", H::Attribute, "AU_ID", E::ProviderFor, "Activity1", 1, "Activity1.IN.AU_ID"},
    {"RS2", H::Attribute, "ED_ID", E::ProvidedFrom, "Activity2", 1, "Activity2.OUT.ED_ID"},
    {"RS3", H::Attribute, "PUB_ID", E::RegulatorFor, "Activity2", 1, "Activity2.PARAM.PUB_ID"},
    {"RS3", H::Attribute, "PUB_ID", E::RegulatorFor, "MyFun", 12, "MyFun.Activity2.Input12"},
    {"RS3", H::Attribute, "PUB_ID", E::RegulatorFor, "Activity2.Fun22", 12, "Activity2.Fun22.IN.Input22"},
    {"RS4", H::Attribute, "SONUM", E::ProviderFor, "Activity2", 1, "Activity2.IN.SONUM"},
    {"RS5", H::Attribute, "ED_ID", E::ProvidedFrom, "Activity2", 1, "Activity2.OUT.ED_ID"},
    {"Activity3", H::Input, "AU_ID", E::ProvidedFrom, "RS1", 1, "RS1.AU_ID"},
    {"Activity3", H::Input, "AU_ID", E::ProviderFor, "Activity3", 3, ".OUT.AU_ID"},
    {"Activity3", H::Output, "AU_ID", E::ProvidedFrom, "Activity3", 3, ".IN.AU_ID"},
    {"Activity3", H::Output, "AU_ID", E::ProviderFor, "Activity2", 2, "Activity2.IN.AU_ID"},
    {"Activity1", H::Input, "AU_ID", E::ProvidedFrom, "RS1", 1, "RS1.AU_ID"},
    {"Activity1", H::Input, "AU_ID", E::ProviderFor, "Activity1", 3, ".OUT.AU_ID"},
    {"Activity1", H::Output, "AU_ID", E::ProvidedFrom, "Activity1", 3, ".IN.AU_ID"},
    {"Activity1", H::Output, "AU_ID", E::ProviderFor, "Activity2", 2, "Activity2.IN.AU_ID"},
    {"Activity1", H::LastTypeOutput, "", E::ProviderFor, "Activity2", 2, "Activity2.IN.Activity1.Output12"},
    {"Activity2", H::Input, "SONUM", E::ProvidedFrom, "RS4", 1, "RS4.SONUM"},
    {"Activity2", H::Input, "SONUM", E::ProviderFor, "Activity2", 3, ".OUT.SONUM"},
    {"Activity2", H::Input, "SONUM", E::RegulatorFor, "Activity2", 3, ".PARAM.SONUM"},
    {"Activity2", H::Input, "AU_ID", E::ProvidedFrom, "Activity1", 2, "Activity1.OUT.AU_ID"},
    {"Activity2", H::Input, "AU_ID", E::ProvidedFrom, "Activity3", 2, "Activity3.OUT.AU_ID"},
    {"Activity2", H::Input, "AU_ID", E::ProviderFor, "Activity2", 3, ".OUT.AU_ID"},
    {"Activity2", H::Input, "Activity1.Output12", E::ProvidedFrom, "Activity1", 2, "Activity1.OUT.Activity1.Output12"},
    {"Activity2", H::Input, "Activity1.Output12", E::ProviderFor, "Activity2", 3, ".OUT.Activity1.Output12"},
    {"Activity2", H::Input, "Activity1.Output12", E::RegulatorFor, "MyFun", 13, "MyFun.IN.Input11"},
    {"Activity2", H::Input, "Activity1.Output12", E::RegulatorFor, "Activity2.Fun22", 13,
     "Activity2.Fun22.IN.Input21"},
    {"Activity2", H::Output, "ED_ID", E::ProviderFor, "RS2", 1, "RS2.ED_ID"},
    {"Activity2", H::Output, "ED_ID", E::ProviderFor, "RS5", 1, "RS5.ED_ID"},
    {"Activity2", H::Output, "ED_ID", E::ProviderFor, "Activity4", 2, "Activity4.IN.ED_ID"},
    {"Activity2", H::Output, "ED_ID", E::RegulatedFrom, "Activity2", 10, ".PARAM.Constant1"},
    {"Activity2", H::Output, "SONUM", E::ProvidedFrom, "Activity2", 3, ".IN.SONUM"},
    {"Activity2", H::Output, "AU_ID", E::ProvidedFrom, "Activity2", 4, ".IN.AU_ID"},
    {"Activity2", H::Output, "AU_ID", E::ProviderFor, "Activity4", 2, "Activity4.IN.AU_ID"},
    {"Activity2", H::Output, "AU_ID", E::RegulatedFrom, "Activity2", 10, ".PARAM.AU_ID"},
    {"Activity2", H::Output, "Activity1.Output12", E::ProvidedFrom, "Activity2", 4, ".IN.Activity1.Output12"},
    {"Activity2", H::Output, "Activity1.Output12", E::RegulatedFrom, "MyFun", 11, "MyFun.OUT.Output11"},
    {"Activity2", H::Output, "Activity1.Output12", E::RegulatedFrom, "Activity2.Fun22", 11,
     "Activity2.Fun22.OUT.Output21"},
    {"Activity2", H::Parameter, "Constant1", E::RegulatedFrom, "Constant1", 6, "Constant1"},
    {"Activity2", H::Parameter, "Constant1", E::RegulatorFor, "Activity2", 10, ".OUT.ED_ID"},
    {"Activity2", H::Parameter, "PUB_ID", E::RegulatedFrom, "RS3", 1, "RS3.PUB_ID"},
    {"Activity2", H::Parameter, "SONUM", E::RegulatedFrom, "Activity2", 3, ".IN.SONUM"},
    {"Activity2", H::Parameter, "AU_ID", E::RegulatedFrom, "Activity2", 4, ".IN.AU_ID"},
    {"Activity2", H::Parameter, "AU_ID", E::RegulatorFor, "Activity2", 10, ".OUT.AU_ID"},
    {"MyFun", H::FunctionOutput, "1", E::RegulatorFor, "Activity2", 11, ".OUT.Activity1.Output12"},
    {"MyFun", H::FunctionInput, "1", E::RegulatedFrom, "Activity2", 13, ".IN.Activity1.Output12"},
    {"MyFun", H::FunctionInput, "2", E::RegulatedFrom, "RS3", 12, "RS3.PUB_ID"},
    {"MyFun", H::FunctionInput, "2", E::RegulatedFrom, "Constant1", 14, "Constant1"},
    {"Activity2.Fun22", H::FunctionOutput, "1", E::RegulatorFor, "Activity2", 11, ".OUT.Activity1.Output12"},
    {"Activity2.Fun22", H::FunctionInput, "1", E::RegulatedFrom, "Activity2", 13, ".IN.Activity1.Output12"},
    {"Activity2.Fun22", H::FunctionInput, "2", E::RegulatedFrom, "RS3", 12, "RS3.PUB_ID"},
    {"Activity2.Fun22", H::FunctionInput, "2", E::RegulatedFrom, "Constant1", 14, "Constant1"},
    {"Activity4", H::Input, "AU_ID", E::ProvidedFrom, "Activity2", 2, "Activity2.OUT.AU_ID"},
    {"Activity4", H::Input, "ED_ID", E::ProvidedFrom, "Activity2", 2, "Activity2.OUT.ED_ID"},
    {"Activity4", H::Output, "AU_ID", E::ProvidedFrom, "Activity4", 3, ".IN.AU_ID"},
    {"Activity4", H::Output, "ED_ID", E::ProvidedFrom, "Activity4", 3, ".IN.ED_ID"},
};

// Provider edges, straight, from the source's right-hand grab point to grab
// point 1 of the target.
struct EdgeDesign {
    const char* from;
    // In the rows below, 3 when the source is a recordset and 4 when it is an activity.
    int fromGrabPoint;
    const char* to;
};

// One edge joins a pair of nodes however many relationships run between them: RS3 has three
// entries leading to Activity2 and its functions, but a single edge.
const EdgeDesign kEdges[] = {
    {"RS1", 3, "Activity1"},      {"RS1", 3, "Activity3"}, {"Activity3", 4, "Activity2"},
    {"Activity1", 4, "Activity2"}, {"Activity2", 4, "Activity4"}, {"RS3", 3, "Activity2"},
    {"RS4", 3, "Activity2"},      {"Activity2", 4, "RS2"}, {"Activity2", 4, "RS5"},
};
constexpr int kEdgeTargetGrabPoint = 1;

constexpr int kSourceOfGraphFunction = SourceKindFunction;

// The demo's presumptions about the catalog that do not hold.
class CatalogLacks {
public:
    // Has no base class, so the handler for Failure does not take it and BuildTestGraph needs one
    // of its own. The text is shown to the user as it stands.
    explicit CatalogLacks(QString what) : m_what(std::move(what)) {}
    const QString& what() const { return m_what; }

private:
    QString m_what;
};

// ---- Building the records ----------------------------------------------------------

void AddEntries(MemberRecord& member, const QString& node, Holder holder, const QString& memberKey)
{
    // Node, holder and key must all match. The holder is needed because one activity can use the
    // same key twice: Activity3 has an input and an output both keyed "AU_ID". For the input, this
    // loop adds RS1 to ProvidedFrom and Activity3 itself to ProviderFor. A member with no row is
    // left unchanged.
    for (const EntryDesign& e : kEntries) {
        if (node != QLatin1String(e.node) || holder != e.holder || memberKey != QLatin1String(e.member))
            continue;
        const QString name = QLatin1String(e.name);
        const QString key = QLatin1String(e.key);
        switch (e.list) {
        case EntryList::ProvidedFrom:
            // Casting to a reference throws std::bad_cast if the member is not an attribute, so a
            // Provided row on a parameter stops the build instead of being dropped.
            dynamic_cast<AttributeProperties&>(member).ProvidedFrom()->Add(name, e.kind, key, 0);
            break;
        case EntryList::ProviderFor:
            dynamic_cast<AttributeProperties&>(member).ProviderFor()->Add(name, e.kind, key, 0);
            break;
        case EntryList::RegulatedFrom: member.RegulatedFrom()->Add(name, e.kind, key, 0); break;
        case EntryList::RegulatorFor: member.RegulatorFor()->Add(name, e.kind, key, 0); break;
        }
    }
}

// Tells BuildActivity whether the table counts on an output brought by the activity's type. Only
// Activity1 has such a row, so the types of Activity2 and Activity4 may have no outputs at all.
bool HasEntries(const QString& node, Holder holder)
{
    return std::ranges::any_of(kEntries, [&](const EntryDesign& e) {
        return node == QLatin1String(e.node) && e.holder == holder;
    });
}

// Makes a recordset with a single attribute and attaches the attribute's entries from kEntries.
// The result belongs to no window yet.
std::shared_ptr<RecordSetProperties> BuildRecordSet(const RecordSetDesign& d)
{
    const QString name = QLatin1String(d.name);
    const QString attributeName = QLatin1String(d.attribute);
    auto recordSet = std::make_shared<RecordSetProperties>();
    recordSet->RecordSet_Name = name;
    const auto attribute = recordSet->RecordSet_Outputs()->Add(attributeName, d.dataType, attributeName);
    attribute->ParentKeyName = name;
    AddEntries(*attribute, name, Holder::Attribute, attributeName);
    // For RS1 the first argument is the demo data source's name followed by ".AUTHORS.AU_ID", and
    // the second is the plain attribute name "AU_ID".
    recordSet->DB2Key()->Add(QStringList{BuildSettings::DemoDataSource, QLatin1String(d.table), attributeName}.join(u'.'),
                             attributeName);
    // The two lines are joined by a carriage return and line feed, with the table's leading spaces
    // and final semicolon kept exactly as written.
    recordSet->RecordSet_SQL = QLatin1String(d.sqlFirstLine) + QStringLiteral("\r\n") + QLatin1String(d.sqlSecondLine);
    return recordSet;
}

// The function's first two inputs and outputs belong to it by name; the
// demo's entries are on them.
void PrepareFunctionParameters(FunctionProperties& function, const QString& key)
{
    const auto inputs = function.Function_Inputs();
    const auto outputs = function.Function_Outputs();
    // Both counts are checked before anything is changed, because the loop below fetches items 1
    // and 2 of each collection without looking again.
    if (inputs->Count() < 2 || outputs->Count() < 2)
        throw CatalogLacks(QStringLiteral("The function type \"%1\" has fewer than two inputs or outputs.")
                               .arg(FunctionTypeNames.at(function.Function_Type)));
    for (int position = 1; position <= 2; ++position) {
        // The position as text is what kEntries holds in its member column for functions, so a row
        // finds its input or output whatever the catalog calls it. Place "2" has rows for inputs
        // but none for outputs, so the second output gets only its parent and kind.
        const QString place = QString::number(position);
        const auto input = inputs->Item(position);
        // The parent here is the function's key, not the activity's name. For the type's function
        // it is "Activity2.Fun22", the spelling used by the entries.
        input->ParentKeyName = key;
        input->NodeKind = NodeKindFunctionInput;
        AddEntries(*input, key, Holder::FunctionInput, place);
        const auto output = outputs->Item(position);
        output->ParentKeyName = key;
        output->NodeKind = NodeKindFunctionOutput;
        AddEntries(*output, key, Holder::FunctionOutput, place);
    }
}

// Adds the table's members of one kind to the activity. Act_Name must be set beforehand, since it
// selects the rows and becomes each member's parent.
void AddMembers(ActivityProperties& activity, MemberList list)
{
    const QString name = activity.Act_Name;
    for (const MemberDesign& m : kMembers) {
        if (name != QLatin1String(m.activity) || m.list != list)
            continue;
        const QString memberName = QLatin1String(m.name);
        const QString key = QLatin1String(m.key);
        std::shared_ptr<MemberRecord> member;
        // Starts as Input, so the Inputs case has nothing to set; the other two cases replace it.
        Holder holder = Holder::Input;
        switch (list) {
        case MemberList::Inputs: member = activity.Act_Inputs()->Add(memberName, m.dataType, m.tag, key); break;
        case MemberList::Outputs:
            member = activity.Act_Outputs()->Add(memberName, m.dataType, m.tag, key);
            holder = Holder::Output;
            break;
        case MemberList::Parameters:
            member = activity.Act_Parameters()->Add(memberName, m.dataType, m.tag, key);
            holder = Holder::Parameter;
            break;
        }
        member->ParentKeyName = name;
        // Entries are looked up by key, not by displayed name: Activity2's "Output12" is found
        // under "Activity1.Output12".
        AddEntries(*member, name, holder, key);
    }
}

// Fills an activity from two sources: its own members from kMembers, then whatever its flags take
// from the activity type. Own outputs and parameters come before the type's, and MyFun before the
// type's functions. Throws CatalogLacks when the type lacks an output or function that the entries
// rely on.
std::shared_ptr<ActivityProperties> BuildActivity(const ActivityDesign& d)
{
    const QString name = QLatin1String(d.name);
    // Members taken from the type are keyed with the activity's name in front, while most own
    // members use the bare name, so a type output called "AU_ID" on Activity2 would become
    // "Activity2.AU_ID" beside the own "AU_ID".
    const QString prefix = name + u'.';
    auto activity = std::make_shared<ActivityProperties>();
    activity->Act_Name = name;
    activity->Act_Type = d.activityType;
    activity->Act_Inputs()->SetChanged(true);
    const std::shared_ptr<ActivityTypeProperties> type = LoadActivityType(d.activityType);

    AddMembers(*activity, MemberList::Inputs);
    AddMembers(*activity, MemberList::Outputs);
    if (d.typeOutputs) {
        // Ends as the final output the type supplied, or stays null when the type has none. Null
        // matters only if the table has an entry for that output, as checked below.
        std::shared_ptr<AttributeProperties> last;
        for (const auto& output : *type->ActType_OutPuts()) {
            last = activity->Act_Outputs()->Add(output->Output_Name, output->Output_Type, SourceKindTypeOutput,
                                                prefix + output->Output_Name);
            last->ParentKeyName = name;
        }
        if (HasEntries(name, Holder::LastTypeOutput)) {
            if (!last)
                throw CatalogLacks(QStringLiteral("The activity type \"%1\" has no outputs.").arg(type->ActType_Name));
            // The entry is attached by place, as the last output, so the output's catalog name
            // plays no part in finding it.
            AddEntries(*last, name, Holder::LastTypeOutput, QString());
        }
    }
    AddMembers(*activity, MemberList::Parameters);
    if (d.typeParameters)
        for (const auto& parameter : *type->ActType_Parameters())
            activity
                ->Act_Parameters()
                ->Add(parameter->Parameter_Name, parameter->Parameter_Type, SourceKindTypeParameter,
                      prefix + parameter->Parameter_Name)
                ->ParentKeyName = name;

    // Activity2 also uses a function of its own, taken from the graph, and
    // the demo's entries name the last function its type brings as
    // "Activity2.Fun22", whatever the catalog calls it.
    const bool ownFunction = name == QLatin1String("Activity2");
    if (ownFunction) {
        // The catalog's first function type, number 0, is applied before the source and name are
        // set, so that these assignments have the final say. The parameters are prepared next, and
        // only then is the finished function handed to the activity.
        FunctionProperties myFun;
        ApplyFunctionType(0, myFun);
        myFun.SetParentKeyName(name);
        myFun.Function_Source = kSourceOfGraphFunction;
        myFun.Function_Name = QStringLiteral("MyFun");
        PrepareFunctionParameters(myFun, myFun.Function_Name);
        activity->Act_Functions()->AddFunctionProps(myFun, myFun.Function_Name);
    }
    if (d.typeFunctions) {
        // Keeps the last function added, which takes the entries written for "Activity2.Fun22".
        // Activity1 also brings its type's functions, but the table has no entries for them, so
        // they are left as loaded.
        std::shared_ptr<FunctionProperties> last;
        for (const auto& function : *type->ActType_Functions())
            last = AddActivityTypeFunction(*activity->Act_Functions(), *function, name,
                                           prefix + function->Function_Name);
        if (ownFunction) {
            if (!last)
                throw CatalogLacks(QStringLiteral("The activity type \"%1\" has no functions.").arg(type->ActType_Name));
            // The function was added under its catalog name, but its inputs and outputs receive
            // the fixed key as parent, because that is what the table's rows are matched against.
            // Fewer than two inputs or outputs ends the build here as well.
            PrepareFunctionParameters(*last, QStringLiteral("Activity2.Fun22"));
        }
    }
    return activity;
}

// Every record of the demo, by its node's caption.
std::vector<std::pair<QString, std::shared_ptr<NodeRecord>>> BuildRecords()
{
    // A list holding one empty name counts as empty. Without that test, such a list has size 1 and
    // would pass for the function types, where one name is enough.
    const auto require = [](const CatalogNames& names, int count, const char* what) {
        const bool empty = names.size() == 1 && names.at(0).isEmpty();
        if (empty || names.size() < count)
            throw CatalogLacks(QStringLiteral("The catalogs hold fewer than %1.").arg(QLatin1String(what)));
    };
    // The tables use data type numbers up to 7, so eight names are needed when counting from 0. A
    // higher number in a table calls for a higher count here.
    require(DataTypeNames, 8, "eight data types");
    require(FunctionTypeNames, 1, "one function type");
    require(ActTypeNames, 3, "three activity types");

    // Recordsets come first, then activities. Callers look records up by caption, so the order has
    // no effect on the canvas.
    std::vector<std::pair<QString, std::shared_ptr<NodeRecord>>> records;
    for (const RecordSetDesign& d : kRecordSets)
        records.emplace_back(QLatin1String(d.name), BuildRecordSet(d));
    for (const ActivityDesign& d : kActivities)
        records.emplace_back(QLatin1String(d.name), BuildActivity(d));
    return records;
}

// Shared by both ways the build can fail, so the user sees the same heading with a different
// reason beneath it.
void ReportCannotBuild(const QString& why)
{
    prompts().message(QStringLiteral("THE TEST GRAPH CANNOT BE BUILT!!\r\n") + why, QStringLiteral("Load Test Graph"),
                      MsgIcon::Exclamation);
}

// ---- On the window ------------------------------------------------------------------

int NodeIndex(DrawForm& form, const char* caption) { return form.NamesColl().Item(QLatin1String(caption)); }

// The demo writes one half of each relationship; mirroring writes the other.
void MirrorRelationships(DrawForm& form, NodeRecord& record)
{
    DrawingWindowSync sync(form, ZoomForm::Loaded());
    // Works on one record at a time, through a synchronizer made for this form and the currently
    // loaded zoom form. The far ends are found by name, so their nodes must already be on the
    // canvas.
    SynchronizeNodeRecord(sync, record);
}

} // namespace

// Replaces whatever is in the slot with the demo. It can end early in two ways, both before a new
// window is opened: the records cannot be built, which is reported, or the old window does not
// close, which ends the call without a message from here.
void BuildTestGraph(int slot)
{
    InitKeySeparators();
    LoadedDrawForm(slot); // a slot outside 0 to 10 raises before anything is asked

    // The three name lists are loaded before BuildRecords, which measures them and refuses to go
    // on if they are too short.
    LoadDataTypes();
    LoadFunctionTypeNames();
    LoadActivityTypeNames();
    std::vector<std::pair<QString, std::shared_ptr<NodeRecord>>> records;
    try {
        // Done before the slot's window is closed, so when the catalogs fall short the user keeps
        // the drawing that was there.
        records = BuildRecords();
    } catch (const CatalogLacks& lack) {
        ReportCannotBuild(lack.what());
        return;
    } catch (const Failure& error) {
        ReportCannotBuild(error.failureText());
        return;
    }

    // No two windows claim the slot: the one there goes first, or the demo waits.
    if (!CloseSlotWindow(slot))
        return;
    // Fetched only now, after the old window has gone, so the reference is to the form that will
    // hold the demo.
    DrawForm& form = DrawForms(slot);
    form.ShowWindow();
    form.Tag = QString::number(slot);
    // The size is given in twips and converted on each axis separately. With no subwindow the form
    // keeps the size it has.
    if (QMdiSubWindow* sub = form.SubWindow())
        sub->resize(TwipsGeometry::PixelX(13500), TwipsGeometry::PixelY(8000));

    for (const NodeDesign& n : kNodes) {
        // The arguments run left, width, top, height rather than in pairs. Every node gets the
        // same width and height; only the position comes from the table.
        const std::shared_ptr<LabelsD> node = form.Labels().Add(n.left, ZoomNodeWidth, n.top, ZoomBigHeight,
                                                               QLatin1String(n.caption), n.nodeType);
        for (const auto& [caption, record] : records)
            if (caption == QLatin1String(n.caption))
                node->setProperties(record);
    }
    // Runs after all nodes are placed, because the captions are turned into node indexes here, and
    // an edge may lead to a node anywhere in kNodes.
    for (const EdgeDesign& e : kEdges)
        form.Lines().addFullLine(NodeIndex(form, e.from), e.fromGrabPoint, NodeIndex(form, e.to),
                                 kEdgeTargetGrabPoint, EdgeTypeProvider, AngleStraight, 0);
    // Comes last, since a record's entries name other nodes, whose records must be in place too.
    SynchronizeTestGraph(form);
}

// Synchronizes the records of a demo graph already on the form, without rebuilding it. A node that
// is not found, or that has no record, is passed over.
void SynchronizeTestGraph(DrawForm& form)
{
    // The order is fixed and follows the edges: Activity1 and Activity3 feed Activity2, which
    // feeds Activity4, and the recordsets come after all the activities. It is neither the order
    // of kNodes nor that of kActivities.
    for (const char* name : {"Activity1", "Activity3", "Activity2", "Activity4", "RS1", "RS2", "RS3", "RS4", "RS5"})
        if (const std::shared_ptr<LabelsD> node = form.Labels().Item(QString::number(NodeIndex(form, name))))
            if (const std::shared_ptr<NodeRecord>& record = node->Properties())
                MirrorRelationships(form, *record);
}
