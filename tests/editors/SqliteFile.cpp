/*
 * Opens SQLite files for the tests and can keep one locked from a background thread, reporting
 * failures to the running test.
 */
#include "SqliteFile.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

SqliteFile::SqliteFile(const QString& path)
{
    // Full mutex mode, because a lock holder begins its transaction on one thread and rolls it
    // back on another.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << sqlite3_errstr(rc);
}

SqliteFile::~SqliteFile() { sqlite3_close(db_); }

void SqliteFile::exec(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
        ADD_FAILURE() << sql.toStdString() << ": " << (message ? message : "failed");
    sqlite3_free(message);
}

SqliteLockHolder::SqliteLockHolder(const QString& path, int seconds) : file_(path)
{
    // Taken before the thread starts, so the lock is already requested when the constructor
    // returns.
    file_.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    holder_ = std::thread([this, seconds] {
        std::unique_lock lock(mutex_);
        // The flag is checked before waiting, so an early release is not missed.
        released_.wait_for(lock, std::chrono::seconds(seconds), [this] { return release_; });
        file_.exec(QStringLiteral("ROLLBACK"));
    });
}

SqliteLockHolder::~SqliteLockHolder() { release(); }

void SqliteLockHolder::release()
{
    {
        const std::lock_guard lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
    // Lets release() run again from the destructor.
    if (holder_.joinable())
        holder_.join();
}
