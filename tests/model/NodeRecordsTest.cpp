/*
 * Tests the records that stand for whole nodes: cloning an activity or record set, renaming a
 * record set's attribute, holding all node kinds through one base type, and the state of the
 * activity editor. Builders prepare a filled activity and a record set with its columns, and the
 * tests compare ordered text snapshots of the collections before and after an operation. A fake
 * window and scripted answers take the place of the canvas and the message boxes.
 */
#include "model/ActivityEditorState.h"
#include "model/NodeRecords.h"
#include "model/TypeCatalogRecords.h"

#include "FakeDrawingWindow.h"
#include "MemberKeys.h"
#include "RaisedKind.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace {

// Turns the collection into key=value texts in order, so one comparison covers keys, values and
// positions. Positions run from 1 to Count inclusive.
QStringList textsOf(const KeyedCollection<QString>& c)
{
    QStringList texts;
    for (int i = 1; i <= c.Count(); ++i)
        texts << c.KeyAt(i) + "=" + c.Item(i);
    return texts;
}

// Activity2 with an input fed by RS1 over edge 5, an output, a parameter
// regulated over edge 8, a function of its type and a function taken from
// the graph; every collection expanded.
std::shared_ptr<ActivityProperties> zoomedActivity()
{
    auto a = std::make_shared<ActivityProperties>();
    a->Act_Name = "Activity2";
    a->Act_Description = "joins authors";
    a->Act_Log = "/tmp/Activity2.log";
    a->Act_SQL = "SELECT 1";
    a->Act_LDL = "a(X) <- b(X).";
    a->Act_Type = -1;
    a->Act_SchemaNo = SchemaNoMany;
    a->ZoomPosition = ZoomPositionZoomed;
    a->NodeID = 12;
    a->Changed = true;

    const auto input = a->Act_Inputs()->Add("AU_ID", 1, SourceKindInputFromRecordSet, "AU_ID");
    input->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID", 5);
    a->Act_Inputs()->SetChanged(true);
    a->Act_Outputs()->Add("AU_ID", 1, SourceKindInputFromRecordSet, "AU_ID");
    // Add returns the new parameter, so its regulator entry is added in the same statement.
    a->Act_Parameters()->Add("P1", 2, SourceKindTypeParameter, "P1")->RegulatedFrom()->Add(
        "C1", SourceKindConstant, "C1", 8);

    FunctionProperties typeFunction;
    // The key and the name differ here, while the second function has Fun5 for both. This is what
    // makes the naming rule of Clone visible.
    typeFunction.Function_Key = "Activity2.Fun22";
    typeFunction.Function_Name = "Fun22";
    typeFunction.Function_Source = SourceKindTypeFunction;
    typeFunction.Function_Inputs()->Add("X", 1, "X");
    a->Act_Functions()->AddFunctionProps(typeFunction);
    FunctionProperties graphFunction;
    graphFunction.Function_Key = "Fun5";
    graphFunction.Function_Name = "Fun5";
    graphFunction.Function_Source = SourceKindFunction;
    a->Act_Functions()->AddFunctionProps(graphFunction);

    // All four flags are switched on so that the clone test can tell a reset from a value that was
    // never set.
    a->Act_Inputs()->SetExpanded(true);
    a->Act_Outputs()->SetExpanded(true);
    a->Act_Parameters()->SetExpanded(true);
    a->Act_Functions()->SetExpanded(true);
    return a;
}

TEST(ActivityProperties, CloneKeepsTheRecordAndStartsCollapsed)
{
    const auto source = zoomedActivity();
    const auto copy = source->Clone();

    EXPECT_EQ(copy->Act_Name, "Activity2");
    EXPECT_EQ(copy->Act_Description, "joins authors");
    EXPECT_EQ(copy->Act_Log, "/tmp/Activity2.log");
    EXPECT_EQ(copy->Act_SQL, "SELECT 1");
    EXPECT_EQ(copy->Act_LDL, "a(X) <- b(X).");
    EXPECT_EQ(copy->Act_Type, -1);
    EXPECT_EQ(copy->Act_SchemaNo, SchemaNoMany);
    EXPECT_EQ(copy->ZoomPosition, ZoomPositionZoomed);
    EXPECT_EQ(copy->NodeID, 12);
    EXPECT_TRUE(copy->Changed);
    // The changed flag of the inputs is carried over, while the expanded flags checked next are
    // not.
    EXPECT_TRUE(copy->Act_Inputs()->Changed());
    for (const bool expanded : {copy->Act_Inputs()->Expanded(), copy->Act_Outputs()->Expanded(),
                                copy->Act_Parameters()->Expanded(), copy->Act_Functions()->Expanded()})
        EXPECT_FALSE(expanded);

    // Inputs and outputs are not drawn yet; parameters keep their edge.
    EXPECT_EQ(copy->Act_Inputs()->Item("AU_ID")->ProvidedFrom()->Item("RS1.AU_ID")->LineIndex, 0);
    // The input's edge 5 has become 0, while the parameter's edge 8 stays, in line with how the
    // two record types are cloned.
    EXPECT_EQ(copy->Act_Parameters()->Item("P1")->RegulatedFrom()->Item("C1")->LineIndex, 8);
    EXPECT_EQ(copy->Act_Outputs()->Item("AU_ID")->NodeKind, NodeKindActivityOutput);
}

TEST(ActivityProperties, CloneNamesEachFunctionByItsKey)
{
    const auto copy = zoomedActivity()->Clone();
    ASSERT_EQ(copy->Act_Functions()->Count(), 2);
    const auto typeFunction = copy->Act_Functions()->Item(1);
    EXPECT_EQ(typeFunction->Function_Key, "Activity2.Fun22");
    // The function was called Fun22 in the source; the clone uses its key as the name. Code that
    // needs the short name cannot take it from a cloned activity.
    EXPECT_EQ(typeFunction->Function_Name, "Activity2.Fun22");
    EXPECT_EQ(typeFunction->Function_Inputs()->Item("X")->Parameter_Name, "X");
    // For this function key and name were already equal, so the same rule changes nothing visible.
    EXPECT_EQ(copy->Act_Functions()->Item(2)->Function_Name, "Fun5");
}

// Edits the clone at every depth: its own field, a member, a member's relationship list, a
// collection's flag, and the inputs of a function inside the activity. A pointer shared at any of
// these levels would show in the source.
TEST(ActivityProperties, CloneSharesNothingWithItsSource)
{
    const auto source = zoomedActivity();
    const auto copy = source->Clone();

    copy->Act_Name = "Activity9";
    copy->Act_Inputs()->Item("AU_ID")->Attribute_Name = "Changed";
    copy->Act_Inputs()->Item("AU_ID")->ProvidedFrom()->Clear();
    copy->Act_Inputs()->SetChanged(false);
    copy->Act_Outputs()->Add("NEW", 1, 0, "NEW");
    copy->Act_Parameters()->Item("P1")->RegulatedFrom()->Add("C2", SourceKindConstant, "C2");
    copy->Act_Functions()->Item(1)->Function_Inputs()->Remove("X");
    copy->Act_Functions()->Remove("Fun5");

    EXPECT_EQ(source->Act_Name, "Activity2");
    EXPECT_EQ(source->Act_Inputs()->Item("AU_ID")->Attribute_Name, "AU_ID");
    EXPECT_EQ(source->Act_Inputs()->Item("AU_ID")->ProvidedFrom()->Count(), 1);
    EXPECT_TRUE(source->Act_Inputs()->Changed());
    EXPECT_EQ(keysOf(*source->Act_Outputs()), QStringList{"AU_ID"});
    EXPECT_EQ(source->Act_Parameters()->Item("P1")->RegulatedFrom()->Count(), 1);
    EXPECT_EQ(source->Act_Functions()->Item(1)->Function_Inputs()->Count(), 1);
    EXPECT_EQ(source->Act_Functions()->Count(), 2);
}

// RS1 with three attributes, each with its source column; DB2Key also holds
// a column of an attribute that was removed. The canvas holds nodes RS1 and
// Activity2.
class RecordSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        rs.RecordSet_Name = "RS1";
        rs.RecordSet_SQL = "SELECT AU_ID, AU_NAME, CITY FROM AUTHORS";
        rs.ZoomPosition = ZoomPositionFeeding;
        rs.NodeID = 3;
        for (const char* key : {"AU_ID", "AU_NAME", "CITY"}) {
            const auto a = rs.RecordSet_Outputs()->Add(key, 1, key);
            a->ParentKeyName = "RS1";
            a->ProviderFor()->Add("Activity2", SourceKindRecordSet, QStringLiteral("Activity2.IN.") + key, 4);
            // The column is the stored value and the attribute's key is the key, so columns are
            // looked up by attribute.
            rs.DB2Key()->Add(QStringLiteral("Pubs.AUTHORS.") + key, key);
        }
        // No attribute has the key PHONE, so DB2Key holds four entries against three attributes.
        // The clone test and one of the rename cases depend on this difference.
        rs.DB2Key()->Add("Pubs.AUTHORS.PHONE", "PHONE");
        canvas.AddNode("RS1");
        canvas.AddNode("Activity2");
    }

    // Lists the node indexes first by position and then by the two node names, so comparing two
    // snapshots reveals a change in the order as well as in the lookup by name.
    QStringList names()
    {
        QStringList out;
        for (int i = 1; i <= canvas.NamesColl().Count(); ++i)
            out << QString::number(canvas.NamesColl().Item(i));
        return out << QString::number(canvas.NamesColl().Item("RS1"))
                   << QString::number(canvas.NamesColl().Item("Activity2"));
    }

    RecordSetProperties rs;
    FakeDrawingWindow canvas{false};
    ScriptedPrompts prompts;
};

TEST_F(RecordSet, CloneCopiesTheAttributesAndTheirColumns)
{
    const auto copy = rs.Clone();
    EXPECT_EQ(copy->RecordSet_Name, "RS1");
    EXPECT_EQ(copy->RecordSet_SQL, rs.RecordSet_SQL);
    EXPECT_EQ(copy->ZoomPosition, ZoomPositionFeeding);
    EXPECT_EQ(copy->NodeID, 3);
    EXPECT_EQ(keysOf(*copy->RecordSet_Outputs()), (QStringList{"AU_ID", "AU_NAME", "CITY"}));
    EXPECT_EQ(copy->RecordSet_Outputs()->Item("CITY")->ProviderFor()->Item(1)->LineIndex, 0);
    // Only the columns of existing attributes are copied, so PHONE is missing from the clone.
    EXPECT_EQ(textsOf(*copy->DB2Key()),
              (QStringList{"AU_ID=Pubs.AUTHORS.AU_ID", "AU_NAME=Pubs.AUTHORS.AU_NAME", "CITY=Pubs.AUTHORS.CITY"}));

    copy->RecordSet_Outputs()->Item("AU_ID")->Attribute_Name = "Changed";
    copy->RecordSet_Outputs()->Item("AU_ID")->ProviderFor()->Clear();
    copy->RecordSet_Outputs()->Remove("CITY");
    copy->DB2Key()->Take("CITY");
    EXPECT_EQ(rs.RecordSet_Outputs()->Item("AU_ID")->Attribute_Name, "AU_ID");
    EXPECT_EQ(rs.RecordSet_Outputs()->Item("AU_ID")->ProviderFor()->Count(), 1);
    EXPECT_EQ(rs.RecordSet_Outputs()->Count(), 3);
    // Taking CITY from the clone leaves all four columns here, including PHONE.
    EXPECT_EQ(rs.DB2Key()->Count(), 4);
}

TEST_F(RecordSet, CloneOfAnAttributeWithoutAColumnSucceeds)
{
    // The attribute AU_NAME stays without a column. Clone must still copy the attribute and just
    // leave the column out.
    rs.DB2Key()->Take("AU_NAME");
    const auto copy = rs.Clone();
    EXPECT_EQ(keysOf(*copy->RecordSet_Outputs()), (QStringList{"AU_ID", "AU_NAME", "CITY"}));
    EXPECT_EQ(textsOf(*copy->DB2Key()), (QStringList{"AU_ID=Pubs.AUTHORS.AU_ID", "CITY=Pubs.AUTHORS.CITY"}));

    // With DB2Key emptied, none of the three attributes has a column, and all of them must still
    // be copied.
    rs.SetDB2Key(nullptr);
    rs.DB2Key(); // recreated empty
    EXPECT_EQ(rs.Clone()->RecordSet_Outputs()->Count(), 3);
}

TEST_F(RecordSet, RenameRefusesDuplicatesWithTheirBoxAndChangesNothing)
{
    const QString nodeBox = "A NODE WITH THE SAME NAME ALLREADY EXISTS!!";
    const QString outputBox = "THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!";
    // One refused rename. The name appears in the trace when a check fails, and prepare, where
    // given, changes the record set before the rename is tried.
    struct Case {
        const char* name;
        QString oldName;
        QString newName;
        QString box;
        std::function<void(RecordSetProperties&)> prepare;
    };
    // A clash with a node has its own message and ignores letter case, as activity2 against
    // Activity2 shows. Every other refusal shows the output message, even when the attribute does
    // not exist or its column is missing. Renaming to the attribute's own key is refused too, and
    // so is Phone, because DB2Key still holds PHONE.
    const Case cases[] = {
        {"name of a node of the window", "AU_ID", "activity2", nodeBox, {}},
        {"key of another attribute", "AU_ID", "CITY", outputBox, {}},
        {"own key in other letter case", "AU_ID", "au_id", outputBox, {}},
        {"own key", "AU_ID", "AU_ID", outputBox, {}},
        {"column of no attribute", "AU_ID", "Phone", outputBox, {}},
        {"no such attribute", "ZIP", "ZIP2", outputBox, {}},
        {"attribute under the new name without a column", "AU_ID", "STATE", outputBox,
         [](RecordSetProperties& r) { r.RecordSet_Outputs()->Add("STATE", 1, "STATE"); }},
        {"old name without a column", "AU_ID", "AUTHOR_ID", outputBox,
         [](RecordSetProperties& r) { r.DB2Key()->Take("AU_ID"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own record set, since prepare alters it. The columns are copied
        // one by one because Clone would drop PHONE, which one of the cases needs.
        RecordSetProperties r;
        for (const auto& a : *rs.RecordSet_Outputs())
            r.RecordSet_Outputs()->AddFullAttribute(*a);
        for (int i = 1; i <= rs.DB2Key()->Count(); ++i)
            r.DB2Key()->Add(rs.DB2Key()->Item(i), rs.DB2Key()->KeyAt(i));
        if (c.prepare)
            c.prepare(r);
        const QStringList attributesBefore = keysOf(*r.RecordSet_Outputs());
        const QStringList columnsBefore = textsOf(*r.DB2Key());
        const QStringList namesBefore = names();

        // The answer has to be queued before the rename, which shows its box during the call.
        prompts.answer(MsgResult::OK);
        EXPECT_FALSE(r.RenameRecordSetOutPut(c.oldName, c.newName, canvas));

        // Exactly one box may appear, even where the new name clashes with both an attribute and a
        // column, as CITY does.
        ASSERT_EQ(prompts.messages().size(), 1u);
        const PromptCall box = prompts.last();
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.title, "DUPLICATE NAME");
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
        // Clears the recorded boxes so that the next case counts from zero again.
        prompts.clear();
        EXPECT_EQ(keysOf(*r.RecordSet_Outputs()), attributesBefore);
        EXPECT_EQ(textsOf(*r.DB2Key()), columnsBefore);
        EXPECT_EQ(names(), namesBefore);
        // The first attribute is AU_ID, the one most cases try to rename; a refusal must not mark
        // it as changed.
        EXPECT_FALSE(r.RecordSet_Outputs()->Item(1)->Changed);
    }
}

TEST_F(RecordSet, RenameKeepsTheAttributeInItsPlaceAndMovesItsColumn)
{
    // The pointer and the index snapshot are taken before the rename, to show below that the
    // record is replaced and the index is not touched.
    const auto old = rs.RecordSet_Outputs()->Item("AU_ID");
    const QStringList namesBefore = names();

    EXPECT_TRUE(rs.RenameRecordSetOutPut("AU_ID", "AUTHOR_ID", canvas));

    EXPECT_TRUE(prompts.calls().empty());
    // The renamed attribute keeps the first place.
    EXPECT_EQ(keysOf(*rs.RecordSet_Outputs()), (QStringList{"AUTHOR_ID", "AU_NAME", "CITY"}));
    const auto renamed = rs.RecordSet_Outputs()->Item("AUTHOR_ID");
    // The collection now holds a new record, so a pointer fetched before the rename no longer
    // refers to the member in it.
    EXPECT_NE(renamed, old);
    // Only the key changes; the attribute's name remains AU_ID.
    EXPECT_EQ(renamed->Attribute_Name, "AU_ID");
    EXPECT_TRUE(renamed->Changed);
    // The relationship entry is still there under its old key, but its edge 4 has gone back to 0,
    // as in any copy of an attribute.
    EXPECT_EQ(renamed->ProviderFor()->Item("Activity2.IN.AU_ID")->LineIndex, 0);
    // The column itself is unchanged and now hangs on the new key. Its entry has moved from the
    // first place to the end, so the order of DB2Key no longer follows that of the attributes.
    EXPECT_EQ(textsOf(*rs.DB2Key()), (QStringList{"AU_NAME=Pubs.AUTHORS.AU_NAME", "CITY=Pubs.AUTHORS.CITY",
                                                  "PHONE=Pubs.AUTHORS.PHONE", "AUTHOR_ID=Pubs.AUTHORS.AU_ID"}));
    EXPECT_EQ(names(), namesBefore);
}

TEST(NodeRecord, EveryNodeKindIsHeldAndToldApartThroughTheBase)
{
    // The checks at the end pick records by their place in this list, so a new kind belongs at the
    // end.
    const std::vector<std::shared_ptr<NodeRecord>> held = {
        std::make_shared<ActivityProperties>(),    std::make_shared<RecordSetProperties>(),
        std::make_shared<CommentProperties>(),     std::make_shared<FunctionProperties>(),
        std::make_shared<ParameterProperties>(),   std::make_shared<AttributeProperties>(),
        std::make_shared<FunctionTypeProperties>(),
    };
    int stored = 0;
    for (const auto& record : held) {
        // One of the seven kinds does not derive from StoredRecord; the cast gives null for it and
        // it is not counted, which is why 6 is expected.
        if (const auto s = std::dynamic_pointer_cast<StoredRecord>(record)) {
            EXPECT_FALSE(s->Changed);
            s->Changed = true; // what moving the node does
            ++stored;
        }
    }
    EXPECT_EQ(stored, 6);
    // The flag was set through the StoredRecord base and is read here through the concrete type,
    // so both must refer to the same field.
    EXPECT_TRUE(std::dynamic_pointer_cast<ActivityProperties>(held[0])->Changed);
    EXPECT_TRUE(std::dynamic_pointer_cast<ParameterProperties>(held[4])->Changed);
    // Casting to the wrong kind gives null, which is how code holding only the base pointer can
    // tell the kinds apart.
    EXPECT_EQ(std::dynamic_pointer_cast<ActivityProperties>(held[1]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FunctionTypeProperties>(held[6]), nullptr);
}

// The editor is used through a reference and would keep what is set here, so the test puts its
// fields back at the end.
TEST(ActivityEditorState, ParFormReadsAsNoneOnceItsWindowIsGone)
{
    ActivityEditorState& editor = SetActProp();
    EXPECT_EQ(editor.ParForm(), nullptr);
    FakeDrawingWindow canvas(false);
    {
        // This window lives only until the end of the block, so it is destroyed while the editor
        // still has it set.
        FakeDrawingWindow zoom(true);
        editor.SetParForm(&zoom);
        editor.NodeNo = 4;
        editor.tempProp = zoomedActivity()->Clone();
        EXPECT_EQ(editor.ParForm(), &zoom);
        EXPECT_TRUE(editor.ParForm()->IsZoomWindow());
    }
    // Nobody has reset the field by hand: the editor itself must report none once the window is
    // destroyed, instead of returning a dangling pointer.
    EXPECT_EQ(editor.ParForm(), nullptr);
    // After losing a window the editor accepts another one, and setting null clears it while that
    // window is still alive.
    editor.SetParForm(&canvas);
    EXPECT_EQ(editor.ParForm(), &canvas);
    editor.SetParForm(nullptr);
    EXPECT_EQ(editor.ParForm(), nullptr);
    editor.tempProp.reset();
    editor.NodeNo = 0;
}

} // namespace
