#pragma once

#include "repository/SqlDialect.h"

#include <QByteArray>
#include <QSet>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

class ReposConnection;
class ReposRow;

// The tables whose rows a load of a scenario reads, in the fingerprint's
// order. The Scenarios row is not among them: a save never writes it back,
// so the name the scenario dialog gives it can change under an open window.
enum class ScenarioTable : int {
    ScenarioNodes,
    Activities,
    ActivitySubNodes,
    ActivityFunctions,
    FunctionSubNodes,
    RecordSets,
    RecordSetOutputs,
    RelationShips,
    Comments,
    Lines,
};
constexpr int kScenarioTableCount = 10;

// The table of that name (any letter case), or nothing.
std::optional<ScenarioTable> ScenarioTableNamed(const QString& name);
// Every table's name, in the fingerprint's order, comma-separated.
QString ScenarioTableNames();

// What a stored scenario was when a window read it or last saved it: for
// each table, a digest of the values of every row a load reads, the rows of
// each owner (node, member or function) in the order they were stored. A
// row's place is its order among its owner's rows, never the number the
// database keeps it under, and the rows are put in that order however the
// database visits them: its maintenance changes no fingerprint. Two reads
// give the same fingerprint only when they find the same values in the same
// order, so a save that finds another fingerprint than its window's knows
// that someone else has changed the scenario since. Every database takes
// the same values, each in the text it writes fastest.
class ScenarioFingerprint {
public:
    // None: a window that never read its scenario.
    ScenarioFingerprint() = default;
    bool isNone() const;
    // By the digests alone.
    bool operator==(const ScenarioFingerprint& other) const { return m_digests == other.m_digests; }

    const QByteArray& digest(ScenarioTable table) const { return m_digests[std::size_t(table)]; }
    void setDigest(ScenarioTable table, QByteArray digest) { m_digests[std::size_t(table)] = std::move(digest); }

    // The stored rows whose ids the window's records held as it read or
    // saved the scenario, each by the kind of row (a number the storage
    // gives) and its id: while the digests stay, these rows are stored, and
    // an id a record holds beyond them is another scenario's.
    void addHeldRow(int kind, int id) { m_heldRows.insert(rowKey(kind, id)); }
    bool heldRow(int kind, int id) const { return m_heldRows.contains(rowKey(kind, id)); }

private:
    static qint64 rowKey(int kind, int id) { return (qint64(kind) << 32) | quint32(id); }

    std::array<QByteArray, kScenarioTableCount> m_digests;
    QSet<qint64> m_heldRows;
};

// The fingerprint of CurrentUser's scenario as stored now, read on the
// caller's connection (inside its transaction, when one is open) in one
// statement; none when the user has no scenario of that id. The database
// puts each table's rows together (PostgreSQL gives only their digests), so
// that a scenario's rows need not travel one by one.
ScenarioFingerprint ReadScenarioFingerprint(ReposConnection& connection, int scenarioId);

// The digest the database gives of a table's rows, from the rows as a save
// binds them (ReposConnection's parameters, each row's columns in the
// table's order, flat), taken in the order they were inserted; nothing where
// the program cannot write the values as the database does: on Oracle, and
// for the nodes' geometry, which is real.
std::optional<QByteArray> DigestOfInsertedRows(SqlDialect dialect, ScenarioTable table, const QVariantList& values);

// The same from the rows a load read of the table, each with the table's
// columns by name, each owner's rows in stored order; nothing, as above, for
// the geometry, for a value read that the program cannot tell the
// database's text of, and on SQLite, whose driver does not hand every value
// over as stored. On Oracle, whose digests the program takes of the rows
// itself, the same as the database's.
std::optional<QByteArray> DigestOfReadRows(SqlDialect dialect, ScenarioTable table,
                                           const std::vector<const ReposRow*>& rows);
// Reads the digests of those tables as stored now into the fingerprint.
void ReadTableDigests(ReposConnection& connection, int scenarioId, const std::vector<ScenarioTable>& tables,
                      ScenarioFingerprint& fingerprint);

// What one save did to the scenario's tables, so that the fingerprint after
// it need not be read whole: per table, whether any statement of the save
// changed it, how many rows it inserted, and their digest when it has one.
struct ScenarioWrites {
    std::array<bool, kScenarioTableCount> changed{};
    std::array<int, kScenarioTableCount> inserted{};
    std::array<std::optional<QByteArray>, kScenarioTableCount> insertedDigest;

    void setChanged(ScenarioTable table) { changed[std::size_t(table)] = true; }
    void setAllChanged() { changed.fill(true); }
};

// The fingerprint of the scenario after the save's writes, on the save's
// connection before its commit, whose lock keeps every other writer out
// since `before` was read (none for a scenario the save made or replaced):
// a table the save left alone keeps its digest; one that holds only the rows
// the save inserted (counted by the database) takes their digest; only the
// others are read again.
ScenarioFingerprint FingerprintAfterWrites(ReposConnection& connection, int scenarioId,
                                           const ScenarioFingerprint& before, const ScenarioWrites& writes);
