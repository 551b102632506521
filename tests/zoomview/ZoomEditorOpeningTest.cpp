#include "shell/MDIForm1.h"
#include "ZoomFixture.h"

#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "model/ModelError.h"
#include "shell/MenuHandlers.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <ostream>

namespace {

const QString ZoomWent = QStringLiteral("There is no zoom window open.");

// What the program does around an editor whose collapse on the zoom window
// raises, as it does once that window has gone.
NodeEditorHost RaisingHost()
{
    const auto raise = [](int) { throw ModelError(ModelError::Kind::InvalidArgument, ZoomWent); };
    NodeEditorHost host;
    host.CollapseActivity = raise;
    host.CollapseRecordSet = raise;
    host.ExpandActivity = [](int, int) {};
    host.ExpandRecordSet = [](int) {};
    return host;
}

// One node editor as the zoom window opens it.
struct EditorCase {
    const char* node;
    const char* member; // one of its member nodes on the zoom
    void (*showFor)(DrawingWindow* parForm, const NodeEditorHost& host);
    void (*show)(DrawingWindow& window);
    QWidget* (*loaded)();
};

void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.node; }

const EditorCase Editors[] = {
    {"A1", "A1.IN.X", &ActivityEditorWindow::ShowFor, &ShowActivityProperties,
     [] { return static_cast<QWidget*>(ActivityEditorWindow::Loaded()); }},
    {"RS1", "RS1.X", &RecordSetProp::ShowFor, &ShowRecordSetProperties,
     [] { return static_cast<QWidget*>(RecordSetProp::Loaded()); }},
};

// RS1 (attribute X) feeds A1 (input X), zoomed: both stand on the zoom with
// their member nodes.
class ZoomEditorOpening : public ZoomFixture, public ::testing::WithParamInterface<EditorCase> {
protected:
    void SetUp() override
    {
        ZoomFixture::SetUp();
        a1 = Activity("A1", 3000, 1000);
        rs1 = RecordSet("RS1", 100, 500);
        Attribute(*rs1, "X");
        Input(*a1, "X");
        Feed(*rs1, *a1);
        zoom = &Zoom(*a1);
    }
    void TearDown() override
    {
        // Neither editor holds a change by then, so neither asks.
        ActivityEditorWindow::Unload();
        RecordSetProp::Unload();
        ProcessDeletes();
        ZoomFixture::TearDown();
    }
    bool ZoomEnabled() const { return zoom->isEnabled() && zoom->SubWindow()->isEnabled(); }

    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> a1, rs1;
};

// An opening that raises gives the window back: nothing stays open or
// disabled, the node keeps its name and its mark, the reason is shown, and
// the next opening starts afresh.
TEST_P(ZoomEditorOpening, AnOpeningThatRaisesLeavesEverythingAsItWas)
{
    const EditorCase& c = GetParam();
    const std::shared_ptr<LabelsD> node = ZoomNode(c.node);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(ZoomNode(c.member), nullptr);
    const bool ready = node->Ready();
    zoom->ActiveLabel = node->Index();

    prompts.answer(MsgResult::OK);
    c.showFor(zoom, RaisingHost());

    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, ZoomWent);
    EXPECT_EQ(prompts.last().title, "VelkorII") << "the program's title";
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_EQ(c.loaded(), nullptr);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(ZoomEnabled());
    EXPECT_EQ(node->Caption(), c.node);
    EXPECT_EQ(node->Ready(), ready);
    EXPECT_NE(ZoomNode(c.member), nullptr);
    ProcessDeletes();

    zoom->ActiveLabel = node->Index();
    c.show(*zoom);
    QWidget* editor = c.loaded();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(ZoomNode(c.member), nullptr) << "collapsed for the editor";
}

INSTANTIATE_TEST_SUITE_P(Editors, ZoomEditorOpening, ::testing::ValuesIn(Editors),
                         [](const ::testing::TestParamInfo<EditorCase>& info) {
                             return std::string(info.param.node);
                         });

// A1 on the canvas, its input X provided from RS1's X, with its output Y and
// the type function F; on its zoom the function MyFun is taken from the graph.
// RS1's X also feeds B2, which the zoom does not show.
class ZoomEditorRename : public ZoomFixture {
protected:
    void SetUp() override
    {
        ZoomFixture::SetUp();
        a1 = Activity("A1", 3000, 1000);
        rs1 = RecordSet("RS1", 100, 500);
        b2 = Activity("B2", 3000, 4000);
        const auto x = Attribute(*rs1, "X");
        x->ProviderFor()->Add("A1", SourceKindRecordSet, "A1.IN.X");
        x->ProviderFor()->Add("B2", SourceKindRecordSet, "B2.IN.X");
        Input(*a1, "X");
        Input(*b2, "X")->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.X");
        Output(*a1, "Y");
        TypeFunction(*a1, "F", 1, 1);
        Feed(*rs1, *a1);
        Feed(*rs1, *b2);
        zoom = &Zoom(*a1);
        myFun = zoom->Labels().Add(300, 1050, 6000, 450, "MyFun", TMark::Function_);
        dynamic_cast<FunctionProperties&>(*myFun->Properties()).Function_Inputs()->Add("In1", 0, "In1");
        zoom->AttachFunctionToActivity(*myFun, *ZoomNode("A1"), true);
        ExpandFunction(myFun->Index());
    }
    void TearDown() override
    {
        ActivityEditorWindow::Unload();
        ProcessDeletes();
        ZoomFixture::TearDown();
    }

    // Nodes of the zoom under that name or caption.
    int NodesNamed(const QString& name) const
    {
        int count = 0;
        for (const auto& node : zoom->Labels())
            count += node->KeyName() == name || node->Caption() == name;
        return count;
    }
    int PartOfEdgesInto(const LabelsD& node) const
    {
        int count = 0;
        for (const auto& edge : zoom->Lines())
            count += edge->ToLabel() == node.Index() && edge->EdgeType() == EdgeTypePartOf;
        return count;
    }
    // The zoom shows the activity's members and functions once each, under its name.
    void ExpectShownOnceAs(const QString& name)
    {
        for (const QString& member : {name + ".IN.X", name + ".OUT.Y", name + ".F", name + ".F.IN.In1",
                                      name + ".F.OUT.Out1", QStringLiteral("MyFun"), QStringLiteral("MyFun.IN.In1")})
            EXPECT_EQ(NodesNamed(member), 1) << member.toStdString();
        for (const auto& node : zoom->Labels())
            EXPECT_FALSE(node->KeyName().startsWith("A1.")) << node->KeyName().toStdString();
        EXPECT_EQ(PartOfEdgesInto(*myFun), 1);
    }
    static QStringList Keys(const auto& collection)
    {
        QStringList keys;
        for (const auto& member : collection)
            keys << member->Key;
        return keys;
    }

    // Where each provider entry of the canvas's records leads, by the node
    // that holds it.
    QStringList CanvasProviders() const
    {
        QStringList entries;
        const auto add = [&](const LabelsD& node, const QString& member, const auto& list, const char* side) {
            for (const auto& entry : list)
                entries << node.KeyName() + QLatin1Char(' ') + member + QLatin1Char(' ') + QLatin1String(side) +
                               QLatin1Char(' ') + entry->Provider_Key;
        };
        for (const auto& node : canvas->Labels()) {
            if (auto* activity = dynamic_cast<ActivityProperties*>(node->Properties().get())) {
                for (const auto& input : *activity->Act_Inputs())
                    add(*node, input->Key, *input->ProvidedFrom(), "from");
            } else if (auto* recordSet = dynamic_cast<RecordSetProperties*>(node->Properties().get())) {
                for (const auto& output : *recordSet->RecordSet_Outputs())
                    add(*node, output->Key, *output->ProviderFor(), "for");
            }
        }
        entries.sort();
        return entries;
    }

    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> a1, rs1, b2, myFun;
};

// Renamed in its editor on the zoom, the zoomed activity is shown again under
// its new name, once, and the zoom applies it to the canvas.
TEST_F(ZoomEditorRename, ARenamedZoomedActivityIsShownOnceAndApplies)
{
    const auto zoomed = ZoomNode("A1");
    ASSERT_NE(zoomed, nullptr);
    zoom->ActiveLabel = zoomed->Index();
    ShowActivityProperties(*zoom);
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    editor->txtName().selectAll();
    QTest::keyClicks(&editor->txtName(), "B1");
    editor->txtName_LostFocus();
    editor->txtDescr().setPlainText("renamed");
    prompts.answer(MsgResult::OK);
    editor->OK_Click();
    EXPECT_EQ(prompts.last().text, "Properties Saved");
    ProcessDeletes();
    ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr);
    EXPECT_EQ(zoomed->Caption(), "B1");
    ExpectShownOnceAs("B1");

    ASSERT_NO_THROW(zoom->ApplyZoomChanges(true));
    ExpectShownOnceAs("B1");
    prompts.answer(MsgResult::Yes);
    ASSERT_TRUE(zoom->CloseWindow());
    EXPECT_EQ(prompts.last().title, "Closing Scenario");
    ProcessDeletes();

    EXPECT_EQ(a1->Caption(), "B1");
    EXPECT_EQ(canvas->NamesColl().Item("B1"), a1->Index());
    EXPECT_EQ(canvas->NamesColl().Item("A1"), -1);
    ActivityProperties& applied = ActivityOf(*a1);
    EXPECT_EQ(applied.Act_Name, "B1");
    EXPECT_EQ(applied.Act_Description, "renamed");
    EXPECT_EQ(Keys(*applied.Act_Inputs()), QStringList{"X"});
    EXPECT_EQ(Keys(*applied.Act_Outputs()), QStringList{"Y"});
    EXPECT_EQ(CanvasProviders(), (QStringList{"B1 X from RS1.X", "B2 X from RS1.X", "RS1 X for B1.IN.X",
                                              "RS1 X for B2.IN.X"}))
        << "RS1 on the canvas provides the renamed activity";
    QStringList functions;
    for (const auto& f : *applied.Act_Functions())
        functions << f->Function_Key + " of " + f->ParentKeyName();
    functions.sort();
    EXPECT_EQ(functions, (QStringList{"B1.F of B1", "MyFun of B1"}));
}

// A name another node of the canvas holds is refused on the zoom as a name
// the zoom holds is, before anything changes: the zoom then applies with
// every canvas node under a name of its own and every relationship leading
// where it did.
TEST_F(ZoomEditorRename, ANameAnotherNodeOfTheCanvasHoldsIsRefused)
{
    const auto zoomed = ZoomNode("A1");
    ASSERT_NE(zoomed, nullptr);
    ASSERT_EQ(ZoomNode("B2"), nullptr) << "only the canvas holds B2";
    zoom->ActiveLabel = zoomed->Index();
    ShowActivityProperties(*zoom);
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);

    // On the canvas only, in another letter case, and on the zoom as well.
    for (const char* taken : {"B2", "b2", "RS1"}) {
        SCOPED_TRACE(taken);
        editor->txtName().selectAll();
        QTest::keyClicks(&editor->txtName(), taken);
        prompts.clear();
        prompts.answer(MsgResult::OK).answerInput("A1");
        editor->txtName_LostFocus();
        ASSERT_EQ(prompts.calls().size(), 2u);
        const PromptCall& box = prompts.calls()[0];
        EXPECT_EQ(box.kind, PromptCall::Message);
        EXPECT_EQ(box.text, "THIS NAME IS USED FOR ANOTHER NODE OF THE GRAPH.\r\nPLEASE GIVE ANOTHER NAME!");
        EXPECT_EQ(box.title, "DUPLICATE NAME!");
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        const PromptCall& asked = prompts.calls()[1];
        EXPECT_EQ(asked.kind, PromptCall::Input);
        EXPECT_EQ(asked.text, "Give A New Name For This Activity");
        EXPECT_EQ(asked.title, "DUPLICATE NAME!");
        EXPECT_EQ(asked.defaultText, taken);
        EXPECT_EQ(editor->txtName().text(), "A1");
        EXPECT_EQ(zoomed->Caption(), "A1");
        EXPECT_EQ(zoom->NamesColl().Item("A1"), zoomed->Index());
        EXPECT_EQ(canvas->NamesColl().Item("A1"), a1->Index());
        EXPECT_FALSE(a1->NameRefused());
    }
    prompts.answer(MsgResult::OK);
    editor->OK_Click();
    EXPECT_EQ(prompts.last().text, "Properties Saved");
    ProcessDeletes();
    ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr);

    ASSERT_NO_THROW(zoom->ApplyZoomChanges(true));
    prompts.answer(MsgResult::Yes);
    ASSERT_TRUE(zoom->CloseWindow());
    ProcessDeletes();

    for (const auto& [node, name] : {std::pair{a1, "A1"}, std::pair{rs1, "RS1"}, std::pair{b2, "B2"}}) {
        EXPECT_EQ(node->KeyName(), name);
        EXPECT_EQ(node->Caption(), name);
        EXPECT_EQ(canvas->NamesColl().Item(name), node->Index()) << name;
    }
    EXPECT_EQ(ActivityOf(*a1).Act_Name, "A1");
    EXPECT_EQ(ActivityOf(*b2).Act_Name, "B2");
    EXPECT_EQ(CanvasProviders(), (QStringList{"A1 X from RS1.X", "B2 X from RS1.X", "RS1 X for A1.IN.X",
                                              "RS1 X for B2.IN.X"}));
    QStringList edges;
    for (const auto& edge : canvas->Lines())
        edges << canvas->Labels().Item(QString::number(edge->FromLabel()))->KeyName() + QStringLiteral(" to ") +
                     canvas->Labels().Item(QString::number(edge->ToLabel()))->KeyName();
    edges.sort();
    EXPECT_EQ(edges, (QStringList{"RS1 to A1", "RS1 to B2"}));
}

} // namespace
