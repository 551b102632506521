/*
 * Checks that the repository's tables exist and, if the user agrees, creates them from an SQL
 * script. The check subtracts the tables the database lists from the required ones; if any are
 * left, the user is asked, the script is read, split at semicolons and run statement by statement.
 * Failures of single statements do not decide the outcome: the same check is run again, and its
 * result is the answer.
 */
#include "repository/RepositoryTables.h"

#include "model/OptionsData.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "repository/ReposConnection.h"

#include <QFile>

namespace {

// Turns the busy indicator on for its lifetime, so that every way out of the creation, an
// exception included, turns it off again.
class BusyScope {
public:
    explicit BusyScope(const BusyIndicator& busy) : busy_(busy)
    {
        // The indicator may be an empty std::function, the default argument of the callers, and
        // calling that would throw.
        if (busy_)
            busy_(true);
    }
    ~BusyScope()
    {
        if (busy_)
            busy_(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    // Only a reference is kept, so the indicator must outlive the scope.
    const BusyIndicator& busy_;
};

// Opens the script at SQLScriptPath; while it cannot be, says so and lets
// the user pick another file. Empty when the user gives up.
std::optional<QByteArray> readCreationScript()
{
    // Each creation starts from the default path again; a file chosen earlier in SQLScriptPath is
    // not tried first.
    SQLScriptPath = DefaultSQLPath;
    for (;;) {
        QFile file(SQLScriptPath);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
        prompts().message(QStringLiteral("THE SQL FILE NEEDED FOR THE CREATION OF THE REPOSITORY WAS NOT FOUND!"),
                          QString(), MsgIcon::Exclamation);
        const QString chosen = prompts().openFile(QString(), ProgramFolder(), QStringLiteral("SQL Files (*.sql)"));
        if (chosen.isEmpty())
            return std::nullopt;
        SQLScriptPath = chosen;
        // The choice is saved before the loop tries to open it, so it stays saved even when the
        // file turns out not to open.
        SettingsStore::SaveSetting(QStringLiteral("General"), QStringLiteral("SQLPath"), chosen);
    }
}

} // namespace

QStringList InitRequiredTables() { return RepositoryTableNames(); }

QStringList MissingRepositoryTables(ReposConnection& connection)
{
    // Starts with every required table and strikes out those found, so what remains keeps the
    // order of the required list.
    QStringList missing = InitRequiredTables();
    try {
        for (const ReposRow& row : connection.query(QStringLiteral("SELECT table_name FROM user_tables"))) {
            const QString name = row.text(QStringLiteral("table_name"));
            missing.removeIf([&](const QString& required) { return required.compare(name, Qt::CaseInsensitive) == 0; });
        }
    } catch (const ReposError&) {
        // A failure may come after some names were struck out, so a fresh full list is returned,
        // not the partial one.
        return InitRequiredTables();
    }
    return missing;
}

bool CheckRepositoryTables(ReposConnection& connection, const BusyIndicator& busy)
{
    if (MissingRepositoryTables(connection).isEmpty())
        return true;
    const QString question = QStringList{
        QStringLiteral("SOME OF THE NECESSERY TABLES WERE NOT FOUND!!"),
        QStringLiteral("WOULD YOU LIKE THEM TO BE CREATED?"),
        QStringLiteral("(Creating the repository will cause the loosing of any existing data."),
        QStringLiteral("Choosing Cancel will disable this connection)"),
    }.join(QLatin1String("\r\n"));
    if (prompts().message(question, QStringLiteral("TABLES MISSING"), MsgIcon::Exclamation, MsgButtons::OKCancel)
        != MsgResult::OK)
        return false;
    return CreateRepository(connection, busy);
}

bool CreateRepository(ReposConnection& connection, const BusyIndicator& busy)
{
    // Declared before the script is read, so the indicator is still on while the file prompts and
    // the closing messages are shown.
    BusyScope busyScope(busy);
    const std::optional<QByteArray> script = readCreationScript();
    if (!script)
        return false;
    RunScriptStatements(connection, ReadScriptStatements(*script));

    // Statements may fail one by one without a word; what counts is whether
    // the repository is complete now.
    const QStringList missing = MissingRepositoryTables(connection);
    if (!missing.isEmpty()) {
        prompts().message(QStringLiteral("THE REPOSITORY WAS NOT CREATED!!\r\nTHESE TABLES ARE STILL MISSING: %1")
                              .arg(missing.join(QLatin1String(", "))),
                          QStringLiteral("TABLES MISSING"), MsgIcon::Critical);
        return false;
    }
    prompts().message(QStringLiteral("REPOSITORY CREATED!!"), QStringLiteral("Repositopry Created"),
                      MsgIcon::Information);
    return true;
}

QStringList ReadScriptStatements(const QByteArray& script)
{
    QString text = QString::fromUtf8(script);
    // The byte order mark is not a control character, so the loop below would leave it at the head
    // of the first statement.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QStringList statements;
    QString current;
    // Only the test for blankness trims; the statement keeps its blanks. "A;", a line break,
    // "B;;C" gives "A", " B" and "C".
    const auto finish = [&] {
        if (!current.trimmed().isEmpty())
            statements.append(current);
        current.clear();
    };
    for (const QChar c : std::as_const(text)) {
        // Quotes and SQL comments are not recognised: a semicolon inside either also ends the
        // statement, and since line breaks become blanks, a "--" comment would run on to the next
        // semicolon.
        if (c == u';')
            finish();
        else
            current += c.category() == QChar::Other_Control ? QChar(u' ') : c;
    }
    finish();
    return statements;
}

int RunScriptStatements(ReposConnection& connection, const QStringList& statements)
{
    int failed = 0;
    for (const QString& statement : statements) {
        // The try stands inside the loop so that one refused statement does not keep the later
        // ones from running. Exceptions other than ReposError still end the run.
        try {
            connection.exec(statement);
        } catch (const ReposError&) {
            ++failed;
        }
    }
    return failed;
}
