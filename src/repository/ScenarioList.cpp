#include "repository/ScenarioList.h"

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
        return scenarios;
    } catch (const ReposError& e) {
        ShowStorageFailure(e.message(), true);
        return std::nullopt;
    }
}

bool RenameScenario(int scenarioId, const QString& newName)
{
    try {
        const int renamed = ReposConnection::OpenRepository().exec(
            QStringLiteral("UPDATE Scenarios SET Scenario_Name=? WHERE Scenario_ID=? AND User_Name=?"),
            {newName, scenarioId, CurrentUser});
        if (renamed == 0) {
            ShowStorageFailure(NotTheUsersScenarioText(scenarioId), false);
            return false;
        }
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
