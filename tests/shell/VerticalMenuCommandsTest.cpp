#include "MainWindowFixture.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "editors/ActivityEditorWindow.h"
#include "metrics/MetricsForm.h"
#include "model/CanvasBookkeeping.h"
#include "model/NodeRecords.h"
#include "platform/SettingsStore.h"
#include "repositorywindows/UserLogin.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"
#include "shell/ToolPalettes.h"
#include "shell/VerticalMenu.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

#include <ostream>
#include <string>

namespace {

using namespace MainMenuGroup;

const QString kLoginQuestion = QStringLiteral(
    "All active Scenarios must close in order to login as a different user!\r\nAre you sure you want to continue?");

class VerticalMenuCommands : public MainWindowFixture {
protected:
    // A login dialog left open would not hold the next test's main window.
    void TearDown() override
    {
        delete UserLogin::Loaded();
        MainWindowFixture::TearDown();
    }

    void Click(int group, int item) { main->VerticalMenu_ItemClick(group, item); }
    void ClickLogin() { Click(General, 3); }
    // The login dialog open after ClickLogin, answered with the user "tester".
    static void LogInAsTester()
    {
        UserLogin* login = UserLogin::Loaded();
        ASSERT_NE(login, nullptr);
        login->txtUser().setText(QStringLiteral("tester"));
        login->Login().click();
        ASSERT_EQ(UserLogin::Loaded(), nullptr);
    }

    DrawForm* Open(const QString& name)
    {
        const int slot = NewScenario(name);
        return slot < 0 ? nullptr : LoadedDrawForm(slot);
    }

    bool BandShown(const char* key) const { return !main->MainBarBand(QLatin1String(key))->isHidden(); }
};

TEST_F(VerticalMenuCommands, TheClickedItemBecomesCurrentAndAnUnknownItemDoesNothing)
{
    Click(Drawing, 9);
    EXPECT_EQ(main->VerticalMenu().currentGroup(), Drawing);
    EXPECT_TRUE(main->VerticalMenu().currentItemKey().isEmpty());
    EXPECT_TRUE(prompts.calls().empty());

    Click(Metrics, 2);
    EXPECT_EQ(main->VerticalMenu().currentGroup(), Metrics);
    EXPECT_EQ(main->VerticalMenu().currentItemKey(), "Metrics");
}

TEST_F(VerticalMenuCommands, NodesAndEdgesToggleTheirBandOrTheirFloatingPalette)
{
    const struct {
        int item;
        const char* band;
        bool MDIForm1::*paletteActive;
        ToolPalette& (*palette)();
    } kinds[] = {
        {1, "Node", &MDIForm1::NodeFormActive,
         []() -> ToolPalette& { return NodeForm::Instance(); }},
        {2, "Edge", &MDIForm1::EdgeFormActive,
         []() -> ToolPalette& { return EdgeForm::Instance(); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.band);
        main->MainBarBand(QLatin1String(kind.band))->hide();
        Click(General, kind.item);
        EXPECT_TRUE(BandShown(kind.band));
        Click(General, kind.item);
        EXPECT_FALSE(BandShown(kind.band));

        // Floating, the palette is shown and hidden instead; the band stays hidden.
        main->*kind.paletteActive = true;
        ToolPalette& palette = kind.palette();
        palette.show();
        Click(General, kind.item);
        EXPECT_FALSE(palette.isVisible());
        Click(General, kind.item);
        EXPECT_TRUE(palette.isVisible());
        EXPECT_FALSE(BandShown(kind.band));
    }
}

TEST_F(VerticalMenuCommands, LoginWithoutAnOpenScenarioAsksNothing)
{
    ClickLogin();
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(VerticalMenuCommands, LoginRefusesWhileAScenarioIsDisabledByAnEditor)
{
    Open("S0");
    DrawForm* busy = Open("S1");
    busy->setEnabled(false);
    prompts.clear();

    prompts.answer(MsgResult::OK);
    ClickLogin();
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "Please Close All Property Forms Before Login Out!");
    EXPECT_EQ(prompts.last().title, "Property Form(s) Open!");
    EXPECT_EQ(prompts.last().icon, MsgIcon::None);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
    EXPECT_NE(LoadedDrawForm(0), nullptr);
    EXPECT_NE(LoadedDrawForm(1), nullptr);
}

TEST_F(VerticalMenuCommands, LoginCancelledClosesNothing)
{
    Open("S0");
    prompts.clear();
    prompts.answer(MsgResult::Cancel);
    ClickLogin();
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, kLoginQuestion);
    EXPECT_EQ(prompts.last().title, "Login");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Information);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OKCancel);
    EXPECT_NE(LoadedDrawForm(0), nullptr);
    EXPECT_TRUE(ButtonEnabled("Save"));
}

// The canvases close in slot order; the one that refuses stays the active
// child, and Save and Print follow it: on under the login dialog (which
// turns the main window's input off, not the commands) and after it.
TEST_F(VerticalMenuCommands, LoginConfirmedClosesTheScenariosInSlotOrderAndSaveAndPrintFollowTheKeptOne)
{
    for (const char* name : {"S0", "S1", "S2"})
        Open(QLatin1String(name));
    prompts.clear();

    // S1 refuses its close and keeps its slot.
    prompts.answer(MsgResult::OK).answer(MsgResult::OK).answer(MsgResult::Cancel).answer(MsgResult::OK);
    ClickLogin();
    const auto& calls = prompts.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].text, kLoginQuestion);
    const char* asked[] = {"S0", "S1", "S2"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(calls[size_t(i) + 1].text,
                  QStringLiteral("ARE YOU SURE YOU WANT TO CLOSE %1 ?").arg(QLatin1String(asked[i])));
    EXPECT_EQ(LoadedDrawForm(0), nullptr);
    EXPECT_NE(LoadedDrawForm(1), nullptr);
    EXPECT_TRUE(ScenarioSlotUsed(1));
    EXPECT_EQ(LoadedDrawForm(2), nullptr);
    EXPECT_FALSE(main->isEnabled()) << "the login dialog holds the main window";
    EXPECT_EQ(main->ActiveForm(), LoadedDrawForm(1));
    EXPECT_TRUE(ButtonEnabled("Save"));
    EXPECT_TRUE(ButtonEnabled("Print"));

    LogInAsTester();
    ASSERT_TRUE(main->isEnabled());
    EXPECT_EQ(main->ActiveForm(), LoadedDrawForm(1));
    for (const char* key : {"Save", "Print"})
        EXPECT_TRUE(main->MenuBar().widgetForAction(main->MenuBarButton(QLatin1String(key)))->isEnabled()) << key;
}

// A login that closes every canvas turns Save and Print off: with the main
// window enabled again after it, they stay off, nothing being left to save
// or print.
TEST_F(VerticalMenuCommands, LoginThatClosesEveryScenarioTurnsSaveAndPrintOff)
{
    for (const char* name : {"S0", "S1"})
        Open(QLatin1String(name));
    ASSERT_TRUE(ButtonEnabled("Save"));
    prompts.clear();
    prompts.answer(MsgResult::OK).answer(MsgResult::OK).answer(MsgResult::OK);
    ClickLogin();
    ASSERT_EQ(prompts.calls().size(), 3u);
    EXPECT_EQ(main->ActiveForm(), nullptr);

    LogInAsTester();
    ASSERT_TRUE(main->isEnabled());
    for (const char* key : {"Save", "Print"}) {
        EXPECT_FALSE(ButtonEnabled(key)) << key;
        EXPECT_FALSE(main->MenuBar().widgetForAction(main->MenuBarButton(QLatin1String(key)))->isEnabled()) << key;
    }
}

TEST_F(VerticalMenuCommands, MetricsAreForACanvasNotForTheZoomWindow)
{
    DrawForm* canvas = Open("S0");
    auto node = canvas->Labels().Add(100, 1050, 100, 450, "A1", TMark::Activity);
    canvas->SelectedLabels().Add(node->Index());
    ZoomForm& zoom = ZoomForm::Instance();
    zoom.SetParForm(canvas);
    zoom.ShowWindow();

    Click(Metrics, 2);
    EXPECT_EQ(MetricsForm::Loaded(), nullptr) << "not for the zoom window";

    canvas->ShowWindow();
    Click(Metrics, 2);
    EXPECT_NE(MetricsForm::Loaded(), nullptr);
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(VerticalMenuCommands, CreateLDLWritesTheActiveCanvassProgramToItsFileButNotFromTheZoomWindow)
{
    const QTemporaryDir output(TestEnvironment::PathFor("output-XXXXXX"));
    QDir(output.path()).mkdir("LDLS");
    SettingsStore::SaveSetting("General", "OutputPath", output.path());
    DrawForm* canvas = Open("S0");
    auto typed = canvas->Labels().Add(100, 1050, 100, 450, "A1", TMark::Activity);
    std::static_pointer_cast<ActivityProperties>(typed->Properties())->Act_LDL = "a1_out(X) <- a1_in1(X).";
    canvas->Labels().Add(100, 1050, 1100, 450, "A2", TMark::Activity);
    canvas->SelectedLabels().Add(typed->Index());
    const QString path = output.path() + "/LDLS/" + canvas->Caption() + ".ldl";

    ZoomForm& zoom = ZoomForm::Instance();
    zoom.SetParForm(canvas);
    zoom.ShowWindow();
    Click(Metrics, 3);
    EXPECT_TRUE(prompts.calls().empty()) << "not for the zoom window";
    EXPECT_FALSE(QFile::exists(path));

    canvas->ShowWindow();
    prompts.answer(MsgResult::OK).answer(MsgResult::OK);
    Click(Metrics, 3);
    ASSERT_EQ(prompts.calls().size(), 2u);
    // A2 is untyped: the wizard refuses it, and its text is a cancelled wizard's.
    EXPECT_EQ(prompts.calls().front().text, "Please set the activity's type!!");
    EXPECT_EQ(prompts.last().text, "File \"" + path + "\" Was Created.");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "a1_out(X) <- a1_in1(X).\r\n\r\n\r\n\r\n\r\n") ;
    EXPECT_TRUE(main->txtLDL().toPlainText().isEmpty());
    EXPECT_TRUE(canvas->isEnabled());
    SettingsStore::DeleteSetting("General", "OutputPath");
}

// Whether a zoom is already open, on another canvas, as "ActivityZoom" is
// clicked on a canvas an activity editor holds.
struct HeldCanvasCase {
    const char* name;
    bool zoomElsewhere;
};

void PrintTo(const HeldCanvasCase& c, std::ostream* os) { *os << c.name; }

class ActivityZoomOnHeldCanvas : public VerticalMenuCommands, public ::testing::WithParamInterface<HeldCanvasCase> {};

// A zoom on the canvas would copy nodes the editor has not applied, and its
// close would let the canvas go under the editor: none opens, nothing is
// asked, and a zoom open elsewhere stays. Once the editor closes, the item
// zooms as ever.
TEST_P(ActivityZoomOnHeldCanvas, OpensNoZoomUnderTheEditor)
{
    const HeldCanvasCase& c = GetParam();
    const QString otherQuestion = QStringLiteral("DO YOU WANT TO APPLY THE CHANGES TO SCENARIO S0 ?");
    DrawForm* other = nullptr;
    if (c.zoomElsewhere) {
        other = Open("S0");
        const auto b1 = other->Labels().Add(100, 1050, 100, 450, "B1", TMark::Activity);
        ZoomActivity(other->Tag.toInt(), b1->Index());
        ASSERT_NE(ZoomForm::Loaded(), nullptr);
    }
    DrawForm* canvas = Open("S1");
    const auto a1 = canvas->Labels().Add(100, 1050, 100, 450, "A1", TMark::Activity);
    canvas->SelectedLabels().Add(a1->Index());
    canvas->CurrentNode = a1->Index();
    canvas->ActiveLabel = a1->Index();
    ShowActivityProperties(*canvas);
    QPointer<ActivityEditorWindow> editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(main->ActiveForm(), canvas);
    prompts.clear();

    Click(Drawing, 1);
    EXPECT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();
    ZoomForm* zoom = ZoomForm::Loaded();
    EXPECT_EQ(zoom ? zoom->ParForm() : nullptr, other);
    EXPECT_EQ(Zooming, c.zoomElsewhere);
    // Had one opened here, its close would have let the canvas go.
    if (zoom && zoom->ParForm() == canvas) {
        prompts.answer(MsgResult::No);
        zoom->CloseWindow();
        ProcessDeletes();
    }
    EXPECT_FALSE(canvas->SubWindow()->isEnabled()) << "still beneath the editor";
    EXPECT_FALSE(canvas->MenuItem(QStringLiteral("ActivityDeleteM"))->isEnabled());

    editor->Saved = true;
    editor->close();
    ProcessDeletes();
    prompts.clear();
    if (c.zoomElsewhere)
        prompts.answer(MsgResult::OK).answer(MsgResult::No);
    Click(Drawing, 1);
    zoom = ZoomForm::Loaded();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->ParForm(), canvas);
    EXPECT_EQ(prompts.calls().size(), c.zoomElsewhere ? 2u : 0u);
    if (c.zoomElsewhere) {
        EXPECT_EQ(prompts.last().text, otherQuestion);
    }
    prompts.answer(MsgResult::No);
    zoom->CloseWindow();
    ProcessDeletes();
    EXPECT_TRUE(canvas->SubWindow()->isEnabled());
}

const HeldCanvasCase HeldCanvasCases[] = {
    {"NoZoomOpen", false},
    {"ZoomOnAnotherCanvas", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ActivityZoomOnHeldCanvas, ::testing::ValuesIn(HeldCanvasCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The canvas's provider edges as "from->to", sorted, one a line.
std::string ProviderEdges(DrawForm& canvas)
{
    QStringList edges;
    for (const auto& edge : canvas.Lines())
        if (edge->EdgeType() == EdgeTypeProvider)
            edges << canvas.Labels().Item(QString::number(edge->FromLabel()))->Caption() + QStringLiteral("->") +
                         canvas.Labels().Item(QString::number(edge->ToLabel()))->Caption();
    edges.sort();
    return edges.join(u'\n').toStdString();
}

// The editor open on the demo's Activity2 has taken its relationships off
// the nodes it feeds until it closes: a consistency check meanwhile would
// drop the edges to them for good. Under the editor "CheckCons" asks
// nothing and does nothing; afterwards it runs as ever.
TEST_F(VerticalMenuCommands, CheckConsLeavesACanvasAnEditorHoldsAlone)
{
    repository->createAsShipped();
    main->findChild<QAction*>(QStringLiteral("LoadTestGraph"))->trigger();
    DrawForm* demo = LoadedDrawForm(10);
    ASSERT_NE(demo, nullptr);
    const std::string edges = ProviderEdges(*demo);
    ASSERT_NE(edges.find("Activity2->RS2"), std::string::npos);
    demo->ActiveLabel = demo->NamesColl().Item(QStringLiteral("Activity2"));
    ShowActivityProperties(*demo);
    QPointer<ActivityEditorWindow> editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(main->ActiveForm(), demo);
    prompts.clear();
    // The user confirms the check's question whenever it comes.
    prompts.answer(MsgResult::OK);

    Click(Metrics, 1);
    EXPECT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();
    editor->Saved = true;
    editor->close();
    ProcessDeletes();
    EXPECT_EQ(ProviderEdges(*demo), edges);

    Click(Metrics, 1);
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().title, "Checking Consistency");
    EXPECT_EQ(ProviderEdges(*demo), edges);
}

} // namespace
