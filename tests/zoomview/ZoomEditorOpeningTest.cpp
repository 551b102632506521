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
class ZoomEditorRename : public ZoomFixture {
protected:
    void SetUp() override
    {
        ZoomFixture::SetUp();
        a1 = Activity("A1", 3000, 1000);
        rs1 = RecordSet("RS1", 100, 500);
        Attribute(*rs1, "X")->ProviderFor()->Add("A1", SourceKindRecordSet, "A1.IN.X");
        Input(*a1, "X");
        Output(*a1, "Y");
        TypeFunction(*a1, "F", 1, 1);
        Feed(*rs1, *a1);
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

    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> a1, rs1, myFun;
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
    const auto providedFrom = applied.Act_Inputs()->Item("X")->ProvidedFrom();
    ASSERT_EQ(providedFrom->Count(), 1);
    EXPECT_EQ(providedFrom->Item(1)->Provider_Key, "RS1.X");
    const auto providerFor = RecordSetOf(*rs1).RecordSet_Outputs()->Item("X")->ProviderFor();
    ASSERT_EQ(providerFor->Count(), 1);
    EXPECT_EQ(providerFor->Item(1)->Provider_Key, "B1.IN.X") << "RS1 on the canvas provides the renamed activity";
    QStringList functions;
    for (const auto& f : *applied.Act_Functions())
        functions << f->Function_Key + " of " + f->ParentKeyName();
    functions.sort();
    EXPECT_EQ(functions, (QStringList{"B1.F of B1", "MyFun of B1"}));
}

} // namespace
