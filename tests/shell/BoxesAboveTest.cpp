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
//
// A window kept on top that asks a box itself (a node's property dialog, the
// typed-member dialog, the login and repository dialogs) is the active window
// once the box is answered, with the keyboard where the user types on.
//
// Keys typed at once through the keyboard land where the user means them: in
// a window that opens for input, in the question a refusal gives way to, in
// the box and the window they were typed in before a click elsewhere, and in
// the box that disables the window the user clicked.

#include "MainWindowFixture.h"
#include "NodeEditorsClosed.h"
#include "RealBoxes.h"
#if QT_CONFIG(xcb)
#include "RealKeys.h"
#endif
#include "TestEnvironment.h"
#include "WindowSystem.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "catalog/DBFunctionType.h"
#include "catalog/InOutProp.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "editors/frmDBLogin.h"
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
#include "zoomview/FunctionProp.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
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
class BoxesFixture : public MainWindowFixture {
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
        ParameterProp::Unload();
        ConstantProp::Unload();
        FunctionProp::Unload();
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

    // The function types' catalog, a new type begun in it.
    DBFunctionType* NewFunctionType()
    {
        main->findChild<QAction*>(s("ShowFunctionTypesM"))->trigger();
        DBFunctionType* catalog = DBFunctionType::Loaded();
        if (!catalog)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(catalog));
        UserPress(catalog->But_NEW());
        return catalog;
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
            DBFunctionType* catalog = NewFunctionType();
            if (!catalog)
                break;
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

class BoxesAbove : public BoxesFixture, public ::testing::WithParamInterface<BoxCase> {};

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
    // and the user is back in the window that asked, with the keyboard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &asker; }, 2000))
        << "active: " << (QApplication::activeWindow() ? WindowName(*QApplication::activeWindow()).toStdString() : "none");
    EXPECT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->window() == &asker)
        << "the keyboard is with "
        << (QApplication::focusWidget() ? WindowName(*QApplication::focusWidget()->window()).toStdString() : "none");
    if (!stackingBefore.isEmpty())
        (void)QTest::qWaitFor([&] { return ProgramStacking() == stackingBefore; }, 2000);
    EXPECT_EQ(ProgramStacking().join(u' ').toStdString(), stackingBefore.join(u' ').toStdString());
    EXPECT_EQ(KeptOnTopBeneathOthers(keptOnTop).join(u' ').toStdString(), "");
}

// ---- A window kept on top asks ---------------------------------------------------------

// The window kept on top that asks, and how.
enum class OnTopAsks {
    // OK with the name of another output of the activity.
    AttributeDuplicateName,
    // OK with the name box emptied.
    ParameterNameless,
    ConstantNumericName,
    FunctionNameless,
    TypedMemberNameless,
    // Login with no user name.
    LoginNameless,
    // The connection tested.
    RepositoryTest,
};

const char* ToString(OnTopAsks a)
{
    switch (a) {
    case OnTopAsks::AttributeDuplicateName: return "AttributeDuplicateName";
    case OnTopAsks::ParameterNameless: return "ParameterNameless";
    case OnTopAsks::ConstantNumericName: return "ConstantNumericName";
    case OnTopAsks::FunctionNameless: return "FunctionNameless";
    case OnTopAsks::TypedMemberNameless: return "TypedMemberNameless";
    case OnTopAsks::LoginNameless: return "LoginNameless";
    case OnTopAsks::RepositoryTest: return "RepositoryTest";
    }
    return "?";
}
void PrintTo(OnTopAsks a, std::ostream* os) { *os << ToString(a); }

class BoxesAskedOnTop : public BoxesFixture {
protected:
    // The zoom on Activity2 of the demo.
    ZoomForm* ZoomOnActivity2()
    {
        ZoomActivity(10, Node(*canvas, "Activity2")->Index());
        return ZoomForm::Loaded();
    }
    // The same, its first member node the predicate picks made its active node.
    ZoomForm* ZoomOnNode(const std::function<bool(const LabelsD&)>& pick)
    {
        ZoomForm* zoom = ZoomOnActivity2();
        if (!zoom)
            return nullptr;
        for (const auto& node : zoom->Labels())
            if (pick(*node)) {
                zoom->ActiveLabel = node->Index();
                return zoom;
            }
        return nullptr;
    }
    // The same, with a new node of the type made its active node.
    ZoomForm* ZoomOnNew(int nodeType, const char* caption)
    {
        ZoomForm* zoom = ZoomOnActivity2();
        if (!zoom)
            return nullptr;
        zoom->ActiveLabel = zoom->Labels().Add(3000, 450, 4500, 450, s(caption), nodeType)->Index();
        return zoom;
    }

    // Opens the window the user's way and makes it ask; answers it and the
    // field that has the keyboard after the box (null: whatever it gave it).
    struct Asker {
        QWidget* window = nullptr;
        QLineEdit* field = nullptr;
        std::function<void()> ask;
        QString box;
    };
    // A node's dialog asked by OK with that name; the keyboard goes back to
    // the name box or stays on OK.
    static Asker OkWithName(SubNodeProp* dialog, const QString& name, bool toTheName, const QString& box)
    {
        if (!dialog)
            return {};
        return {dialog, toTheName ? &dialog->NameBox() : nullptr,
                [dialog, name] {
                    dialog->NameBox().setText(name);
                    UserPress(dialog->OK());
                },
                box};
    }
    Asker Open(OnTopAsks a)
    {
        const auto outputOf2 = [](const LabelsD& node) {
            return node.NodeType() == TMark::Attribute_ && node.KeyName().startsWith(s("Activity2.OUT."));
        };
        const QString refused = s("message ") + ProgramTitle() + s(": ");
        switch (a) {
        case OnTopAsks::AttributeDuplicateName: {
            ZoomForm* zoom = ZoomOnNode(outputOf2);
            if (!zoom)
                return {};
            QString other;
            for (const auto& node : zoom->Labels())
                if (outputOf2(*node) && node->Index() != zoom->ActiveLabel)
                    other = node->Caption();
            if (other.isEmpty())
                return {};
            ShowAttributeProperties(*zoom);
            return OkWithName(
                AttributeProp::Loaded(), other, true,
                s("message DUPLICATE NAME: THERE IS ALLREADY ONE OTHER ACTIVITY OUTPUT WITH THE SAME NAME!!"));
        }
        case OnTopAsks::ParameterNameless: {
            ZoomForm* zoom = ZoomOnNode([](const LabelsD& node) { return node.NodeType() == TMark::Parameter; });
            if (!zoom)
                return {};
            ShowParameterProperties(*zoom);
            return OkWithName(ParameterProp::Loaded(), QString(), true, refused + s("PLEASE GIVE A VALID NAME"));
        }
        case OnTopAsks::ConstantNumericName: {
            ZoomForm* zoom = ZoomOnNew(TMark::Constant, "C1");
            if (!zoom)
                return {};
            ShowConstantProperties(*zoom);
            return OkWithName(ConstantProp::Loaded(), s("12"), true,
                              refused + s("NUMERIC NAMES ARE NOT ALLOWED!\nPLEASE GIVE A VALID NAME"));
        }
        case OnTopAsks::FunctionNameless: {
            ZoomForm* zoom = ZoomOnNew(TMark::Function_, "F1");
            if (!zoom)
                return {};
            ShowFunctionProperties(*zoom);
            // This refusal leaves the keyboard where it was, on OK.
            return OkWithName(FunctionProp::Loaded(), QString(), false,
                              refused + s("PLEASE GIVE A NAME FOR THIS FUNCTION "));
        }
        case OnTopAsks::TypedMemberNameless: {
            const std::vector<QWidget*> opened = OpenOnTop(OnTop::TypedMemberDialog);
            InOutProp* dialog = InOutProp::Loaded();
            if (opened.empty() || !dialog)
                return {};
            return {dialog, nullptr,
                    [dialog] {
                        dialog->txtInOutName().clear();
                        UserPress(dialog->OK());
                    },
                    refused + s("PLEASE GIVE THE AN OUTPUT 's NAME!")};
        }
        case OnTopAsks::LoginNameless: {
            ShowUserLogin();
            UserLogin* login = UserLogin::Loaded();
            if (!login)
                return {};
            return {login, nullptr,
                    [login] {
                        login->txtUser().clear();
                        UserPress(login->Login());
                    },
                    s("message Unable To Login: UNABLE TO LOGIN!\nNO USERNAME PROVIDED!!")};
        }
        case OnTopAsks::RepositoryTest: {
            const std::vector<QWidget*> opened = OpenOnTop(OnTop::RepositoryDialog);
            ReposForm* form = ReposForm::Loaded();
            if (opened.empty() || !form)
                return {};
            return {form, nullptr, [form] { UserPress(form->TestConn()); }, {}};
        }
        }
        return {};
    }
};

class BoxesAskedByAWindowKeptOnTop : public BoxesAskedOnTop, public ::testing::WithParamInterface<OnTopAsks> {};

// The window kept on top asks: once its box is answered it is the active
// window again and has the keyboard, what the user types next landing in its
// field; meanwhile the box stood above every window.
TEST_P(BoxesAskedByAWindowKeptOnTop, GetsTheKeyboardBackAfterItsBox)
{
    QtPrompts real;
    const Asker asker = Open(GetParam());
    ASSERT_NE(asker.window, nullptr) << "the window opened";
    QWidget& window = *asker.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The user works in it.
    window.windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }))
        << "active: " << (QApplication::activeWindow() ? WindowName(*QApplication::activeWindow()).toStdString() : "none");
    std::vector<QPointer<QWidget>> keptOnTop;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            keptOnTop.emplace_back(top);

    std::vector<BoxSeen> seen;
    {
        setPrompts(&real);
        const auto scripted = qScopeGuard([this] { setPrompts(&prompts); });
        const BoxAnswerer answerer({}, keptOnTop);
        asker.ask();
        seen = answerer.seen();
    }
    ASSERT_FALSE(seen.empty()) << "it asked";
    if (!asker.box.isEmpty()) {
        const BoxSeen& box = seen.front();
        EXPECT_EQ((box.kind + u' ' + box.title + s(": ") + box.text).toStdString(), asker.box.toStdString());
    }
    for (const BoxSeen& box : seen) {
        EXPECT_EQ(box.owner.toStdString(), window.metaObject()->className())
            << box.kind.toStdString() << " \"" << box.title.toStdString() << "\" belongs to the window that asks";
        EXPECT_EQ(box.beneath.join(u' ').toStdString(), "")
            << box.kind.toStdString() << " \"" << box.title.toStdString() << "\" is kept beneath these";
    }

    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 3000))
        << "active: " << (QApplication::activeWindow() ? WindowName(*QApplication::activeWindow()).toStdString() : "none");
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr) << "the keyboard is with no window";
    EXPECT_EQ(keyboard->window(), &window) << "the keyboard is with " << WindowName(*keyboard->window()).toStdString();
    if (asker.field) {
        EXPECT_EQ(keyboard, asker.field) << "the keyboard is with " << WindowName(*keyboard).toStdString();
        const QString before = asker.field->text();
        QTest::keyClicks(keyboard, s("XYZ"));
        EXPECT_NE(asker.field->text(), before) << "typed into the field";
        EXPECT_TRUE(asker.field->text().contains(s("XYZ"))) << asker.field->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(, BoxesAskedByAWindowKeptOnTop,
                         ::testing::Values(OnTopAsks::AttributeDuplicateName, OnTopAsks::ParameterNameless,
                                           OnTopAsks::ConstantNumericName, OnTopAsks::FunctionNameless,
                                           OnTopAsks::TypedMemberNameless, OnTopAsks::LoginNameless,
                                           OnTopAsks::RepositoryTest),
                         [](const ::testing::TestParamInfo<OnTopAsks>& info) { return std::string(ToString(info.param)); });

#if QT_CONFIG(xcb)
// ---- Keys typed at once --------------------------------------------------------------

// A window that opens for the user's input is the active window as it shows,
// with the keyboard in the field it starts in: what the user types at once,
// through the keyboard, lands there. The window that opened it is disabled
// meanwhile, or stays beneath.
enum class OpensForInput { TypedMemberDialog, SourceLogin, Login };

const char* ToString(OpensForInput o)
{
    switch (o) {
    case OpensForInput::TypedMemberDialog: return "TypedMemberDialog";
    case OpensForInput::SourceLogin: return "SourceLogin";
    case OpensForInput::Login: return "Login";
    }
    return "?";
}

class WindowsOpenedForInput : public BoxesFixture, public ::testing::WithParamInterface<OpensForInput> {
protected:
    // The window as it opens, the field the user types into and what it holds.
    struct Opened {
        QWidget* window = nullptr;
        QWidget* field = nullptr;
        std::function<QString()> typed;
    };

    // Everything up to the last press, in the window the user then presses:
    // what that press opens.
    std::function<Opened()> UpToTheLastPress()
    {
        switch (GetParam()) {
        case OpensForInput::TypedMemberDialog: {
            // "+" under INPUTS of a new function type.
            DBFunctionType* catalog = NewFunctionType();
            if (!catalog)
                break;
            return [catalog] {
                UserPress(catalog->AddInput());
                InOutProp* dialog = InOutProp::Loaded();
                if (!dialog)
                    return Opened{};
                return Opened{dialog, &dialog->InOutTypes(),
                              [] { return InOutProp::Loaded() ? InOutProp::Loaded()->InOutTypes().currentText() : QString(); }};
            };
        }
        case OpensForInput::SourceLogin: {
            canvas->ActiveLabel = Node(*canvas, "RS1")->Index();
            ShowRecordSetProperties(*canvas);
            RecordSetProp* editor = RecordSetProp::Loaded();
            if (!editor)
                break;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
            UserActivates(*editor);
            return [editor] {
                UserPress(editor->butLoadDB());
                frmDBLogin* login = frmDBLogin::Loaded();
                if (!login)
                    return Opened{};
                return Opened{login, &login->txtUserName(),
                              [] { return frmDBLogin::Loaded() ? frmDBLogin::Loaded()->txtUserName().text() : QString(); }};
            };
        }
        case OpensForInput::Login:
            // Its user box holds the last user's name, which the user types over.
            CurrentUser.clear();
            return [] {
                ShowUserLogin();
                UserLogin* login = UserLogin::Loaded();
                if (!login)
                    return Opened{};
                return Opened{login, &login->txtUser(),
                              [] { return UserLogin::Loaded() ? UserLogin::Loaded()->txtUser().text() : QString(); }};
            };
        }
        ADD_FAILURE() << "the window to press in did not open";
        return [] { return Opened{}; };
    }

    // The window active with the keyboard in its field, which holds what
    // the user typed.
    static void HasTheKeys(const Opened& opened, const QString& keys)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == opened.window; }, 3000))
            << "active: " << (QApplication::activeWindow() ? WindowName(*QApplication::activeWindow()).toStdString() : "none");
        EXPECT_EQ(QApplication::focusWidget(), opened.field)
            << "the keyboard is with "
            << (QApplication::focusWidget() ? WindowName(*QApplication::focusWidget()).toStdString() : "nothing");
        EXPECT_TRUE(opened.typed().startsWith(keys, Qt::CaseInsensitive)) << opened.typed().toStdString();
    }

    static QString Keys() { return GetParam() == OpensForInput::TypedMemberDialog ? s("var") : s("scott"); }
};

TEST_P(WindowsOpenedForInput, HaveTheKeyboardAsTheyShow)
{
    const std::function<Opened()> lastPress = UpToTheLastPress();
    const Opened opened = lastPress();
    ASSERT_NE(opened.window, nullptr);
    UserTypes(Keys(), 20);
    HasTheKeys(opened, Keys());
}

// A window manager slow to put the window on the screen: the first keys
// come while the server still has the keyboard with the window pressed in.
TEST_P(WindowsOpenedForInput, TakeTheKeysTypedBeforeTheWindowSystemShowsThem)
{
    if (!WindowManagerBusy::Known())
        GTEST_SKIP() << "no window manager to keep busy";
    const std::function<Opened()> lastPress = UpToTheLastPress();
    const QString keys = Keys();
    const KeysTaken taken;
    Opened opened;
    {
        const WindowManagerBusy busy;
        opened = lastPress();
        ASSERT_NE(opened.window, nullptr);
        UserTypesAhead(keys.left(2), 20);
    }
    UserTypesAhead(keys.mid(2), 20);
    ProgramTakes(taken, int(keys.size()));
    HasTheKeys(opened, keys);
}

INSTANTIATE_TEST_SUITE_P(, WindowsOpenedForInput,
                         ::testing::Values(OpensForInput::TypedMemberDialog, OpensForInput::SourceLogin,
                                           OpensForInput::Login),
                         [](const ::testing::TestParamInfo<OpensForInput>& info) {
                             return std::string(ToString(info.param));
                         });

// A refusal, then the question again in a new box: the user answers the
// refusal in any way and types on at once, and every key lands in the new
// box, wherever the window system has the keyboard while one box gives way
// to the next.
enum class AskedAgain { ZoomRatio, ActivityName };

struct AskedAgainCase {
    AskedAgain asked;
    Answer answer;
    int msBetweenKeys;
};

void PrintTo(const AskedAgainCase& c, std::ostream* os)
{
    *os << (c.asked == AskedAgain::ZoomRatio ? "ZoomRatio" : "ActivityName") << ToString(c.answer)
        << c.msBetweenKeys;
}

class QuestionsAfterABox : public BoxesFixture, public ::testing::WithParamInterface<AskedAgainCase> {};

TEST_P(QuestionsAfterABox, TakeTheKeysTypedOnceTheBoxIsAnswered)
{
    if (!WindowManagerBusy::Known())
        GTEST_SKIP() << "only a window system hands the keys to a window, and a window manager closes them; "
                        "offscreen they go to the program's focus";
    const AskedAgainCase c = GetParam();
    ActivityEditorWindow* editor = nullptr;
    if (c.asked == AskedAgain::ActivityName) {
        editor = OpenActivityEditor();
        ASSERT_NE(editor, nullptr);
        UserActivates(*editor);
    }
    const QString keys = c.asked == AskedAgain::ZoomRatio ? s("150") : s("Welken");
    QtPrompts real;
    setPrompts(&real);
    const auto scripted = qScopeGuard([this] { setPrompts(&prompts); });

    // Answers the boxes as they come up: the first input box (the ratio)
    // with a word; the refusal is the user's; the question asked again is
    // read once the user is done and the program has taken every key, then
    // answered.
    const KeysTaken taken;
    QStringList boxes;
    QString asked;
    bool askedAgain = false;
    std::optional<UserAnswers> user;
    QPointer<QDialog> answering;
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || box == answering || (user && !askedAgain && box == QApplication::activeModalWidget() &&
                                         qobject_cast<QMessageBox*>(box)))
            return;
        answering = box;
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            boxes << s("message ") + message->text();
            if (user) {
                message->button(QMessageBox::Ok)->click();
                return;
            }
            user.emplace(c.answer, keys, c.msBetweenKeys);
        } else if (auto* input = qobject_cast<QInputDialog*>(box)) {
            boxes << s("input ") + input->labelText();
            if (!user) {
                input->setTextValue(s("x"));
                input->accept();
            } else if (!askedAgain) {
                askedAgain = true;
                user->Done(taken);
                asked = input->textValue();
                // A free name ends the renaming; a ratio given would zoom.
                if (c.asked == AskedAgain::ActivityName)
                    input->accept();
                else
                    input->reject();
            } else {
                input->reject();
            }
        } else {
            box->reject();
        }
    });
    answerer.start();
    if (editor) {
        editor->txtName().setFocus();
        editor->txtName().selectAll();
        QTest::keyClicks(&editor->txtName(), s("Activity1"));
        UserPress(editor->ApplyButton());
    } else {
        canvas->MenuItem(s("ZoomInM"))->trigger();
    }
    answerer.stop();
    ASSERT_TRUE(user && user->answering()) << boxes.join(u'\n').toStdString();
    const QStringList refusal = boxes.filter(QRegularExpression(s("^message ")));
    ASSERT_FALSE(refusal.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(boxes.value(boxes.indexOf(refusal.front()) + 1).toStdString(),
              c.asked == AskedAgain::ZoomRatio ? "input ZOOM IN RATIO :" : "input Give A New Name For This Activity")
        << boxes.join(u'\n').toStdString();
    EXPECT_EQ(asked.toStdString(), keys.toStdString()) << boxes.join(u'\n').toStdString();
}

std::vector<AskedAgainCase> AskedAgainCases()
{
    std::vector<AskedAgainCase> cases;
    for (const AskedAgain asked : {AskedAgain::ZoomRatio, AskedAgain::ActivityName})
        for (const Answer answer : {Answer::Return, Answer::Escape, Answer::Click, Answer::WindowManagerCloses})
            for (const int ms : {0, 20, 150})
                cases.push_back({asked, answer, ms});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, QuestionsAfterABox, ::testing::ValuesIn(AskedAgainCases()),
                         [](const ::testing::TestParamInfo<AskedAgainCase>& info) {
                             return std::string(info.param.asked == AskedAgain::ZoomRatio ? "ZoomRatio"
                                                                                          : "ActivityName") +
                                    ToString(info.param.answer) + "Typed" + std::to_string(info.param.msBetweenKeys) +
                                    "msApart";
                         });

// A node dialog of the zoom refuses an empty name and gives the keyboard back
// to its name box: whatever way the user answers the refusal, what is typed at
// once is the name box's.
struct RefusalAnswered {
    Answer answer;
    int msBetweenKeys;
};

class ZoomNodeDialogRefusal : public BoxesFixture, public ::testing::WithParamInterface<RefusalAnswered> {};

TEST_P(ZoomNodeDialogRefusal, TheKeysTypedOnceItIsAnsweredAreTheNameBoxs)
{
    if (!WindowManagerBusy::Known())
        GTEST_SKIP() << "only a window system hands the keys to a window; offscreen they go to the program's focus";
    // The zoom on a second demo: the first stays held by nothing.
    BuildTestGraph(9);
    DrawForm* other = LoadedDrawForm(9);
    ASSERT_NE(other, nullptr);
    ZoomActivity(9, Node(*other, "Activity2")->Index());
    ZoomForm* zoom = ZoomForm::Loaded();
    ASSERT_NE(zoom, nullptr);
    std::shared_ptr<LabelsD> parameter;
    for (const auto& node : zoom->Labels())
        if (node->NodeType() == TMark::Parameter)
            parameter = node;
    ASSERT_NE(parameter, nullptr) << "the zoom shows no parameter";
    zoom->ActiveLabel = parameter->Index();
    ShowParameterProperties(*zoom);
    ParameterProp* dialog = ParameterProp::Loaded();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    UserActivates(*dialog);
    dialog->NameBox().clear();

    QtPrompts real;
    setPrompts(&real);
    const auto scripted = qScopeGuard([this] { setPrompts(&prompts); });
    const KeysTaken taken;
    UserAnswers user(GetParam().answer, s("Qz"), GetParam().msBetweenKeys);
    UserPress(dialog->OK());
    user.Done(taken);
    ASSERT_EQ(ParameterProp::Loaded(), dialog);
    EXPECT_EQ(dialog->NameBox().text().toStdString(), "Qz");
    EXPECT_EQ(QApplication::focusWidget(), &dialog->NameBox());
}

INSTANTIATE_TEST_SUITE_P(, ZoomNodeDialogRefusal,
                         ::testing::ValuesIn([] {
                             std::vector<RefusalAnswered> cases;
                             for (const Answer answer : {Answer::Return, Answer::Escape, Answer::Click,
                                                         Answer::WindowManagerCloses})
                                 for (const int ms : {0, 20})
                                     cases.push_back({answer, ms});
                             return cases;
                         }()),
                         [](const ::testing::TestParamInfo<RefusalAnswered>& info) {
                             return std::string(ToString(info.param.answer)) + "Typed" +
                                    std::to_string(info.param.msBetweenKeys) + "msApart";
                         });

// A recordset double-clicked, Ctrl+L pressed at once and the user's name
// typed behind it: the recordset editor opens, its Ctrl+L opens the source
// login, and the name is the login's, however fast it is typed and however
// busy the window manager is meanwhile.
struct TypedAheadCase {
    int msBetweenKeys;
    bool windowManagerBusy;
};

class ShortcutTypedAhead : public BoxesFixture, public ::testing::WithParamInterface<TypedAheadCase> {};

TEST_P(ShortcutTypedAhead, TheNameTypedBehindCtrlLIsTheSourceLogins)
{
    if (!WindowManagerBusy::Known())
        GTEST_SKIP() << "only a window system hands the keys to a window; offscreen they go to the program's focus";
    const std::shared_ptr<LabelsD> recordset = Node(*canvas, "RS1");
    ASSERT_NE(recordset, nullptr);
    QWidget& control = canvas->FormLabels()[recordset->Index()].widget();
    const KeysTaken taken;
    {
        std::optional<WindowManagerBusy> manager;
        if (GetParam().windowManagerBusy)
            manager.emplace();
        UserTypesAhead(s("\x0cscott"), GetParam().msBetweenKeys, UserAct::ClickAt(control, UserAct::DoubleClick));
    }
    ProgramTakes(taken, 6);
    ASSERT_NE(RecordSetProp::Loaded(), nullptr) << "the double click opened no recordset editor";
    frmDBLogin* login = frmDBLogin::Loaded();
    ASSERT_NE(login, nullptr) << "Ctrl+L opened no source login";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == login; }, 3000));
    EXPECT_EQ(login->txtUserName().text().toStdString(), "scott");
    EXPECT_EQ(QApplication::focusWidget(), &login->txtUserName());
}

INSTANTIATE_TEST_SUITE_P(, ShortcutTypedAhead,
                         ::testing::Values(TypedAheadCase{0, false}, TypedAheadCase{20, false},
                                           TypedAheadCase{0, true}, TypedAheadCase{20, true}),
                         [](const ::testing::TestParamInfo<TypedAheadCase>& info) {
                             return std::to_string(info.param.msBetweenKeys) + "msApart" +
                                    (info.param.windowManagerBusy ? "WindowManagerBusy" : "");
                         });

// ---- Keys and clicks in their order ----------------------------------------------

// The user types, clicks and types on at a pace, while the program goes on
// with its work or is busy meanwhile (a save, a load, a connection on its
// way): it reads nothing of the window system until the user is done.
struct PaceCase {
    int msApart;
    bool busy;
};

std::string PaceName(const ::testing::TestParamInfo<PaceCase>& info)
{
    return std::to_string(info.param.msApart) + "msApart" + (info.param.busy ? "WhileBusy" : "");
}

const auto kPaces = ::testing::ValuesIn([] {
    std::vector<PaceCase> cases;
    for (const bool busy : {false, true})
        for (const int ms : {0, 10, 30, 100})
            cases.push_back({ms, busy});
    return cases;
}());

class KeysAndClicks : public BoxesFixture, public ::testing::WithParamInterface<PaceCase> {
protected:
    void SetUp() override
    {
        BoxesFixture::SetUp();
        if (!IsSkipped() && !WindowManagerBusy::Known())
            GTEST_SKIP() << "only a window system hands keys and clicks on in its own time; offscreen they go to "
                            "the program at once";
    }

    // The recordset editor of RS1, and its source login opened the user's
    // way, with the keyboard in its user box; the two apart on the screen.
    frmDBLogin* OpenSourceLogin()
    {
        canvas->ActiveLabel = Node(*canvas, "RS1")->Index();
        ShowRecordSetProperties(*canvas);
        RecordSetProp* editor = RecordSetProp::Loaded();
        if (!editor)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        UserActivates(*editor);
        UserPress(editor->butLoadDB());
        frmDBLogin* login = frmDBLogin::Loaded();
        if (!login)
            return nullptr;
        const QRect beside = editor->frameGeometry();
        login->move(beside.right() + 40, beside.top());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &login->txtUserName(); }, 5000));
        return login;
    }

    // The login, open at start-up or by File > Login, with an empty user box.
    UserLogin* OpenLogin()
    {
        CurrentUser.clear();
        ShowUserLogin();
        UserLogin* login = UserLogin::Loaded();
        if (!login)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &login->txtUser(); }, 5000));
        return login;
    }

    // The user does the steps; the program has taken that many keys. Every
    // key where it belongs is the verdict; what the router says of its waits
    // is told with a failure.
    void UserDoes(std::vector<UserStep> steps, int keys)
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return ServerShowsNoButtonHeld(); }, 5000));
        const RouterTrace trace;
        const KeysTaken taken;
        if (GetParam().busy) {
            const Typist typist(std::move(steps), GetParam().msApart);
            while (!typist.done())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_TRUE(typist.typedAll());
        } else {
            UserDoesAhead(std::move(steps), GetParam().msApart);
        }
        ProgramTakes(taken, keys);
        QTest::qWait(100);
        waits = trace.text();
    }

    std::string waits;
};

TEST_P(KeysAndClicks, KeysTypedBeforeAClickOnAnotherBoxAreTheFirstBoxs)
{
    frmDBLogin* login = OpenSourceLogin();
    ASSERT_NE(login, nullptr);
    UserDoes({{{}, s("scott")}, {UserAct::ClickAt(login->txtPassword()), s("pw")}}, 7);
    EXPECT_EQ(login->txtUserName().text().toStdString(), "scott") << waits;
    EXPECT_EQ(login->txtPassword().text().toStdString(), "pw") << waits;
    EXPECT_EQ(QApplication::focusWidget(), &login->txtPassword());
}

TEST_P(KeysAndClicks, KeysTypedBeforeAClickOnAnotherWindowAreTheFirstWindows)
{
    frmDBLogin* login = OpenSourceLogin();
    ASSERT_NE(login, nullptr);
    QLineEdit& name = RecordSetProp::Loaded()->txtRecordSetName();
    name.clear();
    UserDoes({{{}, s("scott")}, {UserAct::ClickAt(name), s("rs")}}, 7);
    EXPECT_EQ(login->txtUserName().text().toStdString(), "scott") << waits;
    EXPECT_EQ(name.text().toStdString(), "rs") << waits;
    EXPECT_EQ(QApplication::focusWidget(), &name);
}

// A click on the main window, which the login disables, makes the window
// manager activate it: what is typed then is the login's.
TEST_P(KeysAndClicks, KeysTypedAfterAClickOnAWindowABoxDisablesAreTheBoxs)
{
    UserLogin* login = OpenLogin();
    ASSERT_NE(login, nullptr);
    ASSERT_FALSE(main->isEnabled());
    // A point of the main window beside the login.
    QWidget& client = main->MdiArea();
    const QRect loginFrame = login->frameGeometry();
    QPoint at = client.mapToGlobal(QPoint(20, client.height() - 20));
    if (loginFrame.contains(at))
        at = client.mapToGlobal(QPoint(client.width() - 20, client.height() - 20));
    ASSERT_FALSE(loginFrame.contains(at));
    const UserAct click{UserAct::Click, main->mapFromGlobal(at), main->winId()};
    UserDoes({{click, s("scott")}}, 5);
    EXPECT_EQ(login->txtUser().text().toStdString(), "scott") << waits;
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(*login); }, 3000));
}

// The repository dialog chooses a data source and closes on OK; the user
// types on at once into the login it gives way to.
TEST_P(KeysAndClicks, EveryKeyTypedAfterTheRepositoryDialogIsTheLogins)
{
    UserLogin* login = OpenLogin();
    ASSERT_NE(login, nullptr);
    UserPress(login->ChangeRepos());
    ReposForm* form = ReposForm::Loaded();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(*form); }, 5000));
    // Another data source chosen and back: OK tests the connection first,
    // and says it succeeded.
    const int chosen = form->DSNNames().findText(repository->dataSource());
    ASSERT_GE(chosen, 1);
    form->DSNNames().setCurrentIndex(0);
    form->DSNNames().setCurrentIndex(chosen);
    prompts.answer(MsgResult::OK);
    UserDoes({{UserAct::ClickAt(form->cmdOK()), s("scott")}}, 5);
    EXPECT_EQ(ReposForm::Loaded(), nullptr);
    EXPECT_EQ(login->txtUser().text().toStdString(), "scott") << waits;
    EXPECT_EQ(QApplication::focusWidget(), &login->txtUser());
}

INSTANTIATE_TEST_SUITE_P(, KeysAndClicks, kPaces, PaceName);

// ---- Back from the connection dialog -------------------------------------------------

// The login shows the last user's name; the user clicks Change Repository,
// leaves the connection dialog by Escape, by its Cancel or by its OK, and
// types a name at once: the name typed replaces the last one.
enum class LeftBy { Escape, Cancel, OK };

struct LeavingCase {
    LeftBy by;
    int msApart;
};

const char* ToString(LeftBy by)
{
    switch (by) {
    case LeftBy::Escape: return "Escape";
    case LeftBy::Cancel: return "Cancel";
    case LeftBy::OK: return "OK";
    }
    return "?";
}

class ChangeRepositoryLeft : public BoxesFixture, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(ChangeRepositoryLeft, TheNameTypedAtOnceReplacesTheLastOne)
{
    if (!WindowManagerBusy::Known())
        GTEST_SKIP() << "only a window system hands the keys to a window, and presses on a button";
    const LeavingCase c = GetParam();
    CurrentUser = s("ines.k");
    ShowUserLogin();
    UserLogin* login = UserLogin::Loaded();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(*login); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return ServerShowsNoButtonHeld(); }, 5000));
    UserTypesAhead(QString(), 0, UserAct::ClickAt(login->ChangeRepos()));
    ASSERT_TRUE(QTest::qWaitFor([] { return ReposForm::Loaded() && HasTheKeyboard(*ReposForm::Loaded()); }, 5000));
    ReposForm& form = *ReposForm::Loaded();

    const RouterTrace trace;
    const KeysTaken taken;
    const QString name = s("lena");
    switch (c.by) {
    case LeftBy::Escape: UserDoesAhead({{{}, QChar(0x1b) + name}}, c.msApart); break;
    case LeftBy::Cancel: UserDoesAhead({{UserAct::ClickAt(form.cmdCancel()), name}}, c.msApart); break;
    case LeftBy::OK: UserDoesAhead({{UserAct::ClickAt(form.cmdOK()), name}}, c.msApart); break;
    }
    ProgramTakes(taken, int(name.size()) + (c.by == LeftBy::Escape ? 1 : 0));
    QTest::qWait(50);
    EXPECT_EQ(ReposForm::Loaded(), nullptr);
    EXPECT_EQ(login->txtUser().text().toStdString(), "lena") << trace.text();
    EXPECT_EQ(QApplication::focusWidget(), &login->txtUser());
}

INSTANTIATE_TEST_SUITE_P(, ChangeRepositoryLeft,
                         ::testing::ValuesIn([] {
                             std::vector<LeavingCase> cases;
                             for (const LeftBy by : {LeftBy::Escape, LeftBy::Cancel, LeftBy::OK})
                                 for (const int ms : {0, 30})
                                     cases.push_back({by, ms});
                             return cases;
                         }()),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) {
                             return std::string(ToString(info.param.by)) + std::to_string(info.param.msApart) +
                                    "msApart";
                         });

// ---- A click on the window a dialog disables -----------------------------------------

// Each dialog that disables the window it opens over until it closes, and the
// connection dialog over the login over the main window: once the dialog has
// the keyboard, the user clicks the window it disables (the window manager
// activates that window) and types at once. Every key is the dialog's, and
// the dialog has the keyboard after.
enum class Disabler {
    ScenarioDialog,
    Login,
    RecordSetEditor,
    ZoomNodeDialog,
    RepositoryDialog,
    TypedMemberDialog,
    LDLWizard,
    RepositoryDialogOverTheMainWindow,
};

const char* ToString(Disabler d)
{
    switch (d) {
    case Disabler::ScenarioDialog: return "ScenarioDialog";
    case Disabler::Login: return "Login";
    case Disabler::RecordSetEditor: return "RecordSetEditor";
    case Disabler::ZoomNodeDialog: return "ZoomNodeDialog";
    case Disabler::RepositoryDialog: return "RepositoryDialog";
    case Disabler::TypedMemberDialog: return "TypedMemberDialog";
    case Disabler::LDLWizard: return "LDLWizard";
    case Disabler::RepositoryDialogOverTheMainWindow: return "RepositoryDialogOverTheMainWindow";
    }
    return "?";
}

class DisabledWindowClicked : public BoxesFixture, public ::testing::WithParamInterface<Disabler> {
protected:
    void SetUp() override
    {
        BoxesFixture::SetUp();
        if (!IsSkipped() && !WindowManagerBusy::Known())
            GTEST_SKIP() << "only a window manager activates a window clicked; offscreen there is nothing to route";
    }
    void TearDown() override
    {
        LDLForm::UseModalRunner({});
        BoxesFixture::TearDown();
    }

    // The dialog, opened the user's way, and the window the user clicks.
    struct Disabling {
        QWidget* dialog = nullptr;
        QWidget* clicked = nullptr;
    };
    Disabling Open(Disabler d)
    {
        // The window opened last of those OpenOnTop opens.
        const auto last = [](const std::vector<QWidget*>& opened) { return opened.empty() ? nullptr : opened.back(); };
        switch (d) {
        case Disabler::ScenarioDialog: return {last(OpenOnTop(OnTop::ScenarioDialog)), main};
        case Disabler::Login: return {last(OpenOnTop(OnTop::Login)), main};
        case Disabler::RecordSetEditor:
            canvas->ActiveLabel = Node(*canvas, "RS1")->Index();
            ShowRecordSetProperties(*canvas);
            return {RecordSetProp::Loaded(), main};
        case Disabler::ZoomNodeDialog: return {last(OpenOnTop(OnTop::ZoomNodeDialog)), main};
        case Disabler::RepositoryDialog: return {last(OpenOnTop(OnTop::RepositoryDialog)), UserLogin::Loaded()};
        case Disabler::TypedMemberDialog:
            return {last(OpenOnTop(OnTop::TypedMemberDialog)), DBFunctionType::Loaded()};
        case Disabler::RepositoryDialogOverTheMainWindow: return {last(OpenOnTop(OnTop::RepositoryDialog)), main};
        case Disabler::LDLWizard: break;
        }
        return {};
    }

    // A point of the window that no window of the program stacked above it
    // covers, in its own coordinates.
    static std::optional<QPoint> Uncovered(QWidget& window)
    {
        const QList<WId> stacking = ManagedStacking();
        const qsizetype place = stacking.indexOf(window.winId());
        QList<QRect> above;
        for (const QWidget* other : QApplication::topLevelWidgets())
            if (other != &window && other->isVisible() && stacking.indexOf(other->internalWinId()) > place)
                above << other->frameGeometry();
        const QRect inside = window.geometry().adjusted(10, 10, -10, -10);
        for (int y = inside.bottom(); y >= inside.top(); y -= 10)
            for (int x = inside.left(); x <= inside.right(); x += 10)
                if (std::none_of(above.begin(), above.end(), [&](const QRect& r) { return r.contains(QPoint(x, y)); }))
                    return window.mapFromGlobal(QPoint(x, y));
        return std::nullopt;
    }

    // Once the dialog has the keyboard, the user clicks the window it disables
    // and types at once.
    void ClickAndType(QWidget& dialog, QWidget& clicked)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(dialog); }, 5000))
            << WindowName(dialog).toStdString() << " got no keyboard";
        ASSERT_FALSE(clicked.isEnabled());
        std::optional<QPoint> at = Uncovered(clicked);
        if (!at) {
            // The user moves the dialog aside first.
            const QRect screen = dialog.screen()->availableGeometry();
            dialog.move(screen.right() - dialog.frameGeometry().width(), screen.bottom() - dialog.frameGeometry().height());
            (void)QTest::qWaitFor([&] { return (at = Uncovered(clicked)).has_value(); }, 3000);
        }
        ASSERT_TRUE(at) << "nothing of " << WindowName(clicked).toStdString() << " shows";
        ASSERT_TRUE(QTest::qWaitFor([] { return ServerShowsNoButtonHeld(); }, 5000));
        const RouterTrace trace;
        const KeysTaken taken;
        const QString keys = s("qz");
        UserDoesAhead({{UserAct{UserAct::Click, *at, clicked.winId()}, keys}}, 0);
        ProgramTakes(taken, int(keys.size()));
        const QString name = QString::fromLatin1(dialog.metaObject()->className());
        EXPECT_EQ(taken.windows().toStdString(), (name + u' ' + name).toStdString()) << trace.text();
        EXPECT_TRUE(QTest::qWaitFor([&] { return HasTheKeyboard(dialog); }, 3000))
            << "the server gives keys to " << ServerKeyboardOwner() << "\n"
            << trace.text();
    }
};

TEST_P(DisabledWindowClicked, TheKeysTypedAtOnceAreTheDialogs)
{
    if (GetParam() == Disabler::LDLWizard) {
        // Raised from the activity editor, which it disables; it runs as a
        // modal window does, until the user is done.
        ActivityEditorWindow* editor = OpenActivityEditor();
        ASSERT_NE(editor, nullptr);
        UserActivates(*editor);
        bool ran = false;
        LDLForm::UseModalRunner([&](LDLForm& wizard) {
            QTimer::singleShot(0, &wizard, [&] {
                ran = true;
                ClickAndType(wizard, *editor);
                wizard.reject();
            });
            wizard.exec();
        });
        UserPress(editor->butRefresh());
        EXPECT_TRUE(ran) << "the wizard did not open";
        return;
    }
    const Disabling opened = Open(GetParam());
    ASSERT_NE(opened.dialog, nullptr) << "the dialog did not open";
    ASSERT_NE(opened.clicked, nullptr) << "the window it disables is not open";
    ClickAndType(*opened.dialog, *opened.clicked);
}

INSTANTIATE_TEST_SUITE_P(, DisabledWindowClicked,
                         ::testing::Values(Disabler::ScenarioDialog, Disabler::Login, Disabler::RecordSetEditor,
                                           Disabler::ZoomNodeDialog, Disabler::RepositoryDialog,
                                           Disabler::TypedMemberDialog, Disabler::LDLWizard,
                                           Disabler::RepositoryDialogOverTheMainWindow),
                         [](const ::testing::TestParamInfo<Disabler>& info) { return std::string(ToString(info.param)); });
#endif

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
