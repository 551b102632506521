#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// One row of a result, read by column name without regard to case
// (PostgreSQL reports unquoted names in lower case, Oracle in upper case).
// Asking for a column the result does not have throws ReposError (BadValue).
class ReposRow {
public:
    QVariant value(const QString& column) const;
    QVariant value(int index) const;
    bool isNull(const QString& column) const;
    // The value as text; null gives the empty text.
    QString text(const QString& column) const;
    // The value as a whole number; a null or non-numeric value throws
    // ReposError (BadValue).
    int integer(const QString& column) const;
    int integer(int index) const;
    double real(const QString& column) const;

    int columnCount() const;
    bool hasColumn(const QString& column) const;
    // The place of the column in the row; a column the result lacks throws
    // ReposError (BadValue).
    int indexOf(const QString& column) const;

private:
    friend class ReposConnection;
    friend class ReposStatement;
    struct Columns {
        QStringList names;
        QHash<QString, int> byFoldedName;
    };
    ReposRow(std::shared_ptr<const Columns> columns, QVariantList values);

    std::shared_ptr<const Columns> columns_;
    QVariantList values_;
};

// Every row of a result, read at once: the connection's cursor is closed
// before the caller sees the rows, so another statement may follow at once.
using ReposRows = std::vector<ReposRow>;
