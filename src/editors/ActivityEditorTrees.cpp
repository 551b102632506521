// The activity editor's source trees: built from the nodes of the edited
// activity's window, marked from the members, and the members added from them.

#include "editors/ActivityEditor.h"

#include "editors/TreeView_Functions.h"
#include "model/ActivityEditorState.h"
#include "model/CatalogNames.h"
#include "model/DrawingWindowContract.h"
#include "model/HelpingFunctions.h"
#include "model/MemberCollections.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"
#include "sync/Synchronization.h"

#include <QScopeGuard>

#include <utility>

namespace {

// The roots and the recordset and activity nodes carry these tags.
constexpr int RootTag = 1;
constexpr int RecordSetWithFieldsTag = 2;
constexpr int RecordSetWithoutFieldsTag = 3;
constexpr int ActivityTag = 4;
constexpr quint32 Black = 0;

const QString kGraph = QStringLiteral("GRAPH");
const QString kDb = QStringLiteral("DB");

QString Child(const QString& parentKey, const QString& key) { return parentKey + QLatin1Char('.') + key; }

TreeNode* AddRoot(TreeNodes& tree, const QString& key, const QString& image)
{
    TreeNode* root = tree.Add(nullptr, key, key, image);
    root->SetForeColor(Black);
    root->SetTag(RootTag);
    root->SetExpanded(true);
    return root;
}

// Where a checked node's row would not go: the node shows again whether it
// feeds a member, which its colour tells.
void RestoreMark(TreeNode& node)
{
    const bool feeds = ListColorIndex(node.ForeColor()) >= 0;
    node.SetChecked(feeds);
    if (feeds)
        SetCheckedImage(node);
    else
        SetUnCheckedImage(node);
}

// Where a member made from a tree node goes: the list and picture of its row,
// the collection of the activity's copy that holds it, and the relationship
// list of the member that names its source.
template <typename Members, typename Relationships>
struct MemberPlace {
    MemberRows& rows;
    QString image;
    Members& members;
    Relationships relationships;
};
// Spelled out: clang before 17 deduces no aggregate's arguments (the fuzz build).
template <typename Members, typename Relationships>
MemberPlace(MemberRows&, QString, Members&, Relationships) -> MemberPlace<Members, Relationships>;

// The member itself: its key, name and type, its origin (the row's tag and the
// kind of its source entry), its owner and the source its entry names.
struct NewMember {
    QString key;
    QString name;
    int type = 0;
    int origin = 0;
    QString owner;
    QString sourceName;
    QString sourceKey;
};

void FillMemberColumns(AttributeProperties& member, MemberRow& row) { FillAttributeColumns(member, row); }
void FillMemberColumns(ParameterProperties& member, MemberRow& row) { FillParameterColumns(member, row); }

// The row, the member and its source entry, in that order; the columns show
// the member once linked (a pass-through output is first synchronized).
template <typename Members, typename Relationships, typename Linked = void (*)(MemberRecord&)>
MemberRow& InsertMember(const MemberPlace<Members, Relationships>& place, int position, const NewMember& member,
                        Linked linked = [](MemberRecord&) {})
{
    MemberRow& row = place.rows.Insert(position, member.key, member.name, place.image);
    row.SetTag(member.origin);
    row.SetColumn(MemberRow::TypeColumn, DataTypeNames.nameOrEmpty(member.type));
    const auto added = place.members.Add(member.name, member.type, member.origin, member.key);
    added->ParentKeyName = member.owner;
    ((*added).*place.relationships)()->Add(member.sourceName, member.origin, member.sourceKey, 0);
    linked(*added);
    FillMemberColumns(*added, row);
    return row;
}

// The marks of the node and of those below it: what feeds no member shows
// unchecked and black. Nodes never marked stay as they were built.
void ClearMarks(TreeNode& node)
{
    if (node.Checked() && !node.IsFixed()) {
        node.SetChecked(false);
        SetUnCheckedImage(node);
    }
    if (ListColorIndex(node.ForeColor()) >= 0)
        node.SetForeColor(Black);
    for (int i = 0; i < node.ChildCount(); ++i)
        ClearMarks(*node.Child(i));
}

} // namespace

void ActivityEditor::SetSourceTrees(TreeNodes* dbView, TreeNodes* actView)
{
    m_dbView = dbView;
    m_actView = actView;
}

TreeNodes& ActivityEditor::DBView() const
{
    if (!m_dbView)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("The activity editor has no recordset tree."));
    return *m_dbView;
}

TreeNodes& ActivityEditor::ActView() const
{
    if (!m_actView)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("The activity editor has no graph tree."));
    return *m_actView;
}

// ---- Building and marking ----------------------------------------------------------------

void ActivityEditor::BuildSourceTrees()
{
    TreeNodes& graphTree = ActView();
    TreeNodes& dbTree = DBView();
    graphTree.Clear();
    dbTree.Clear();
    TreeNode* graph = AddRoot(graphTree, kGraph, QStringLiteral("Graph"));
    TreeNode* db = AddRoot(dbTree, kDb, QStringLiteral("DB"));

    DrawingWindowContract& window = NodeWindow().Window();
    const int edited = SetActProp().NodeNo;
    for (const int index : window.NodeOrder()) {
        const QString caption = window.NodeCaption(index);
        const QString key = Child(kGraph, caption);
        const std::shared_ptr<NodeRecord> record = window.NodeProperties(index);
        switch (window.NodeType(index).value_or(0)) {
        case NodeTypes::Activity: {
            auto* activity = RecordAs<ActivityProperties>(record.get());
            if (index == edited || !activity)
                break;
            TreeNode* node = graphTree.Add(graph, key, caption, QStringLiteral("Activity-UnChecked"));
            node->SetTag(ActivityTag);
            node->SetForeColor(Black);
            for (const auto& output : *activity->Act_Outputs())
                graphTree.Add(node, Child(key, output->Key), output->Attribute_Name,
                              QStringLiteral("Activity-Out-UnChecked"))
                    ->SetTag(output->Attribute_Type);
            break;
        }
        case NodeTypes::Recordset: {
            auto* recordSet = RecordAs<RecordSetProperties>(record.get());
            if (!recordSet)
                break;
            const QString recordSetKey = Child(kDb, caption);
            TreeNode* node = dbTree.Add(db, recordSetKey, caption, QStringLiteral("RS-UnChecked"));
            node->SetTag(RecordSetWithoutFieldsTag);
            node->SetForeColor(Black);
            for (const auto& field : *recordSet->RecordSet_Outputs()) {
                dbTree.Add(node, Child(recordSetKey, field->Key), field->Attribute_Name,
                           QStringLiteral("Field-UnChecked"))
                    ->SetTag(field->Attribute_Type);
                node->SetTag(RecordSetWithFieldsTag);
            }
            break;
        }
        case NodeTypes::Constant:
            if (const auto* constant = RecordAs<ParameterProperties>(record.get()))
                graphTree.Add(graph, key, caption, QStringLiteral("Constant-UnChecked"))->SetTag(constant->Parameter_Type);
            break;
        case NodeTypes::Function_:
            // The functions an activity type brings are never offered.
            if (const auto* function = RecordAs<FunctionProperties>(record.get());
                function && function->Function_Source != SourceKindTypeFunction)
                graphTree.Add(graph, key, caption, QStringLiteral("Function-UnChecked"))->SetTag(function->Function_Type);
            break;
        default:
            break;
        }
    }
}

void ActivityEditor::MarkSourceTrees()
{
    for (TreeNodes* tree : {&DBView(), &ActView()})
        for (int root = 0; root < tree->RootCount(); ++root)
            ClearMarks(*tree->Root(root));
    for (int list = 0; list < ListCount(); ++list)
        for (const auto& row : AttList(list))
            if (!row->IsPlaceholder())
                MarkListItemSources(*row, list, false);
    for (TreeNodes* tree : {&DBView(), &ActView()})
        for (int root = 0; root < tree->RootCount(); ++root)
            SetChildNodeStates(*tree->Root(root));
}

void ActivityEditor::ToggleSourceNode(TreeNode& node)
{
    {
        // A recordset or activity checked at once adds a row per child: the
        // views hear of them together.
        const MemberRows::BulkChange inputs(AttList(MemberListInputs));
        const MemberRows::BulkChange outputs(AttList(MemberListOutputs));
        const MemberRows::BulkChange parameters(AttList(MemberListParameters));
        m_transferring = true;
        m_outputNameRefused = false;
        const auto transferred = qScopeGuard([this] { m_transferring = false; });
        ToggleNodeCheck(node, *this);
        TreeNode* root = &node;
        while (root->Parent())
            root = root->Parent();
        SetChildNodeStates(*root);
        Saved = false;
    }
    // Once for the whole recordset.
    if (std::exchange(m_outputNameRefused, false))
        ShowOutputNameTaken();
}

void ActivityEditor::MarkListItemSources(const MemberRow& row, int list, bool unmark)
{
    ActivityProperties* copy = ActivityCopy();
    if (!copy)
        return;
    switch (list) {
    case MemberListInputs:
        if (const auto input = copy->Act_Inputs()->Find(row.Key()))
            for (const auto& entry : input->ProvidedFrom()->Snapshot())
                MarkSourceTreeNode(entry->Provider_Key, entry->Provider_Type, list, unmark);
        break;
    case MemberListOutputs:
        if (const auto output = copy->Act_Outputs()->Find(row.Key()))
            for (const auto& entry : output->ProviderFor()->Snapshot())
                if (entry->Provider_Type == SourceKindRecordSet)
                    MarkSourceTreeNode(entry->Provider_Key, SourceKindRecordSet, list, unmark);
        break;
    case MemberListParameters:
        if (row.Tag() == SourceKindFunction) {
            MarkSourceTreeNode(row.Key(), SourceKindFunction, list, unmark);
        } else if (row.Tag() != SourceKindTypeFunction) {
            if (const auto parameter = copy->Act_Parameters()->Find(row.Key()))
                for (const auto& entry : parameter->RegulatedFrom()->Snapshot())
                    if (entry->Regulator_type == SourceKindRecordSet || entry->Regulator_type == SourceKindFunction ||
                        entry->Regulator_type == SourceKindConstant)
                        MarkSourceTreeNode(entry->Regulator_Key, entry->Regulator_type, list, unmark);
        }
        break;
    default:
        break;
    }
}

void ActivityEditor::MarkSourceTreeNode(const QString& key, int kind, int list, bool unmark)
{
    TreeNode* node = nullptr;
    switch (kind) {
    case SourceKindRecordSet:
        node = DBView().Find(Child(kDb, key));
        break;
    case SourceKindActivityOutput:
        // The output's full key loses its kind separator.
        node = ActView().Find(Child(Child(kGraph, KeyBeforeFirstDot(key)), KeyAfterSecondDot(key)));
        break;
    case SourceKindFunction:
    case SourceKindConstant:
        node = ActView().Find(Child(kGraph, key));
        break;
    default:
        break;
    }
    if (!node || list < 0 || list >= int(ListColors.size()))
        return;
    TreeNode* parent = node->Parent();
    if (!unmark) {
        SetCheckedImage(*node);
        node->SetChecked(true);
        node->SetForeColor(ListColors[std::size_t(list)]);
        if (parent)
            parent->SetForeColor(ListColors[std::size_t(list)]);
        return;
    }
    node->SetChecked(false);
    SetUnCheckedImage(*node);
    node->SetForeColor(Black);
    if (parent && parent->Tag() != RootTag) {
        parent->SetChecked(false);
        // Unmarking the fields of a recordset one by one: its picture changes once.
        const QString state = NoChildChecked(*parent) ? QStringLiteral("UnChecked") : QStringLiteral("UnderChecked");
        const QString image = ImageInState(parent->Image(), state);
        if (image != parent->Image())
            parent->SetImage(image);
    }
}

// ---- Adding members ------------------------------------------------------------------------

bool ActivityEditor::AddMemberFromNode(TreeNode& node, int position)
{
    ActivityProperties& copy = *ActivityCopy();
    const QString& activity = copy.Act_Name;
    const QString key = node.Key();
    const QString text = node.Text();
    const int type = node.Tag();
    const int list = SelectedList;
    MemberRows& rows = AttList(list);
    const bool fromDb = KeyBeforeFirstDot(key) == kDb;
    const bool fromGraph = KeyBeforeFirstDot(key) == kGraph;
    MemberRow* first = nullptr;

    // A recordset's field as the output or the parameter it feeds; only a
    // field's key has the two dots this reads.
    const auto recordSetField = [&] {
        return NewMember{KeyBetweenFirstAndLastDot(key) + QLatin1Char('_') + KeyAfterSecondDot(key), text, type,
                         SourceKindRecordSet, activity, KeySecondPart(key), KeyAfterFirstDot(key)};
    };

    switch (list) {
    case MemberListInputs: {
        ClearListOnFirstAddition(*this, MemberListOutputs);
        if (!fromDb && !fromGraph)
            break;
        const QString owner = fromDb ? KeyBetweenFirstAndLastDot(key) : KeySecondPart(key);
        const int source = fromDb ? SourceKindRecordSet : SourceKindActivityOutput;
        const QString linkName = fromDb ? KeySecondPart(key) : owner;
        const QString linkKey =
            fromDb ? KeyAfterFirstDot(key) : owner + QStringLiteral(".OUT.") + KeyAfterSecondDot(key);
        const int passKind = fromDb ? SourceKindInputFromRecordSet : SourceKindInputFromActivity;
        const QString memberKey = owner + QLatin1Char('_') + KeyAfterSecondDot(key);
        if (rows.Find(memberKey))
            return false;
        // The pass-through output could not take the input's key: nothing is added.
        if (AttList(MemberListOutputs).Find(memberKey)) {
            RestoreMark(node);
            return false;
        }
        // Two inputs may share a name; their outputs may not, so the one made
        // second is named apart.
        const QString passName = copy.Act_Outputs()->Named(text) ? copy.Act_Outputs()->FreeName(text) : text;
        const MemberPlace inputs{rows, QStringLiteral("AttIn"), *copy.Act_Inputs(), &AttributeProperties::ProvidedFrom};
        first = &InsertMember(inputs, position, {memberKey, text, type, source, activity, linkName, linkKey});
        // The pass-through output goes last among the outputs, provided from the input.
        const MemberPlace passThrough{AttList(MemberListOutputs), QStringLiteral("AttOut"), *copy.Act_Outputs(),
                                      &AttributeProperties::ProvidedFrom};
        InsertMember(passThrough, 0,
                     {memberKey, passName, type, passKind, activity, activity, QStringLiteral(".IN.") + memberKey},
                     [this](AttributeProperties& output) { SynchronizeAttribute(NodeWindow().Sync(), output, true); });
        break;
    }
    case MemberListOutputs: {
        const NewMember field = recordSetField();
        if (rows.Find(field.key))
            return false;
        if (RefuseTakenOutputName(text)) {
            RestoreMark(node);
            return false;
        }
        const MemberPlace outputs{rows, QStringLiteral("AttOut"), *copy.Act_Outputs(),
                                  &AttributeProperties::ProviderFor};
        first = &InsertMember(outputs, position, field);
        break;
    }
    case MemberListParameters: {
        if (fromDb) {
            const NewMember field = recordSetField();
            if (rows.Find(field.key))
                return false;
            const MemberPlace fields{rows, QStringLiteral("Param"), *copy.Act_Parameters(),
                                     &MemberRecord::RegulatedFrom};
            first = &InsertMember(fields, position, field);
            break;
        }
        const QString name = KeyAfterFirstDot(key);
        const QString family = NameBeforeDash(node.Image());
        const bool function = family == QLatin1String("Function");
        // An activity or its output has nothing to become among the parameters.
        if (!function && family != QLatin1String("Constant")) {
            RestoreMark(node);
            return false;
        }
        if (rows.Find(name))
            return false;
        if (function) {
            DrawingWindowContract& window = NodeWindow().Window();
            // Raises, with nothing changed, when the window has no such function node.
            const auto taken = copy.Act_Functions()->AddFunction(window, name, activity, SourceKindFunction);
            // Another activity's function stays its own: this one takes a
            // function of its own, new to the repository.
            const auto* shown = RecordAs<FunctionProperties>(window.NodeProperties(window.NamesColl().Item(name)).get());
            const QString owner = shown ? shown->ParentKeyName() : QString();
            if (!owner.isEmpty() && owner != activity && owner != window.NodeCaption(SetActProp().NodeNo))
                taken->MakeUnstored();
            MemberRow& row = rows.Insert(position, name, text, QStringLiteral("Func"));
            row.SetTag(SourceKindFunction);
            row.SetColumn(MemberRow::TypeColumn, FunctionTypeNames.nameOrEmpty(type));
            row.SetColumn(MemberRow::SourceColumn, name);
            row.SetColumn(MemberRow::SourceTypeColumn, SourceKindCaption(SourceKindFunction));
            first = &row;
        } else {
            // A constant's full key is its name.
            const MemberPlace constants{rows, QStringLiteral("Const"), *copy.Act_Parameters(),
                                        &MemberRecord::RegulatedFrom};
            first = &InsertMember(constants, position, {name, text, type, SourceKindConstant, activity, name, name});
        }
        break;
    }
    default:
        return false;
    }

    rows.SetSelected(first);
    if (list >= 0 && list < int(ListColors.size())) {
        node.SetForeColor(ListColors[std::size_t(list)]);
        if (TreeNode* parent = node.Parent(); parent && parent->Tag() != RootTag)
            parent->SetForeColor(ListColors[std::size_t(list)]);
    }
    return first != nullptr;
}
