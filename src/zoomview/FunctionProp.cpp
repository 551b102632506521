/*
 * Renames a function node and changes its function type. On opening, Form_Load of the base class
 * asks TypeMayChange, then runs TypeDecided, and only afterwards fills the type list and name box
 * from the record. OK_Click checks the entry, names the node, swaps the record through ChangeType
 * where needed and ends with Rekey, which works on whatever record the node then holds. ChangeType
 * and Rekey both take relationships off their other ends before altering the data that identifies
 * them.
 */
#include "zoomview/FunctionProp.h"

#include "canvas/LabelsD.h"
#include "model/CaseInsensitiveKey.h"
#include "model/FunctionRecords.h"
#include "model/HelpingFunctions.h"
#include "model/MemberRecords.h"
#include "model/ModelError.h"
#include "platform/Prompts.h"
#include "platform/WindowHelpers.h"
#include "repository/TypesLoadFunctions.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"
#include "zoomview/ZoomForm.h"
#include "zoomview/ZoomMemberSets.h"

#include "TMark.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace {

// The design, in twips.
const SubNodeDesign FunctionDesign{"FUNCTION's PROPERTIES",
                                   4560, 1260,
                                   "Label1", {135, 127, 600, 240},
                                   "FunctionTypes", {765, 90, 3750, 315},
                                   "Label2", {0, 510, 735, 285},
                                   "txtFunctionName", {765, 495, 3750, 315},
                                   {1260, 900, 1005, 330},
                                   {2295, 900, 1005, 330}};

// A new function node's record holds the first type's index, but none of
// its parameters yet.
bool HasParameters(FunctionProperties& function)
{
    // A type that has neither inputs nor outputs also counts as having none, so OK applies such a
    // type again each time.
    return function.Function_Inputs()->Count() > 0 || function.Function_Outputs()->Count() > 0;
}

} // namespace

FunctionProp::FunctionProp() : SubNodeProp(FunctionDesign) {}

bool FunctionProp::Edits(const LabelsD& node)
{
    return node.NodeType() == TMark::Function_ && RecordAs<FunctionProperties>(node.Properties().get());
}

FunctionProperties& FunctionProp::Function() const
{
    // Node() is null once the dialog has closed, so that case and a node with another kind of
    // record both end in the ModelError.
    auto* function = Node() ? RecordAs<FunctionProperties>(Node()->Properties().get()) : nullptr;
    if (!function)
        throw ModelError(ModelError::Kind::MissingItem, QStringLiteral("The node has no function record."));
    return *function;
}

bool FunctionProp::TypeMayChange(const LabelsD& node) const
{
    // An empty ParentKeyName marks a free function; a node without a function record counts as
    // fixed.
    const auto* function = RecordAs<FunctionProperties>(node.Properties().get());
    return function && function->ParentKeyName().isEmpty();
}

void FunctionProp::TypeDecided()
{
    NameBox().setEnabled(TypeListShown());
    if (!TypeListShown())
        return;
    // No member node may keep a parameter that a type change discards.
    if (auto* zoom = qobject_cast<ZoomForm*>(Window()))
        zoom->CollapseFunction(Node()->Index());
    // Has to happen here, because Form_Load fills the list from these names and reads RecordType
    // right after this method returns.
    LoadFunctionTypeNames();
}

const CatalogNames& FunctionProp::TypeNames() const { return FunctionTypeNames; }

int FunctionProp::RecordType() const { return Function().Function_Type; }

QString FunctionProp::NameShown() const { return Function().Function_Name; }

void FunctionProp::OK_Click()
{
    // A function of an activity shows its name and type for reading only:
    // the dialog changes nothing of it, so there is nothing to check.
    if (!TypeListShown()) {
        close();
        return;
    }
    const QString name = NameBox().text();
    // The index is -1 when the record's type lies outside the loaded names, since Form_Load then
    // selects nothing.
    if (TypeList().currentIndex() < 0) {
        Refuse(QStringLiteral("PLEASE SELECT ONE OF THE SUPPORTED FUNCTION TYPES"));
        return;
    }
    if (IsBlankName(name)) {
        Refuse(QStringLiteral("PLEASE GIVE A NAME FOR THIS FUNCTION "));
        return;
    }
    if (ContainsDot(name)) {
        Refuse(QStringLiteral("DOTS ARE NOT ALLLOWED IN NAMES"));
        return;
    }
    if (IsNumericName(name)) {
        Refuse(QStringLiteral("NUMERIC NAMES ARE NOT ALLOWED!\r\nPLEASE GIVE A VALID NAME"));
        GiveKeyboardBack(NameBox());
        return;
    }
    // The comparison is exact and case-sensitive: with type "Sum" chosen, "Sum" is refused and
    // "sum" passes.
    if (name == TypeList().currentText()) {
        Refuse(QStringLiteral("THE FUNCTION'S NAME AND THE FUNCTION TYPE's NAME \r\nCAN NOT BE THE SAME!"));
        return;
    }
    LabelsD& node = *Node();
    // The caption goes first because the node itself decides whether the name is acceptable; a
    // refusal returns before the record is touched.
    node.setCaption(name);
    if (node.NameRefused()) {
        GiveKeyboardBack(NameBox());
        return;
    }

    const int type = TypeList().currentIndex();
    // For example, a new node holds type 0 without parameters: OK with type 0 still selected must
    // call ChangeType(0) to build them. With parameters present and the type unchanged, the record
    // is kept.
    if ((type != Function().Function_Type || !HasParameters(Function())) && !ChangeType(type))
        return;
    // Fetched only now, as ChangeType may have given the node a new record and an earlier
    // reference would be to the old one.
    FunctionProperties& function = Function();
    function.Function_Name = name;
    Rekey(name);
    node.setToolTipText(TypedName(name, FunctionTypeNames.nameOrEmpty(function.Function_Type)));
    close();
}

bool FunctionProp::ChangeType(int type)
{
    FunctionProperties& old = Function();
    std::shared_ptr<FunctionProperties> typed;
    QString failure;
    try {
        // Built on a copy, so a type that cannot be read changes nothing.
        typed = ApplyFunctionType(type, *old.Clone());
    } catch (const Failure& e) {
        failure = e.failureText();
    }
    if (!typed) {
        prompts().message(failure, QString(), MsgIcon::Critical, MsgButtons::OK);
        return false;
    }
    // The old parameters must be unlinked while their record is still the node's, and only after
    // the new one was built, so a failed type keeps its relationships.
    if (DrawingWindow* window = Window()) {
        DrawingWindowSync sync(*window, ZoomForm::Loaded());
        UnSynchronizeFunction(sync, old, true, false);
    }
    Node()->setProperties(typed);
    return true;
}

void FunctionProp::Rekey(const QString& key)
{
    FunctionProperties& function = Function();
    DrawingWindow* window = Window();
    // The other ends name the parameters by the function's key.
    const bool rekeyed = function.Function_Key != key;
    // One sync object spans both halves: unlinking under the old key, then linking under the new.
    // It stays empty when the key is unchanged or the window is gone, and then only the keys are
    // written.
    std::optional<DrawingWindowSync> sync;
    if (rekeyed && window) {
        sync.emplace(*window, ZoomForm::Loaded());
        UnSynchronizeFunction(*sync, function, false, false);
    }
    function.Function_Key = key;
    // Runs even for an unchanged key, so parameters just built by ChangeType get their parent key
    // too.
    function.ForEachParameter([&](ParameterProperties& parameter) { parameter.ParentKeyName = key; });
    if (sync)
        function.ForEachParameter([&](ParameterProperties& parameter) {
            SynchronizeParameter(*sync, parameter, false);
        });
}
