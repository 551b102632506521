#pragma once

#include "MemoryScenarioCanvas.h"
#include "ScriptedPrompts.h"
#include "TestRepository.h"

#include <QStringList>

#include <map>
#include <ostream>
#include <memory>

class ActivityProperties;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The eleven scenario tables.
const QStringList& ScenarioTables();

// A created repository, made the program's, with CurrentUser "u" and this
// catalog loaded (indexes as the names load):
//   data types      0 VARCHAR, 1 NUMBER, 2 DATE
//   function types  0 Upper, 1 DateAdd
//   activity types  0 Filter, 1 Join
class ScenarioStorageTest : public RepositoryTest {
protected:
    void SetUp() override;
    // The repository takes the starter catalog the creation script brings
    // instead of the one above.
    virtual bool ShippedCatalog() const { return false; }
    void TearDown() override;

    ReposConnection connect() { return repository().connect(); }

    // Every row of the eleven scenario tables, "Table: value|value", in
    // stored order: of the test's repository, or of the connection's.
    QStringList StoredRows();
    static QStringList StoredRows(ReposConnection& connection);
    int Count(const QString& table);
    // The rows of every scenario table.
    std::map<QString, int> Counts();
    // What the rich scenario stores, that many times.
    static std::map<QString, int> RichScenarioCounts(int times = 1);
    int Count(const QString& table, const QString& where, const QVariantList& params);

    // Saves and answers the "Saved" box, which must carry the caption.
    void SaveAcknowledged(MemoryScenarioCanvas& canvas, bool saveAs = false);
    // Reads the scenario, which must load without a message.
    std::unique_ptr<MemoryScenarioCanvas> LoadQuietly(int scenarioId);

    // Rows that name what is not stored: relationship rows of a missing node
    // or member, member rows of a missing owner, node rows of a missing
    // scenario, edges naming a node the scenario lacks. "Table: values" each.
    QStringList DanglingRows();

    // Makes the repository refuse every insert into the table from now on,
    // or every insert once the table holds fromRow - 1 rows.
    void RefuseInsertsInto(const QString& table, int fromRow = 1);
    void AcceptInsertsAgain(const QString& table);
    // Makes every update of the table change no row, as when its rows are
    // gone; PassUpdatesAgain undoes it.
    void SkipUpdatesOf(const QString& table);
    void PassUpdatesAgain(const QString& table);
    // A connection on which scenario rows may name types the catalog does
    // not hold, as a repository made without the references would.
    ReposConnection WithoutTypeReferences();

    ScriptedPrompts scripted;
};

// Every node kind: recordsets RS1 and RS2 with DB2Key, activity A1 of type
// Filter with two inputs, an output with an entry in each stored list, a
// parameter and a function with an input and an output, comment "Note1" and
// log "LOG1"; an edge of each edge type and one from the log.
std::unique_ptr<MemoryScenarioCanvas> RichScenario(const QString& caption);

// The stored part of the nodes and edges, one line a fact: geometry, keys,
// types, ids, the relationship lists that are stored, edges. Two scenarios
// that store the same rows describe alike.
QStringList Describe(const std::vector<ScenarioNode>& nodes, const std::vector<ScenarioEdge>& edges);
inline QStringList Describe(const MemoryScenarioCanvas& canvas) { return Describe(canvas.nodes, canvas.edges); }

// Takes the node and its edges off the canvas, as deleting it in a window
// does, and answers its stored id (the caller records it as deleted).
int RemoveNode(MemoryScenarioCanvas& canvas, const QString& caption);

// Every id the canvas's records hold, 0 for none, in walking order.
std::vector<int> IdsOf(const MemoryScenarioCanvas& canvas);

std::shared_ptr<ActivityProperties> TypedActivity(const QString& name, int type = 0);
