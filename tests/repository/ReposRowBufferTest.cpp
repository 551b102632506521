/*
 * Checks that rows gathered in a ReposRowBuffer reach the database complete, in order and in
 * statements it accepts. The limits test and the refusal test need no connection; the
 * parameterised ones create a table, add rows, flush inside a ReposTransaction and read the table
 * back. probeRow derives a row from its key alone, so stored rows can be checked without keeping
 * the ones added.
 */
#include "repository/ReposRowBuffer.h"

#include "TestRepository.h"

#include <gtest/gtest.h>

namespace {

TEST(ReposRowBufferLimits, AStatementStaysWithinItsDatabasesParametersAndOracleWritesARowAtATime)
{
    // Narrow tables get 500 rows; wider ones get fewer, so that rows times columns stays within
    // the parameters. SQLite with 8 columns gets 124 rows, 992 parameters, where a 125th row would
    // make 1000. At 2000 or 9000 columns the answer is still 1, not 0.
    const struct {
        SqlDialect dialect;
        int columns;
        int rows;
    } cases[] = {
        {SqlDialect::PostgreSQL, 6, 500}, {SqlDialect::PostgreSQL, 15, 499}, {SqlDialect::PostgreSQL, 20, 374},
        {SqlDialect::PostgreSQL, 9000, 1}, {SqlDialect::SQLite, 1, 500},      {SqlDialect::SQLite, 8, 124},
        {SqlDialect::SQLite, 2000, 1},     {SqlDialect::Oracle, 6, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReposRowBuffer::RowsPerStatement(c.dialect, c.columns), c.rows)
            << DialectName(c.dialect).toStdString() << ", " << c.columns << " columns";
}

class ReposRowBufferTest : public RepositoryTest {};
INSTANTIATE_REPOSITORY_TEST(ReposRowBufferTest);

// Row k: k, a text (a null QString every third row, an invalid value the
// next), k / 4.
QVariantList probeRow(int k)
{
    const QVariant text = k % 3 == 0 ? QVariant(QString()) : k % 3 == 1 ? QVariant() : QVariant(QStringLiteral("t%1").arg(k));
    return {k, text, k / 4.0};
}

TEST_P(ReposRowBufferTest, RowsAreStoredInOrderWithTheValuesSingleRowsWouldStore)
{
    ReposConnection c = repository().connect();
    c.exec(QStringLiteral("CREATE TABLE Probe (k INTEGER, t TEXT, r DOUBLE PRECISION)"));
    const int chunk = ReposRowBuffer::RowsPerStatement(c.dialect(), 3);
    int next = 0;
    // The sizes sit around the statement limit; 2 * chunk + 3 needs two full statements and one of
    // three rows. next runs on between passes, so a row left over from an earlier pass would show
    // up as a wrong k.
    for (const int rows : {0, 1, chunk - 1, chunk, chunk + 1, 2 * chunk + 3}) {
        SCOPED_TRACE(rows);
        c.exec(QStringLiteral("DELETE FROM Probe"));
        ReposRowBuffer buffer(QStringLiteral("Probe"), 3);
        const int first = next;
        for (int i = 0; i < rows; ++i)
            buffer.add(probeRow(next++));
        EXPECT_EQ(buffer.rows(), rows);
        {
            ReposTransaction t(c);
            buffer.flush(c);
            t.commit();
        }
        EXPECT_EQ(buffer.rows(), 0);
        const ReposRows stored = c.query(QStringLiteral("SELECT k, t, r FROM Probe ORDER BY k"));
        ASSERT_EQ(int(stored.size()), rows);
        for (int i = 0; i < rows; ++i) {
            const ReposRow& row = stored[std::size_t(i)];
            const int k = first + i;
            EXPECT_EQ(row.integer(QStringLiteral("k")), k);
            // Only the invalid QVariant becomes NULL; the null QString of every third row is
            // stored as a text that is not NULL.
            EXPECT_EQ(row.isNull(QStringLiteral("t")), k % 3 == 1) << k;
            EXPECT_EQ(row.text(QStringLiteral("t")), k % 3 == 2 ? QStringLiteral("t%1").arg(k) : QString()) << k;
            EXPECT_EQ(row.real(QStringLiteral("r")), k / 4.0) << k;
        }
    }
}

// Twenty columns: 500 rows a statement would pass the parameters either
// database takes.
TEST_P(ReposRowBufferTest, AWideTableIsWrittenInStatementsItsDatabaseTakes)
{
    ReposConnection c = repository().connect();
    QString columns;
    for (int i = 0; i < 20; ++i)
        columns += QStringLiteral("%1c%2 INTEGER").arg(i ? QStringLiteral(", ") : QString()).arg(i);
    c.exec(QStringLiteral("CREATE TABLE Wide (%1)").arg(columns));
    ReposRowBuffer buffer(QStringLiteral("Wide"), 20);
    for (int k = 0; k < 400; ++k) {
        QVariantList row;
        for (int i = 0; i < 20; ++i)
            row << k * 20 + i;
        buffer.add(row);
    }
    ReposTransaction t(c);
    buffer.flush(c);
    t.commit();
    const ReposRow sums = c.query(QStringLiteral("SELECT COUNT(*) AS n, SUM(c19) AS s FROM Wide")).at(0);
    EXPECT_EQ(sums.integer(QStringLiteral("n")), 400);
    // Row k holds k * 20 + 19 in c19, so over k = 0..399 the sum is 1596000 + 7600 = 1603600. A
    // lost, repeated or shifted row would change it.
    EXPECT_EQ(sums.value(QStringLiteral("s")).toLongLong(), 20LL * 399 * 400 / 2 + 19 * 400);
}

TEST(ReposRowBufferRows, ARowOfTheWrongWidthIsRefused)
{
    ReposRowBuffer buffer(QStringLiteral("Probe"), 3);
    EXPECT_THROW(buffer.add({1, 2}), std::invalid_argument);
    EXPECT_THROW(ReposRowBuffer(QStringLiteral("Probe; DROP"), 3), std::invalid_argument);
    // The refused row must leave nothing behind in the buffer.
    EXPECT_EQ(buffer.rows(), 0);
}

} // namespace
