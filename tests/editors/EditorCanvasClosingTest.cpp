#include "CatalogNamesReset.h"
#include "MainWindowFixture.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "editors/frmDBLogin.h"
#include "model/CanvasBookkeeping.h"
#include "model/NodeRecords.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace {

const QString EditorQuestion =
    QStringLiteral("THE ACTIVITY'S PROPERTIES HAVE NOT BEEN SAVED.\r\nDO YOU WANT TO SAVE BEFORE EXIT?");
const QString DemoQuestion = QStringLiteral("ARE YOU SURE YOU WANT TO CLOSE Drawing ?");
const QString PropertiesSaved = QStringLiteral("Properties Saved");

// How the canvas under the editor goes: its window closed, the way every
// path that closes a canvas goes (its own "Close Sceanario" is off while the
// editor holds it), or the hidden "Load Test Graph", which puts a new demo
// in its slot.
enum class CanvasGoes { WindowClosed, SlotReplaced };

const char* ToString(CanvasGoes how) { return how == CanvasGoes::WindowClosed ? "WindowClosed" : "SlotReplaced"; }

// The demo in slot 10 of a shown main window, on a repository holding the
// catalog the demo needs; an editor opens on one of its nodes.
class EditorOverClosingCanvas : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        repository->createAsShipped();
        Trigger(*main->findChild<QAction*>(QStringLiteral("LoadTestGraph")));
        demo = LoadedDrawForm(10);
        ASSERT_NE(demo, nullptr);
    }
    void TearDown() override
    {
        if (ActivityEditorWindow* open = ActivityEditorWindow::Loaded()) {
            open->Saved = true;
            open->close();
        }
        RecordSetProp::Unload();
        frmDBLogin::Unload();
        ProcessDeletes();
        MainWindowFixture::TearDown();
        ClearCatalogNames();
    }

    static void Trigger(QAction& action) { action.trigger(); }

    // The canvas goes as the user makes it go. Then the user's next click,
    // in an editor left open over a canvas that went, would reach into it.
    void CloseCanvas(CanvasGoes how, QPointer<QPushButton> nextClick)
    {
        if (how == CanvasGoes::WindowClosed) {
            demo->CloseWindow();
        } else {
            Trigger(*main->findChild<QAction*>(QStringLiteral("LoadTestGraph")));
        }
        ProcessDeletes();
        if (nextClick && !DemoStays())
            nextClick->click();
    }
    // The demo, still in its slot, or replaced or closed.
    bool DemoStays() const { return demo && LoadedDrawForm(10) == demo.data(); }

    std::shared_ptr<LabelsD> Node(const char* caption) const
    {
        return demo->Labels().Item(QString::number(demo->NamesColl().Item(QLatin1String(caption))));
    }
    // The editor opened on the demo's node of that caption as its
    // "Properties" opens it, the text typed into its name box.
    template <class Editor>
    QPointer<Editor> OpenEditorOn(const char* caption, void (*show)(DrawingWindow&), QLineEdit& (Editor::*nameBox)() const,
                                  const QString& typed)
    {
        const std::shared_ptr<LabelsD> node = Node(caption);
        if (!node)
            return nullptr;
        demo->ActiveLabel = node->Index();
        show(*demo);
        Editor* editor = Editor::Loaded();
        if (editor) {
            QLineEdit& box = (editor->*nameBox)();
            box.selectAll();
            QTest::keyClicks(&box, typed);
        }
        return editor;
    }
    // The texts asked, in order, one a line.
    std::string Asked() const
    {
        QStringList texts;
        for (const PromptCall& call : prompts.calls())
            texts << call.text;
        return texts.join(u'\n').toStdString();
    }

    QPointer<DrawForm> demo;
};

// ---- The activity editor -----------------------------------------------------------

struct ActivityCase {
    CanvasGoes how;
    std::vector<MsgResult> answers;
    QStringList asked;
    bool editorStays;
    bool canvasStays;
    const char* caption; // of Activity1 while its canvas stays
};

void PrintTo(const ActivityCase& c, std::ostream* os) { *os << ToString(c.how) << ", " << c.answers.size() << " answers"; }

class ActivityEditorOverClosingCanvas : public EditorOverClosingCanvas,
                                        public ::testing::WithParamInterface<ActivityCase> {};

// The editor holds a typed name it has not applied; its canvas is closed or
// replaced. The editor's own question comes first and decides what happens
// to its work; Cancel there keeps the editor and the canvas, and the canvas
// is asked only when the editor has gone.
TEST_P(ActivityEditorOverClosingCanvas, TheEditorIsAskedBeforeItsCanvasGoes)
{
    const ActivityCase& c = GetParam();
    const std::shared_ptr<LabelsD> node = Node("Activity1");
    QPointer<ActivityEditorWindow> editor = OpenEditorOn(
        "Activity1", ShowActivityProperties, &ActivityEditorWindow::txtName, QStringLiteral("Renamed"));
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->Saved);

    for (MsgResult answer : c.answers)
        prompts.answer(answer);
    CloseCanvas(c.how, &editor->ApplyButton());

    EXPECT_EQ(Asked(), c.asked.join(u'\n').toStdString());
    EXPECT_EQ(!editor.isNull(), c.editorStays);
    ASSERT_EQ(DemoStays(), c.canvasStays);
    if (editor) {
        EXPECT_EQ(editor->txtName().text(), "Renamed") << "kept with its work";
    }
    if (c.canvasStays) {
        EXPECT_EQ(node->Caption(), c.caption);
        EXPECT_EQ(demo->SubWindow()->isEnabled(), !c.editorStays);
        EXPECT_EQ(node->Ready(), !c.editorStays);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ActivityEditorOverClosingCanvas,
    ::testing::Values(
        ActivityCase{CanvasGoes::WindowClosed, {MsgResult::Cancel}, {EditorQuestion}, true, true, "Activity1"},
        ActivityCase{CanvasGoes::WindowClosed, {MsgResult::No, MsgResult::Cancel}, {EditorQuestion, DemoQuestion},
                     false, true, "Activity1"},
        ActivityCase{CanvasGoes::WindowClosed, {MsgResult::Yes, MsgResult::OK, MsgResult::Cancel},
                     {EditorQuestion, PropertiesSaved, DemoQuestion}, false, true, "Renamed"},
        ActivityCase{CanvasGoes::WindowClosed, {MsgResult::No, MsgResult::OK}, {EditorQuestion, DemoQuestion}, false,
                     false, nullptr},
        ActivityCase{CanvasGoes::SlotReplaced, {MsgResult::Cancel}, {EditorQuestion}, true, true, "Activity1"},
        ActivityCase{CanvasGoes::SlotReplaced, {MsgResult::Yes, MsgResult::OK, MsgResult::Cancel},
                     {EditorQuestion, PropertiesSaved, DemoQuestion}, false, true, "Renamed"},
        ActivityCase{CanvasGoes::SlotReplaced, {MsgResult::No, MsgResult::OK}, {EditorQuestion, DemoQuestion}, false,
                     false, nullptr}),
    [](const ::testing::TestParamInfo<ActivityCase>& info) {
        return std::string(ToString(info.param.how)) + "_" + std::to_string(info.index);
    });

// ---- The edited activity deleted ------------------------------------------------------

// The editor's answer when CANCEL finds its work unapplied.
struct DeletionCase {
    MsgResult answer;
    QStringList asked;
    const char* caption; // of Activity1 afterwards
};

void PrintTo(const DeletionCase& c, std::ostream* os) { *os << ToString(c.answer); }

class ActivityDeletedUnderItsEditor : public EditorOverClosingCanvas,
                                      public ::testing::WithParamInterface<DeletionCase> {};

// Under the editor the canvas's node and edge commands are off, not only
// greyed with their menu: the activity's "Delete", triggered, deletes
// nothing, and CANCEL, clicked, asks the editor's question as always.
TEST_P(ActivityDeletedUnderItsEditor, TheCanvasCommandsAreOffSoTheEditorKeepsItsNode)
{
    const DeletionCase& c = GetParam();
    const std::shared_ptr<LabelsD> node = Node("Activity1");
    QPointer<ActivityEditorWindow> editor = OpenEditorOn(
        "Activity1", ShowActivityProperties, &ActivityEditorWindow::txtName, QStringLiteral("Renamed"));
    ASSERT_NE(editor, nullptr);
    demo->CurrentNode = node->Index();
    ASSERT_NE(demo->SelectedLabels().Add(node->Index()), nullptr);

    const QStringList commands{"ActivityDeleteM", "RecordSetDeleteM", "ActivityZoomM", "ActivityPropertiesM",
                               "EdgeDeleteM"};
    for (const QString& name : commands) {
        QAction* command = demo->MenuItem(name);
        ASSERT_NE(command, nullptr) << name.toStdString();
        EXPECT_FALSE(command->isEnabled()) << name.toStdString();
    }
    demo->MenuItem(QStringLiteral("ActivityDeleteM"))->trigger();
    EXPECT_EQ(Node("Activity1"), node) << "the activity is still on its canvas";

    prompts.answer(c.answer);
    if (c.answer == MsgResult::Yes)
        prompts.answer(MsgResult::OK);
    QTest::mouseClick(&editor->CancelButton(), Qt::LeftButton);
    ProcessDeletes();

    EXPECT_EQ(Asked(), c.asked.join(u'\n').toStdString());
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(node->Caption(), c.caption);
    EXPECT_TRUE(node->Ready());
    EXPECT_TRUE(demo->SubWindow()->isEnabled());
    for (const QString& name : commands)
        EXPECT_TRUE(demo->MenuItem(name)->isEnabled()) << name.toStdString() << " on again";
}

INSTANTIATE_TEST_SUITE_P(Answers, ActivityDeletedUnderItsEditor,
                         ::testing::Values(DeletionCase{MsgResult::No, {EditorQuestion}, "Activity1"},
                                           DeletionCase{MsgResult::Yes, {EditorQuestion, PropertiesSaved}, "Renamed"}),
                         [](const ::testing::TestParamInfo<DeletionCase>& info) {
                             return std::string(ToString(info.param.answer));
                         });

// A caller that deletes the edited node all the same leaves the editor
// nothing to apply to: CANCEL closes it without a question, and the canvas
// is itself again.
TEST_F(EditorOverClosingCanvas, AnEditorWhoseNodeIsGoneAsksNothingAndCloses)
{
    const std::shared_ptr<LabelsD> node = Node("Activity1");
    QPointer<ActivityEditorWindow> editor = OpenEditorOn(
        "Activity1", ShowActivityProperties, &ActivityEditorWindow::txtName, QStringLiteral("Renamed"));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(demo->SelectedLabels().Add(node->Index()), nullptr);
    DeleteSelectedNodes(*demo, TMark::Activity);
    ASSERT_EQ(Node("Activity1"), nullptr);

    QTest::mouseClick(&editor->CancelButton(), Qt::LeftButton);
    ProcessDeletes();

    EXPECT_TRUE(prompts.calls().empty()) << Asked();
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(demo->SubWindow()->isEnabled());
    EXPECT_EQ(node->Caption(), "Activity1");
}

// ---- The recordset editor ----------------------------------------------------------

struct RecordSetCase {
    CanvasGoes how;
    MsgResult answer; // to the canvas's question
};

void PrintTo(const RecordSetCase& c, std::ostream* os) { *os << ToString(c.how) << ", " << ToString(c.answer); }

class RecordSetEditorOverClosingCanvas : public EditorOverClosingCanvas,
                                         public ::testing::WithParamInterface<RecordSetCase> {};

// The recordset editor asks nothing, so it waits for its canvas's answer:
// Cancel keeps both, with the name typed; OK takes the editor with its canvas,
// which it no longer reaches.
TEST_P(RecordSetEditorOverClosingCanvas, TheEditorGoesOnlyWithItsCanvas)
{
    const RecordSetCase& c = GetParam();
    const std::shared_ptr<LabelsD> node = Node("RS1");
    QPointer<RecordSetProp> editor =
        OpenEditorOn("RS1", ShowRecordSetProperties, &RecordSetProp::txtRecordSetName, QStringLiteral("Orders"));
    ASSERT_NE(editor, nullptr);

    prompts.answer(c.answer);
    CloseCanvas(c.how, &editor->CancelButton());

    EXPECT_EQ(Asked(), DemoQuestion.toStdString());
    const bool kept = c.answer == MsgResult::Cancel;
    ASSERT_EQ(DemoStays(), kept);
    ASSERT_EQ(!editor.isNull(), kept);
    if (kept) {
        EXPECT_EQ(editor->txtRecordSetName().text(), "Orders");
        EXPECT_EQ(node->Caption(), "RS1");
        EXPECT_FALSE(main->isEnabled()) << "still beneath the editor";
    } else {
        EXPECT_TRUE(main->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, RecordSetEditorOverClosingCanvas,
                         ::testing::Values(RecordSetCase{CanvasGoes::WindowClosed, MsgResult::Cancel},
                                           RecordSetCase{CanvasGoes::WindowClosed, MsgResult::OK},
                                           RecordSetCase{CanvasGoes::SlotReplaced, MsgResult::Cancel},
                                           RecordSetCase{CanvasGoes::SlotReplaced, MsgResult::OK}),
                         [](const ::testing::TestParamInfo<RecordSetCase>& info) {
                             return std::string(ToString(info.param.how)) +
                                    (info.param.answer == MsgResult::OK ? "_OK" : "_Cancel");
                         });

// ---- The zoom over a canvas that goes --------------------------------------------------

const QString ZoomQuestion = QStringLiteral("DO YOU WANT TO APPLY THE CHANGES TO SCENARIO Drawing ?");

// Answers as the demo's slot is taken by a new demo while a zoom is open on
// the old one, the activity editor open on the zoom or not.
struct ZoomCase {
    const char* name;
    bool editorOnZoom;
    std::vector<MsgResult> answers;
    QStringList asked;
    bool editorStays;
    bool zoomStays;
    bool canvasStays;
};

void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }

class ZoomOverReplacedCanvas : public EditorOverClosingCanvas, public ::testing::WithParamInterface<ZoomCase> {};

// The zoom goes before its canvas, asking its question (after the editor's,
// when one works on it); a Cancel anywhere keeps everything.
TEST_P(ZoomOverReplacedCanvas, TheZoomClosesFirstThroughItsQuestion)
{
    const ZoomCase& c = GetParam();
    ZoomActivity(10, Node("Activity1")->Index());
    QPointer<ZoomForm> zoom = ZoomForm::Loaded();
    ASSERT_NE(zoom, nullptr);
    QPointer<ActivityEditorWindow> editor;
    if (c.editorOnZoom) {
        zoom->ActiveLabel = zoom->NamesColl().Item(QStringLiteral("Activity1"));
        ShowActivityProperties(*zoom);
        editor = ActivityEditorWindow::Loaded();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(&editor->txtDescr(), QStringLiteral("Typed"));
    }

    prompts.clear();
    for (MsgResult answer : c.answers)
        prompts.answer(answer);
    CloseCanvas(CanvasGoes::SlotReplaced, nullptr);

    EXPECT_EQ(Asked(), c.asked.join(u'\n').toStdString());
    EXPECT_EQ(!editor.isNull(), c.editorStays);
    if (editor) {
        EXPECT_EQ(editor->txtDescr().toPlainText(), "Typed");
    }
    const bool zoomStays = zoom && !zoom->IsUnloaded();
    EXPECT_EQ(zoomStays, c.zoomStays);
    if (zoomStays) {
        EXPECT_EQ(zoom->ParForm(), demo.data()) << "the zoom keeps its canvas";
    }
    ASSERT_EQ(DemoStays(), c.canvasStays);
    if (c.canvasStays) {
        EXPECT_EQ(demo->SubWindow()->isEnabled(), !zoomStays);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ZoomOverReplacedCanvas,
    ::testing::Values(ZoomCase{"ZoomCancel", false, {MsgResult::Cancel}, {ZoomQuestion}, false, true, true},
                      ZoomCase{"ZoomNo_CanvasCancel",
                               false,
                               {MsgResult::No, MsgResult::Cancel},
                               {ZoomQuestion, DemoQuestion},
                               false,
                               false,
                               true},
                      ZoomCase{"ZoomNo_CanvasOK",
                               false,
                               {MsgResult::No, MsgResult::OK},
                               {ZoomQuestion, DemoQuestion},
                               false,
                               false,
                               false},
                      ZoomCase{"EditorCancel", true, {MsgResult::Cancel}, {EditorQuestion}, true, true, true},
                      ZoomCase{"EditorNo_ZoomNo_CanvasOK",
                               true,
                               {MsgResult::No, MsgResult::No, MsgResult::OK},
                               {EditorQuestion, ZoomQuestion, DemoQuestion},
                               false,
                               false,
                               false}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

// A canvas destroyed without ever closing: the editor's guarded pointer sees
// it gone, and APPLY, OK and the close reach nothing of it and ask nothing.
// Each editor over a demo of its own: a held canvas takes no second editor.
TEST_F(EditorOverClosingCanvas, EditorsWhoseCanvasIsDestroyedApplyNothingAndClose)
{
    const auto destroyDemoUnder = [&](QPointer<QWidget> editor, QPushButton& apply) {
        ASSERT_NE(editor, nullptr);
        delete demo->SubWindow();
        ASSERT_TRUE(demo.isNull());
        apply.click();
        ProcessDeletes();
        EXPECT_TRUE(editor.isNull());
    };
    QPointer<ActivityEditorWindow> activityEditor = OpenEditorOn(
        "Activity1", ShowActivityProperties, &ActivityEditorWindow::txtName, QStringLiteral("Renamed"));
    ASSERT_NE(activityEditor, nullptr);
    destroyDemoUnder(activityEditor.data(), activityEditor->ApplyButton());

    Trigger(*main->findChild<QAction*>(QStringLiteral("LoadTestGraph")));
    demo = LoadedDrawForm(10);
    ASSERT_NE(demo, nullptr);
    QPointer<RecordSetProp> recordSetEditor =
        OpenEditorOn("RS1", ShowRecordSetProperties, &RecordSetProp::txtRecordSetName, QStringLiteral("Orders"));
    ASSERT_NE(recordSetEditor, nullptr);
    destroyDemoUnder(recordSetEditor.data(), recordSetEditor->OKButton());

    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_TRUE(main->isEnabled());
}

} // namespace
