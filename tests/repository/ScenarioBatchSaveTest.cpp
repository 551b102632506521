/*
 * Saves a generated scenario and checks that a second, mixed save stores the rows a fixture file
 * lists, and that a save failing midway changes neither the repository nor the window. Sequence
 * values depend on what was drawn before, so ids are compared as offsets: NoteSequenceBases draws
 * the bases before the first save, and StoredRelatively then turns the stored rows and the
 * window's ids into lines of text. Both tests use EditMixed, which needs a scenario that has
 * already been saved, since it changes and deletes stored rows.
 */
#include "ScenarioStorageFixture.h"

#include "GeneratedScenario.h"

#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "repository/ScenarioLoadSave.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>

// What a save stores, row for row, for a generated scenario whose second save
// mixes stored rows (updated, kept, deleted) with new ones.

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// The four sequences by the letter that stands for them below.
const std::pair<char, const char*> kSequences[] = {
    {'S', "Scenario_ID_seq"}, {'N', "Node_ID_seq"}, {'U', "SubNode_ID_seq"}, {'F', "Function_ID_seq"}};

// A scenario table: how many columns a save writes, and which of them hold
// ids of which sequence (its letter: S scenario, N node, U sub-node, F function).
struct TableColumns {
    const char* name;
    // StoredRelatively reads this many columns from the left; further ones that SELECT * returns
    // are left out of the comparison.
    int columns;
    // Keyed by column index from 0: {1, 'S'} makes the second column of Scenarios a scenario id. A
    // column not listed here is compared by its plain value.
    std::map<int, char> ids;
};

// The order of the tables is the order of the fixture's lines, so moving an entry changes what the
// fixture must hold.
const TableColumns kTables[] = {
    {"Scenarios", 3, {{1, 'S'}}},
    {"ScenarioNodes", 8, {{0, 'S'}, {1, 'N'}}},
    {"Activities", 7, {{0, 'N'}}},
    {"ActivitySubNodes", 7, {{0, 'N'}, {1, 'U'}}},
    {"ActivityFunctions", 5, {{0, 'N'}, {1, 'F'}}},
    {"FunctionSubNodes", 6, {{0, 'F'}, {1, 'U'}}},
    {"RecordSets", 2, {{0, 'N'}}},
    {"RecordSetOutputs", 5, {{0, 'N'}, {1, 'U'}}},
    {"RelationShips", 6, {{0, 'N'}, {1, 'U'}}},
    {"Comments", 2, {{0, 'N'}}},
    {"Lines", 7, {{0, 'S'}}},
};

class ScenarioBatchSaveTest : public ScenarioStorageTest {
protected:
    // Draws one value of every sequence: the ids a save then draws count on
    // from these.
    void NoteSequenceBases()
    {
        ReposConnection c = connect();
        for (const auto& [letter, sequence] : kSequences)
            m_base[letter] = c.nextId(s(sequence));
    }

    // With a node base of 500, the id 503 becomes "N3". The lookup throws if NoteSequenceBases has
    // not run.
    QString Relative(char sequence, const QVariant& id) const
    {
        return QStringLiteral("%1%2").arg(QLatin1Char(sequence)).arg(id.toLongLong() - m_base.at(sequence));
    }

    // Every scenario table in stored order, ids relative to the sequence
    // bases; then the ids the window holds.
    QStringList StoredRelatively(const MemoryScenarioCanvas& canvas)
    {
        ReposConnection c = connect();
        QStringList lines;
        for (const TableColumns& table : kTables)
            for (const ReposRow& row : c.query(QStringLiteral("SELECT * FROM %1").arg(s(table.name)))) {
                QStringList values;
                for (int i = 0; i < table.columns; ++i) {
                    const QVariant v = row.value(i);
                    const auto id = table.ids.find(i);
                    // Null is tested first, because an id column holding null would otherwise be
                    // read as 0 and come out as minus the base.
                    values << (v.isNull() ? s("<null>") : id != table.ids.end() ? Relative(id->second, v) : v.toString());
                }
                lines << s(table.name) + s(": ") + values.join(u'|');
            }
        QStringList ids{Relative('S', canvas.ScenarioID())};
        // An id of 0 stays a bare "0"; as an offset it would be minus the base and differ from run
        // to run.
        const auto add = [&](char sequence, int id) { ids << (id == 0 ? s("0") : Relative(sequence, id)); };
        const auto addMembers = [&](const auto& members) {
            for (const auto& m : members)
                add('U', m->SubNode_ID);
        };
        // The ids follow the canvas's node order, and within an activity inputs, outputs,
        // parameters and then functions with their own members. The fixture's last line depends on
        // this order. A record of none of the four types adds nothing.
        for (const ScenarioNode& node : canvas.nodes) {
            if (auto* A = dynamic_cast<ActivityProperties*>(node.Properties.get())) {
                add('N', A->NodeID);
                addMembers(*A->Act_Inputs());
                addMembers(*A->Act_Outputs());
                addMembers(*A->Act_Parameters());
                for (const auto& f : *A->Act_Functions()) {
                    add('F', f->FunctionID);
                    addMembers(*f->Function_Inputs());
                    addMembers(*f->Function_Outputs());
                }
            } else if (auto* R = dynamic_cast<RecordSetProperties*>(node.Properties.get())) {
                add('N', R->NodeID);
                addMembers(*R->RecordSet_Outputs());
            } else if (auto* C = dynamic_cast<CommentProperties*>(node.Properties.get())) {
                add('N', C->NodeID);
            } else if (auto* L = dynamic_cast<LogRecord*>(node.Properties.get())) {
                add('N', L->NodeID);
            }
        }
        lines << s("window ids: ") + ids.join(u' ');
        return lines;
    }

    std::map<char, qint64> m_base;
};
INSTANTIATE_REPOSITORY_TEST(ScenarioBatchSaveTest);

std::shared_ptr<ActivityProperties> activity(MemoryScenarioCanvas& canvas, const char* name)
{
    return canvas.RecordOf<ActivityProperties>(s(name));
}

std::shared_ptr<RecordSetProperties> recordSet(MemoryScenarioCanvas& canvas, const char* name)
{
    return canvas.RecordOf<RecordSetProperties>(s(name));
}

// Edits of every kind on the stored generated scenario of 100 nodes.
void EditMixed(MemoryScenarioCanvas& canvas)
{
    // Stored rows changed.
    canvas.Node(s("A2"))->Left += 150;
    // The position belongs to the canvas node but the flag to its record, so a move has to set
    // both.
    activity(canvas, "A2")->Changed = true;
    recordSet(canvas, "RS3")->RecordSet_SQL = s("SELECT C1 FROM T3");
    recordSet(canvas, "RS3")->Changed = true;
    // Only the member is flagged here, with no value changed and its recordset left unflagged.
    recordSet(canvas, "RS4")->RecordSet_Outputs()->Item(s("C2"))->Changed = true;
    const auto c3 = activity(canvas, "A5")->Act_Outputs()->Item(s("C3"));
    c3->Attribute_Name = s("C3 renamed");
    c3->Changed = true;
    // Here the input list is flagged besides its member C4, whereas A5's output above is flagged
    // alone.
    activity(canvas, "A6")->Act_Inputs()->SetChanged(true);
    activity(canvas, "A6")->Act_Inputs()->Item(s("C4"))->Changed = true;

    // Stored rows deleted.
    canvas.DeletedNodes().Add(RemoveNode(canvas, s("A10")), DeletedKindActivity);
    const auto rs7 = recordSet(canvas, "RS7");
    // An attribute stands in DB2Key as well as in RecordSet_Outputs, so it is taken out of both,
    // just as C21 below is added to both.
    rs7->DB2Key()->TryTake(s("C20"));
    // Remove hands back the member, whose SubNode_ID goes into DeletedNodes with its kind: the
    // window no longer holds the member, so this entry is what tells the save which row to delete.
    canvas.DeletedNodes().Add(rs7->RecordSet_Outputs()->Remove(s("C20"))->SubNode_ID, NodeKindRecordSetOutput);

    // New members of stored nodes.
    const auto a8 = activity(canvas, "A8");
    const auto c11 = a8->Act_Outputs()->Add(s("C11"), 0, SourceKindTypeOutput, s("C11"));
    c11->ParentKeyName = s("A8");
    // Entries of ProvidedFrom and RegulatedFrom are stored in RelationShips, so these add rows
    // there for a node that is already stored.
    c11->ProvidedFrom()->Add(s("A8"), SourceKindInputFromActivity, s(".IN.C1"));
    const auto p1 = a8->Act_Parameters()->Add(s("P1"), 0, SourceKindTypeParameter, s("P1"));
    p1->ParentKeyName = s("A8");
    p1->RegulatedFrom()->Add(s("RS8"), SourceKindRecordSet, s("RS8.C15"));
    const auto f1 = a8->Act_Functions()->Add(s("F1"), 0, std::make_shared<Function_Inputs>(),
                                             std::make_shared<Function_Outputs>(), s("A8.F1"));
    f1->Function_Key = s("A8.F1");
    f1->Function_Source = SourceKindTypeFunction;
    f1->NodeKind = NodeKindFunction;
    const auto in1 = f1->Function_Inputs()->Add(s("In1"), 0, s("In1"));
    in1->NodeKind = NodeKindFunctionInput;
    in1->RegulatedFrom()->Add(s("A8"), SourceKindInputToFunction, s(".IN.C2"));
    f1->Function_Outputs()->Add(s("Out1"), 0, s("Out1"))->NodeKind = NodeKindFunctionOutput;
    f1->SetParentKeyName(s("A8"));
    // The function's parent is the node A8, but its inputs and outputs belong to the function, so
    // theirs becomes "A8.F1". The loops come after SetParentKeyName so that their value stands.
    for (const auto& parameter : *f1->Function_Inputs())
        parameter->ParentKeyName = f1->Function_Key;
    for (const auto& parameter : *f1->Function_Outputs())
        parameter->ParentKeyName = f1->Function_Key;
    const auto rs9 = recordSet(canvas, "RS9");
    rs9->RecordSet_Outputs()->Add(s("C21"), 1, s("C21"))->ParentKeyName = s("RS9");
    rs9->DB2Key()->Add(s("DSN.T.C21"), s("C21"));

    // New nodes.
    auto rs51 = std::make_shared<RecordSetProperties>();
    auto a51 = std::make_shared<ActivityProperties>();
    bench::FillPair(51, 51, *rs51, *a51);
    canvas.AddNode(StoredNodeRecordSet, s("RS51"), rs51, 300, 9000);
    canvas.AddNode(StoredNodeActivity, s("A51"), a51, 1800, 9000);
    canvas.AddEdge(s("RS51"), s("A51"), 0, 3, 1);
    // The edges cover the mixtures of old and new ends: this one leads from a stored node to a new
    // one, those before it and from Note1 join new nodes, and the one from LOG1 ends at a stored
    // node.
    canvas.AddEdge(s("A50"), s("A51"), 0, 3, 1);
    auto note = std::make_shared<CommentProperties>();
    note->Comment = s("a new note");
    canvas.AddNode(StoredNodeComment, s("Note1"), note, 600, 10500, 1500, 750);
    canvas.AddNode(StoredNodeLog, s("LOG1"), std::make_shared<LogRecord>(), 2400, 10500);
    canvas.AddEdge(s("Note1"), s("A51"), 4, 1, 1);
    canvas.AddEdge(s("LOG1"), s("A8"), 4, 3, 3);
}

QString fixturePath() { return QStringLiteral(VELKOR_FIXTURES_DIR) + QStringLiteral("/mixed-save-100.txt"); }

TEST_P(ScenarioBatchSaveTest, AMixedSaveStoresExactlyTheRowsOfTheFixture)
{
    const auto canvas = bench::Generate(100);
    // Has to come before the first save, so that the ids of both saves count from the same bases.
    NoteSequenceBases();
    SaveAcknowledged(*canvas);
    EditMixed(*canvas);
    SaveAcknowledged(*canvas);
    const QStringList stored = StoredRelatively(*canvas);

    QFile file(fixturePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << fixturePath().toStdString();
    // The text is split at line breaks, so a stored value that contains one could not match its
    // entry. Empty lines are dropped, and with them the effect of the final newline.
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (stored != expected) {
        // For a diff with the fixture.
        QFile actual(QDir::current().filePath(QStringLiteral("mixed-save-100.%1.txt").arg(GetParam() == TestDatabase::SQLite
                                                                                              ? s("sqlite")
                                                                                              : s("postgresql"))));
        // Written in the fixture's own format, one entry to a line, under a name for each database
        // so that one run does not overwrite the other's file.
        if (actual.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            actual.write((stored.join(u'\n') + u'\n').toUtf8());
        ADD_FAILURE() << "the stored rows differ from " << fixturePath().toStdString() << "; they are in "
                      << actual.fileName().toStdString();
    }
    // On a mismatch the two counts show whether rows are missing or extra, or only differ in
    // content.
    EXPECT_EQ(stored.size(), expected.size());
}

// The 700th RelationShips row fails, past its table's first statement on
// either database: the statements before it, and the tables flushed before,
// are written when it fails.
TEST_P(ScenarioBatchSaveTest, ASaveFailingInTheMiddleOfABatchLeavesTheRepositoryAndTheWindowAsTheyWere)
{
    // The first round fails with nothing of the scenario stored, the second with stored rows to
    // update and delete as well.
    for (const bool firstSave : {true, false}) {
        SCOPED_TRACE(firstSave ? "first save" : "mixed second save");
        const auto canvas = bench::Generate(100);
        if (!firstSave) {
            SaveAcknowledged(*canvas);
            EditMixed(*canvas);
        }
        // Taken before the refusal is set up, as the state that the failed save must leave behind.
        const QStringList stored = StoredRows();
        const std::vector<int> ids = IdsOf(*canvas);
        const std::size_t deleted = std::size_t(canvas->DeletedNodes().Count());
        RefuseInsertsInto(s("RelationShips"), 700);

        // Drops the calls of earlier saves, so that last() below is this save's box.
        scripted.clear();
        scripted.answer(MsgResult::OK);
        EXPECT_FALSE(SaveScenario(*canvas, false));
        EXPECT_TRUE(scripted.last().text.contains(s("refused by the test"))) << scripted.last().text.toStdString();
        EXPECT_TRUE(scripted.last().text.endsWith(s("\r\nTHE SCENARIO WAS NOT SAVED!")));
        EXPECT_EQ(StoredRows(), stored);
        // Ids given out during the failed save must be taken back, since the rows they name were
        // not kept.
        EXPECT_EQ(IdsOf(*canvas), ids);
        // The noted deletions must survive too, or a later save would leave those rows stored.
        EXPECT_EQ(std::size_t(canvas->DeletedNodes().Count()), deleted);
        // Without this the next round's first save, which has to succeed, could run into the same
        // refusal.
        AcceptInsertsAgain(s("RelationShips"));
    }
}

} // namespace
