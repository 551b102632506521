/*
 * Builds the demo graph in slot 10 of a shown main window and checks the window, its nodes and
 * edges, the records behind the nodes, the closing question and the refusals. DemoScenario fills
 * the catalog before a test runs, while the DemoWithoutCatalog tests start from an empty one. A
 * node is found by its caption, and its record through the node; relationship lists are flattened
 * to text, so that order and duplicates count in the comparisons. Answers to message boxes are
 * queued before the build that asks for them.
 */
#include "MainWindowFixture.h"
#include "MemberKeys.h"
#include "ShellShots.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/CatalogNames.h"
#include "model/FunctionRecords.h"
#include "model/NodeRecords.h"
#include "shell/BuildSettings.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/TestGraph.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

QString L(const char* text) { return QString::fromUtf8(text); }

// An entry as "name|kind|key", in list order, for readable comparisons.
template <typename List>
QStringList Entries(const List& list)
{
    QStringList entries;
    for (const auto& e : list) {
        // The entry's type depends on List, so one without Provider_Name makes this test false
        // instead of stopping the build, and the branch not chosen is not instantiated. One helper
        // thus serves provider and regulator lists.
        if constexpr (requires { e->Provider_Name; })
            entries << QStringLiteral("%1|%2|%3").arg(e->Provider_Name).arg(e->Provider_Type).arg(e->Provider_Key);
        else
            entries << QStringLiteral("%1|%2|%3").arg(e->Regulator_name).arg(e->Regulator_type).arg(e->Regulator_Key);
    }
    return entries;
}

QString CloseQuestion(const QString& caption)
{
    return QStringLiteral("ARE YOU SURE YOU WANT TO CLOSE ") + caption + QStringLiteral(" ?");
}

// A shown main window on a repository that holds the starter catalog.
class DemoScenario : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The repository is used right after the base set-up and has to be filled before any
        // build: with an empty catalog BuildTestGraph only reports and builds nothing.
        MainWindowFixture::SetUp();
        repository->createAsShipped();
    }

    static void LoadTestGraph() { MDIForm1::Instance().findChild<QAction*>(L("LoadTestGraph"))->trigger(); }

    static std::shared_ptr<LabelsD> Node(DrawForm& form, const char* caption)
    {
        // Takes two steps: the caption gives a number in the names collection, and that number
        // written as text is the key in Labels.
        return form.Labels().Item(QString::number(form.NamesColl().Item(L(caption))));
    }
    template <typename Record>
    static std::shared_ptr<Record> RecordOf(DrawForm& form, const char* caption)
    {
        const std::shared_ptr<LabelsD> node = Node(form, caption);
        // Null stands for two cases, no such node and a record of another type.
        return node ? std::dynamic_pointer_cast<Record>(node->Properties()) : nullptr;
    }
    int SubWindows() const { return int(main->MdiArea().subWindowList().size()); }
};

TEST_F(DemoScenario, BuildsNineNodesAndNineProviderEdgesInSlotTenWithoutUsingTheSlot)
{
    LoadTestGraph();
    // Nothing is open in slot 10, so there is no window to ask about.
    EXPECT_TRUE(prompts.calls().empty());
    DrawForm* form = LoadedDrawForm(10);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), "Drawing");
    EXPECT_EQ(form->Tag, "10");
    EXPECT_EQ(form->ScenarioID, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(main->ActiveForm(), form);
    EXPECT_FALSE(ScenarioSlotUsed(10)) << "the slot still counts as free";
    // At 15 twips a pixel, 13500 gives 900, and 8000 gives 533.3, cut to 533.
    EXPECT_EQ(form->SubWindow()->size(), QSize(900, 533)) << "13500 x 8000 twips";

    // Row order matters: the loop expects index 1 for the first row and 9 for the last, so a node
    // added to the demo needs its row at the place where it is created.
    const struct {
        const char* caption;
        int nodeType;
        double left, top;
    } nodes[] = {
        {"RS1", 5, 200, 2000},       {"RS2", 5, 12000, 100},       {"RS3", 5, 5500, 6000},
        {"RS4", 5, 5000, 100},       {"RS5", 5, 12000, 4500},      {"Activity3", 8, 2000, 200},
        {"Activity1", 8, 3500, 3500}, {"Activity2", 8, 9000, 100}, {"Activity4", 8, 12000, 5500},
    };
    ASSERT_EQ(form->Labels().Count(), 9);
    int index = 0;
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.caption);
        const std::shared_ptr<LabelsD> node = Node(*form, n.caption);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Index(), ++index) << "created in this order";
        EXPECT_EQ(node->KeyName(), L(n.caption));
        EXPECT_EQ(node->NodeType(), n.nodeType);
        EXPECT_EQ(node->Left(), n.left);
        EXPECT_EQ(node->Top(), n.top);
        EXPECT_EQ(node->Width(), 1050);
        EXPECT_EQ(node->Height(), 450);
    }

    // Row order is the edge number, which as text is the key in Lines. The first row is edge "1"
    // and runs from label 1 (RS1) to label 7 (Activity1, the seventh node above). Edges leaving a
    // record set start at grab point 3, those leaving an activity at 4.
    const struct {
        const char* from;
        int fromGrabPoint;
        const char* to;
    } edges[] = {
        {"RS1", 3, "Activity1"},      {"RS1", 3, "Activity3"},       {"Activity3", 4, "Activity2"},
        {"Activity1", 4, "Activity2"}, {"Activity2", 4, "Activity4"}, {"RS3", 3, "Activity2"},
        {"RS4", 3, "Activity2"},      {"Activity2", 4, "RS2"},       {"Activity2", 4, "RS5"},
    };
    ASSERT_EQ(form->Lines().Count(), 9);
    int number = 0;
    for (const auto& e : edges) {
        const std::shared_ptr<LinesD> edge = form->Lines().Item(QString::number(++number));
        ASSERT_NE(edge, nullptr) << number;
        EXPECT_EQ(edge->FromLabel(), Node(*form, e.from)->Index()) << number;
        EXPECT_EQ(edge->ToLabel(), Node(*form, e.to)->Index()) << number;
        EXPECT_EQ(edge->FromGrabbingPoint(), e.fromGrabPoint) << number;
        EXPECT_EQ(edge->ToGrabbingPoint(), 1) << number;
        EXPECT_EQ(edge->EdgeType(), EdgeTypeProvider) << number;
        EXPECT_EQ(edge->Angle(), AngleStraight) << number;
        EXPECT_EQ(edge->Color(), 0u) << number;
        // An edge is also noted by number at both its nodes: edge 3 has to be among the starting
        // lines of Activity3 and the ending lines of Activity2.
        EXPECT_TRUE(Node(*form, e.from)->StartingLines().Contains(QString::number(number)));
        EXPECT_TRUE(Node(*form, e.to)->EndingLines().Contains(QString::number(number)));
    }

    // The result of saving is not checked, so a picture that cannot be written does not fail the
    // test.
    main->grab().save(ShotPath(L("DemoScenario.png")));
}

TEST_F(DemoScenario, RecordsHoldTheMembersFunctionsAndRelationshipHalvesOfTheDemo)
{
    BuildTestGraph(10);
    DrawForm& form = *LoadedDrawForm(10);

    const auto rs1 = RecordOf<RecordSetProperties>(form, "RS1");
    ASSERT_NE(rs1, nullptr);
    EXPECT_EQ(rs1->RecordSet_Name, "RS1");
    EXPECT_EQ(rs1->RecordSet_SQL, " SELECT a.AU_ID\r\n FROM AUTHORS a;");
    EXPECT_EQ(rs1->DB2Key()->Item(L("AU_ID")), BuildSettings::DemoDataSource + L(".AUTHORS.AU_ID"));
    const auto auId = rs1->RecordSet_Outputs()->Item(L("AU_ID"));
    EXPECT_EQ(auId->Attribute_Type, 6);
    EXPECT_EQ(auId->ParentKeyName, "RS1");
    // The list does not follow the edge numbers: Activity3 stands before Activity1, though the
    // edge to Activity1 is number 1. The type is 1 here, between a record set and an activity, and
    // 2 further down, between two activities.
    EXPECT_EQ(Entries(*auId->ProviderFor()),
              (QStringList{L("Activity3|1|Activity3.IN.AU_ID"), L("Activity1|1|Activity1.IN.AU_ID")}));
    // One output regulates a parameter of Activity2 and an input of two of its functions. A
    // function is named by its key, and the same type 12 returns in the other half, checked on the
    // function inputs below.
    EXPECT_EQ(Entries(*RecordOf<RecordSetProperties>(form, "RS3")->RecordSet_Outputs()->Item(1)->RegulatorFor()),
              (QStringList{L("Activity2|1|Activity2.PARAM.PUB_ID"), L("MyFun|12|MyFun.Activity2.Input12"),
                           L("Activity2.Fun22|12|Activity2.Fun22.IN.Input22")}));

    // Activity1 takes its type's outputs, parameters and functions; the last
    // output it takes provides for Activity2.
    const auto activity1 = RecordOf<ActivityProperties>(form, "Activity1");
    ASSERT_NE(activity1, nullptr);
    EXPECT_EQ(activity1->Act_Type, 0);
    // A member taken from the type has the activity's name put before its own, as in
    // Activity1.Output11, while AU_ID keeps its bare key.
    EXPECT_EQ(keysOf(*activity1->Act_Outputs()),
              (QStringList{L("AU_ID"), L("Activity1.Output11"), L("Activity1.Output12")}));
    const auto output12 = activity1->Act_Outputs()->Item(L("Activity1.Output12"));
    EXPECT_EQ(output12->Tag, 7);
    EXPECT_EQ(output12->ParentKeyName, "Activity1");
    EXPECT_EQ(Entries(*output12->ProviderFor()), QStringList{L("Activity2|2|Activity2.IN.Activity1.Output12")});
    EXPECT_EQ(keysOf(*activity1->Act_Parameters()), QStringList{L("Activity1.Param11")});
    EXPECT_EQ(keysOf(*activity1->Act_Functions()), QStringList{L("Activity1.Fun11")});

    const auto activity2 = RecordOf<ActivityProperties>(form, "Activity2");
    ASSERT_NE(activity2, nullptr);
    EXPECT_EQ(activity2->Act_Name, "Activity2");
    EXPECT_EQ(activity2->Act_Type, 1);
    EXPECT_TRUE(activity2->Act_Inputs()->Changed());
    EXPECT_EQ(keysOf(*activity2->Act_Inputs()), (QStringList{L("SONUM"), L("AU_ID"), L("Activity1.Output12")}));
    EXPECT_EQ(keysOf(*activity2->Act_Outputs()),
              (QStringList{L("ED_ID"), L("SONUM"), L("AU_ID"), L("Activity1.Output12"), L("Activity2.Output21")}));
    EXPECT_EQ(keysOf(*activity2->Act_Parameters()),
              (QStringList{L("Constant1"), L("PUB_ID"), L("SONUM"), L("AU_ID"), L("Activity2.Param21")}));
    // The key carries the name of the activity the attribute came from, while Attribute_Name is
    // just Output12.
    const auto input12 = activity2->Act_Inputs()->Item(L("Activity1.Output12"));
    EXPECT_EQ(input12->Attribute_Name, "Output12");
    EXPECT_EQ(input12->Attribute_Type, 2);
    EXPECT_EQ(input12->Tag, 2);
    EXPECT_EQ(input12->NodeKind, NodeKindActivityInput);
    // Keys show where the other end lies: a record set's has just its name in front (RS2.ED_ID),
    // another activity's says .IN. as well (Activity4.IN.ED_ID).
    EXPECT_EQ(Entries(*activity2->Act_Outputs()->Item(L("ED_ID"))->ProviderFor()),
              (QStringList{L("RS2|1|RS2.ED_ID"), L("RS5|1|RS5.ED_ID"), L("Activity4|2|Activity4.IN.ED_ID")}));
    // Within one activity the key leaves out the node's name and starts with the dot.
    EXPECT_EQ(Entries(*activity2->Act_Outputs()->Item(L("ED_ID"))->RegulatedFrom()),
              QStringList{L("Activity2|10|.PARAM.Constant1")});

    // Its own function MyFun first, then its type's, the last of them named
    // "Activity2.Fun22" by the demo's entries.
    EXPECT_EQ(keysOf(*activity2->Act_Functions()),
              (QStringList{L("MyFun"), L("Activity2.Fun21"), L("Activity2.Fun22")}));
    const auto myFun = activity2->Act_Functions()->Item(L("MyFun"));
    EXPECT_EQ(myFun->Function_Name, "MyFun");
    EXPECT_EQ(myFun->Function_Source, 5);
    EXPECT_EQ(myFun->Function_Type, 0);
    EXPECT_EQ(myFun->ParentKeyName(), "Activity2");
    // This function is looked up under its prefixed key, and that whole key, not a short name, is
    // what its members hold as ParentKeyName below.
    const auto fun22 = activity2->Act_Functions()->Item(L("Activity2.Fun22"));
    EXPECT_EQ(fun22->Function_Source, 9);
    for (const auto& function : {myFun, fun22}) {
        SCOPED_TRACE(function->Function_Key.toStdString());
        // Positions count from 1. Two inputs and two outputs have to exist, and a function type
        // with fewer is refused in a test further down.
        for (int position : {1, 2}) {
            EXPECT_EQ(function->Function_Inputs()->Item(position)->ParentKeyName, function->Function_Key);
            EXPECT_EQ(function->Function_Inputs()->Item(position)->NodeKind, NodeKindFunctionInput);
            EXPECT_EQ(function->Function_Outputs()->Item(position)->ParentKeyName, function->Function_Key);
            EXPECT_EQ(function->Function_Outputs()->Item(position)->NodeKind, NodeKindFunctionOutput);
        }
        EXPECT_EQ(Entries(*function->Function_Inputs()->Item(2)->RegulatedFrom()),
                  (QStringList{L("RS3|12|RS3.PUB_ID"), L("Constant1|14|Constant1")}));
        EXPECT_EQ(Entries(*function->Function_Outputs()->Item(1)->RegulatorFor()),
                  QStringList{L("Activity2|11|.OUT.Activity1.Output12")});
    }
    EXPECT_EQ(keysOf(*RecordOf<ActivityProperties>(form, "Activity3")->Act_Outputs()), QStringList{L("AU_ID")})
        << "Activity3 takes nothing from its type";
    EXPECT_EQ(keysOf(*RecordOf<ActivityProperties>(form, "Activity4")->Act_Outputs()),
              (QStringList{L("AU_ID"), L("ED_ID"), L("Activity4.Output31")}));
}

TEST_F(DemoScenario, MirroringWritesTheHalvesTheDemoLeavesOut)
{
    BuildTestGraph(10);
    DrawForm& form = *LoadedDrawForm(10);
    const auto activity4 = RecordOf<ActivityProperties>(form, "Activity4");
    const auto auId = activity4->Act_Inputs()->Item(L("AU_ID"));
    EXPECT_TRUE(Entries(*auId->ProvidedFrom()).contains(L("Activity2|2|Activity2.OUT.AU_ID")));
    // Written by no row of the demo: the mirror of its output's ".IN.AU_ID".
    EXPECT_EQ(Entries(*auId->ProviderFor()), QStringList{L("Activity4|3|.OUT.AU_ID")});
    EXPECT_EQ(Entries(*activity4->Act_Inputs()->Item(L("ED_ID"))->ProviderFor()),
              QStringList{L("Activity4|3|.OUT.ED_ID")});
    // A half already there is not written twice.
    const auto activity2 = RecordOf<ActivityProperties>(form, "Activity2");
    // Comparing the whole list is what catches a duplicate: a second mirrored copy would give two
    // entries.
    EXPECT_EQ(Entries(*activity2->Act_Outputs()->Item(L("AU_ID"))->ProviderFor()),
              QStringList{L("Activity4|2|Activity4.IN.AU_ID")});
    // Regulators too: the input that regulates parameter AU_ID learns of it,
    // and the one whose half is there already keeps it once.
    EXPECT_EQ(Entries(*activity2->Act_Inputs()->Item(L("AU_ID"))->RegulatorFor()),
              QStringList{L("Activity2|4|.PARAM.AU_ID")});
    EXPECT_EQ(Entries(*activity2->Act_Inputs()->Item(L("SONUM"))->RegulatorFor()),
              QStringList{L("Activity2|3|.PARAM.SONUM")});
}

TEST_F(DemoScenario, AWindowInSlotTenIsAskedToCloseFirstAndCancelBuildsNothing)
{
    DrawForm& mine = DrawForms(10);
    mine.setCaption(L("Mine"));
    mine.Tag = L("10");
    mine.ShowWindow();
    // The slot is marked used by hand, so that the two answers can be told apart: Cancel has to
    // leave the mark, closing has to clear it.
    ScenarioSlotUsed(10) = true;
    const int windows = SubWindows();

    prompts.answer(MsgResult::Cancel);
    BuildTestGraph(10);
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, CloseQuestion(L("Mine")));
    EXPECT_EQ(prompts.last().title, "Closing Scenario");
    EXPECT_EQ(LoadedDrawForm(10), &mine);
    EXPECT_EQ(mine.Labels().Count(), 0);
    EXPECT_EQ(SubWindows(), windows);
    EXPECT_TRUE(ScenarioSlotUsed(10));

    // Drops the recorded calls of the cancelled build, so that last() below can only be a question
    // of the second one.
    prompts.clear();
    prompts.answer(MsgResult::OK);
    BuildTestGraph(10);
    EXPECT_EQ(prompts.last().text, CloseQuestion(L("Mine")));
    // Lets the closed window's deletion go through before the sub-windows are counted. From here
    // on the reference "mine" must not be used.
    ProcessDeletes();
    DrawForm* demo = LoadedDrawForm(10);
    ASSERT_NE(demo, nullptr);
    // The caption is compared instead of the address, because a new window may be given the memory
    // of the deleted one.
    EXPECT_NE(demo->Caption(), "Mine");
    EXPECT_EQ(demo->Labels().Count(), 9);
    EXPECT_EQ(SubWindows(), windows) << "the demo took the place of the closed window";
    EXPECT_FALSE(ScenarioSlotUsed(10)) << "closing freed the slot and the demo does not take it";

    // Building it again asks the first demo the same question.
    prompts.clear();
    prompts.answer(MsgResult::OK);
    BuildTestGraph(10);
    EXPECT_EQ(prompts.last().text, CloseQuestion(L("Drawing")));
    ProcessDeletes();
    EXPECT_EQ(SubWindows(), windows);
    EXPECT_EQ(main->ActiveForm(), LoadedDrawForm(10));
}

// The shell's own test repository, whose catalog is empty.
using DemoWithoutCatalog = MainWindowFixture;

TEST_F(DemoWithoutCatalog, IsReportedAndNothingIsBuilt)
{
    prompts.answer(MsgResult::OK);
    BuildTestGraph(10);
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "THE TEST GRAPH CANNOT BE BUILT!!\r\nThe catalogs hold fewer than eight data types.");
    EXPECT_EQ(prompts.last().title, "Load Test Graph");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(LoadedDrawForm(10), nullptr);
    EXPECT_TRUE(main->MdiArea().subWindowList().isEmpty());
}

TEST_F(DemoWithoutCatalog, AFunctionTypeWithTooFewMembersIsReportedAndNothingIsBuilt)
{
    // With the starter catalog in place the check for data types passes; taking one parameter from
    // Transform then makes the check on function types the one that refuses.
    repository->createAsShipped();
    ReposConnection c = repository->connect();
    c.exec(L("DELETE FROM FunctionTypesParams WHERE FunctionType_name=? AND Param_name=?"),
           {L("Transform"), L("Input12")});
    prompts.answer(MsgResult::OK);
    BuildTestGraph(10);
    EXPECT_EQ(prompts.last().text, "THE TEST GRAPH CANNOT BE BUILT!!\r\n"
                                   "The function type \"Transform\" has fewer than two inputs or outputs.");
    EXPECT_EQ(LoadedDrawForm(10), nullptr);
}

TEST_F(DemoWithoutCatalog, ASlotOutsideZeroToTenRaises)
{
    // 11 and -1 are the nearest numbers outside the range. The catalog is empty here too, and yet
    // no message is recorded, so the slot has to be checked before the catalog.
    EXPECT_THROW(BuildTestGraph(11), ModelError);
    EXPECT_THROW(BuildTestGraph(-1), ModelError);
    EXPECT_TRUE(prompts.calls().empty());
}

} // namespace
