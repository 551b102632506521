#pragma once

#include "model/Failure.h"

// Why a repository operation failed.
enum class ReposErrorKind {
    // The connection could not be opened, broke, or the database could not
    // run anything just now (locked, out of space, I/O).
    ConnectionFailure,
    // The database refused the statement itself: a unique or foreign-key
    // violation, a syntax error, a missing table. What the data provider
    // reported as &H80040E14.
    StatementRejected,
    // A value read back is not what the caller needs (a null or a text where a
    // number must be, a column the result does not have).
    BadValue,
    // The stored rows are no longer those the caller read: another window or
    // program has changed or deleted them since.
    Conflict,
};

// A failed repository operation. message() is the database's own text and
// never holds the password.
class ReposError : public Failure {
public:
    ReposError(ReposErrorKind kind, const QString& message, const QString& sqlState = QString(), int nativeCode = 0);

    ReposErrorKind kind() const { return kind_; }
    bool statementRejected() const { return kind_ == ReposErrorKind::StatementRejected; }
    QString message() const { return failureText(); }
    // Five-character SQLSTATE when the driver gave one, else empty.
    QString sqlState() const { return sqlState_; }
    int nativeCode() const { return nativeCode_; }

private:
    ReposErrorKind kind_;
    QString sqlState_;
    int nativeCode_;
};
