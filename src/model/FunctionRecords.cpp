/*
 * Copies function records together with their parameters, keeps them in an ordered collection, and
 * unties a function's node on the zoom window when its entry is removed. AddFunctionProps and
 * AddFunction place a Clone, so the renaming and new parent they apply land on the copy and not on
 * the source record. Both Remove overloads detach first and erase second, and the activity
 * editor's state decides whether there is anything to detach.
 */
#include "model/FunctionRecords.h"

#include "model/ActivityEditorState.h"
#include "model/CanvasBookkeeping.h"
#include "model/DrawingWindowContract.h"
#include "model/NodeRecords.h"

namespace {

// The part-of edge that joins a member node to its owner's node.
constexpr int PartOfEdgeType = 1;

} // namespace

// Each parameter carries the parent's name too, so a rename has to go through here; setting the
// member alone would leave the parameters with the old name.
void FunctionProperties::SetParentKeyName(const QString& name)
{
    m_parentKeyName = name;
    ForEachParameter([&](ParameterProperties& parameter) { parameter.ParentFunctionActivity = name; });
}

std::shared_ptr<FunctionProperties> FunctionProperties::Clone() const
{
    auto copy = std::make_shared<FunctionProperties>();
    copy->Function_Key = Function_Key;
    copy->Function_Name = Function_Name;
    copy->Function_Source = Function_Source;
    copy->Function_Type = Function_Type;
    copy->NodeKind = NodeKind;
    copy->SetParentKeyName(m_parentKeyName);
    copy->Changed = Changed;
    copy->FunctionID = FunctionID;
    // Tested so that only a list the source has is copied.
    if (m_inputs) {
        const auto inputs = copy->Function_Inputs();
        for (const auto& parameter : *m_inputs)
            inputs->AddFullParameter(*parameter, parameter->Key, false);
        // Set after the loop, so the copy ends with the source's flag whatever the adding did to
        // it.
        inputs->SetChanged(m_inputs->Changed());
    }
    if (m_outputs) {
        const auto outputs = copy->Function_Outputs();
        for (const auto& parameter : *m_outputs)
            outputs->AddFullParameter(*parameter, parameter->Key, false);
        outputs->SetChanged(m_outputs->Changed());
    }
    return copy;
}

void FunctionProperties::SetMembersChanged(bool changed)
{
    if (m_inputs)
        m_inputs->SetChanged(changed);
    if (m_outputs)
        m_outputs->SetChanged(changed);
}

// Id 0 stands for a record never stored. The parameters also drop both regulation links, so none
// still refers to the relations of the record they came from.
void FunctionProperties::MakeUnstored()
{
    FunctionID = 0;
    ForEachParameter([](ParameterProperties& parameter) {
        parameter.SubNode_ID = 0;
        parameter.SetRegulatedFrom(nullptr);
        parameter.SetRegulatorFor(nullptr);
    });
}

Act_Functions::Pointer Act_Functions::AddFunctionProps(const FunctionProperties& funProps, const QString& functionKey,
                                                       int index)
{
    const Pointer copy = funProps.Clone();
    // A given key replaces both key and name: "F1" added under "F2" is "F2" in both fields. An
    // empty key leaves the clone's own.
    if (!functionKey.isEmpty()) {
        copy->Function_Key = functionKey;
        copy->Function_Name = functionKey;
    }
    return Place(copy, copy->Function_Key, false, index);
}

Act_Functions::Pointer Act_Functions::AddFunction(DrawingWindowContract& functionContainer,
                                                  const QString& functionName, const QString& parentKeyName,
                                                  int source)
{
    const int nodeIndex = functionContainer.NamesColl().Item(functionName);
    if (nodeIndex == -1)
        throw ModelError::MissingKey(functionName);
    // The cast gives null for a node without a record as well as for one of another kind, so both
    // raise the same error, before anything is placed.
    const auto node = std::dynamic_pointer_cast<FunctionProperties>(functionContainer.NodeProperties(nodeIndex));
    if (!node)
        throw ModelError(ModelError::Kind::InvalidArgument,
                         QStringLiteral("The node \"%1\" is not a function.").arg(functionName));

    const Pointer copy = node->Clone();
    copy->Function_Name = functionName;
    copy->Function_Key = functionName;
    copy->Function_Source = source;
    // Called after cloning, so the copied parameters receive the new parent as well.
    copy->SetParentKeyName(parentKeyName);
    // The newest function taken from the graph comes first.
    return Place(copy, functionName, true, 0);
}

// Builds a new record around the parameter lists handed in instead of cloning one.
Act_Functions::Pointer Act_Functions::Add(const QString& functionName, int functionType,
                                          std::shared_ptr<::Function_Inputs> inputs,
                                          std::shared_ptr<::Function_Outputs> outputs, const QString& sKey)
{
    auto function = std::make_shared<FunctionProperties>();
    function->Function_Name = functionName;
    function->Function_Type = functionType;
    function->SetFunction_Inputs(std::move(inputs));
    function->SetFunction_Outputs(std::move(outputs));
    return Append(function, sKey);
}

Act_Functions::Pointer Act_Functions::Remove(const QString& key)
{
    // Has to precede the base call, because detaching reads the entry's record.
    detachFromZoomNode(*Item(key), key);
    return Base::Remove(key);
}

Act_Functions::Pointer Act_Functions::Remove(int position)
{
    // The entry's key serves as the node name, and is read while the position still refers to this
    // entry.
    detachFromZoomNode(*Item(position), m_items.KeyAt(position));
    return Base::Remove(position);
}

void Act_Functions::detachFromZoomNode(const FunctionProperties& function, const QString& nodeName)
{
    // The editor's working copy is detached from its node when the editor
    // applies (EditorPendingChanges), never while it is only edited.
    const ActivityEditorState& editor = SetActProp();
    if (editor.tempProp && editor.tempProp->Act_Functions().get() == this)
        return;
    DrawingWindowContract* zoom = editor.ParForm();
    // Entries of another source, a closed window and an ordinary canvas all end here with no node
    // touched.
    if (function.Function_Source != SourceKindFunction || !zoom || !zoom->IsZoomWindow())
        return;
    const int nodeIndex = zoom->NamesColl().Item(nodeName);
    if (nodeIndex == -1)
        return;
    // A node without a function record skips this step, yet its edge below is still removed.
    if (const auto node = std::dynamic_pointer_cast<FunctionProperties>(zoom->NodeProperties(nodeIndex)))
        node->SetParentKeyName(QString());
    // Only the first part-of edge goes; an edge the window no longer has is
    // passed over.
    for (const int edgeNo : zoom->EndingLines(nodeIndex)) {
        // An edge the window lacks gives an empty optional, which never equals the constant. With
        // edge types 3, 1, 1 the second edge is removed and the third stays.
        if (zoom->EdgeType(edgeNo) == PartOfEdgeType) {
            zoom->RemoveFull(edgeNo);
            break;
        }
    }
}
