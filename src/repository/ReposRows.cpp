/*
 * Gives typed access to one row of a result. A column name is turned into a place through the
 * folded-name index, and the value at that place is then converted. The readers by name go through
 * the same lookup, so an unknown column fails alike in each of them, and numbers that cannot be
 * converted raise ReposError instead of becoming 0.
 */
#include "repository/ReposRows.h"

#include "repository/ReposError.h"

ReposRow::ReposRow(std::shared_ptr<const Columns> columns, QVariantList values)
    : columns_(std::move(columns)), values_(std::move(values))
{
}

int ReposRow::indexOf(const QString& column) const
{
    // The keys must have been folded the same way when the index was filled: "Node_ID" and
    // "NODE_ID" both look up "node_id".
    const auto it = columns_->byFoldedName.constFind(column.toCaseFolded());
    if (it == columns_->byFoldedName.constEnd())
        throw ReposError(ReposErrorKind::BadValue,
                         QStringLiteral("The result has no column \"%1\" (it has %2).")
                             .arg(column, columns_->names.join(QLatin1String(", "))));
    return *it;
}

QVariant ReposRow::value(const QString& column) const { return values_.at(indexOf(column)); }

QVariant ReposRow::value(int index) const
{
    // Checked here because QVariantList::at requires a valid index and does not report a bad one
    // as a ReposError.
    if (index < 0 || index >= values_.size())
        throw ReposError(ReposErrorKind::BadValue,
                         QStringLiteral("The result has no column %1 (it has %2 columns).").arg(index).arg(values_.size()));
    return values_.at(index);
}

bool ReposRow::isNull(const QString& column) const { return value(column).isNull(); }

QString ReposRow::text(const QString& column) const
{
    const QVariant v = value(column);
    // Null and the empty text come out alike here; a caller that must tell them apart asks
    // isNull().
    return v.isNull() ? QString(QLatin1String("")) : v.toString();
}

namespace {

int toInteger(const QVariant& v, const QString& what)
{
    bool ok = false;
    // For a null the conversion is not run, so ok stays false and the value takes the error path
    // below, not the 0.
    const qlonglong n = v.isNull() ? 0 : v.toLongLong(&ok);
    // The conversion is made in 64 bits so that a number too large for int is refused, not
    // wrapped: 2147483648 converts but lies one above the maximum.
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw ReposError(ReposErrorKind::BadValue,
                         v.isNull() ? QStringLiteral("The column %1 holds no value where a number is needed.").arg(what)
                                    : QStringLiteral("The column %1 holds \"%2\" where a whole number is needed.")
                                          .arg(what, v.toString()));
    return int(n);
}

} // namespace

int ReposRow::integer(const QString& column) const { return toInteger(value(column), column); }

int ReposRow::integer(int index) const { return toInteger(value(index), QString::number(index)); }

double ReposRow::real(const QString& column) const
{
    const QVariant v = value(column);
    bool ok = false;
    const double x = v.isNull() ? 0 : v.toDouble(&ok);
    if (!ok)
        throw ReposError(ReposErrorKind::BadValue,
                         QStringLiteral("The column %1 holds \"%2\" where a number is needed.").arg(column, v.toString()));
    return x;
}

int ReposRow::columnCount() const { return int(values_.size()); }

bool ReposRow::hasColumn(const QString& column) const { return columns_->byFoldedName.contains(column.toCaseFolded()); }
