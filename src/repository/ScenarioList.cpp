/*
 * Lists, renames and deletes the stored scenarios of CurrentUser, telling the user of each refusal
 * or storage error itself. A ReposError is caught in the function it reaches and becomes a message
 * and an empty or false result, so a caller has nothing further to show. RenameScenario does its
 * check and its update in one transaction, while deletion is left to DeleteScenario.
 */
#include "repository/ScenarioList.h"

#include "model/CaseInsensitiveKey.h"
#include "model/OptionsData.h"
#include "platform/Prompts.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioLoadSave.h"
#include "repository/ScenarioStorage_p.h"

std::optional<std::vector<StoredScenario>> CurrentUserScenarios()
{
    try {
        std::vector<StoredScenario> scenarios;
        for (const ReposRow& row : ReposConnection::OpenRepository().query(
                 QStringLiteral("SELECT Scenario_Name,Scenario_ID From Scenarios WHERE User_Name=?"), {CurrentUser}))
            scenarios.push_back({row.text(QStringLiteral("Scenario_Name")), row.integer(QStringLiteral("Scenario_ID"))});
        // A user without scenarios gets an empty list here, which is not the nullopt of a failure.
        return scenarios;
    } catch (const ReposError& e) {
        ShowStorageFailure(e.message(), true);
        return std::nullopt;
    }
}

bool RenameScenario(int scenarioId, const QString& newName)
{
    const QString name = ScenarioName(newName);
    try {
        ReposConnection connection = ReposConnection::OpenRepository();
        ReposTransaction transaction(connection);
        // The select names no user, so the new name is compared with the scenarios of every user.
        // The scenario's own row is skipped: giving it the name it already has is no duplicate.
        for (const ReposRow& row :
             connection.query(QStringLiteral("SELECT Scenario_Name,Scenario_ID FROM Scenarios"))) {
            if (row.integer(QStringLiteral("Scenario_ID")) != scenarioId &&
                SameScenarioName(row.text(QStringLiteral("Scenario_Name")), name)) {
                prompts().message(QStringLiteral("THERE IS ALLREADY ONE OTHER SCENARIO WITH THE SAME NAME!!"),
                                  QStringLiteral("DUPLICATE NAME"), MsgIcon::Critical, MsgButtons::OK);
                return false;
            }
        }
        // The User_Name condition is the ownership check: the count is 0 when the id is gone or
        // belongs to another user.
        const int renamed =
            connection.exec(QStringLiteral("UPDATE Scenarios SET Scenario_Name=? WHERE Scenario_ID=? AND User_Name=?"),
                            {name, scenarioId, CurrentUser});
        if (renamed == 0) {
            ShowStorageFailure(NotTheUsersScenarioText(scenarioId), false);
            return false;
        }
        transaction.commit();
        return true;
    } catch (const ReposError& e) {
        ShowStorageFailure(e.message(), true);
        return false;
    }
}

bool AskAndDeleteScenario(int scenarioId, const QString& name)
{
    if (prompts().message(QStringLiteral("ARE YOU SURE YOU WANT TO DELETE SCENARIO ") + name.toUpper() +
                              QStringLiteral(" ?"),
                          QStringLiteral("Deleting Scenario"), MsgIcon::Exclamation,
                          MsgButtons::OKCancel) != MsgResult::OK)
        return false;
    try {
        if (DeleteScenario(scenarioId, true))
            return true;
        ShowStorageFailure(NotTheUsersScenarioText(scenarioId), false);
    } catch (const ReposError& e) {
        ShowStorageFailure(e.message(), true);
    }
    return false;
}
