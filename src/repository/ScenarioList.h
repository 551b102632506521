#pragma once

#include <QString>

#include <optional>
#include <vector>

// What the scenario dialog does with the stored scenarios of CurrentUser.
// Each call uses a connection of its own; a failure is shown with its
// description and changes nothing.

struct StoredScenario {
    QString Name;
    int ScenarioID = 0;
};

// The user's scenarios in stored order; nothing after a failure.
std::optional<std::vector<StoredScenario>> CurrentUserScenarios();

// Gives the user's scenario a new name, as typed without the blanks around
// it. False when it did not: a name another scenario has (compared as
// SameScenarioName compares), a failure, or a scenario that is not the
// user's.
bool RenameScenario(int scenarioId, const QString& newName);

// Asks "ARE YOU SURE YOU WANT TO DELETE SCENARIO <NAME> ?" and on OK deletes
// the user's scenario with its Scenarios row. True when it was deleted: the
// dialog then drops its entry. A canvas window showing that scenario keeps
// its ids, and its next Save is refused (SaveScenario).
bool AskAndDeleteScenario(int scenarioId, const QString& name);
