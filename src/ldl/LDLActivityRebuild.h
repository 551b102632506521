#pragma once

#include "model/RelationshipLists.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ActivityProperties;
class AttributeProperties;
class Act_Inputs;
class Act_Outputs;
class LDLVariableCollection;
class LDLsourceColl;
class SyncWindow;
struct LDLVariable;

// What the LDL wizard prepares when it opens for an activity, and the
// rebuilding of the activity's members from the template's variables.

// The activity's inputs grouped by the node that feeds them, in the order the
// nodes are first met along the inputs and their ProvidedFrom links; each
// source holds the input records themselves, in input order, once even when
// two links name its node. Empty when no input is fed.
std::shared_ptr<LDLsourceColl> GroupInputsBySource(Act_Inputs& Inputs);

// Copies of the outputs that neither the activity type (Tag 7) nor an
// earlier rebuild (Tag 15) made, in order: the outputs "A_OUT_" k numbers.
std::shared_ptr<Act_Outputs> CopyActivityOutputs(Act_Outputs& Outputs);

// A member the rebuild took out of the activity, for the next save to delete
// its row: its repository id (0 when never stored) and DeletedKindCode. From
// the canvas the window's DeletedNodes takes it at once; from the activity
// editor its pending list does, until the editor applies.
using RemovedMemberSink = std::function<void(int nodeID, int deletedKind)>;

// What a rebuild works on: the activity (changed in place), the wizard's
// variables and input sources, and the canvas, which the removed members'
// relationships are taken off and whose recordset nodes values name.
struct LDLRebuild {
    ActivityProperties& WizardActivity;
    const LDLVariableCollection& TemplateVariables;
    const LDLsourceColl& InputSources;
    SyncWindow& Canvas;
    RemovedMemberSink Removed;
    // Opened from the activity editor: WizardActivity is its working copy.
    bool RaisedFromActivityProperty = false;
};

// An output the rebuild makes: the variable (kind 8) or the element of an
// output array (kind 9) it is made from, and its name.
struct PlannedOutput {
    const LDLVariable* Variable = nullptr;
    QString Name;
    // The key of the output that would stay otherwise (neither Tag 7 nor 15)
    // and that this one replaces; empty for none.
    QString Replaces;
};

// The outputs the rebuild makes from the variables, in order. An output that
// would stay and whose key is a made output's member name (as keys compare)
// is replaced by the first output of that member name. Each is named by its
// member name, or, where an output that stays and is not replaced, or one
// planned before it, holds that name (as names compare) or key, by the
// first free of name "_2", name "_3"...: no two outputs share a name, and the
// template engine writes the names the rebuild gives.
std::vector<PlannedOutput> PlanRebuildOutputs(const Act_Outputs& outputs, const LDLVariableCollection& variables);

// Removes the activity's functions, its outputs tagged 7 or 15 or replaced
// (PlanRebuildOutputs) and its parameters (each taken off its relationships'
// other ends, its lists cleared, and handed to Removed), then makes a member
// per variable, one per element of an array variable: the functions (kind
// 6), then parameters, function inputs and outputs (kinds 1 to 4, 7), then
// outputs (kinds 8, 9, named as PlanRebuildOutputs says), each with the
// regulated-from link to where its value comes from. A function parameter or
// output without a function variable gets its message (exclamation, OK) and
// nothing. A value or regulator that points at nothing gives its member
// without data type and link; a second function of a name, or a parameter or
// function member of a key already taken, is skipped.
//
// An output removed and made again under its name, or replaced under its key,
// keeps what it fed: the relationships of its ProviderFor and RegulatorFor to
// other nodes pass to the new output (the closing synchronization mirrors
// them again), and it leaves the new output its repository row, so it is not
// handed to Removed; the rebuild changed the outputs list, which the next
// save therefore stores anew, that row with the new output's tag and place.
// An output the activity type made leaves no row: it is handed to Removed.
//
// Answers what the rebuild leaves without its provider: the ProviderFor
// entries of removed outputs naming members of other nodes that no output of
// the rebuilt activity feeds, each member once, in the order met.
std::vector<ProviderProperties> CreateActivityFromVariables(const LDLRebuild& rebuild);

// Tells the user, in one box, of the members of other nodes that the
// activity no longer feeds (as CreateActivityFromVariables answers them): each
// node and member by name, one a line. Nothing when there are none.
void TellUnfedMembers(const QString& activity, const std::vector<ProviderProperties>& unfed, SyncWindow& canvas);

// An output named name, Tag 15, typed and linked by the variable named by
// variable's RegulatorName; a name another output holds gives the output a
// free one (Act_Outputs::FreeName). standsFor: outputs removed under that
// name or replaced under its key; the new one takes their links to other
// nodes, and the repository row of the first that still holds one (a row
// handed to Removed is zeroed).
void CreateOutputFromVariable(const LDLRebuild& rebuild, const LDLVariable& variable, const QString& name,
                              const std::vector<std::shared_ptr<AttributeProperties>>& standsFor = {});
// An activity parameter named name, typed and linked by variable's value source.
void CreateParameterFromVariable(const LDLRebuild& rebuild, const LDLVariable& variable, const QString& name);
// An input of the activity's first function, likewise.
void CreateFunctionInputFromVariable(const LDLRebuild& rebuild, const LDLVariable& variable, const QString& name);
