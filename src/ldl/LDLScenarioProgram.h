#pragma once

#include <QString>

#include <functional>
#include <memory>

class ActivityProperties;
class DrawingWindowContract;

// The LDL program of a scenario: the LDL text of every activity, then glue
// rules derived from the provider relationships between the canvas's nodes.
// Node names are looked up without regard to letter case.

// Opens the LDL wizard on the activity's own record and returns when it has
// closed: with OK the record's Act_LDL holds the text, cancelled it is as it
// was. May raise ModelError or std::exception when it cannot open.
using LDLWizardLauncher = std::function<void(const std::shared_ptr<ActivityProperties>& activity)>;

// Per activity, in node order, a rule per input source:
//   A_IN<i>(<its inputs fed by that source>)<-
//   <recordset>(...). or <activity>_OUT(...).
// then an empty line; per recordset fed by activities:
//   R(<all its attributes>)<-
//   <activity>(...), ... <activity>(...).
// A body argument names what the provider's member feeds in the rule's head,
// "_" when it feeds nothing there. A source whose node is missing or of the
// other kind writes no rule; a recordset's provider that is no activity
// writes no atom, and without atoms no rule.
QString BuildScenarioGlueRules(DrawingWindowContract& canvas);

// The program: each activity's Act_LDL followed by two CR LF, in node order,
// the wizard opened first on an activity whose text is empty; then the glue
// rules.
QString BuildScenarioProgram(DrawingWindowContract& canvas, const LDLWizardLauncher& wizard);

// Writes the program of the canvas to folder/LDLS/<caption>.ldl, the caption
// made a safe file name, and tells the user where ("File "path" Was
// Created.", OK, no icon). Any failure, the wizard's included, shows "Could
// Not Write To The File!", CR LF and why (critical) and writes nothing; what
// the wizard wrote into Act_LDL stays. The path written, or empty.
QString WriteScenarioProgram(DrawingWindowContract& canvas, const QString& folder, const LDLWizardLauncher& wizard);

// The failure box of the program file.
void ShowProgramFileFailure(const QString& description);
