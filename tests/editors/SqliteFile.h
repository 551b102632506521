#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

// A SQLite database file reached through SQLite's own library, beside the
// program's ODBC connections, as another program would reach it: to make a
// source database, or to hold its lock.
class SqliteFile {
public:
    // Opens the file, making it when missing. Fails the test when it cannot.
    explicit SqliteFile(const QString& path);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Runs the statements; fails the test with SQLite's message when one fails.
    void exec(const QString& sql);

private:
    sqlite3* db_ = nullptr;
};

// Holds an exclusive lock on the file, which keeps every other connection
// from reading it, until release() or, at the latest, for `seconds`; the
// waiting is done on a thread of its own, so a read that waits longer than
// that succeeds in the end rather than hanging the test.
class SqliteLockHolder {
public:
    SqliteLockHolder(const QString& path, int seconds);
    ~SqliteLockHolder();
    SqliteLockHolder(const SqliteLockHolder&) = delete;
    SqliteLockHolder& operator=(const SqliteLockHolder&) = delete;

    void release();

private:
    SqliteFile file_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::thread holder_;
};
