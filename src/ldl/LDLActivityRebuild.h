#pragma once

#include <QString>

#include <functional>
#include <memory>

class ActivityProperties;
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

// Removes the activity's functions, its outputs tagged 7 or 15 and its
// parameters (each taken off its relationships' other ends, its lists
// cleared, and handed to Removed), then makes a member per variable, one per
// element of an array variable: the functions (kind 6), then parameters,
// function inputs and outputs (kinds 1 to 4, 7), then outputs (kinds 8, 9),
// each with the regulated-from link to where its value comes from. A
// function parameter or output without a function variable gets its message
// (exclamation, OK) and nothing. A value or regulator that points at nothing
// gives its member without data type and link; a second function of a name,
// or a parameter or function member of a key already taken, is skipped.
void CreateActivityFromVariables(const LDLRebuild& rebuild);

// An output named name, Tag 15, typed and linked by the variable named by
// variable's RegulatorName; an output of that key is replaced (and handed to
// Removed).
void CreateOutputFromVariable(const LDLRebuild& rebuild, const LDLVariable& variable, const QString& name);
// An activity parameter named name, typed and linked by variable's value source.
void CreateParameterFromVariable(const LDLRebuild& rebuild, const LDLVariable& variable, const QString& name);
// An input of the activity's first function, likewise.
void CreateFunctionInputFromVariable(const LDLRebuild& rebuild, const LDLVariable& variable, const QString& name);
