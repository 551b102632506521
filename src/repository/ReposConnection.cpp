/*
 * Runs SQL written in Oracle's form against Oracle, PostgreSQL or SQLite through ODBC, and turns
 * driver failures into ReposError. Opening a connection reads the DBMS name and derives a dialect
 * from it, which then steers translation, transactions, sequences and error classification.
 * One-off statements pass through translate, run and readRows, while repeated ones are prepared
 * once, cached by their text and share the same binding, reading and error code. SQLite sequences
 * are emulated with a table and two in-memory maps, drawn and reserved, which draws, commit and
 * rollback must keep in step. ReposTransaction wraps begin and commit so that leaving its scope
 * early rolls back.
 */
#include "repository/ReposConnection.h"

#include "model/OptionsData.h"
#include "platform/BusyIndicator.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <optional>

ReposError::ReposError(ReposErrorKind kind, const QString& message, const QString& sqlState, int nativeCode)
    : Failure(message), kind_(kind), sqlState_(sqlState), nativeCode_(nativeCode)
{
}

namespace {

const QLatin1String kQodbc("QODBC");
// SQLite has no sequences: this table, made by the creation script, holds
// the last value drawn from each.
const QLatin1String kSqliteSequenceTable("RepositorySequences");

// Shared by the check that guards the public methods against a closed connection.
QString closedMessage() { return QStringLiteral("The repository connection is closed."); }

struct Diagnostic {
    QString sqlState;
    int nativeCode = 0;
};

// Asks ODBC itself for the first diagnostic record of a handle, because QSqlError carries no
// SQLSTATE. Answers nothing when the handle is missing or has no record, so that callers can fall
// back on what Qt knows.
std::optional<Diagnostic> firstDiagnostic(SQLSMALLINT handleType, const QVariant& handle)
{
    if (!handle.isValid())
        return std::nullopt;
    void* h = handle.value<void*>();
    if (!h)
        return std::nullopt;
    // Five characters of SQLSTATE and the terminating null.
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    // The message is not used, since errorText supplies it. A text cut short to fit makes the call
    // return SQL_SUCCESS_WITH_INFO, which counts as success below.
    SQLCHAR text[8];
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetDiagRec(handleType, h, 1, state, &native, text, sizeof text, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return std::nullopt;
    return Diagnostic{QString::fromLatin1(reinterpret_cast<const char*>(state)), int(native)};
}

// Prefers the database's own words and uses the driver's text only when those are blank.
QString errorText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

// SQLSTATE classes and native codes that say the database could not run
// anything, whatever the statement; everything else is the statement's.
struct FailureRule {
    // No value: the rule holds for every dialect. Native codes need a dialect beside them, because
    // the same number means different things on different databases.
    std::optional<SqlDialect> dialect;
    const char* sqlStatePrefix; // empty: any
    int nativeCode;             // 0: any
};

// A rule applies when its dialect, prefix and code all match. Each entry needs a prefix or a code,
// since one with neither would turn every error of its dialect into a connection failure.
constexpr FailureRule kConnectionFailures[] = {
    {std::nullopt, "08", 0},  // connection exception
    {std::nullopt, "HYT", 0}, // timeout
    {std::nullopt, "28", 0},  // invalid authorization
    {std::nullopt, "53", 0},  // insufficient resources: too many connections, disk full
    {std::nullopt, "57P", 0}, // server shut down or restarting
    {SqlDialect::PostgreSQL, "55P03", 0}, // a lock waited for longer than the limit
    {SqlDialect::SQLite, "", 5},  // SQLITE_BUSY
    {SqlDialect::SQLite, "", 6},  // SQLITE_LOCKED
    {SqlDialect::SQLite, "", 8},  // SQLITE_READONLY
    {SqlDialect::SQLite, "", 10}, // SQLITE_IOERR
    {SqlDialect::SQLite, "", 11}, // SQLITE_CORRUPT
    {SqlDialect::SQLite, "", 13}, // SQLITE_FULL
    {SqlDialect::SQLite, "", 14}, // SQLITE_CANTOPEN
    {SqlDialect::SQLite, "", 26}, // SQLITE_NOTADB
};

// Makes each connection's name unique in the process. QSqlDatabase registers connections by name,
// and adding a name already in use would replace the connection that holds it.
std::atomic<int> connectionCounter{0};

// A static inside a function, so that the hook exists at its first use whatever the order in which
// static objects are initialised.
std::function<void(const QString&)>& statementHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// The flag stops a hook that runs statements of its own from being called for those again without
// end. The scope guard clears the flag even when the hook throws, otherwise later statements would
// pass unannounced.
void callStatementHook(const QString& sql)
{
    static bool inHook = false;
    if (inHook || !statementHook())
        return;
    inHook = true;
    const auto reset = qScopeGuard([] { inHook = false; });
    statementHook()(sql);
}

} // namespace

void SetStatementHook(std::function<void(const QString& sql)> hook) { statementHook() = std::move(hook); }

// The first matching rule decides. SQLSTATE HYT00 matches the prefix HYT on any dialect and gives
// ConnectionFailure. Native code 5 with an empty state does so on SQLite, but on PostgreSQL the
// dialect test skips that rule and the answer is StatementRejected.
ReposErrorKind ClassifyStatementError(SqlDialect dialect, const QString& sqlState, int nativeCode)
{
    for (const FailureRule& rule : kConnectionFailures) {
        if (rule.dialect && *rule.dialect != dialect)
            continue;
        if (rule.nativeCode != 0 && rule.nativeCode != nativeCode)
            continue;
        if (*rule.sqlStatePrefix && !sqlState.startsWith(QLatin1String(rule.sqlStatePrefix), Qt::CaseInsensitive))
            continue;
        return ReposErrorKind::ConnectionFailure;
    }
    return ReposErrorKind::StatementRejected;
}

// The constructor reads these while it opens a connection, so changing them there has no effect on
// a connection already open.
ReposTimeouts RepositoryTimeouts;

// The state behind a connection. It lives on the heap, so its address stays the same when the
// ReposConnection is moved; the cached statements hold a reference to it and depend on that.
struct ReposConnection::Impl {
    // First, so that the hourglass shows while the connection opens.
    BusyScope busy;
    // Kept because the destructor needs it to remove the connection from Qt's registry.
    QString name;
    QSqlDatabase db;
    QString dataSource;
    QString password;
    QString dbmsName;
    SqlDialect dialect = SqlDialect::Oracle;
    // Set once a begin has succeeded. A commit clears it last, so a failed commit still counts as
    // open and can be rolled back; a rollback clears it first.
    bool inTransaction = false;
    // SQLite: what this connection drew last from each sequence, which is
    // what currval means on the other databases.
    QHash<QString, qint64> drawn;
    // SQLite: the last value drawn from each sequence in the open transaction.
    QHash<QString, qint64> reserved;
    // Prepared statements by their text; they go before the database does.
    std::map<QString, std::unique_ptr<ReposStatement>> statements;

    // Also runs when the constructor throws half way, since the half-built object is destroyed
    // then. Queries must go before the database they use, and the rollback needs the database
    // still open.
    ~Impl()
    {
        statements.clear();
        if (inTransaction) {
            try {
                rollback();
            } catch (const ReposError&) {
                // Closing ends the transaction anyway.
            }
        }
        db.close();
        // Gives up this object's own copy of the handle first, because removeDatabase expects that
        // no QSqlDatabase or query still uses the connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // No message may show the password, whatever the driver put in it.
    QString scrub(QString text) const
    {
        // The quoted form goes first. If the plain password were masked inside it beforehand, the
        // quoted form would no longer be found and what the quoting adds would stay behind.
        const QString quoted = QuoteConnectionPassword(password);
        if (quoted != password)
            text.replace(quoted, QLatin1String("****"));
        // The length test also keeps out an empty password, for which replace would put the mask
        // between all the characters of the message.
        if (password.size() >= 3)
            text.replace(password, QLatin1String("****"));
        return text;
    }

    // Must be called before the query is finished or run again, as it reads the diagnostics still
    // held by the statement handle. Without a record there, the SQLSTATE stays empty and only
    // rules that go by native code can match; a native code that is not a number becomes 0.
    ReposError statementError(const QSqlQuery& query) const
    {
        const QSqlError error = query.lastError();
        Diagnostic diag{QString(), error.nativeErrorCode().toInt()};
        if (query.result())
            diag = firstDiagnostic(SQL_HANDLE_STMT, query.result()->handle()).value_or(diag);
        return ReposError(ClassifyStatementError(dialect, diag.sqlState, diag.nativeCode), scrub(errorText(error)),
                          diag.sqlState, diag.nativeCode);
    }

    // Used where the driver itself opens, begins, commits or rolls back. Such failures count as
    // ConnectionFailure without a look at the rule table.
    ReposError connectionError(const QSqlError& error) const
    {
        Diagnostic diag{QString(), error.nativeErrorCode().toInt()};
        if (db.isValid() && db.driver())
            diag = firstDiagnostic(SQL_HANDLE_DBC, db.driver()->handle()).value_or(diag);
        return ReposError(ReposErrorKind::ConnectionFailure, scrub(errorText(error)), diag.sqlState, diag.nativeCode);
    }

    // Answers an empty name when the driver gives no handle or refuses the question; the dialect
    // is then derived from that empty name.
    QString readDbmsName() const
    {
        void* hdbc = db.driver()->handle().value<void*>();
        if (!hdbc)
            return QString();
        SQLCHAR buffer[256] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, buffer, sizeof buffer, &length)))
            return QString();
        return QString::fromUtf8(reinterpret_cast<const char*>(buffer)).trimmed();
    }

    // Turns a value into what the driver should receive. An invalid variant becomes a null of type
    // QString, so the driver has a type for its NULL. The validity test comes first, as an invalid
    // variant has no type to compare.
    static QVariant bindable(const QVariant& v)
    {
        if (!v.isValid())
            return QVariant(QMetaType::fromType<QString>());
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            return QString(QLatin1String(""));
        if (v.typeId() == QMetaType::Float)
            return double(v.toFloat());
        return v;
    }

    QSqlQuery run(const QString& text, const QVariantList& params)
    {
        QSqlQuery query(db);
        // Rows are read once from first to last, so Qt need not keep them for scrolling back. This
        // has to be set before the query runs.
        query.setForwardOnly(true);
        bool ok = false;
        if (params.isEmpty()) {
            ok = query.exec(text);
        } else if ((ok = query.prepare(text))) {
            for (const QVariant& p : params)
                query.addBindValue(bindable(p));
            // When prepare fails, ok stays false and the same throw below reports it.
            ok = query.exec();
        }
        if (!ok)
            throw statementError(query);
        return query;
    }

    // Copies the whole result into memory, so the rows outlive the query. A statement that returns
    // no result set gives an empty list.
    ReposRows readRows(QSqlQuery& query)
    {
        ReposRows rows;
        if (!query.isSelect())
            return rows;
        // One description of the columns is shared by every row of the result, with names folded
        // for lookups that ignore case.
        auto columns = std::make_shared<ReposRow::Columns>();
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            columns->names.append(record.fieldName(i));
            const QString folded = record.fieldName(i).toCaseFolded();
            if (!columns->byFoldedName.contains(folded)) // a repeated name keeps the first
                columns->byFoldedName.insert(folded, i);
        }
        while (query.next()) {
            QVariantList values;
            values.reserve(record.count());
            for (int i = 0; i < record.count(); ++i)
                values.append(query.value(i));
            rows.push_back(ReposRow(columns, std::move(values)));
        }
        // next() answers false at the end and also when a fetch fails. Without this test a result
        // broken off half way would pass for a complete one.
        if (query.lastError().isValid())
            throw statementError(query);
        return rows;
    }

    // When the translation asks for a NEXTVAL, the value is drawn at once, before the statement
    // runs. Outside a transaction that draw is committed by itself, so the number stays used even
    // if the statement then fails.
    QString translate(const QString& sql)
    {
        return TranslateStatement(dialect, sql, [this](const QString& sequence, SequenceUse use) {
            return use == SequenceUse::Next ? drawSqliteSequence(sequence) : drawnSqliteSequence(sequence);
        });
    }

    // Inside a transaction a draw reads the sequence's last value once and
    // counts on from it in memory; the commit writes the last value drawn
    // back. The transaction holds SQLite's write lock from its start, so no
    // other connection draws meanwhile.
    qint64 drawSqliteSequence(const QString& sequence) { return drawSqliteSequence(sequence, 1); }

    // Draws count values and answers the last; the others come before it.
    qint64 drawSqliteSequence(const QString& sequence, qint64 count)
    {
        // Both maps are keyed by the folded name, so that spellings differing in case share one
        // counter.
        const QString key = sequence.toCaseFolded();
        qint64 value = 0;
        // With 40 stored, a first draw of 3 reads the table, sets reserved to 43 and answers 43,
        // which stands for 41, 42 and 43. A further draw of 1 in the same transaction answers 44
        // without reading the table.
        if (inTransaction) {
            auto it = reserved.find(key);
            if (it == reserved.end())
                it = reserved.insert(key, lastSqliteValue(sequence));
            value = *it += count;
        } else {
            // The lock is taken before the read. With a plain BEGIN, two connections could both
            // read 40 and both hand out 41. A failure of this statement lies outside the try, as
            // there is nothing to roll back yet.
            run(QStringLiteral("BEGIN IMMEDIATE"), {});
            try {
                value = lastSqliteValue(sequence) + count;
                storeSqliteValue(key, value);
                run(QStringLiteral("COMMIT"), {});
            } catch (const ReposError&) {
                rollbackQuietly();
                throw;
            }
        }
        // Recorded once the draw has succeeded. A later rollback empties reserved but leaves this
        // map alone, so the current value remains the one drawn last.
        drawn.insert(key, value);
        return value;
    }

    // A missing row is reported as a rejected statement, because on SQLite a sequence exists only
    // as its row in the table.
    qint64 lastSqliteValue(const QString& sequence)
    {
        // As text: the SQLite driver reads an INTEGER column in 32 bits.
        const ReposRows rows = prepared(QStringLiteral("SELECT CAST(Last_Value AS TEXT) FROM %1 WHERE Sequence_Name = ?")
                                            .arg(kSqliteSequenceTable))
                                   .query({sequence});
        if (rows.empty())
            throw ReposError(ReposErrorKind::StatementRejected,
                             QStringLiteral("The sequence \"%1\" does not exist.").arg(sequence));
        return rows.front().value(0).toLongLong();
    }

    void storeSqliteValue(const QString& sequence, qint64 value)
    {
        // As text, which the column's integer affinity turns into its number,
        // so that a sequence past 2^31 does not start again from the negative
        // end.
        prepared(QStringLiteral("UPDATE %1 SET Last_Value = ? WHERE Sequence_Name = ?").arg(kSqliteSequenceTable))
            .exec({QString::number(value), sequence});
    }

    // Answers from memory and does not read the table, whose value may come from another
    // connection's draw.
    qint64 drawnSqliteSequence(const QString& sequence) const
    {
        const auto it = drawn.constFind(sequence.toCaseFolded());
        if (it == drawn.constEnd())
            throw ReposError(ReposErrorKind::StatementRejected,
                             QStringLiteral("The current value of the sequence \"%1\" is not yet defined on this "
                                            "connection: draw its next value first.")
                                 .arg(sequence));
        return *it;
    }

    ReposStatement& prepared(const QString& sql);

    // SQLite's transactions are opened by SQL text because QSqlDatabase::transaction offers no
    // choice between a deferred and an immediate one. The caller has already made sure that none
    // is open.
    void begin(Transaction kind)
    {
        const bool snapshot = kind == Transaction::Snapshot;
        if (dialect == SqlDialect::SQLite) {
            // A deferred transaction reads one state of the database from
            // its first read on; only a writer needs the lock at once.
            run(snapshot ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {});
            inTransaction = true;
            return;
        }
        if (!db.transaction())
            throw connectionError(db.lastError());
        inTransaction = true;
        if (!snapshot)
            return;
        // The first statement of the transaction, before any read.
        try {
            // PostgreSQL refuses to change the isolation level after a transaction's first query,
            // and Oracle wants this as the first statement too.
            run(dialect == SqlDialect::PostgreSQL
                    ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY")
                    : QStringLiteral("SET TRANSACTION READ ONLY"),
                {});
        } catch (const ReposError&) {
            // Otherwise an ordinary transaction would stay open although the caller was told that
            // begin had failed.
            rollbackQuietly();
            throw;
        }
    }

    // On SQLite the reserved values are written inside the same transaction, so they become
    // permanent together with the rows that use them. If a write or the COMMIT fails, reserved and
    // inTransaction keep their values and a rollback can still follow.
    void commit()
    {
        if (dialect == SqlDialect::SQLite) {
            for (auto it = reserved.cbegin(); it != reserved.cend(); ++it)
                storeSqliteValue(it.key(), it.value());
            run(QStringLiteral("COMMIT"), {});
            reserved.clear();
        }
        else if (!db.commit())
            throw connectionError(db.lastError());
        inTransaction = false;
    }

    // The state is reset before the database is asked, so a failing rollback is not tried again by
    // the destructor. Dropping reserved makes the next SQLite draw read the table anew: with 40
    // stored and 41 and 42 drawn, the next value after a rollback is 41 again.
    void rollback()
    {
        inTransaction = false;
        reserved.clear();
        if (dialect == SqlDialect::SQLite)
            run(QStringLiteral("ROLLBACK"), {});
        else if (!db.rollback())
            throw connectionError(db.lastError());
    }

    void rollbackQuietly()
    {
        try {
            rollback();
        } catch (const ReposError&) {
            // The failure that led here is the one to report.
        }
    }

    // Sequence names are put into the SQL text and cannot be bound as parameters, so anything but
    // a plain identifier must be stopped before a statement is built.
    static void checkSequenceName(const QString& sequence)
    {
        if (!IsPlainIdentifier(sequence))
            throw ReposError(ReposErrorKind::StatementRejected,
                             QStringLiteral("\"%1\" is not a sequence name.").arg(sequence));
    }

    // Sequences count in 64 bits, ids in int. The value 2147483647 passes, while 2147483648 throws
    // BadValue instead of wrapping round to a negative id.
    static int checkedId(const QString& sequence, qint64 value)
    {
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            throw ReposError(ReposErrorKind::BadValue,
                             QStringLiteral("The sequence \"%1\" gave %2, beyond the ids the program can hold.")
                                 .arg(sequence)
                                 .arg(value));
        return int(value);
    }

    // The name is checked even for a count of zero or less, which then gives an empty list and
    // draws nothing.
    std::vector<int> sequenceValues(const QString& sequence, int count)
    {
        checkSequenceName(sequence);
        std::vector<int> values;
        if (count <= 0)
            return values;
        values.reserve(std::size_t(count));
        switch (dialect) {
        case SqlDialect::SQLite: {
            const qint64 last = drawSqliteSequence(sequence, count);
            // The draw answers the last value of the block: with last 43 and count 3 the loop
            // starts at 43 - 3 + 1 = 41 and gives 41, 42 and 43.
            for (qint64 value = last - count + 1; value <= last; ++value)
                values.push_back(checkedId(sequence, value));
            break;
        }
        case SqlDialect::PostgreSQL: {
            // One statement draws them all, one a row. The values may have gaps, as other sessions
            // can draw from the sequence at the same time.
            QSqlQuery query =
                run(QStringLiteral("SELECT nextval('%1') FROM generate_series(1, %2)").arg(sequence).arg(count), {});
            for (const ReposRow& row : readRows(query))
                values.push_back(checkedId(sequence, row.value(0).toLongLong()));
            if (int(values.size()) != count)
                throw ReposError(ReposErrorKind::BadValue,
                                 QStringLiteral("The sequence \"%1\" gave %2 values of %3.")
                                     .arg(sequence)
                                     .arg(values.size())
                                     .arg(count));
            // SQL promises no row order without ORDER BY, and callers are promised ascending
            // values.
            std::sort(values.begin(), values.end());
            break;
        }
        case SqlDialect::Oracle:
            for (int i = 0; i < count; ++i)
                values.push_back(sequenceValue(sequence, SequenceUse::Next));
            break;
        }
        return values;
    }

    // SQLite is served straight from the emulation. For the others the Oracle form is built, such
    // as SELECT ids.NEXTVAL FROM dual for a sequence named ids, and translate adapts it to the
    // dialect.
    int sequenceValue(const QString& sequence, SequenceUse use)
    {
        checkSequenceName(sequence);
        qint64 value = 0;
        if (dialect == SqlDialect::SQLite) {
            value = use == SequenceUse::Next ? drawSqliteSequence(sequence) : drawnSqliteSequence(sequence);
        } else {
            const QString sql = QStringLiteral("SELECT %1.%2 FROM dual")
                                    .arg(sequence, use == SequenceUse::Next ? QLatin1String("NEXTVAL")
                                                                            : QLatin1String("CURRVAL"));
            QSqlQuery query = run(translate(sql), {});
            const ReposRows rows = readRows(query);
            if (rows.empty())
                throw ReposError(ReposErrorKind::BadValue,
                                 QStringLiteral("The sequence \"%1\" gave no value.").arg(sequence));
            value = rows.front().value(0).toLongLong();
        }
        return checkedId(sequence, value);
    }
};

struct ReposStatement::Impl {
    // Valid as long as the connection is open, since the connection owns its statements and
    // destroys them first. A ReposStatement reference kept beyond close() dangles.
    ReposConnection::Impl& connection;
    QString text; // as the caller wrote it
    QSqlQuery query;
    std::vector<SequenceParameter> sequences;
    // SQLite's "SELECT seq.CURRVAL FROM dual": the value is the connection's
    // own, so nothing needs to run.
    bool sequenceOnly = false;

    // The parameters with the sequence values drawn for this run.
    QVariantList withSequences(const QVariantList& params)
    {
        QVariantList all = params;
        // Each value goes in at its place among the final parameters and moves the later ones
        // along: parameters a, b and a sequence at index 1 that gives 41 become a, 41, b. The min
        // keeps the index within the list when the caller passed too few parameters.
        for (const SequenceParameter& s : sequences) {
            const qint64 value = s.use == SequenceUse::Next ? connection.drawSqliteSequence(s.sequence)
                                                            : connection.drawnSqliteSequence(s.sequence);
            all.insert(std::min<qsizetype>(s.parameter, all.size()), value);
        }
        return all;
    }

    // Draws before it executes, and binds every position again at each run, so nothing is left
    // over from the run before.
    void run(const QVariantList& params)
    {
        const QVariantList all = withSequences(params);
        for (qsizetype i = 0; i < all.size(); ++i)
            query.bindValue(int(i), ReposConnection::Impl::bindable(all.at(i)));
        if (!query.exec())
            throw connection.statementError(query);
    }
};

// The cache key is the caller's exact text, so two texts that differ only in spacing are prepared
// separately. Later insertions do not disturb the reference returned, because the map holds each
// statement through a pointer.
ReposStatement& ReposConnection::Impl::prepared(const QString& sql)
{
    auto it = statements.find(sql);
    if (it != statements.end())
        return *it->second;
    const PreparedText translated = TranslateForPrepare(dialect, sql);
    auto impl = std::unique_ptr<ReposStatement::Impl>(
        new ReposStatement::Impl{*this, sql, QSqlQuery(db), translated.sequences});
    // True when nothing but one sequence value is left of the statement after translation;
    // simplified() evens out the spacing before the comparison.
    impl->sequenceOnly =
        translated.sequences.size() == 1 && translated.text.simplified() == QLatin1String("SELECT ?");
    impl->query.setForwardOnly(true);
    // A text that cannot be prepared throws before it reaches the cache, so the next call tries it
    // again.
    if (!impl->sequenceOnly && !impl->query.prepare(translated.text))
        throw statementError(impl->query);
    // Uses new because the constructor is private and std::make_unique could not call it.
    return *statements.emplace(sql, std::unique_ptr<ReposStatement>(new ReposStatement(std::move(impl))))
                .first->second;
}

ReposStatement::ReposStatement(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
ReposStatement::~ReposStatement() = default;

int ReposStatement::exec(const QVariantList& params)
{
    callStatementHook(d->text);
    if (d->sequenceOnly) {
        // Still called for its effect: a NEXTVAL has to advance the sequence even though its value
        // is dropped. The -1 says that no row count exists.
        d->withSequences(params);
        return -1;
    }
    d->run(params);
    // Read before finish(), which makes the query inactive and its row count unavailable.
    const int changed = d->query.numRowsAffected();
    d->query.finish();
    return changed;
}

ReposRows ReposStatement::query(const QVariantList& params)
{
    callStatementHook(d->text);
    if (d->sequenceOnly) {
        // Stands in for the column description a database would send, so callers read the one
        // value like any other row.
        static const auto column = std::make_shared<const ReposRow::Columns>(
            ReposRow::Columns{{QStringLiteral("value")}, {{QStringLiteral("value"), 0}}});
        return {ReposRow(column, d->withSequences(params))};
    }
    d->run(params);
    ReposRows rows = d->connection.readRows(d->query);
    // Closes the cursor but keeps the statement prepared for its next run. On SQLite a cursor left
    // open would go on holding its read lock.
    d->query.finish();
    return rows;
}

// Everything is set up on a local object and handed to d at the very end. A throw at any step
// therefore destroys that object, which closes the connection and removes its name. The dialect
// has to be known before the settings that follow, as each belongs to one database.
ReposConnection::ReposConnection(const QString& dataSource, const QString& login, const QString& password,
                                 SetUp setUp)
{
    if (!QSqlDatabase::isDriverAvailable(kQodbc))
        throw ReposError(ReposErrorKind::ConnectionFailure,
                         QStringLiteral("The ODBC driver of QtSql (QODBC) is not installed."));

    auto impl = std::make_unique<Impl>();
    impl->name = QStringLiteral("velkor-repository-%1").arg(++connectionCounter);
    impl->dataSource = dataSource;
    impl->password = password;
    impl->db = QSqlDatabase::addDatabase(kQodbc, impl->name);
    // A server that takes the connection and never answers would hold the
    // program for good.
    impl->db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(RepositoryTimeouts.loginSeconds));
    if (!OpenDataSource(impl->db, dataSource, login, password, setUp))
        throw impl->connectionError(impl->db.lastError());

    impl->dbmsName = impl->readDbmsName();
    impl->dialect = DialectFromDbmsName(impl->dbmsName);
    if (impl->dialect == SqlDialect::SQLite) {
        // The driver opens a database of no file (a temporary or in-memory
        // one) for a data source that names none: whatever is made or stored
        // there is gone as the connection closes.
        QSqlQuery databases = impl->run(QStringLiteral("PRAGMA database_list"), {});
        for (const ReposRow& row : impl->readRows(databases))
            if (row.text(QStringLiteral("name")) == QLatin1String("main") && row.text(QStringLiteral("file")).isEmpty())
                throw ReposError(ReposErrorKind::ConnectionFailure, NoDatabaseFileText(dataSource));
    }
    // PostgreSQL takes a plain number here as milliseconds, so 30 seconds become 30000. The
    // multiplication is done in 64 bits so that a large setting cannot overflow int.
    if (impl->dialect == SqlDialect::PostgreSQL) {
        // A statement waiting for another session's lock gives up instead of
        // freezing the window for as long as the lock is held.
        impl->run(QStringLiteral("SET lock_timeout = %1").arg(qint64(RepositoryTimeouts.lockWaitSeconds) * 1000), {});
    }
    if (setUp == SetUp::ReadOnlySource) {
        if (impl->dialect == SqlDialect::SQLite) {
            impl->run(QStringLiteral("PRAGMA query_only = ON"), {});
            // SQLite's own wait replaces the driver's, whatever its Timeout.
            impl->run(QStringLiteral("PRAGMA busy_timeout = %1")
                          .arg(qint64(RepositoryTimeouts.sourceLockWaitSeconds) * 1000),
                      {});
        } else if (impl->dialect == SqlDialect::PostgreSQL) {
            // A default for the session, which covers later transactions including those of single
            // autocommitted statements.
            impl->run(QStringLiteral("SET default_transaction_read_only = on"), {});
        }
    }
    if (impl->dialect == SqlDialect::SQLite && setUp == SetUp::Repository) {
        // Per connection: foreign keys are off unless asked for. WAL lets a
        // writer go on while another connection reads. How long a writer
        // waits for another is the driver's, set by the data source's
        // "Timeout" attribute.
        impl->run(QStringLiteral("PRAGMA foreign_keys = ON"), {});
        try {
            QSqlQuery wal = impl->run(QStringLiteral("PRAGMA journal_mode = WAL"), {});
            impl->readRows(wal);
        } catch (const ReposError&) {
            // A read-only file keeps the journal it has; reading still works.
        }
    }
    d = std::move(impl);
}

// Defaulted here and not in the header because unique_ptr needs the complete Impl to destroy it. A
// connection that was moved from has no Impl and counts as closed.
ReposConnection::ReposConnection(ReposConnection&&) noexcept = default;
ReposConnection& ReposConnection::operator=(ReposConnection&&) noexcept = default;
ReposConnection::~ReposConnection() = default;

ReposConnection ReposConnection::OpenRepository() { return ReposConnection(ReposConnStr, ReposUser, ReposPassword); }

namespace {
// Every access that needs a live connection goes through this check. As a template it can take the
// private Impl without naming it.
template <typename T> T& open(const std::unique_ptr<T>& d)
{
    if (!d)
        throw ReposError(ReposErrorKind::ConnectionFailure, closedMessage());
    return *d;
}
} // namespace

SqlDialect ReposConnection::dialect() const { return open(d).dialect; }
QString ReposConnection::dbmsName() const { return open(d).dbmsName; }
QString ReposConnection::dataSource() const { return open(d).dataSource; }

// The hook runs after the check for a closed connection but before translation, hence before any
// sequence value is drawn for this statement.
int ReposConnection::exec(const QString& sql, const QVariantList& params)
{
    Impl& impl = open(d);
    callStatementHook(sql);
    QSqlQuery query = impl.run(impl.translate(sql), params);
    return query.numRowsAffected();
}

ReposRows ReposConnection::query(const QString& sql, const QVariantList& params)
{
    Impl& impl = open(d);
    callStatementHook(sql);
    QSqlQuery query = impl.run(impl.translate(sql), params);
    return impl.readRows(query);
}

// Does not call the hook: the statement does so itself at each run.
ReposStatement& ReposConnection::statement(const QString& sql) { return open(d).prepared(sql); }

int ReposConnection::nextId(const QString& sequence) { return open(d).sequenceValue(sequence, SequenceUse::Next); }

int ReposConnection::currentId(const QString& sequence)
{
    return open(d).sequenceValue(sequence, SequenceUse::Current);
}

std::vector<int> ReposConnection::nextIds(const QString& sequence, int count)
{
    return open(d).sequenceValues(sequence, count);
}

// A second begin is a mistake in the program and not a database failure, so it throws
// std::logic_error, which handlers of ReposError do not catch.
void ReposConnection::begin(Transaction kind)
{
    Impl& impl = open(d);
    if (impl.inTransaction)
        throw std::logic_error("a repository transaction is already open on this connection");
    impl.begin(kind);
}

void ReposConnection::commit()
{
    Impl& impl = open(d);
    if (!impl.inTransaction)
        throw std::logic_error("no repository transaction is open on this connection");
    impl.commit();
}

// Without an open transaction this does nothing, unlike commit, so cleanup code may call it after
// someone else has rolled back.
void ReposConnection::rollback()
{
    Impl& impl = open(d);
    if (impl.inTransaction)
        impl.rollback();
}

bool ReposConnection::inTransaction() const { return d && d->inTransaction; }

// Destroys the Impl, which rolls back an open transaction and drops the prepared statements. A
// second call has no effect.
void ReposConnection::close() { d.reset(); }

bool ReposConnection::isOpen() const { return d != nullptr; }

// If begin throws, the object was never constructed and its destructor does not run. A nested
// ReposTransaction therefore fails without rolling back the outer one.
ReposTransaction::ReposTransaction(ReposConnection& connection, ReposConnection::Transaction kind)
    : connection_(connection)
{
    connection_.begin(kind);
}

// A closed connection is skipped because its transaction ended with it, and rollback would throw
// on it.
ReposTransaction::~ReposTransaction()
{
    if (done_ || !connection_.isOpen())
        return;
    try {
        connection_.rollback();
    } catch (const ReposError&) {
        // Unwinding already; the connection ends the transaction when it closes.
    }
}

// done_ is set after the commit has succeeded. When it throws, the destructor still rolls back.
void ReposTransaction::commit()
{
    connection_.commit();
    done_ = true;
}
