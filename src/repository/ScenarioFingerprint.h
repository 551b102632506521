#pragma once

#include "repository/ReposRows.h"

#include <QByteArray>
#include <QCryptographicHash>

class ReposConnection;

// What a stored scenario was when a window read it or last saved it: a digest
// of every column of every row of the scenario in its eleven tables, the
// rows of each owner (scenario, node or function) in stored order. Two reads
// give the same fingerprint only when they find the same rows in the same
// order, so a save that finds another fingerprint than its window's knows
// that someone else has changed the scenario since.
class ScenarioFingerprint {
public:
    // None: a window that never read its scenario.
    ScenarioFingerprint() = default;
    bool isNone() const { return m_digest.isEmpty(); }
    bool operator==(const ScenarioFingerprint&) const = default;

    // Takes the results of a read one after another.
    class Builder {
    public:
        Builder();
        void add(const ReposRows& rows);
        ScenarioFingerprint result() const;

    private:
        QCryptographicHash m_hash;
    };

private:
    explicit ScenarioFingerprint(QByteArray digest) : m_digest(std::move(digest)) {}

    QByteArray m_digest;
};

// The fingerprint of CurrentUser's scenario as stored now, read on the
// caller's connection (inside its transaction, when one is open); none when
// the user has no scenario of that id. On SQLite and PostgreSQL the database
// puts each table's rows together (PostgreSQL gives only their MD5), so that
// a scenario's rows need not travel one by one.
ScenarioFingerprint ReadScenarioFingerprint(ReposConnection& connection, int scenarioId);
