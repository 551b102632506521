#include "repository/ScenarioStorage_p.h"

#include "model/FunctionRecords.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "platform/Prompts.h"
#include "repository/ReposConnection.h"
#include "repository/ScenarioCanvas.h"

void ShowStorageFailure(const QString& description, bool fromRepository)
{
    prompts().message(description, fromRepository ? QStringLiteral("Error Accessing DataBase") : QString(),
                      MsgIcon::Critical, MsgButtons::OK);
}

std::optional<int> OptionalInteger(const ReposRow& row, const QString& column)
{
    if (row.isNull(column))
        return std::nullopt;
    try {
        return row.integer(column);
    } catch (const ReposError&) {
        return std::nullopt;
    }
}

bool IsCurrentUsersScenario(ReposConnection& connection, int scenarioId)
{
    return !connection
                .statement(QStringLiteral("SELECT Scenario_ID FROM Scenarios WHERE Scenario_ID=? AND User_Name=?"))
                .query({scenarioId, CurrentUser})
                .empty();
}

QString NotTheUsersScenarioText(int scenarioId)
{
    return QStringLiteral("The scenario with id %1 is not among the stored scenarios of user \"%2\".")
        .arg(scenarioId)
        .arg(CurrentUser);
}

namespace {

template <typename Members>
void visitMembers(Members& members, const std::function<void(int&, IdSpace)>& visit)
{
    for (const auto& member : members)
        visit(member->SubNode_ID, IdSpace::SubNode);
}

} // namespace

void ForEachStoredId(const std::vector<ScenarioNode>& nodes, const std::function<void(int& id, IdSpace space)>& visit)
{
    for (const ScenarioNode& node : nodes) {
        NodeRecord* record = node.Properties.get();
        if (auto* A = dynamic_cast<ActivityProperties*>(record)) {
            visit(A->NodeID, IdSpace::Node);
            visitMembers(*A->Act_Inputs(), visit);
            visitMembers(*A->Act_Outputs(), visit);
            visitMembers(*A->Act_Parameters(), visit);
            for (const auto& function : *A->Act_Functions()) {
                visit(function->FunctionID, IdSpace::Function);
                visitMembers(*function->Function_Inputs(), visit);
                visitMembers(*function->Function_Outputs(), visit);
            }
        } else if (auto* R = dynamic_cast<RecordSetProperties*>(record)) {
            visit(R->NodeID, IdSpace::Node);
            visitMembers(*R->RecordSet_Outputs(), visit);
        } else if (auto* C = dynamic_cast<CommentProperties*>(record)) {
            visit(C->NodeID, IdSpace::Node);
        } else if (auto* L = dynamic_cast<LogRecord*>(record)) {
            visit(L->NodeID, IdSpace::Node);
        }
    }
}
