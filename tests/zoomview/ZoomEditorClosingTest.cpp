// The activity editor open on the zoom window, as the zoom closes or is saved.

#include "shell/MDIForm1.h"
#include "ZoomFixture.h"

#include "editors/ActivityEditorWindow.h"
#include "repositorywindows/ScenarioWindows.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/MenuHandlers.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const QString EditorQuestion =
    QStringLiteral("THE ACTIVITY'S PROPERTIES HAVE NOT BEEN SAVED.\r\nDO YOU WANT TO SAVE BEFORE EXIT?");
const QString PropertiesSaved = QStringLiteral("Properties Saved");
const QString ZoomQuestion = QStringLiteral("DO YOU WANT TO APPLY THE CHANGES TO SCENARIO Scenario1 ?");
const QString SecondZoom =
    QStringLiteral("You are allready Zooming on another Activity\r\nAre you sure you want to continue?");

// RS1 feeds A1, zoomed; A2 stands apart on the canvas. The activity editor is
// open on the zoom's A1 with a description typed and not applied.
class ZoomUnderEditor : public ZoomFixture {
protected:
    void SetUp() override
    {
        ZoomFixture::SetUp();
        a1 = Activity("A1", 3000, 1000);
        a2 = Activity("A2", 3000, 3000);
        rs1 = RecordSet("RS1", 100, 500);
        Attribute(*rs1, "X");
        Input(*a1, "X");
        Feed(*rs1, *a1);
        BeforeZooming();
        zoom = &Zoom(*a1);
        zoom->ActiveLabel = ZoomNode("A1")->Index();
        ShowActivityProperties(*zoom);
        editor = ActivityEditorWindow::Loaded();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(&editor->txtDescr(), QStringLiteral("Typed"));
        ASSERT_FALSE(editor->Saved);
    }
    void TearDown() override
    {
        if (editor) {
            editor->Saved = true;
            editor->close();
        }
        ProcessDeletes();
        ZoomFixture::TearDown();
    }

    // What a derived fixture does to the canvas before the zoom opens.
    virtual void BeforeZooming() {}

    // The zoom's nodes by their names, sorted, one a line.
    std::string ZoomNodes() const
    {
        QStringList names;
        for (const auto& node : zoom->Labels())
            names << node->KeyName();
        names.sort();
        return names.join(u'\n').toStdString();
    }

    // The texts asked, in order, one a line.
    std::string Asked() const
    {
        QStringList texts;
        for (const PromptCall& call : prompts.calls())
            texts << call.text;
        return texts.join(u'\n').toStdString();
    }

    std::shared_ptr<LabelsD> a1, a2, rs1;
    QPointer<ZoomForm> zoom;
    QPointer<ActivityEditorWindow> editor;
};

// What starts the zoom's close: its sub-window's close box, a zoom on another
// activity, or the shared Close with the zoom active.
enum class ZoomCloses { CloseBox, NewZoom, CloseScenario };

const char* ToString(ZoomCloses how)
{
    switch (how) {
    case ZoomCloses::CloseBox: return "CloseBox";
    case ZoomCloses::NewZoom: return "NewZoom";
    case ZoomCloses::CloseScenario: return "CloseScenario";
    }
    return "";
}

// The editor's answer, then the zoom's when it is asked.
struct Answers {
    const char* name;
    std::vector<MsgResult> answers;
    QStringList asked;
    bool editorStays;
    bool zoomStays;
    const char* canvasDescription; // of A1 on the canvas afterwards
};

void PrintTo(const Answers& c, std::ostream* os) { *os << c.name; }

const Answers AnswerCases[] = {
    {"EditorCancel", {MsgResult::Cancel}, {EditorQuestion}, true, true, ""},
    {"EditorNo_ZoomCancel", {MsgResult::No, MsgResult::Cancel}, {EditorQuestion, ZoomQuestion}, false, true, ""},
    {"EditorNo_ZoomNo", {MsgResult::No, MsgResult::No}, {EditorQuestion, ZoomQuestion}, false, false, ""},
    {"EditorYes_ZoomYes",
     {MsgResult::Yes, MsgResult::OK, MsgResult::Yes},
     {EditorQuestion, PropertiesSaved, ZoomQuestion},
     false,
     false,
     "Typed"},
};

class ZoomClosedUnderEditor : public ZoomUnderEditor,
                              public ::testing::WithParamInterface<std::tuple<ZoomCloses, Answers>> {};

// Every close of the zoom asks the editor open on it first: Cancel there
// keeps the editor with its work and the zoom; then the zoom asks as always.
TEST_P(ZoomClosedUnderEditor, TheEditorIsAskedFirstAndItsCancelKeepsBoth)
{
    const auto& [how, c] = GetParam();
    const auto zoomed = ZoomNode("A1");
    prompts.clear();
    if (how == ZoomCloses::NewZoom)
        prompts.answer(MsgResult::OK);
    for (MsgResult answer : c.answers)
        prompts.answer(answer);

    switch (how) {
    case ZoomCloses::CloseBox:
        zoom->SubWindow()->close();
        break;
    case ZoomCloses::NewZoom:
        ZoomActivity(0, a2->Index());
        break;
    case ZoomCloses::CloseScenario:
        ASSERT_EQ(main->ActiveForm(), zoom.data());
        CloseScenario();
        break;
    }
    ProcessDeletes();

    QStringList asked = c.asked;
    if (how == ZoomCloses::NewZoom)
        asked.prepend(SecondZoom);
    EXPECT_EQ(Asked(), asked.join(u'\n').toStdString());
    ASSERT_EQ(!editor.isNull(), c.editorStays);
    if (editor) {
        EXPECT_EQ(editor->txtDescr().toPlainText(), "Typed") << "kept with its work";
        EXPECT_FALSE(zoom->SubWindow()->isEnabled()) << "still beneath the editor";
    }
    EXPECT_EQ(zoom && !zoom->IsUnloaded(), c.zoomStays);
    if (c.zoomStays) {
        EXPECT_EQ(ZoomNode("A1"), zoomed);
    }
    EXPECT_EQ(ActivityOf(*a1).Act_Description, QString::fromLatin1(c.canvasDescription));
    // The canvas stays beneath a zoom: the one kept, or the new one.
    EXPECT_EQ(CanvasEnabled(), !c.zoomStays && how != ZoomCloses::NewZoom);
}

INSTANTIATE_TEST_SUITE_P(Ways, ZoomClosedUnderEditor,
                         ::testing::Combine(::testing::Values(ZoomCloses::CloseBox, ZoomCloses::NewZoom,
                                                              ZoomCloses::CloseScenario),
                                            ::testing::ValuesIn(AnswerCases)),
                         [](const auto& info) {
                             return std::string(ToString(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Under the editor the zoom's commands that read, change or close it are
// off, not only greyed with their menus, and the main tool bar's Save and
// Print with them; they come back when the editor closes.
TEST_F(ZoomUnderEditor, TheZoomsCloseAndEditCommandsAreOffWhileTheEditorHoldsIt)
{
    const QStringList commands{"CloseZoomingM", "SaveChangesM", "PrintZoomM", "ZoomInM", "ZoomOutM",
                               "ActivityExpandedM", "RecordSetExpandedM", "AttributeDeleteM", "EdgeDeleteM"};
    for (const QString& name : commands) {
        QAction* command = zoom->MenuItem(name);
        ASSERT_NE(command, nullptr) << name.toStdString();
        EXPECT_FALSE(command->isEnabled()) << name.toStdString();
    }
    for (const QString& key : {QStringLiteral("Save"), QStringLiteral("Print")})
        EXPECT_FALSE(main->MenuBarButton(key)->isEnabled()) << key.toStdString();
    prompts.clear();
    zoom->MenuItem(QStringLiteral("CloseZoomingM"))->trigger();
    main->MenuBar_ButtonClick(QStringLiteral("Print"));
    EXPECT_TRUE(prompts.calls().empty()) << Asked();
    EXPECT_FALSE(zoom->IsUnloaded());

    editor->Saved = true;
    editor->close();
    ProcessDeletes();
    for (const QString& name : commands)
        EXPECT_TRUE(zoom->MenuItem(name)->isEnabled()) << name.toStdString() << " on again";
    for (const QString& key : {QStringLiteral("Save"), QStringLiteral("Print")})
        EXPECT_TRUE(main->MenuBarButton(key)->isEnabled()) << key.toStdString() << " on again";
    prompts.answer(MsgResult::No);
    zoom->MenuItem(QStringLiteral("CloseZoomingM"))->trigger();
    EXPECT_EQ(Asked(), ZoomQuestion.toStdString());
    EXPECT_TRUE(zoom.isNull() || zoom->IsUnloaded());
}

// The canvas never stored, where Save goes on to Save As, or stored, where
// it saves at once.
class ZoomSavedUnderEditor : public ZoomUnderEditor, public ::testing::WithParamInterface<bool> {
protected:
    void BeforeZooming() override
    {
        if (!GetParam())
            return;
        RecordSetOf(*rs1).DB2Key()->Add(QStringLiteral("DB1.T.X"), QStringLiteral("X"));
        prompts.answer(MsgResult::OK);
        ASSERT_TRUE(SaveCanvasScenario(*canvas, false)) << Asked();
    }
};

// The main window's Save with the zoom active would apply the zoom, which
// re-expands its nodes, under the editor that collapsed the edited one: it
// does nothing until the editor lets go, and then applies and saves as ever.
TEST_P(ZoomSavedUnderEditor, TheToolBarsSaveLeavesAHeldZoomAlone)
{
    const bool stored = GetParam();
    const int scenario = canvas->ScenarioID;
    const std::string collapsed = "A1\nRS1\nRS1.X";
    ASSERT_EQ(ZoomNodes(), collapsed) << "A1 collapsed under the editor";
    ASSERT_EQ(main->ActiveForm(), zoom.data());
    prompts.clear();

    main->MenuBarButton(QStringLiteral("Save"))->trigger();
    EXPECT_EQ(Asked(), "");
    EXPECT_EQ(ViewScenarios::Loaded(), nullptr) << "no Save As either";
    EXPECT_EQ(ZoomNodes(), collapsed);
    EXPECT_EQ(canvas->ScenarioID, scenario);
    EXPECT_EQ(editor->txtDescr().toPlainText(), "Typed");

    prompts.answer(MsgResult::OK);
    editor->OKButton().click();
    ProcessDeletes();
    ASSERT_TRUE(editor.isNull());
    EXPECT_EQ(Asked(), PropertiesSaved.toStdString());
    const std::string expanded = "A1\nA1.IN.X\nRS1\nRS1.X";
    EXPECT_EQ(ZoomNodes(), expanded) << "A1 expanded once again";

    prompts.clear();
    if (stored)
        prompts.answer(MsgResult::OK);
    main->MenuBarButton(QStringLiteral("Save"))->trigger();
    EXPECT_EQ(Asked(), stored ? "Saved" : "");
    EXPECT_EQ(ActivityOf(*a1).Act_Description, "Typed") << "applied";
    EXPECT_EQ(ZoomNodes(), expanded) << "expanded again as it was";
    if (!stored) {
        ViewScenarios* saveAs = ViewScenarios::Loaded();
        ASSERT_NE(saveAs, nullptr);
        EXPECT_EQ(saveAs->mode(), ViewScenarios::Mode::Save);
        saveAs->CancelButton_Click();
        ProcessDeletes();
    }
    prompts.answer(MsgResult::No);
    EXPECT_TRUE(zoom->CloseWindow());
}

INSTANTIATE_TEST_SUITE_P(Canvas, ZoomSavedUnderEditor, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Stored" : "NeverStored"); });

} // namespace
