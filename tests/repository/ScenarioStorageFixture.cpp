/*
 * Sets up a test repository with a small type catalogue, builds scenarios in memory, saves and
 * loads them, and turns both the database rows and the in-memory records into text or numbers that
 * a test can compare. SetUp creates the database and fills the global type names, and TearDown
 * empties those globals again. RichScenario, Describe and IdsOf work on the memory side,
 * StoredRows, the counts and DanglingRows on the stored side, while SaveAcknowledged and
 * LoadQuietly cross between the two and check the fingerprint. Triggers and dropped references let
 * a test make the database ignore, refuse or accept rows it otherwise would not.
 */
#include "ScenarioStorageFixture.h"

#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "repository/TypesLoadFunctions.h"

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// The catalogue names are globals that outlive a single test, so each is replaced by an empty
// object; otherwise the next test would start with the names of this one's repository.
void clearCatalogNames()
{
    DataTypeNames = CatalogNames();
    FunctionTypeNames = CatalogNames();
    ActTypeNames = CatalogNames();
    ActTypeLDLs = CatalogNames();
}

// NULL gets a visible marker because toString() would turn it into an empty string, and a
// comparison of rows could then not tell NULL from stored empty text.
QString value(const ReposRow& row, int column)
{
    const QVariant v = row.value(column);
    return v.isNull() ? s("<null>") : v.toString();
}

// Works for attributes and for activity and function parameters alike, since they share Key, Tag,
// SubNode_ID, NodeKind and ParentKeyName. Name and type are passed in because their field names
// differ, Attribute_Name in one and Parameter_Name in the other.
template <typename Member>
QString memberLine(const char* what, const Member& m, const QString& name, int type)
{
    // An arg() call fills the lowest-numbered markers still left, so the calls must stay in the
    // order of the markers: the first takes %1 to %3, the next %4, and so on.
    return QStringLiteral("  %1 %2 name=%3 type=%4 tag=%5 id=%6 kind=%7 parent=%8")
        .arg(s(what), m.Key, name)
        .arg(type)
        .arg(m.Tag)
        .arg(m.SubNode_ID)
        .arg(m.NodeKind)
        .arg(m.ParentKeyName);
}

template <typename List>
void describeEntries(QStringList& lines, const char* list, const List& entries)
{
    for (const auto& e : entries) {
        // Provider and regulator entries carry the same facts under different field names. The
        // choice has to be made at compile time: with a plain if, both branches would be compiled
        // for each list type, and one of them would name fields the entry does not have.
        if constexpr (std::is_same_v<typename List::Pointer, std::shared_ptr<ProviderProperties>>)
            lines << QStringLiteral("    %1 %2 of %3 kind %4 line %5")
                         .arg(s(list), e->Provider_Key, e->Provider_Name)
                         .arg(e->Provider_Type)
                         .arg(e->LineIndex);
        else
            lines << QStringLiteral("    %1 %2 of %3 kind %4 line %5")
                         .arg(s(list), e->Regulator_Key, e->Regulator_name)
                         .arg(e->Regulator_type)
                         .arg(e->LineIndex);
    }
}

void describeActivity(QStringList& lines, ActivityProperties& A)
{
    lines << QStringLiteral("  activity id=%1 name=%2 type=%3 schema=%4 descr=%5 log=%6 sql=%7 ldl=%8 changed=%9")
                 .arg(A.NodeID)
                 .arg(A.Act_Name)
                 .arg(A.Act_Type)
                 .arg(A.Act_SchemaNo)
                 .arg(A.Act_Description, A.Act_Log, A.Act_SQL, A.Act_LDL)
                 .arg(A.Changed);
    // Inputs are listed without their ProvidedFrom entries, and outputs below without
    // RegulatorFor. RichScenario marks both as not stored, so printing them would bring
    // memory-only links into a text meant for comparing what storage keeps.
    for (const auto& input : *A.Act_Inputs())
        lines << memberLine("input", *input, input->Attribute_Name, input->Attribute_Type);
    for (const auto& output : *A.Act_Outputs()) {
        lines << memberLine("output", *output, output->Attribute_Name, output->Attribute_Type);
        describeEntries(lines, "ProvidedFrom", *output->ProvidedFrom());
        describeEntries(lines, "RegulatedFrom", *output->RegulatedFrom());
        describeEntries(lines, "ProviderFor", *output->ProviderFor());
    }
    for (const auto& parameter : *A.Act_Parameters()) {
        lines << memberLine("parameter", *parameter, parameter->Parameter_Name, parameter->Parameter_Type);
        describeEntries(lines, "RegulatedFrom", *parameter->RegulatedFrom());
    }
    for (const auto& f : *A.Act_Functions()) {
        lines << QStringLiteral("  function %1 type=%2 source=%3 id=%4 kind=%5 parent=%6")
                     .arg(f->Function_Key)
                     .arg(f->Function_Type)
                     .arg(f->Function_Source)
                     .arg(f->FunctionID)
                     .arg(f->NodeKind)
                     .arg(f->ParentKeyName());
        for (const auto& input : *f->Function_Inputs()) {
            // Function parameters are indented two further spaces than the activity's own members
            // and name their ParentFunctionActivity, so an input of a function cannot be mistaken
            // for an input of the activity.
            lines << QStringLiteral("  ") + memberLine("input", *input, input->Parameter_Name, input->Parameter_Type) +
                         QStringLiteral(" of ") + input->ParentFunctionActivity;
            describeEntries(lines, "RegulatedFrom", *input->RegulatedFrom());
        }
        for (const auto& output : *f->Function_Outputs())
            lines << QStringLiteral("  ") + memberLine("output", *output, output->Parameter_Name, output->Parameter_Type) +
                         QStringLiteral(" of ") + output->ParentFunctionActivity;
    }
}

void describeRecordSet(QStringList& lines, RecordSetProperties& R)
{
    lines << QStringLiteral("  recordset id=%1 name=%2 sql=%3 changed=%4")
                 .arg(R.NodeID)
                 .arg(R.RecordSet_Name, R.RecordSet_SQL)
                 .arg(R.Changed);
    for (const auto& attribute : *R.RecordSet_Outputs()) {
        const QString* column = R.DB2Key()->Find(attribute->Key);
        lines << memberLine("attribute", *attribute, attribute->Attribute_Name, attribute->Attribute_Type) +
                     QStringLiteral(" db=") + (column ? *column : s("<none>"));
        describeEntries(lines, "ProviderFor", *attribute->ProviderFor());
    }
    // The loop above only shows mappings that belong to an attribute. The total also reveals
    // surplus entries whose key matches none.
    lines << QStringLiteral("  db2key entries %1").arg(R.DB2Key()->Count());
}

} // namespace

// The order matters: StoredRows lists its rows in it, and RichScenarioCounts pairs its numbers
// with the tables by position. A table added here needs a number at the same place there.
const QStringList& ScenarioTables()
{
    static const QStringList tables = {
        s("Scenarios"),         s("ScenarioNodes"), s("Activities"), s("ActivitySubNodes"),
        s("ActivityFunctions"), s("FunctionSubNodes"), s("RecordSets"), s("RecordSetOutputs"),
        s("RelationShips"),     s("Comments"),      s("Lines"),
    };
    return tables;
}

void ScenarioStorageTest::SetUp()
{
    RepositoryTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be asked for here before the repository is used.
    if (HasFatalFailure())
        return;
    if (ShippedCatalog())
        repository().createAsShipped();
    else
        repository().create();
    repository().useAsRepository();
    CurrentUser = s("u");
    SavedScenarioCaption.clear();
    InitKeySeparators();

    // A repository made by create() gets its few types from here; with the shipped catalogue
    // nothing is added. The rows must go in before the three Load calls below, which fill the
    // global names that TearDown clears.
    if (!ShippedCatalog()) {
        ReposConnection c = connect();
        for (const char* type : {"VARCHAR", "NUMBER", "DATE"})
            c.exec(s("INSERT INTO DataTypes VALUES (?)"), {s(type)});
        for (const char* type : {"Upper", "DateAdd"})
            c.exec(s("INSERT INTO FunctionTypes VALUES (?,?)"), {s(type), s("")});
        for (const char* type : {"Filter", "Join"})
            c.exec(s("INSERT INTO ActivityTypes VALUES (?,?,?,?,?,?,?)"),
                   {s(type), s(""), s(""), 1, 0, 0, s("")});
    }
    LoadDataTypes();
    LoadFunctionTypeNames();
    LoadActivityTypeNames();
}

void ScenarioStorageTest::TearDown()
{
    // The globals are reset before the base class takes down its part, in the reverse order of
    // SetUp.
    clearCatalogNames();
    CurrentUser.clear();
    SavedScenarioCaption.clear();
    RepositoryTest::TearDown();
}

// Reads over a connection of its own and so sees committed work only. To look at rows inside a
// transaction that is still open, pass that transaction's connection to the other overload.
QStringList ScenarioStorageTest::StoredRows()
{
    ReposConnection c = connect();
    return StoredRows(c);
}

// Gives one string for each row, the table name followed by all column values in column order. A
// row of Lines holding 3, NULL and x would read "Lines: 3|<null>|x". Tables without rows add
// nothing, so two snapshots are equal only if no table gained, lost or changed a row.
QStringList ScenarioStorageTest::StoredRows(ReposConnection& c)
{
    QStringList rows;
    for (const QString& table : ScenarioTables())
        for (const ReposRow& row : c.query(QStringLiteral("SELECT * FROM %1").arg(table))) {
            QStringList values;
            for (int i = 0; i < row.columnCount(); ++i)
                values << value(row, i);
            rows << table + s(": ") + values.join(u'|');
        }
    return rows;
}

int ScenarioStorageTest::Count(const QString& table)
{
    // COUNT(*) gives one row even for an empty table, so at(0) is valid and the result is then 0.
    return connect().query(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table)).at(0).integer(0);
}

std::map<QString, int> ScenarioStorageTest::Counts()
{
    ReposConnection c = connect();
    std::map<QString, int> counts;
    for (const QString& table : ScenarioTables())
        counts[table] = c.query(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table)).at(0).integer(0);
    return counts;
}

// The rows expected after RichScenario has been stored the given number of times, in the same form
// as Counts() so that the two maps compare directly.
std::map<QString, int> ScenarioStorageTest::RichScenarioCounts(int times)
{
    // These follow the order of ScenarioTables and the content of RichScenario. The 7
    // relationships, for example, are 2 provider links of RS1's attributes, 3 links of OUT1, 1
    // regulator of P1 and 1 of In1. Any change to that scenario must be carried over here.
    const std::vector<int> rows = {1, 5, 1, 4, 1, 2, 2, 3, 7, 1, 8};
    std::map<QString, int> counts;
    for (int i = 0; i < ScenarioTables().size(); ++i)
        counts[ScenarioTables()[i]] = times * rows[std::size_t(i)];
    return counts;
}

// The condition becomes part of the SQL text, while params are bound to its placeholders in the
// order they appear.
int ScenarioStorageTest::Count(const QString& table, const QString& where, const QVariantList& params)
{
    return connect().query(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE %2").arg(table, where), params).at(0).integer(0);
}

void ScenarioStorageTest::SaveAcknowledged(MemoryScenarioCanvas& canvas, bool saveAs)
{
    // The answer has to be queued before the save, which shows its message and needs the reply
    // while it runs.
    scripted.answer(MsgResult::OK);
    const std::size_t before = scripted.calls().size();
    ASSERT_TRUE(SaveScenario(canvas, saveAs));
    // Makes sure the save itself showed a message; without it the checks below could read one left
    // by an earlier call. As in any helper, a failed ASSERT ends only this function, and the
    // calling test goes on unless it checks HasFatalFailure.
    ASSERT_GT(scripted.calls().size(), before);
    EXPECT_EQ(scripted.last().text, s("Saved"));
    EXPECT_EQ(scripted.last().title, canvas.Caption());
    EXPECT_EQ(scripted.last().icon, MsgIcon::None);
    EXPECT_EQ(scripted.last().buttons, MsgButtons::OK);
    // What the save worked out is what the next one reads.
    ReposConnection c = ReposConnection::OpenRepository();
    EXPECT_EQ(canvas.StoredFingerprint(), ReadScenarioFingerprint(c, canvas.ScenarioID()));
}

// Loads a scenario and expects no message and no reported problems. Because it returns a value it
// cannot use the ASSERT macros, so failures are recorded and the function carries on.
std::unique_ptr<MemoryScenarioCanvas> ScenarioStorageTest::LoadQuietly(int scenarioId)
{
    const std::size_t before = scripted.calls().size();
    const std::optional<LoadedScenario> loaded = ReadScenario(scenarioId);
    // The text after << is evaluated only if the expectation fails, so last() is not asked for
    // when no message has been shown at all.
    EXPECT_EQ(scripted.calls().size(), before) << "the load showed \"" << scripted.last().text.toStdString() << "\"";
    if (!loaded) {
        ADD_FAILURE() << "scenario " << scenarioId << " did not load";
        // An empty canvas instead of a null pointer lets the caller run on after the recorded
        // failure without dereferencing null.
        return std::make_unique<MemoryScenarioCanvas>();
    }
    EXPECT_TRUE(loaded->Problems.isEmpty()) << loaded->Problems.join(u'\n').toStdString();
    // What the load worked out is what the next save reads.
    ReposConnection c = ReposConnection::OpenRepository();
    EXPECT_EQ(loaded->Fingerprint, ReadScenarioFingerprint(c, scenarioId));
    return MemoryScenarioCanvas::FromLoaded(*loaded);
}

// Collects rows that refer to a parent that is not there, in the text form of StoredRows. An empty
// list means that none of the checks found such a row. A row that breaks both halves of one check
// still appears once.
QStringList ScenarioStorageTest::DanglingRows()
{
    // A relationship can belong to a member of an activity, a function parameter or a recordset
    // attribute, so its SubNode_ID is looked for in the ids of all three tables together.
    const char* subNodeIds = "SELECT SubNode_ID FROM ActivitySubNodes UNION SELECT SubNode_ID FROM FunctionSubNodes "
                             "UNION SELECT Output_ID FROM RecordSetOutputs";
    // Each pair holds the table to name in the result and the query for its orphans. Lines refer
    // to nodes by name and not by id, so both labels are matched against Node_Name within the same
    // scenario. A line with a NULL label is reported too, since no name equals NULL.
    const std::pair<const char*, QString> checks[] = {
        {"RelationShips",
         s("SELECT * FROM RelationShips WHERE Node_ID NOT IN (SELECT Node_ID FROM ScenarioNodes) OR SubNode_ID NOT "
           "IN (%1)")
             .arg(s(subNodeIds))},
        {"ScenarioNodes", s("SELECT * FROM ScenarioNodes WHERE Scenario_ID NOT IN (SELECT Scenario_ID FROM Scenarios)")},
        {"Activities", s("SELECT * FROM Activities WHERE Activity_ID NOT IN (SELECT Node_ID FROM ScenarioNodes)")},
        {"RecordSets", s("SELECT * FROM RecordSets WHERE RecordSet_ID NOT IN (SELECT Node_ID FROM ScenarioNodes)")},
        {"Comments", s("SELECT * FROM Comments WHERE Comment_ID NOT IN (SELECT Node_ID FROM ScenarioNodes)")},
        {"ActivitySubNodes",
         s("SELECT * FROM ActivitySubNodes WHERE Activity_ID NOT IN (SELECT Activity_ID FROM Activities)")},
        {"ActivityFunctions",
         s("SELECT * FROM ActivityFunctions WHERE Activity_ID NOT IN (SELECT Activity_ID FROM Activities)")},
        {"FunctionSubNodes",
         s("SELECT * FROM FunctionSubNodes WHERE Function_ID NOT IN (SELECT Function_ID FROM ActivityFunctions)")},
        {"RecordSetOutputs",
         s("SELECT * FROM RecordSetOutputs WHERE RecordSet_ID NOT IN (SELECT RecordSet_ID FROM RecordSets)")},
        {"Lines",
         s("SELECT * FROM Lines l WHERE NOT EXISTS (SELECT 1 FROM ScenarioNodes n WHERE n.Scenario_ID=l.Scenario_ID "
           "AND n.Node_Name=l.From_Label) OR NOT EXISTS (SELECT 1 FROM ScenarioNodes n WHERE "
           "n.Scenario_ID=l.Scenario_ID AND n.Node_Name=l.To_Label)")},
    };
    ReposConnection c = connect();
    QStringList rows;
    for (const auto& [table, sql] : checks)
        for (const ReposRow& row : c.query(sql)) {
            QStringList values;
            for (int i = 0; i < row.columnCount(); ++i)
                values << value(row, i);
            rows << s(table) + s(": ") + values.join(u'|');
        }
    return rows;
}

namespace {

// A row trigger of the test's, made on either database: it acts (SQLite's
// statement, or PL/pgSQL) when the condition holds, or always without one.
void createTrigger(ReposConnection& c, const QString& name, const QString& event, const QString& table,
                   const QString& condition, const QString& sqliteAction, const QString& plpgsqlAction)
{
    // SQLite takes the condition in the WHEN clause. PostgreSQL allows no subquery there, and
    // RefuseInsertsInto passes one, so on that side the condition moves into an IF within the
    // trigger function.
    if (c.dialect() == SqlDialect::SQLite) {
        c.exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 %4 BEGIN %5; END")
                   .arg(name, event, table, condition.isEmpty() ? QString() : s("WHEN ") + condition, sqliteAction));
        return;
    }
    // With a condition, RETURN NEW lets the row through whenever the condition does not hold.
    // Without one the action stands alone, so it must itself return or raise, as RETURN NULL and
    // RAISE EXCEPTION do.
    const QString body = condition.isEmpty() ? plpgsqlAction + u';'
                                             : QStringLiteral("IF %1 THEN %2; END IF; RETURN NEW;").arg(condition, plpgsqlAction);
    // The function must exist before the trigger that calls it. OR REPLACE is needed because
    // dropTrigger leaves the function behind, and a test may set the same trigger a second time.
    c.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %2 END $$")
               .arg(name, body));
    c.exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_fn()").arg(name, event, table));
}

// PostgreSQL trigger names belong to a table, which the statement therefore has to name; SQLite
// drops by the trigger's name alone.
void dropTrigger(ReposConnection& c, const QString& name, const QString& table)
{
    if (c.dialect() == SqlDialect::SQLite)
        c.exec(QStringLiteral("DROP TRIGGER %1").arg(name));
    else
        c.exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
}

} // namespace

// Makes updates of the table succeed without changing a row: RAISE(IGNORE) and a BEFORE trigger
// returning NULL both drop the row's update with no error. PassUpdatesAgain finds the trigger by
// the same skip_ prefix.
void ScenarioStorageTest::SkipUpdatesOf(const QString& table)
{
    ReposConnection c = connect();
    createTrigger(c, QStringLiteral("skip_") + table, s("BEFORE UPDATE"), table, QString(), s("SELECT RAISE(IGNORE)"),
                  s("RETURN NULL"));
}

void ScenarioStorageTest::PassUpdatesAgain(const QString& table)
{
    ReposConnection c = connect();
    dropTrigger(c, QStringLiteral("skip_") + table, table);
}

// Lets the table fill to fromRow - 1 rows and fails each insert after that. With fromRow 3 the
// condition is a count of at least 2, so two rows go in and the third raises an error. Rows
// already present count as well. For fromRow 1 or less there is no condition and the first insert
// fails.
void ScenarioStorageTest::RefuseInsertsInto(const QString& table, int fromRow)
{
    ReposConnection c = connect();
    const QString condition =
        fromRow > 1 ? QStringLiteral("(SELECT COUNT(*) FROM %1) >= %2").arg(table).arg(fromRow - 1) : QString();
    createTrigger(c, QStringLiteral("refuse_") + table, s("BEFORE INSERT"), table, condition,
                  s("SELECT RAISE(ABORT, 'refused by the test')"), s("RAISE EXCEPTION 'refused by the test'"));
}

void ScenarioStorageTest::AcceptInsertsAgain(const QString& table)
{
    ReposConnection c = connect();
    dropTrigger(c, QStringLiteral("refuse_") + table, table);
}

// Gives a connection on which rows with unknown type numbers can be written. Use the returned
// connection for that: in SQLite the setting belongs to this connection alone and switches off all
// its foreign keys, whereas in PostgreSQL the five constraints are gone for every connection.
ReposConnection ScenarioStorageTest::WithoutTypeReferences()
{
    ReposConnection c = connect();
    if (c.dialect() == SqlDialect::SQLite) {
        c.exec(s("PRAGMA foreign_keys = OFF"));
        return c;
    }
    const std::pair<const char*, const char*> references[] = {
        {"Activities", "Activity_Type_Ref"},       {"ActivitySubNodes", "SubNode_Type_Ref"},
        {"ActivityFunctions", "Function_Type_Ref"}, {"FunctionSubNodes", "SubNode_Type_Ref"},
        {"RecordSetOutputs", "Output_Type_Ref"},
    };
    // Builds the names PostgreSQL gives to unnamed foreign keys, in lower case as it folds
    // unquoted identifiers: Activities and Activity_Type_Ref make
    // activities_activity_type_ref_fkey.
    for (const auto& [table, column] : references)
        c.exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2_%3_fkey")
                   .arg(s(table), s(table).toLower(), s(column).toLower()));
    return c;
}

std::shared_ptr<ActivityProperties> TypedActivity(const QString& name, int type)
{
    auto A = std::make_shared<ActivityProperties>();
    A->Act_Name = name;
    A->Act_Type = type;
    A->Act_Inputs()->SetChanged(true); // as every new activity node
    return A;
}

// Builds a scenario that puts at least one row into each table of ScenarioTables: two recordsets
// around an activity with a function, a comment and a log node. It also holds links that are not
// stored, so its counts test what a save leaves out.
std::unique_ptr<MemoryScenarioCanvas> RichScenario(const QString& caption)
{
    auto canvas = std::make_unique<MemoryScenarioCanvas>(caption);

    auto rs1 = std::make_shared<RecordSetProperties>();
    rs1->RecordSet_Name = s("RS1");
    rs1->RecordSet_SQL = s("SELECT AU_ID,TITLE FROM T");
    for (const char* key : {"AU_ID", "TITLE"}) {
        const auto attribute = rs1->RecordSet_Outputs()->Add(s(key), 0, s(key));
        attribute->ParentKeyName = s("RS1");
        rs1->DB2Key()->Add(s("DSN.T.") + s(key), s(key));
    }
    // The far end of the links that A1's inputs hold in ProvidedFrom below. This is the end that
    // gets stored, giving two relationship rows and not four.
    rs1->RecordSet_Outputs()->Item(s("AU_ID"))->ProviderFor()->Add(s("A1"), SourceKindInputFromRecordSet, s("A1.IN.AU_ID"));
    rs1->RecordSet_Outputs()->Item(s("TITLE"))->ProviderFor()->Add(s("A1"), SourceKindInputFromRecordSet, s("A1.IN.TITLE"));
    canvas->AddNode(StoredNodeRecordSet, s("RS1"), rs1, 56.25, 120, 1050, 450);

    auto a1 = TypedActivity(s("A1"));
    a1->Act_SchemaNo = 2;
    a1->Act_Description = s("keeps rows");
    a1->Act_Log = s("/tmp/a1.log");
    a1->Act_SQL = s("SELECT * FROM T WHERE AU_ID > 0");
    a1->Act_LDL = s("a(X) <- b(X).");
    for (const char* key : {"AU_ID", "TITLE"}) {
        const auto input = a1->Act_Inputs()->Add(s(key), 0, SourceKindInputFromRecordSet, s(key));
        input->ParentKeyName = s("A1");
        // Not stored: the recordset's end is.
        input->ProvidedFrom()->Add(s("RS1"), SourceKindInputFromRecordSet, s("RS1.") + s(key));
    }
    const auto out1 = a1->Act_Outputs()->Add(s("OUT1"), 1, SourceKindTypeOutput, s("OUT1"));
    out1->ParentKeyName = s("A1");
    // Links to A1's own inputs and parameters use a key that starts with a dot, without the node's
    // name. The function's output in the next line carries the full function key, A1.F1, instead.
    out1->ProvidedFrom()->Add(s("A1"), SourceKindInputFromActivity, s(".IN.AU_ID"));
    out1->RegulatedFrom()->Add(s("A1"), SourceKindFunctionOutput, s("A1.F1.OUT.Out1"));
    out1->ProviderFor()->Add(s("RS2"), SourceKindActivityOutput, s("RS2.OUT1"));
    out1->RegulatorFor()->Add(s("A1"), SourceKindParameter, s(".PARAM.P1")); // not stored
    const auto p1 = a1->Act_Parameters()->Add(s("P1"), 1, SourceKindTypeParameter, s("P1"));
    p1->ParentKeyName = s("A1");
    p1->RegulatedFrom()->Add(s("RS1"), SourceKindRecordSet, s("RS1.TITLE"));
    const auto f1 = a1->Act_Functions()->Add(s("F1"), 0, std::make_shared<Function_Inputs>(),
                                             std::make_shared<Function_Outputs>(), s("A1.F1"));
    f1->Function_Key = s("A1.F1");
    f1->Function_Source = SourceKindTypeFunction;
    f1->NodeKind = NodeKindFunction;
    const auto in1 = f1->Function_Inputs()->Add(s("In1"), 0, s("In1"));
    in1->NodeKind = NodeKindFunctionInput;
    in1->RegulatedFrom()->Add(s("A1"), SourceKindInputToFunction, s(".IN.TITLE"));
    f1->Function_Outputs()->Add(s("Out1"), 0, s("Out1"))->NodeKind = NodeKindFunctionOutput;
    f1->SetParentKeyName(s("A1"));
    // Runs once the parameters are added and Function_Key is set, since it copies that key: the
    // parent of In1 and Out1 is A1.F1, while the parent of the function is A1.
    for (const auto& parameter : *f1->Function_Inputs())
        parameter->ParentKeyName = f1->Function_Key;
    for (const auto& parameter : *f1->Function_Outputs())
        parameter->ParentKeyName = f1->Function_Key;
    canvas->AddNode(StoredNodeActivity, s("A1"), a1, 2000.5, 130, 1050, 450);

    auto rs2 = std::make_shared<RecordSetProperties>();
    rs2->RecordSet_Name = s("RS2");
    rs2->RecordSet_Outputs()->Add(s("OUT1"), 1, s("OUT1"))->ParentKeyName = s("RS2");
    rs2->DB2Key()->Add(s("DSN.U.OUT1"), s("OUT1"));
    // Positions such as 140.75, 56.25 and 2000.5 have a fraction so that rounding to whole numbers
    // on the way through storage would show up in Describe.
    canvas->AddNode(StoredNodeRecordSet, s("RS2"), rs2, 4000, 140.75, 1200, 500);

    auto note = std::make_shared<CommentProperties>();
    note->Comment = s("a note\r\non two lines");
    canvas->AddNode(StoredNodeComment, s("Note1"), note, 100, 1500, 1500, 750);
    // A log node has no table of its own among ScenarioTables; it accounts for the fifth row of
    // ScenarioNodes, next to two recordsets, one activity and one comment.
    canvas->AddNode(StoredNodeLog, s("LOG1"), std::make_shared<LogRecord>(), 2000, 1500, 1050, 450);

    // RS1 to A1 and A1 to RS2 are each joined three times, with different numbers. Edges mixed up
    // or merged by their labels alone would therefore be noticed.
    canvas->AddEdge(s("RS1"), s("A1"), 0, 2, 4, 0);
    canvas->AddEdge(s("A1"), s("RS2"), 0, 2, 4, 1);
    canvas->AddEdge(s("A1"), s("RS2"), 1, 3, 1, 2);
    canvas->AddEdge(s("RS1"), s("A1"), 2, 1, 3, 3);
    canvas->AddEdge(s("RS1"), s("A1"), 3, 4, 2, 0);
    canvas->AddEdge(s("Note1"), s("A1"), 4, 1, 1, 1);
    canvas->AddEdge(s("A1"), s("RS2"), 5, 2, 2, 2);
    canvas->AddEdge(s("LOG1"), s("A1"), 4, 3, 3, 3);
    return canvas;
}

// Writes nodes and edges as text in the order of the two vectors, so a canvas can be compared
// before saving and after loading, and a mismatch shows which value differs.
QStringList Describe(const std::vector<ScenarioNode>& nodes, const std::vector<ScenarioEdge>& edges)
{
    QStringList lines;
    for (const ScenarioNode& node : nodes) {
        lines << QStringLiteral("node %1 %2 at %3,%4 size %5x%6")
                     .arg(node.NodeType)
                     .arg(node.Caption)
                     .arg(node.Left)
                     .arg(node.Top)
                     .arg(node.Width)
                     .arg(node.Height);
        // The node holds its record through the base type, and the casts find out which kind it
        // is. A record of none of the four kinds, or a null one, leaves just the node line.
        NodeRecord* record = node.Properties.get();
        if (auto* A = dynamic_cast<ActivityProperties*>(record))
            describeActivity(lines, *A);
        else if (auto* R = dynamic_cast<RecordSetProperties*>(record))
            describeRecordSet(lines, *R);
        else if (auto* C = dynamic_cast<CommentProperties*>(record))
            lines << QStringLiteral("  comment id=%1 text=%2 changed=%3").arg(C->NodeID).arg(C->Comment).arg(C->Changed);
        else if (auto* L = dynamic_cast<LogRecord*>(record))
            lines << QStringLiteral("  log id=%1").arg(L->NodeID);
    }
    for (const ScenarioEdge& edge : edges)
        lines << QStringLiteral("edge %1(%2) -> %3(%4) type %5 angle %6")
                     .arg(edge.FromLabel.value_or(s("<none>")))
                     .arg(edge.FromGrabbingPoint)
                     .arg(edge.ToLabel.value_or(s("<none>")))
                     .arg(edge.ToGrabbingPoint)
                     .arg(edge.EdgeType)
                     .arg(edge.Angle);
    return lines;
}

// Takes a node and the edges touching it off the canvas and returns the id it had, so a test can
// look for its rows afterwards. The caption must exist, as the node found is dereferenced at once.
// Links to it in the records of other nodes stay.
int RemoveNode(MemoryScenarioCanvas& canvas, const QString& caption)
{
    const auto record = canvas.Node(caption)->Properties;
    int id = 0;
    if (auto* A = dynamic_cast<ActivityProperties*>(record.get()))
        id = A->NodeID;
    else if (auto* R = dynamic_cast<RecordSetProperties*>(record.get()))
        id = R->NodeID;
    else if (auto* C = dynamic_cast<CommentProperties*>(record.get()))
        id = C->NodeID;
    else if (auto* L = dynamic_cast<LogRecord*>(record.get()))
        id = L->NodeID;
    std::erase_if(canvas.nodes, [&](const ScenarioNode& n) { return n.Caption == caption; });
    // An edge goes if either end has the caption; an end without a label never matches. Removing
    // RS2 from RichScenario drops three edges, removing A1 all eight.
    std::erase_if(canvas.edges, [&](const ScenarioEdge& e) { return e.FromLabel == caption || e.ToLabel == caption; });
    return id;
}

// Flattens the ids of a canvas into one list in a fixed order, the scenario's own first, so that
// two calls show whether anything in between altered an id. RichScenario gives 17 entries: 1 for
// the scenario, 3 for RS1, 9 for A1, 2 for RS2 and 1 each for the note and the log.
std::vector<int> IdsOf(const MemoryScenarioCanvas& canvas)
{
    std::vector<int> ids{canvas.ScenarioID()};
    for (const ScenarioNode& node : canvas.nodes) {
        NodeRecord* record = node.Properties.get();
        if (auto* A = dynamic_cast<ActivityProperties*>(record)) {
            ids.push_back(A->NodeID);
            // Not an id but the changed flag of the inputs, -1 for changed and -2 for unchanged,
            // so that a flag set or cleared along the way makes the lists differ too.
            ids.push_back(A->Act_Inputs()->Changed() ? -1 : -2);
            for (const auto& m : *A->Act_Inputs())
                ids.push_back(m->SubNode_ID);
            for (const auto& m : *A->Act_Outputs())
                ids.push_back(m->SubNode_ID);
            for (const auto& m : *A->Act_Parameters())
                ids.push_back(m->SubNode_ID);
            for (const auto& f : *A->Act_Functions()) {
                ids.push_back(f->FunctionID);
                for (const auto& m : *f->Function_Inputs())
                    ids.push_back(m->SubNode_ID);
                for (const auto& m : *f->Function_Outputs())
                    ids.push_back(m->SubNode_ID);
            }
        } else if (auto* R = dynamic_cast<RecordSetProperties*>(record)) {
            ids.push_back(R->NodeID);
            for (const auto& m : *R->RecordSet_Outputs())
                ids.push_back(m->SubNode_ID);
        } else if (auto* C = dynamic_cast<CommentProperties*>(record)) {
            ids.push_back(C->NodeID);
        } else if (auto* L = dynamic_cast<LogRecord*>(record)) {
            ids.push_back(L->NodeID);
        }
    }
    return ids;
}
