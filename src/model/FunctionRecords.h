#pragma once

#include "model/MemberCollections.h"
#include "model/NodeRecord.h"

#include <QString>

#include <memory>

class DrawingWindowContract;

// A function used by an activity, with its input and output parameters; also
// the record of a function node.
class FunctionProperties final : public StoredRecord {
public:
    int FunctionID = 0; // repository id; 0 while not stored
    int NodeKind = 0;   // NodeKindFunction once shown as a node or loaded
    // Its key in the activity's functions: "Activity2.Fun22" for a function the
    // activity type brought, the node's name for one taken from the graph.
    QString Function_Key;
    int Function_Source = 0; // SourceKindCode: 9 activity type, 5 graph, 0 none
    int Function_Type = 0;   // index into the loaded function-type names
    QString Function_Name;

    // Created on first access; the setters take the collection given.
    const std::shared_ptr<::Function_Outputs>& Function_Outputs() { return CreatedOnFirstAccess(m_outputs); }
    void SetFunction_Outputs(std::shared_ptr<::Function_Outputs> c) { m_outputs = std::move(c); }
    const std::shared_ptr<::Function_Inputs>& Function_Inputs() { return CreatedOnFirstAccess(m_inputs); }
    void SetFunction_Inputs(std::shared_ptr<::Function_Inputs> c) { m_inputs = std::move(c); }
    // Whether the collection exists yet, without creating it.
    bool HasFunction_Outputs() const { return m_outputs != nullptr; }
    bool HasFunction_Inputs() const { return m_inputs != nullptr; }

    // The activity using the function.
    const QString& ParentKeyName() const { return m_parentKeyName; }
    // Also names the activity in ParentFunctionActivity of every parameter the
    // function holds; a collection not created yet stays uncreated.
    void SetParentKeyName(const QString& name);

    // A deep copy: new parameter records under the same keys, whose
    // relationship entries keep their edge indexes.
    std::shared_ptr<FunctionProperties> Clone() const;

    // Sets the Changed flag of both parameter lists.
    void SetMembersChanged(bool changed);

    // Visits every parameter, the inputs first; a collection not created yet
    // stays uncreated.
    template <typename Visit>
    void ForEachParameter(Visit&& visit)
    {
        for (FunctionParameters* parameters :
             {static_cast<FunctionParameters*>(m_inputs.get()), static_cast<FunctionParameters*>(m_outputs.get())})
            if (parameters)
                for (const auto& parameter : *parameters)
                    visit(*parameter);
    }

    // Makes it a function never stored and related to nothing: its
    // FunctionID and its parameters' SubNode_IDs 0, their relationship
    // entries gone. What one activity takes of another's function is a
    // function of its own.
    void MakeUnstored();

private:
    QString m_parentKeyName;
    std::shared_ptr<::Function_Outputs> m_outputs;
    std::shared_ptr<::Function_Inputs> m_inputs;
};

inline const QString& MemberOwnKey(const FunctionProperties& function) { return function.Function_Key; }

// The functions of one activity under their Function_Key. Adding under a key
// already held, and Item or Remove of an absent function, raise and change
// nothing.
class Act_Functions final : public MemberCollection<FunctionProperties, MissingItem::Raises> {
    using Base = MemberCollection<FunctionProperties, MissingItem::Raises>;

public:
    // Shown as nodes of the zoom window; Clear leaves it as it is.
    bool Expanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }

    // A clone of funProps. A non-empty functionKey becomes both its key and
    // its name. Placed before position index when that names a function,
    // else at the end. A copy without a key is held without one.
    Pointer AddFunctionProps(const FunctionProperties& funProps, const QString& functionKey = QString(),
                             int index = 0);

    // A clone of the window's function node named functionName, named and
    // keyed by it and put first. A name that names no function node raises.
    Pointer AddFunction(DrawingWindowContract& functionContainer, const QString& functionName,
                        const QString& parentKeyName = QString(), int source = 0);

    // A new function holding the two collections given (not copies), appended
    // under sKey; its key, source, parent and kind are left unset.
    Pointer Add(const QString& functionName, int functionType, std::shared_ptr<::Function_Inputs> inputs,
                std::shared_ptr<::Function_Outputs> outputs, const QString& sKey = QString());

    // Removes the function. One taken from the graph, while the activity
    // editor works for the zoom window, is first detached from its node
    // there: the node's record loses its activity and its first part-of edge
    // goes. The editor's own working copy is left to the editor, which
    // detaches the node when it applies.
    Pointer Remove(const QString& key);
    // By position the node is the one named by the key the function is held under.
    Pointer Remove(int position);

    using Base::Key2Index;

private:
    void detachFromZoomNode(const FunctionProperties& function, const QString& nodeName);

    bool m_expanded = false;
};
