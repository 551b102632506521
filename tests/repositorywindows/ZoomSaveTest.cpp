// Saving a scenario from its zoom window: "Save Changes", Save As while the
// zoom is the active window, and a stored scenario deleted under the zoom.

#include "ScenarioWindowFixture.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/MemberRows.h"
#include "editors/RecordSetProp.h"
#include "model/CanvasBookkeeping.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "repository/ScenarioLoadSave.h"
#include "repositorywindows/ScenarioWindows.h"
#include "repositorywindows/UserLogin.h"
#include "shell/MDIForm1.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/FunctionProp.h"
#include "zoomview/DataTypeProp.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Every repository id a record holds, with what holds it.
QStringList IdsOf(NodeRecord* record)
{
    QStringList ids;
    const auto members = [&ids](const QString& holder, const auto& collection) {
        for (const auto& m : collection)
            ids << QStringLiteral("%1.%2 %3").arg(holder, m->Key).arg(m->SubNode_ID);
    };
    if (auto* A = dynamic_cast<ActivityProperties*>(record)) {
        ids << QStringLiteral("%1 %2").arg(A->Act_Name).arg(A->NodeID);
        members(A->Act_Name + s(".IN"), *A->Act_Inputs());
        members(A->Act_Name + s(".OUT"), *A->Act_Outputs());
        members(A->Act_Name + s(".PARAM"), *A->Act_Parameters());
        for (const auto& f : *A->Act_Functions()) {
            ids << QStringLiteral("%1 %2").arg(f->Function_Key).arg(f->FunctionID);
            members(f->Function_Key + s(".IN"), *f->Function_Inputs());
            members(f->Function_Key + s(".OUT"), *f->Function_Outputs());
        }
    } else if (auto* R = dynamic_cast<RecordSetProperties*>(record)) {
        ids << QStringLiteral("%1 %2").arg(R->RecordSet_Name).arg(R->NodeID);
        members(R->RecordSet_Name, *R->RecordSet_Outputs());
    }
    return ids;
}

class ZoomSaveTest : public ScenarioWindowTest {
protected:
    void TearDown() override
    {
        ScenarioWindowTest::TearDown();
        EXPECT_FALSE(Zooming);
    }

    // The zoom of the rich scenario's A1, which RS1 feeds and which feeds RS2.
    ZoomForm& ZoomOnA1(DrawForm& form)
    {
        ZoomActivity(form.Tag.toInt(), form.NamesColl().Item(s("A1")));
        ZoomForm* zoom = ZoomForm::Loaded();
        if (!zoom)
            throw std::runtime_error("the zoom did not open");
        EXPECT_EQ(zoom->New2OldIndex().Count(), 3);
        return *zoom;
    }

    void SaveChanges(ZoomForm& zoom)
    {
        scripted.answer(MsgResult::OK);
        zoom.MenuItem(s("SaveChangesM"))->trigger();
        EXPECT_EQ(scripted.last().text, s("Saved"));
    }

    // The ids of the zoom's copies and those of their canvas nodes.
    static QStringList ZoomIds(ZoomForm& zoom)
    {
        QStringList ids;
        for (const auto& pair : zoom.New2OldIndex())
            ids << IdsOf(zoom.Labels().Item(QString::number(pair->NewIndex))->Properties().get());
        return ids;
    }
    static QStringList CanvasIds(ZoomForm& zoom)
    {
        QStringList ids;
        for (const auto& pair : zoom.New2OldIndex())
            ids << IdsOf(zoom.ParForm()->Labels().Item(QString::number(pair->OldIndex))->Properties().get());
        return ids;
    }

    void CloseWithoutApplying(ZoomForm& zoom)
    {
        scripted.answer(MsgResult::No);
        EXPECT_TRUE(zoom.CloseWindow());
        ProcessDeletes();
    }

    // Deletes the node in the zoom, then saves the canvas under the name
    // from the main window, the zoom's changes not applied yet; answers the
    // new scenario's id, 0 when the node or the save failed.
    int DeleteThenSaveAs(ZoomForm& zoom, const char* name, const QString& saveAs)
    {
        const auto node = zoom.Labels().Item(QString::number(zoom.NamesColl().Item(s(name))));
        if (!node) {
            ADD_FAILURE() << "no node " << name;
            return 0;
        }
        zoom.SelectedLabels().Add(node->Index());
        DeleteSelectedNodes(zoom, 0);
        return SaveAsFromTheMainWindow(zoom, saveAs);
    }

    // Saves the zoom's canvas under the name through the main window's
    // "Save Scenario As", the zoom's changes not applied; answers the new
    // scenario's id, 0 when the save failed.
    int SaveAsFromTheMainWindow(ZoomForm& zoom, const QString& name)
    {
        SaveScenarioAs();
        TypeName(name);
        scripted.answer(MsgResult::OK);
        ClickOk();
        if (scripted.last().text != s("Saved")) {
            ADD_FAILURE() << "not saved: " << scripted.last().text.toStdString();
            return 0;
        }
        return zoom.ParForm()->ScenarioID;
    }

    // The rich scenario stored under the caption, what it reads back as, and
    // the zoom of its A1; first is 0 when the save failed.
    struct StoredZoom {
        int first = 0;
        QStringList firstStored;
        ZoomForm* zoom = nullptr;
    };
    StoredZoom ZoomOnStoredRichWindow(const QString& caption)
    {
        DrawForm& form = RichWindow(caption);
        scripted.answer(MsgResult::OK);
        if (!SaveCanvasScenario(form, false))
            return {};
        return {form.ScenarioID, Describe(*LoadQuietly(form.ScenarioID)), &ZoomOnA1(form)};
    }

    int A1Id(DrawForm& form)
    {
        const auto node = form.Labels().Item(QString::number(form.NamesColl().Item(s("A1"))));
        return dynamic_cast<ActivityProperties&>(*node->Properties()).NodeID;
    }
};
INSTANTIATE_REPOSITORY_TEST(ZoomSaveTest);

TEST_P(ZoomSaveTest, SavingANeverStoredCanvasTwiceFromTheZoomStoresEachRowOnce)
{
    DrawForm& form = RichWindow(s("Drawing1"));
    ZoomForm& zoom = ZoomOnA1(form);

    SaveChanges(zoom);
    EXPECT_NE(form.ScenarioID, 0) << "stored under its caption, without a name asked";
    EXPECT_EQ(Counts(), RichScenarioCounts());
    EXPECT_EQ(ZoomIds(zoom), CanvasIds(zoom));
    for (const QString& line : ZoomIds(zoom))
        EXPECT_FALSE(line.endsWith(s(" 0"))) << line.toStdString();

    SaveChanges(zoom);
    EXPECT_EQ(Counts(), RichScenarioCounts()) << "the second save inserts nothing again";
    CloseWithoutApplying(zoom);
}

TEST_P(ZoomSaveTest, AMemberAddedInTheZoomIsStoredOnceAndItsNodeHoldsItsId)
{
    DrawForm& form = RichWindow(s("Drawing1"));
    scripted.answer(MsgResult::OK);
    ASSERT_TRUE(SaveCanvasScenario(form, false));
    ZoomForm& zoom = ZoomOnA1(form);
    // NEW made an input of A1 in the zoom: a node of its own, a copy in
    // A1's inputs, and the part-of edge from A1.
    const auto a1 = zoom.Labels().Item(QString::number(zoom.CentralActivityNo));
    const auto node = zoom.Labels().Add(3000, 1050, 5000, 225, s("NEW"), TMark::Attribute_, s("A1.IN.NEW"));
    auto& record = dynamic_cast<AttributeProperties&>(*node->Properties());
    record.Key = s("NEW");
    record.NodeKind = NodeKindActivityInput;
    record.ParentKeyName = s("A1");
    auto& A = dynamic_cast<ActivityProperties&>(*a1->Properties());
    A.Act_Inputs()->AddFullAttribute(record);
    A.Act_Inputs()->SetChanged(true);
    ASSERT_NE(zoom.Lines().addFullLine(a1->Index(), 1, node->Index(), 2, EdgeTypePartOf, AngleVerticalUp), nullptr);

    SaveChanges(zoom);
    SaveChanges(zoom);

    EXPECT_EQ(Count(s("ActivitySubNodes"), s("SubNode_Key=?"), {s("NEW")}), 1);
    const auto shown = zoom.Labels().Item(QString::number(zoom.NamesColl().Item(s("A1.IN.NEW"))));
    ASSERT_NE(shown, nullptr);
    const int id = dynamic_cast<AttributeProperties&>(*shown->Properties()).SubNode_ID;
    EXPECT_NE(id, 0);
    EXPECT_EQ(Count(s("ActivitySubNodes"), s("SubNode_ID=? AND SubNode_Key=?"), {id, s("NEW")}), 1);
    EXPECT_EQ(ZoomIds(zoom), CanvasIds(zoom));
    CloseWithoutApplying(zoom);
}

TEST_P(ZoomSaveTest, SaveAsFromTheZoomThenSaveChangesLeavesTheFirstScenarioAlone)
{
    DrawForm& form = RichWindow(s("Drawing1"));
    scripted.answer(MsgResult::OK);
    ASSERT_TRUE(SaveCanvasScenario(form, false));
    const int firstA1 = A1Id(form);
    const QString firstRows = s("Activity_ID=?");
    ZoomForm& zoom = ZoomOnA1(form);

    SaveScenarioAs();
    TypeName(s("Second"));
    scripted.answer(MsgResult::OK);
    ClickOk();
    ASSERT_EQ(scripted.last().text, s("Saved"));
    const int secondA1 = A1Id(form);
    ASSERT_NE(secondA1, firstA1);
    EXPECT_EQ(ZoomIds(zoom), CanvasIds(zoom)) << "the copies hold the second scenario's ids";
    const int firstMembers = Count(s("ActivitySubNodes"), firstRows, {firstA1});

    // TITLE goes in the zoom, and the change is saved.
    const auto title = zoom.Labels().Item(QString::number(zoom.NamesColl().Item(s("A1.IN.TITLE"))));
    ASSERT_NE(title, nullptr);
    zoom.SelectedLabels().Add(title->Index());
    DeleteSelectedNodes(zoom, 0);
    SaveChanges(zoom);

    EXPECT_EQ(Count(s("ActivitySubNodes"), firstRows, {firstA1}), firstMembers) << "the first scenario's rows stay";
    EXPECT_EQ(Count(s("ActivitySubNodes"), s("Activity_ID=? AND SubNode_Key=?"), {firstA1, s("TITLE")}), 1);
    EXPECT_EQ(Count(s("ActivitySubNodes"), s("Activity_ID=? AND SubNode_Key=?"), {secondA1, s("TITLE")}), 0);
    CloseWithoutApplying(zoom);
}

// Deleted under the zoom, by the scenario dialog or another program: "Save
// Changes" stores nothing and says the way that keeps the work; Save As
// stores it whole.
TEST_P(ZoomSaveTest, AStoredScenarioDeletedUnderTheZoomIsRefusedAndSaveAsStoresItWhole)
{
    DrawForm& form = RichWindow(s("Drawing1"));
    scripted.answer(MsgResult::OK);
    ASSERT_TRUE(SaveCanvasScenario(form, false));
    ZoomForm& zoom = ZoomOnA1(form);
    const int id = form.ScenarioID;
    const QStringList ids = ZoomIds(zoom);

    ASSERT_TRUE(DeleteScenario(id, true));
    scripted.clear();
    scripted.answer(MsgResult::OK);
    zoom.MenuItem(s("SaveChangesM"))->trigger();
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_EQ(scripted.last().text, ChangedScenarioText(s("Drawing1"), true));
    EXPECT_EQ(scripted.last().icon, MsgIcon::Critical);
    EXPECT_EQ(Counts(), RichScenarioCounts(0)) << "nothing stored again";
    EXPECT_EQ(form.ScenarioID, id);
    EXPECT_EQ(ZoomIds(zoom), ids);

    EXPECT_NE(SaveAsFromTheMainWindow(zoom, s("Drawing1")), 0);
    EXPECT_EQ(Counts(), RichScenarioCounts());
    EXPECT_EQ(ZoomIds(zoom), CanvasIds(zoom));
    CloseWithoutApplying(zoom);
}

// The File menu's "Login" closes no window, the zoom neither: logged in as
// another user, its canvas is a scenario never stored, and the zoom's copies
// and its pending deletion name no row either.
TEST_P(ZoomSaveTest, ALoginAsAnotherUserUnderTheZoomLeavesItNamingNoStoredRow)
{
    DrawForm& form = RichWindow(s("Drawing1"));
    scripted.answer(MsgResult::OK);
    ASSERT_TRUE(SaveCanvasScenario(form, false));
    ZoomForm& zoom = ZoomOnA1(form);
    zoom.SelectedLabels().Add(zoom.NamesColl().Item(s("A1.IN.TITLE")));
    DeleteSelectedNodes(zoom, 0);
    ASSERT_EQ(zoom.DeletedNodes().Count(), 1);
    ASSERT_NE(zoom.DeletedNodes().Item(1)->NodeID, 0);
    const QStringList before = StoredRows();

    main->findChild<QAction*>(s("LoginM"))->trigger();
    UserLogin* login = UserLogin::Loaded();
    ASSERT_NE(login, nullptr);
    login->txtUser().setText(s("other"));
    QTest::mouseClick(&login->Login(), Qt::LeftButton);
    ASSERT_EQ(UserLogin::Loaded(), nullptr);
    EXPECT_EQ(form.ScenarioID, 0);
    for (const QString& line : ZoomIds(zoom))
        EXPECT_TRUE(line.endsWith(s(" 0"))) << line.toStdString();
    EXPECT_EQ(zoom.DeletedNodes().Item(1)->NodeID, 0);

    // "Drawing1" is another user's name: the save asks another.
    scripted.answerInput(s("Mine"));
    SaveChanges(zoom);
    EXPECT_EQ(form.Caption(), s("Mine"));
    const QStringList after = StoredRows();
    for (const QString& row : before)
        EXPECT_TRUE(after.contains(row)) << row.toStdString();
    EXPECT_EQ(Count(s("ActivitySubNodes"), s("Activity_ID=? AND SubNode_Key=?"), {A1Id(form), s("TITLE")}), 0);
    CloseWithoutApplying(zoom);
}

// A member deleted in the zoom, named by its node there, and whether a
// scenario read back still holds it.
struct ZoomDeletion {
    const char* node;
    std::function<bool(MemoryScenarioCanvas&)> held;
};

std::shared_ptr<ActivityProperties> A1Of(MemoryScenarioCanvas& c) { return c.RecordOf<ActivityProperties>(s("A1")); }

const ZoomDeletion kZoomDeletions[] = {
    {"A1.IN.TITLE", [](MemoryScenarioCanvas& c) { return A1Of(c)->Act_Inputs()->Find(s("TITLE")) != nullptr; }},
    {"A1.OUT.OUT1", [](MemoryScenarioCanvas& c) { return A1Of(c)->Act_Outputs()->Find(s("OUT1")) != nullptr; }},
    {"RS1.TITLE",
     [](MemoryScenarioCanvas& c) {
         return c.RecordOf<RecordSetProperties>(s("RS1"))->RecordSet_Outputs()->Find(s("TITLE")) != nullptr;
     }},
    {"A1.F1", [](MemoryScenarioCanvas& c) { return A1Of(c)->Act_Functions()->Find(s("A1.F1")) != nullptr; }},
};

TEST_P(ZoomSaveTest, AMemberDeletedInTheZoomBeforeASaveAsGoesFromTheNewScenarioOnly)
{
    int n = 0;
    for (const ZoomDeletion& deletion : kZoomDeletions) {
        SCOPED_TRACE(deletion.node);
        ++n;
        const StoredZoom stored = ZoomOnStoredRichWindow(QStringLiteral("First%1").arg(n));
        ASSERT_NE(stored.first, 0);
        const int first = stored.first;
        const QStringList& firstStored = stored.firstStored;
        ZoomForm& zoom = *stored.zoom;

        const int second = DeleteThenSaveAs(zoom, deletion.node, QStringLiteral("Second%1").arg(n));
        ASSERT_NE(second, 0);
        ASSERT_NE(second, first);
        EXPECT_TRUE(deletion.held(*LoadQuietly(second))) << "the canvas still held it";

        SaveChanges(zoom);
        EXPECT_EQ(Describe(*LoadQuietly(first)), firstStored) << "the first scenario's rows stay";
        EXPECT_FALSE(deletion.held(*LoadQuietly(second)));
        EXPECT_EQ(DanglingRows(), QStringList());
        CloseWithoutApplying(zoom);
    }
}

// The canvas never stored: the members have no ids when they are deleted,
// and the Save As stores them from the canvas, which still holds them.
TEST_P(ZoomSaveTest, AMemberNeverStoredAndDeletedInTheZoomIsNotKeptByASaveAs)
{
    int n = 0;
    for (const ZoomDeletion& deletion : kZoomDeletions) {
        SCOPED_TRACE(deletion.node);
        ++n;
        DrawForm& form = RichWindow(QStringLiteral("Drawing%1").arg(n));
        ZoomForm& zoom = ZoomOnA1(form);

        const int stored = DeleteThenSaveAs(zoom, deletion.node, QStringLiteral("Stored%1").arg(n));
        ASSERT_NE(stored, 0);
        EXPECT_TRUE(deletion.held(*LoadQuietly(stored))) << "the canvas still held it";

        SaveChanges(zoom);
        EXPECT_FALSE(deletion.held(*LoadQuietly(stored))) << "gone with the zoom's changes";
        EXPECT_EQ(DanglingRows(), QStringList());
        SaveChanges(zoom);
        EXPECT_FALSE(deletion.held(*LoadQuietly(stored)));
        CloseWithoutApplying(zoom);
    }
}

// A stored member whose key an editor or a dialog changes in the zoom: the
// Save As that follows gives the zoom's copies the new scenario's ids by key,
// so the member keeps the first scenario's id. The editor or dialog runs on
// the zoom's node.
struct ZoomRename {
    const char* node;
    void (*show)(DrawingWindow& window);
    std::function<void(ScriptedPrompts&)> edit;
    const char* refusedNode;
    // Whether a scenario read back holds the member under its new key, and
    // under its old one.
    std::function<bool(MemoryScenarioCanvas&)> renamed;
    std::function<bool(MemoryScenarioCanvas&)> original;
};

const ZoomRename kZoomRenames[] = {
    // The recordset editor's rename; A1's input fed by it takes the new key.
    {"RS1", ShowRecordSetProperties,
     [](ScriptedPrompts&) {
         RecordSetProp* editor = RecordSetProp::Loaded();
         ASSERT_NE(editor, nullptr);
         MemberRow* row = editor->AttList(0).Find(s("DSN.T.TITLE"));
         ASSERT_NE(row, nullptr);
         ASSERT_TRUE(editor->RenameItem(*row, s("TITLE2")));
         editor->OKButton().click();
     },
     "RS1",
     [](MemoryScenarioCanvas& c) {
         return c.RecordOf<RecordSetProperties>(s("RS1"))->RecordSet_Outputs()->Find(s("TITLE2")) != nullptr;
     },
     [](MemoryScenarioCanvas& c) {
         return c.RecordOf<RecordSetProperties>(s("RS1"))->RecordSet_Outputs()->Find(s("TITLE")) != nullptr;
     }},
    // The attribute dialog's rename, as the recordset editor's.
    {"RS1.TITLE", ShowAttributeProperties,
     [](ScriptedPrompts&) {
         AttributeProp* dialog = AttributeProp::Loaded();
         ASSERT_NE(dialog, nullptr);
         dialog->NameBox().setText(s("TITLE2"));
         dialog->OK().click();
         EXPECT_EQ(AttributeProp::Loaded(), nullptr);
     },
     "RS1",
     [](MemoryScenarioCanvas& c) {
         return c.RecordOf<RecordSetProperties>(s("RS1"))->RecordSet_Outputs()->Find(s("TITLE2")) != nullptr;
     },
     [](MemoryScenarioCanvas& c) {
         return c.RecordOf<RecordSetProperties>(s("RS1"))->RecordSet_Outputs()->Find(s("TITLE")) != nullptr;
     }},
    // Renaming the activity re-keys the members its type brought.
    {"A1", ShowActivityProperties,
     [](ScriptedPrompts& scripted) {
         ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
         ASSERT_NE(editor, nullptr);
         editor->txtName().selectAll();
         QTest::keyClicks(&editor->txtName(), s("B1"));
         editor->txtName_LostFocus();
         scripted.answer(MsgResult::OK);
         editor->OKButton().click();
         EXPECT_EQ(scripted.last().text, s("Properties Saved"));
     },
     "B1",
     [](MemoryScenarioCanvas& c) {
         const auto b1 = c.RecordOf<ActivityProperties>(s("B1"));
         return b1 && b1->Act_Outputs()->Find(s("B1.OUT1")) && b1->Act_Functions()->Find(s("B1.F1"));
     },
     [](MemoryScenarioCanvas& c) { return A1Of(c) != nullptr; }},
};

// "Save Changes" on the new scenario would update the first scenario's row:
// the save refuses instead, writing neither scenario, and the window keeps
// its work for another Save As.
TEST_P(ZoomSaveTest, AKeyRenamedInTheZoomBeforeASaveAsNeverWritesTheFirstScenario)
{
    int n = 0;
    for (const ZoomRename& rename : kZoomRenames) {
        SCOPED_TRACE(rename.node);
        ++n;
        const StoredZoom stored = ZoomOnStoredRichWindow(QStringLiteral("First%1").arg(n));
        ASSERT_NE(stored.first, 0);
        ZoomForm& zoom = *stored.zoom;

        zoom.ActiveLabel = zoom.NamesColl().Item(s(rename.node));
        rename.show(zoom);
        rename.edit(scripted);
        ProcessDeletes();
        ASSERT_FALSE(zoom.IsHeld()) << "the editor closed";

        const int second = SaveAsFromTheMainWindow(zoom, QStringLiteral("Second%1").arg(n));
        ASSERT_NE(second, 0);
        ASSERT_NE(second, stored.first);
        const QStringList secondStored = Describe(*LoadQuietly(second));

        scripted.answer(MsgResult::OK);
        zoom.MenuItem(s("SaveChangesM"))->trigger();
        EXPECT_EQ(scripted.last().text,
                  QStringLiteral("\"%1\" is no longer stored as this window read it: another window or program has "
                                 "changed or deleted the scenario since.\r\nClose Zooming, then Save Scenario As under "
                                 "another name keeps this window's work.\r\nTHE SCENARIO WAS NOT SAVED!")
                      .arg(s(rename.refusedNode)));
        EXPECT_EQ(Describe(*LoadQuietly(stored.first)), stored.firstStored) << "the first scenario's rows stay";
        EXPECT_EQ(Describe(*LoadQuietly(second)), secondStored) << "the refused save wrote nothing";
        EXPECT_EQ(DanglingRows(), QStringList());

        const int third = SaveAsFromTheMainWindow(zoom, QStringLiteral("Third%1").arg(n));
        ASSERT_NE(third, 0);
        EXPECT_TRUE(rename.renamed(*LoadQuietly(third)));
        EXPECT_FALSE(rename.original(*LoadQuietly(third))) << "stored once, under its new key";
        SaveChanges(zoom);
        EXPECT_EQ(Describe(*LoadQuietly(stored.first)), stored.firstStored);
        EXPECT_EQ(Describe(*LoadQuietly(second)), secondStored);
        CloseWithoutApplying(zoom);
    }
}

// A function read back from the repository is named by its key: its dialog
// shows it read-only, and OK closes it with nothing changed, so the next save
// writes what was loaded.
TEST_P(ZoomSaveTest, OKInTheDialogOfALoadedFunctionClosesItAndChangesNothing)
{
    const int id = StoreFor(s("u"), s("Stored"));
    const QStringList stored = Describe(*LoadQuietly(id));
    DrawForm* form = LoadThroughDialog(s("Stored"));
    ASSERT_NE(form, nullptr);
    ZoomForm& zoom = ZoomOnA1(*form);
    const auto f1 = zoom.Labels().Item(QString::number(zoom.NamesColl().Item(s("A1.F1"))));
    ASSERT_NE(f1, nullptr);
    const QStringList before = IdsOf(zoom.Labels().Item(QString::number(zoom.CentralActivityNo))->Properties().get());
    auto& function = dynamic_cast<FunctionProperties&>(*f1->Properties());
    const QString name = function.Function_Name;
    const int type = function.Function_Type;

    zoom.ActiveLabel = f1->Index();
    ShowFunctionProperties(zoom);
    FunctionProp* dialog = FunctionProp::Loaded();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->NameBox().isEnabled());
    EXPECT_EQ(dialog->NameBox().text(), s("A1.F1"));
    dialog->OK().click();
    ProcessDeletes();
    EXPECT_TRUE(scripted.calls().empty()) << scripted.last().text.toStdString();
    EXPECT_EQ(FunctionProp::Loaded(), nullptr) << "OK closes";
    EXPECT_EQ(function.Function_Name, name);
    EXPECT_EQ(function.Function_Type, type);
    EXPECT_EQ(f1->Caption(), s("A1.F1"));

    SaveChanges(zoom);
    EXPECT_EQ(Describe(*LoadQuietly(id)), stored);
    EXPECT_EQ(IdsOf(zoom.Labels().Item(QString::number(zoom.CentralActivityNo))->Properties().get()), before);
    CloseWithoutApplying(zoom);
}

} // namespace
