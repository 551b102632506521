// Every message box, input box, file and print dialog and the LDL wizard
// opens above every window of the program, the dialogs kept on top and the
// tool palettes included, while the user works in another window beside such
// a dialog, and stays above them when the user clicks them (the window
// manager raises a window clicked); meanwhile the dialogs kept on top stay
// above the other windows, and once the boxes are answered the windows stand
// as they stood. The boxes are the real ones, answered as they come up. These
// also run on a real X server under a window manager (see CMakeLists.txt),
// which stacks the windows; offscreen only the boxes, their order and the
// windows they belong to are checked.

#include "MainWindowFixture.h"
#include "NodeEditorsClosed.h"
#include "RealBoxes.h"
#include "TestEnvironment.h"
#include "WindowSystem.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "catalog/DBFunctionType.h"
#include "catalog/InOutProp.h"
#include "editors/ActivityEditorWindow.h"
#include "ldl/LDLForm.h"
#include "model/OptionsData.h"
#include "platform/QtPrompts.h"
#include "repositorywindows/LoginGate.h"
#include "repositorywindows/ReposForm.h"
#include "repositorywindows/UserLogin.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/MenuHandlers.h"
#include "shell/TestGraph.h"
#include "shell/ToolPalettes.h"
#include "zoomview/DataTypeProp.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// The window kept on top that is open beside the window the user works in.
enum class OnTop { ScenarioDialog, TypedMemberDialog, ZoomNodeDialog, Login, RepositoryDialog, ToolPalette };
// What that window asks: a message box (after which more boxes may come),
// an input box, the LDL wizard, a file or print dialog.
enum class Asked { Message, Input, Wizard, FileOrPrint };

struct BoxCase {
    OnTop onTop;
    Asked asked;
};

const char* ToString(OnTop o)
{
    switch (o) {
    case OnTop::ScenarioDialog: return "ScenarioDialog";
    case OnTop::TypedMemberDialog: return "TypedMemberDialog";
    case OnTop::ZoomNodeDialog: return "ZoomNodeDialog";
    case OnTop::Login: return "Login";
    case OnTop::RepositoryDialog: return "RepositoryDialog";
    case OnTop::ToolPalette: return "ToolPalette";
    }
    return "?";
}
const char* ToString(Asked a)
{
    switch (a) {
    case Asked::Message: return "Message";
    case Asked::Input: return "Input";
    case Asked::Wizard: return "Wizard";
    case Asked::FileOrPrint: return "FileOrPrint";
    }
    return "?";
}
void PrintTo(const BoxCase& c, std::ostream* os) { *os << ToString(c.onTop) << ToString(c.asked); }

// The main window's dialogs disable it: beside them the user works in the
// activity editor. Beside the others the main window itself asks.
bool AskedFromTheEditor(OnTop o)
{
    return o != OnTop::TypedMemberDialog && o != OnTop::ToolPalette;
}

// What the input boxes of each way of asking are answered, and the boxes it
// brings up, in order: kind, title and text.
struct Asking {
    std::deque<QString> inputs;
    QStringList boxes;
};

Asking AskingOf(const BoxCase& c)
{
    if (AskedFromTheEditor(c.onTop)) {
        switch (c.asked) {
        // The name of another node of the canvas, applied; a free one given
        // after.
        case Asked::Message:
            return {{s("Activity9")},
                    {s("message DUPLICATE NAME!: THIS NAME IS USED FOR ANOTHER NODE OF THE GRAPH.\n"
                       "PLEASE GIVE ANOTHER NAME!"),
                     s("input DUPLICATE NAME!: Give A New Name For This Activity"),
                     s("message ") + ProgramTitle() + s(": Properties Saved")}};
        // The name box emptied.
        case Asked::Input: return {{}, {s("input An Activity Can Not Be Nameless: Please Give A Name")}};
        // The refresh of the LDL text.
        case Asked::Wizard: return {{}, {s("LDLForm Activity2")}};
        // The rejected rows' log file.
        case Asked::FileOrPrint: return {{}, {s("QFileDialog Save Log File As")}};
        }
    }
    switch (c.asked) {
    // Zoom In with a ratio that is no number, then cancelled.
    case Asked::Message:
        return {{s("x")},
                {s("input Zooming IN: ZOOM IN RATIO :"), s("message ") + ProgramTitle() + s(": WRONG NUMBER FORMAT!!"),
                 s("input Zooming IN: ZOOM IN RATIO :")}};
    case Asked::Input: return {{}, {s("input Zooming IN: ZOOM IN RATIO :")}};
    // The canvas popup's "Generate From LDL".
    case Asked::Wizard: return {{}, {s("LDLForm Activity2")}};
    // The tool bar's Print.
    case Asked::FileOrPrint: return {{}, {s("QPrintDialog Print")}};
    }
    return {};
}

// The demo "Drawing" on a repository with the shipped catalog, its canvas
// the active child.
class BoxesAbove : public MainWindowFixture, public ::testing::WithParamInterface<BoxCase> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        repository->createAsShipped();
        TestEnvironment::ClearSettings();
        userBefore = CurrentUser;
        main->resize(1200, 900);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        UserActivates(*main);
        main->findChild<QAction*>(s("LoadTestGraph"))->trigger();
        canvas = LoadedDrawForm(10);
        ASSERT_TRUE(canvas);
        ASSERT_EQ(main->ActiveForm(), canvas.data());
    }
    void TearDown() override
    {
        setPrompts(&prompts);
        CurrentUser = userBefore;
        delete ViewScenarios::Loaded();
        delete ReposForm::Loaded();
        delete UserLogin::Loaded();
        InOutProp::Unload();
        AttributeProp::Unload();
        NodeForm::Unload();
        CloseNodeEditorsUnasked();
        if (DBFunctionType* catalog = DBFunctionType::Loaded())
            delete catalog;
        if (ZoomForm* zoom = ZoomForm::Loaded()) {
            prompts.answer(MsgResult::No);
            zoom->CloseWindow();
        }
        MainWindowFixture::TearDown();
        TestEnvironment::ClearSettings();
    }

    QWidget& ToolButton(QToolBar& bar, const char* key) const
    {
        return *bar.widgetForAction(MDIForm1::BarButton(bar, s(key)));
    }
    static std::shared_ptr<LabelsD> Node(DrawingWindow& window, const char* name)
    {
        const int index = window.NamesColl().Item(s(name));
        return index == -1 ? nullptr : window.Labels().Item(QString::number(index));
    }

    ActivityEditorWindow* OpenActivityEditor()
    {
        canvas->ActiveLabel = Node(*canvas, "Activity2")->Index();
        ShowActivityProperties(*canvas);
        ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
        if (editor) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        }
        return editor;
    }

    // Opens the window kept on top the user's way; answers the windows kept
    // on top that are then open.
    std::vector<QWidget*> OpenOnTop(OnTop onTop)
    {
        switch (onTop) {
        case OnTop::ScenarioDialog:
            UserPress(ToolButton(main->MenuBar(), "Load"));
            if (ViewScenarios* dialog = ViewScenarios::Loaded())
                return {dialog};
            break;
        case OnTop::TypedMemberDialog: {
            main->findChild<QAction*>(s("ShowFunctionTypesM"))->trigger();
            DBFunctionType* catalog = DBFunctionType::Loaded();
            if (!catalog)
                break;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(catalog));
            UserPress(catalog->But_NEW());
            UserPress(catalog->AddInput());
            if (InOutProp* dialog = InOutProp::Loaded())
                return {dialog};
            break;
        }
        case OnTop::ZoomNodeDialog: {
            // The zoom on a second demo: the first stays held by the editor.
            BuildTestGraph(9);
            DrawForm* other = LoadedDrawForm(9);
            if (!other)
                break;
            ZoomActivity(9, Node(*other, "Activity2")->Index());
            ZoomForm* zoom = ZoomForm::Loaded();
            if (!zoom)
                break;
            for (const auto& node : zoom->Labels())
                if (node->NodeType() == TMark::Attribute_)
                    zoom->ActiveLabel = node->Index();
            ShowAttributeProperties(*zoom);
            if (AttributeProp* dialog = AttributeProp::Loaded())
                return {dialog};
            break;
        }
        case OnTop::Login:
            ShowUserLogin();
            if (UserLogin* login = UserLogin::Loaded())
                return {login};
            break;
        case OnTop::RepositoryDialog: {
            ShowUserLogin();
            UserLogin* login = UserLogin::Loaded();
            if (!login)
                break;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(login));
            UserPress(login->ChangeRepos());
            if (ReposForm* form = ReposForm::Loaded())
                return {login, form};
            break;
        }
        case OnTop::ToolPalette: {
            // Floated, as the drag-out of its band leaves it.
            ToolPalette& palette = NodeForm::Instance();
            main->MainBarBand(s("Node"))->hide();
            main->NodeFormActive = true;
            palette.move(main->geometry().center());
            palette.show();
            return {&palette};
        }
        }
        ADD_FAILURE() << "the window kept on top did not open";
        return {};
    }

    // The window asks the case's way; the answers the input boxes get.
    void Ask(const BoxCase& c, ActivityEditorWindow* editor)
    {
        if (editor) {
            QLineEdit& name = editor->txtName();
            switch (c.asked) {
            case Asked::Message:
                name.setFocus();
                name.selectAll();
                QTest::keyClicks(&name, s("Activity1"));
                UserPress(editor->ApplyButton());
                break;
            case Asked::Input:
                name.setFocus();
                name.selectAll();
                QTest::keyClick(&name, Qt::Key_Backspace);
                break;
            case Asked::Wizard: UserPress(editor->butRefresh()); break;
            case Asked::FileOrPrint: UserPress(editor->RejectedFileOpen()); break;
            }
            return;
        }
        switch (c.asked) {
        case Asked::Message:
        case Asked::Input: canvas->MenuItem(s("ZoomInM"))->trigger(); break;
        case Asked::Wizard:
            canvas->CurrentNode = Node(*canvas, "Activity2")->Index();
            canvas->MenuItem(s("CreateFromLDLM"))->trigger();
            break;
        case Asked::FileOrPrint: UserPress(ToolButton(main->MenuBar(), "Print")); break;
        }
    }

    QPointer<DrawForm> canvas;
    QString userBefore;
};

TEST_P(BoxesAbove, EachBoxAndTheWizardOpenAboveTheWindowsKeptOnTop)
{
    const BoxCase c = GetParam();
    const Asking asking = AskingOf(c);
    QtPrompts real;
    ActivityEditorWindow* editor = nullptr;
    if (AskedFromTheEditor(c.onTop)) {
        editor = OpenActivityEditor();
        ASSERT_NE(editor, nullptr);
    }
    const std::vector<QWidget*> onTop = OpenOnTop(c.onTop);
    ASSERT_FALSE(onTop.empty());
    for (QWidget* window : onTop)
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << WindowName(*window).toStdString();
    // The user goes back to the window beside it.
    QWidget& asker = editor ? static_cast<QWidget&>(*editor) : *main;
    UserActivates(asker);
    QTest::qWait(ManagedStacking().isEmpty() ? 0 : 300);
    const std::vector<QPointer<QWidget>> keptOnTop(onTop.begin(), onTop.end());
    EXPECT_EQ(KeptOnTopBeneathOthers(keptOnTop).join(u' ').toStdString(), "");
    const QStringList stackingBefore = ProgramStacking();

    std::vector<BoxSeen> seen;
    {
        setPrompts(&real);
        const auto scripted = qScopeGuard([this] { setPrompts(&prompts); });
        const BoxAnswerer answerer(asking.inputs, keptOnTop);
        Ask(c, editor);
        seen = answerer.seen();
    }

    QStringList boxes;
    for (const BoxSeen& box : seen) {
        boxes << box.kind + u' ' + box.title + (box.text.isEmpty() ? QString() : s(": ") + box.text);
        // The wizard belongs to no window; it is kept above the one that opened it.
        if (box.kind != s("LDLForm")) {
            EXPECT_EQ(box.owner.toStdString(), asker.metaObject()->className())
                << box.kind.toStdString() << " \"" << box.title.toStdString() << "\" belongs to the window that asks";
        }
        EXPECT_EQ(box.beneath.join(u' ').toStdString(), "")
            << box.kind.toStdString() << " \"" << box.title.toStdString() << "\" is kept beneath these";
        EXPECT_EQ(box.onTopBeneath.join(u' ').toStdString(), "")
            << "while " << box.kind.toStdString() << " \"" << box.title.toStdString() << "\" is open";
    }
    EXPECT_EQ(boxes.join(u'\n').toStdString(), asking.boxes.join(u'\n').toStdString());
    for (QWidget* window : onTop)
        EXPECT_TRUE(window->isVisible()) << WindowName(*window).toStdString() << " stays open";
    // Once the boxes are answered, the windows stand as they stood before,
    // and the user is back in the window that asked.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&asker, 2000))
        << "active: " << (QApplication::activeWindow() ? WindowName(*QApplication::activeWindow()).toStdString() : "none");
    if (!stackingBefore.isEmpty())
        (void)QTest::qWaitFor([&] { return ProgramStacking() == stackingBefore; }, 2000);
    EXPECT_EQ(ProgramStacking().join(u' ').toStdString(), stackingBefore.join(u' ').toStdString());
    EXPECT_EQ(KeptOnTopBeneathOthers(keptOnTop).join(u' ').toStdString(), "");
}

std::vector<BoxCase> AllCases()
{
    std::vector<BoxCase> cases;
    for (OnTop onTop : {OnTop::ScenarioDialog, OnTop::TypedMemberDialog, OnTop::ZoomNodeDialog, OnTop::Login,
                        OnTop::RepositoryDialog, OnTop::ToolPalette})
        for (Asked asked : {Asked::Message, Asked::Input, Asked::Wizard, Asked::FileOrPrint})
            cases.push_back({onTop, asked});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, BoxesAbove, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             return std::string(ToString(info.param.onTop)) + ToString(info.param.asked);
                         });

} // namespace
