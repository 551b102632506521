#pragma once

#include "repository/OdbcConnect.h"
#include "repository/ReposError.h"
#include "repository/ReposRows.h"
#include "repository/SqlDialect.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// One open connection to a repository (or any ODBC data source), through
// QtSql's QODBC driver. Opened for one operation and closed when it goes out
// of scope; an open transaction is rolled back then. While it is open the
// program shows that it is busy (BusyScope).
//
// Statements are written in Oracle's form with positional "?" parameters and
// translated for the connection's dialect (see TranslateStatement). Every
// failure throws ReposError.
//
// Parameters: a null QString is bound as the empty text (texts are never
// null in the model); an invalid QVariant binds SQL NULL.
class ReposStatement;

// How long opening a connection may take (the driver's login timeout), how
// long a statement on PostgreSQL may wait for a lock another session holds,
// and how long a read of an SQLite source database may wait for another
// program's lock, in seconds; each ends in a ConnectionFailure. An SQLite
// repository waits for another writer as long as its data source's own
// "Timeout" says.
struct ReposTimeouts {
    int loginSeconds = 15;
    int lockWaitSeconds = 30;
    int sourceLockWaitSeconds = 5;
};
extern ReposTimeouts RepositoryTimeouts;

class ReposConnection {
public:
    // What is set on a new connection (see ConnectionSetUp).
    using SetUp = ConnectionSetUp;

    // Opens the data source with the login and password (see
    // OpenDataSource). Throws ReposError (ConnectionFailure) when it cannot,
    // or when the data source name or the login is refused.
    ReposConnection(const QString& dataSource, const QString& login, const QString& password,
                    SetUp setUp = SetUp::Repository);
    ReposConnection(ReposConnection&&) noexcept;
    ReposConnection& operator=(ReposConnection&&) noexcept;
    ~ReposConnection();

    // The repository named by the global connection values.
    static ReposConnection OpenRepository();

    SqlDialect dialect() const;
    QString dbmsName() const;
    QString dataSource() const;

    // Runs a statement; answers the number of rows it changed (-1 when the
    // driver cannot tell).
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs a statement and reads every row it returns.
    ReposRows query(const QString& sql, const QVariantList& params = {});

    // The statement prepared once on this connection and kept until it
    // closes: for a statement run many times with other parameters. A
    // sequence's NEXTVAL in it is drawn anew at every run.
    ReposStatement& statement(const QString& sql);

    // The next value of a sequence, and the value this connection drew last
    // from it (an error when it drew none yet, as on every database).
    int nextId(const QString& sequence);
    int currentId(const QString& sequence);
    // The next count values of a sequence, ascending, drawn in one statement
    // (Oracle: one a value); currentId then gives the last of them.
    std::vector<int> nextIds(const QString& sequence, int count);

    // What a transaction is for. Write: on SQLite it takes the write lock at
    // once, so two writers queue instead of failing half way. Snapshot: it
    // only reads, and every statement in it sees the repository as it was at
    // its first read, whatever other connections commit meanwhile
    // (PostgreSQL's repeatable read, Oracle's read-only transaction, SQLite's
    // deferred transaction). A writer goes on meanwhile, except on an SQLite
    // file that is not in WAL mode: there it waits for the snapshot to end,
    // as long as its data source's "Timeout" lets it.
    enum class Transaction { Write, Snapshot };

    // One transaction at a time.
    void begin(Transaction kind = Transaction::Write);
    void commit();
    void rollback();
    bool inTransaction() const;

    void close();
    bool isOpen() const;

private:
    friend class ReposStatement;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A statement prepared on its connection (see ReposConnection::statement).
class ReposStatement {
public:
    ~ReposStatement();
    ReposStatement(const ReposStatement&) = delete;
    ReposStatement& operator=(const ReposStatement&) = delete;

    // As ReposConnection::exec and query, with this statement's text.
    int exec(const QVariantList& params = {});
    ReposRows query(const QVariantList& params = {});

private:
    friend class ReposConnection;
    struct Impl;
    explicit ReposStatement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// Commits only when told; leaving the scope any other way rolls back.
class ReposTransaction {
public:
    explicit ReposTransaction(ReposConnection& connection,
                              ReposConnection::Transaction kind = ReposConnection::Transaction::Write);
    ~ReposTransaction();
    ReposTransaction(const ReposTransaction&) = delete;
    ReposTransaction& operator=(const ReposTransaction&) = delete;

    void commit();

private:
    ReposConnection& connection_;
    bool done_ = false;
};

// Called with the text of each statement (as the caller wrote it) just
// before it runs on any repository connection, never from inside itself:
// where a test comes between two statements of one operation. An empty
// function, the default, does nothing.
void SetStatementHook(std::function<void(const QString& sql)> hook);

// The kind of a failed statement, from its SQLSTATE and the driver's native
// error number.
ReposErrorKind ClassifyStatementError(SqlDialect dialect, const QString& sqlState, int nativeCode);
