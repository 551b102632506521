// Another program changes the type catalogs while scenarios are open: the
// open windows' members keep their types, by name, through the reloads of
// New and Load; a type the catalog lost refuses the save.

#include "repositorywindows/ScenarioWindows.h"
#include "HeldTypePositions.h"
#include "ScenarioWindowFixture.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "model/NodeRecords.h"
#include "model/TypePositionRemap.h"
#include "platform/Prompts.h"
#include "repository/ScenarioLoadSave.h"
#include "repository/TypesLoadFunctions.h"
#include "shell/MenuHandlers.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/ZoomForm.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Every type the records of the window hold, by name, in walking order.
QStringList TypeNamesOf(DrawingWindow& window)
{
    QStringList names;
    for (const auto& node : window.Labels())
        if (node->Properties())
            ForEachTypePosition(*node->Properties(), [&](const TypePosition& held) {
                names << node->Caption() + u' ' + NameOf(held);
            });
    return names;
}

class TypeCatalogChangeTest : public ScenarioWindowTest {
protected:
    // The rich scenario with its types one further on in each catalog
    // (NUMBER and DATE, DateAdd, Join), so the first type of each is unused.
    DrawForm& RetypedWindow(const QString& caption)
    {
        DrawForm& form = RichWindow(caption);
        for (const auto& node : form.Labels())
            if (node->Properties())
                ForEachTypePosition(*node->Properties(), [](const TypePosition& held) { ++held.position; });
        return form;
    }

    // As another program on a connection of its own: the type deleted from
    // its catalog and another added at the catalog's end.
    void AnotherProgramReplaces(TypeCatalog catalog, const QString& gone, const QString& added)
    {
        ReposConnection c = connect();
        switch (catalog) {
        case TypeCatalog::DataTypes:
            c.exec(s("DELETE FROM DataTypes WHERE DataType_name=?"), {gone});
            c.exec(s("INSERT INTO DataTypes VALUES (?)"), {added});
            break;
        case TypeCatalog::FunctionTypes:
            c.exec(s("DELETE FROM FunctionTypes WHERE FunctionType_name=?"), {gone});
            c.exec(s("INSERT INTO FunctionTypes VALUES (?,?)"), {added, s("")});
            break;
        case TypeCatalog::ActivityTypes:
            c.exec(s("DELETE FROM ActivityTypes WHERE ActivityType_name=?"), {gone});
            c.exec(s("INSERT INTO ActivityTypes VALUES (?,?,?,?,?,?,?)"), {added, s(""), s(""), 1, 0, 0, s("")});
            break;
        }
    }

    // Each catalog's first type, which the retyped window does not use.
    void AnotherProgramReplacesTheFirstTypes()
    {
        AnotherProgramReplaces(TypeCatalog::DataTypes, s("VARCHAR"), s("BLOB"));
        AnotherProgramReplaces(TypeCatalog::FunctionTypes, s("Upper"), s("Lower"));
        AnotherProgramReplaces(TypeCatalog::ActivityTypes, s("Filter"), s("Merge"));
    }

    // A stored scenario of a comment only, which names no type.
    int StoreCommentOnly(const QString& name)
    {
        MemoryScenarioCanvas canvas(name);
        auto note = std::make_shared<CommentProperties>();
        note->Comment = s("no types");
        canvas.AddNode(StoredNodeComment, s("Note1"), note, 100, 100, 1500, 750);
        SaveAcknowledged(canvas);
        scripted.clear();
        return canvas.ScenarioID();
    }

    void SaveAs(const QString& name)
    {
        SaveScenarioAs();
        TypeName(name);
        scripted.answer(MsgResult::OK);
        ClickOk();
    }

    // The types of the stored rows of the scenario, "what key type" in
    // stored order.
    QStringList StoredTypes(int scenarioId)
    {
        const QString nodes = s("SELECT Node_ID FROM ScenarioNodes WHERE Scenario_ID=?");
        const std::pair<const char*, QString> queries[] = {
            {"activity", s("SELECT Node_Name, Activity_Type FROM ScenarioNodes, Activities WHERE "
                           "Node_ID=Activity_ID AND Scenario_ID=?")},
            {"member",
             s("SELECT SubNode_Key, SubNode_Type FROM ActivitySubNodes WHERE Activity_ID IN (%1)").arg(nodes)},
            {"function",
             s("SELECT Function_Key, Function_Type FROM ActivityFunctions WHERE Activity_ID IN (%1)").arg(nodes)},
            {"function member", s("SELECT SubNode_Key, SubNode_Type FROM FunctionSubNodes WHERE Function_ID IN "
                                  "(SELECT Function_ID FROM ActivityFunctions WHERE Activity_ID IN (%1))")
                                    .arg(nodes)},
            {"attribute",
             s("SELECT Output_Key, Output_Type FROM RecordSetOutputs WHERE RecordSet_ID IN (%1)").arg(nodes)},
        };
        ReposConnection c = connect();
        QStringList types;
        for (const auto& [what, sql] : queries)
            for (const ReposRow& row : c.query(sql, {scenarioId}))
                types << QStringLiteral("%1 %2 %3")
                             .arg(QLatin1String(what), row.value(0).toString(), row.value(1).toString());
        return types;
    }

    static const QStringList& RetypedStoredTypes()
    {
        static const QStringList types = {
            s("activity A1 Join"),          s("member AU_ID NUMBER"),      s("member TITLE NUMBER"),
            s("member OUT1 DATE"),          s("member P1 DATE"),           s("function A1.F1 DateAdd"),
            s("function member In1 NUMBER"), s("function member Out1 NUMBER"), s("attribute AU_ID NUMBER"),
            s("attribute TITLE NUMBER"),    s("attribute OUT1 DATE"),
        };
        return types;
    }
};
INSTANTIATE_REPOSITORY_TEST(TypeCatalogChangeTest);

TEST_P(TypeCatalogChangeTest, TypesDeletedAndAddedElsewhereChangeNoMemberOfAnOpenWindow)
{
    const int commentOnly = StoreCommentOnly(s("Notes"));
    DrawForm& form = RetypedWindow(s("S1"));
    const QStringList shown = TypeNamesOf(form);
    AnotherProgramReplacesTheFirstTypes();

    // New reloads the data types; a load every catalog.
    ASSERT_GE(NewScenario(s("S2")), 0);
    EXPECT_EQ(TypeNamesOf(form), shown);
    LoadQuietly(commentOnly);
    EXPECT_EQ(TypeNamesOf(form), shown);

    form.ShowWindow();
    SaveAs(s("S1 copy"));
    ASSERT_EQ(scripted.last().text, s("Saved"));
    EXPECT_EQ(form.Caption(), s("S1 copy"));
    EXPECT_EQ(StoredTypes(form.ScenarioID), RetypedStoredTypes());
}

TEST_P(TypeCatalogChangeTest, ATypeInUseDeletedElsewhereRefusesTheSaveNamingItUntilItIsBack)
{
    DrawForm& form = RichWindow(s("S1"));
    const QStringList shown = TypeNamesOf(form);
    AnotherProgramReplaces(TypeCatalog::DataTypes, s("VARCHAR"), s("BLOB"));
    ASSERT_GE(NewScenario(s("S2")), 0);
    EXPECT_EQ(TypeNamesOf(form), shown) << "VARCHAR is kept by its name";

    form.ShowWindow();
    scripted.answer(MsgResult::OK);
    EXPECT_FALSE(SaveCanvasScenario(form, false));
    ASSERT_FALSE(scripted.calls().empty());
    const PromptCall& refusal = scripted.last();
    EXPECT_EQ(refusal.text, s("The data type of \"RS1.AU_ID\" is not in the loaded catalog: \"VARCHAR\".\r\n"
                              "THE SCENARIO WAS NOT SAVED!"));
    EXPECT_EQ(refusal.title, ProgramTitle());
    EXPECT_EQ(refusal.icon, MsgIcon::Critical);
    EXPECT_EQ(refusal.buttons, MsgButtons::OK);
    EXPECT_TRUE(StoredRows().isEmpty());
    EXPECT_EQ(form.ScenarioID, 0);
    EXPECT_EQ(form.Caption(), s("S1"));

    // The type back, and the names read again: the save goes through, with
    // the type by its name.
    connect().exec(s("INSERT INTO DataTypes VALUES (?)"), {s("VARCHAR")});
    ASSERT_GE(NewScenario(s("S3")), 0);
    EXPECT_EQ(TypeNamesOf(form), shown);
    form.ShowWindow();
    scripted.answer(MsgResult::OK);
    ASSERT_TRUE(SaveCanvasScenario(form, false));
    EXPECT_EQ(Count(s("RecordSetOutputs"), s("Output_Key=? AND Output_Type=?"), {s("AU_ID"), s("VARCHAR")}), 1);
}

// The zoom window works on copies of the canvas's records: they follow the
// reload too, and so does what the zoom writes back.
TEST_P(TypeCatalogChangeTest, TheZoomsCopiesKeepTheirTypesAndSaveThemByName)
{
    DrawForm& form = RetypedWindow(s("S1"));
    ZoomActivity(form.Tag.toInt(), form.NamesColl().Item(s("A1")));
    ZoomForm* zoom = ZoomForm::Loaded();
    ASSERT_NE(zoom, nullptr);
    const QStringList zoomShown = TypeNamesOf(*zoom);
    AnotherProgramReplacesTheFirstTypes();
    ASSERT_GE(NewScenario(s("S2")), 0);
    LoadActivityTypeNames();
    LoadFunctionTypeNames();
    EXPECT_EQ(TypeNamesOf(*zoom), zoomShown);

    scripted.answer(MsgResult::OK);
    zoom->MenuItem(s("SaveChangesM"))->trigger();
    ASSERT_EQ(scripted.last().text, s("Saved"));
    EXPECT_EQ(StoredTypes(form.ScenarioID), RetypedStoredTypes());

    scripted.answer(MsgResult::No);
    EXPECT_TRUE(zoom->CloseWindow());
    ProcessDeletes();
}

} // namespace
