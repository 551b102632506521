/*
 * Fills drawing windows with a known scenario, turns a window's contents back into lines of text
 * that tests can compare, and works the scenario dialog through simulated mouse and keyboard
 * input. RichWindow builds a mirrored scenario in memory and lays it on a new window, nodes first,
 * then edges, then the synchronization of the relationship lists. The dialog helpers find the
 * dialog through ViewScenarios::Loaded() at each call instead of keeping a pointer, so the dialog
 * has to be open before a click or typing helper runs. Setup and teardown wrap the storage
 * fixture: the main window comes up after it and goes away before it.
 */
#include "ScenarioWindowFixture.h"

#include "MainWindowFixture.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawFormScenario.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/OptionsData.h"
#include "repository/ReposConnection.h"
#include "repositorywindows/ScenarioWindows.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/MDIForm1.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "zoomview/ZoomForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Which field names to read is settled at compile time: an entry type with Provider_Name takes the
// first branch, any other has to offer the Regulator_ fields or the template does not compile.
// Both give the same layout, name|type|key|line index.
template <typename List>
QStringList SortedEntries(List& list)
{
    QStringList entries;
    for (const auto& e : list) {
        if constexpr (requires { e->Provider_Name; })
            entries << QStringLiteral("%1|%2|%3|line %4")
                           .arg(e->Provider_Name)
                           .arg(e->Provider_Type)
                           .arg(e->Provider_Key)
                           .arg(e->LineIndex);
        else
            entries << QStringLiteral("%1|%2|%3|line %4")
                           .arg(e->Regulator_name)
                           .arg(e->Regulator_type)
                           .arg(e->Regulator_Key)
                           .arg(e->LineIndex);
    }
    // Sorting makes the result independent of the order in which entries were added, so two lists
    // with the same entries compare equal. Duplicates stay in and still show as a difference.
    entries.sort();
    return entries;
}

// An empty list adds no line, so a member without relationships leaves no trace in the
// description. The provider lists exist on attributes alone, hence the cast; the regulator lists
// are read from every member. A line looks like "A1.IN.X ProvidedFrom: " followed by the entries
// joined with commas.
void DescribeLists(QStringList& lines, const QString& member, MemberRecord& m)
{
    const auto add = [&](const char* list, const QStringList& entries) {
        if (!entries.isEmpty())
            lines << member + QLatin1Char(' ') + QLatin1String(list) + QStringLiteral(": ") +
                         entries.join(QStringLiteral(", "));
    };
    if (auto* attribute = dynamic_cast<AttributeProperties*>(&m)) {
        add("ProvidedFrom", SortedEntries(*attribute->ProvidedFrom()));
        add("ProviderFor", SortedEntries(*attribute->ProviderFor()));
    }
    add("RegulatedFrom", SortedEntries(*m.RegulatedFrom()));
    add("RegulatorFor", SortedEntries(*m.RegulatorFor()));
}

// A null record, or one that is neither an activity nor a record set, fails both casts and adds
// nothing.
void DescribeRelationships(QStringList& lines, const QString& caption, NodeRecord* record)
{
    if (auto* A = dynamic_cast<ActivityProperties*>(record)) {
        for (const auto& m : *A->Act_Inputs())
            DescribeLists(lines, caption + QStringLiteral(".IN.") + m->Key, *m);
        for (const auto& m : *A->Act_Outputs())
            DescribeLists(lines, caption + QStringLiteral(".OUT.") + m->Key, *m);
        for (const auto& m : *A->Act_Parameters())
            DescribeLists(lines, caption + QStringLiteral(".PARAM.") + m->Key, *m);
        // Members of a function are prefixed with the function's own key instead of the node
        // caption, which keeps them apart from the activity's inputs and outputs of the same key.
        for (const auto& f : *A->Act_Functions()) {
            for (const auto& m : *f->Function_Inputs())
                DescribeLists(lines, f->Function_Key + QStringLiteral(".IN.") + m->Key, *m);
            for (const auto& m : *f->Function_Outputs())
                DescribeLists(lines, f->Function_Key + QStringLiteral(".OUT.") + m->Key, *m);
        }
    } else if (auto* R = dynamic_cast<RecordSetProperties*>(record)) {
        for (const auto& m : *R->RecordSet_Outputs())
            DescribeLists(lines, caption + QLatin1Char('.') + m->Key, *m);
    }
}

// Needs the dialog to be loaded, as it is dereferenced unchecked. The match is exact and case
// sensitive, and the first one wins if a name is listed twice. The list keeps ownership of the
// returned item.
QListWidgetItem& Entry(const QString& name)
{
    QListWidget& list = ViewScenarios::Loaded()->ScenarioView();
    const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        throw std::runtime_error("no entry " + name.toStdString());
    // Scrolls first because CentreOf gives a position in the visible area; a click computed for a
    // row out of view would miss the entry.
    list.scrollToItem(found.front());
    return *found.front();
}

// The point is in viewport coordinates, which is why the mouse events below go to the list's
// viewport and not to the list itself.
QPoint CentreOf(QListWidgetItem& entry) { return entry.listWidget()->visualItemRect(&entry).center(); }

} // namespace

QString ChangedScenarioText(const QString& caption, bool fromZoom)
{
    // Both values go into one arg call, which replaces them in a single pass, so a caption that
    // itself contains "%2" is left as it is.
    return QStringLiteral("\"%1\" is no longer stored as this window read it: another window or program has changed "
                          "or deleted the scenario since.\r\n%2 under another name keeps this window's work.\r\n"
                          "THE SCENARIO WAS NOT SAVED!")
        .arg(caption, fromZoom ? QStringLiteral("Close Zooming, then Save Scenario As") : QStringLiteral("Save As"));
}

// The relationship lines follow the order of the window's labels, so windows compare equal only if
// their nodes come in the same order; within one list the order does not matter.
QStringList DescribeWindow(DrawForm& form)
{
    const DrawFormScenario scenario(form);
    QStringList lines = Describe(scenario.Nodes(), scenario.Edges());
    for (const std::shared_ptr<LabelsD>& node : form.Labels()) {
        lines << QStringLiteral("node %1 named %2").arg(node->Caption(), node->KeyName());
        DescribeRelationships(lines, node->Caption(), node->Properties().get());
    }
    return lines;
}

// Starts from RichScenario and rewrites the lists of RS1 and A1 so that the links are stated on
// the providing side. RS1, A1 and its output OUT1 must exist there, since they are used without a
// check.
std::unique_ptr<MemoryScenarioCanvas> MirroredScenario(const QString& caption)
{
    std::unique_ptr<MemoryScenarioCanvas> scenario = RichScenario(caption);
    const auto rs1 = scenario->RecordOf<RecordSetProperties>(QStringLiteral("RS1"));
    for (const auto& attribute : *rs1->RecordSet_Outputs()) {
        attribute->ProviderFor()->Clear();
        // The target key is built from the attribute's own key: an attribute with key X provides
        // for A1.IN.X.
        attribute->ProviderFor()->Add(QStringLiteral("A1"), SourceKindRecordSet, QStringLiteral("A1.IN.") + attribute->Key);
    }
    const auto a1 = scenario->RecordOf<ActivityProperties>(QStringLiteral("A1"));
    for (const auto& input : *a1->Act_Inputs())
        input->ProvidedFrom()->Clear();
    const auto out1 = a1->Act_Outputs()->Item(QStringLiteral("OUT1"));
    out1->ProviderFor()->Clear();
    out1->ProviderFor()->Add(QStringLiteral("RS2"), SourceKindRecordSet, QStringLiteral("RS2.OUT1"));
    out1->RegulatorFor()->Clear();
    return scenario;
}

// The order of the three steps matters: edges look up their end nodes by name in the form, and the
// synchronization walks the labels already placed. Each edge must have both its labels set.
void ShowOnWindow(DrawForm& form, const MemoryScenarioCanvas& scenario)
{
    for (const ScenarioNode& n : scenario.nodes) {
        const std::shared_ptr<LabelsD> node = form.Labels().Add(n.Left, n.Width, n.Top, n.Height, n.Caption, n.NodeType);
        node->setProperties(n.Properties);
        if (const auto* comment = dynamic_cast<const CommentProperties*>(n.Properties.get()))
            node->setComment(comment->Comment);
    }
    for (const ScenarioEdge& e : scenario.edges)
        form.Lines().addFullLine(form.NamesColl().Item(*e.FromLabel), e.FromGrabbingPoint,
                                 form.NamesColl().Item(*e.ToLabel), e.ToGrabbingPoint, e.EdgeType, e.Angle);
    DrawingWindowSync sync(form, ZoomForm::Loaded());
    // Nodes of other kinds, such as comments, are passed over here.
    for (const std::shared_ptr<LabelsD>& node : form.Labels()) {
        if (auto* A = dynamic_cast<ActivityProperties*>(node->Properties().get()))
            SynchronizeActivity(sync, *A, false);
        else if (auto* R = dynamic_cast<RecordSetProperties*>(node->Properties().get()))
            SynchronizeRecordSet(sync, *R);
    }
}

void ScenarioWindowTest::SetUp()
{
    ScenarioStorageTest::SetUp();
    // A fatal failure in the base setup only returns from that function, so it has to be asked for
    // here; otherwise the main window would open without working storage.
    if (HasFatalFailure())
        return;
    main = &ShowMainWindow();
}

// The dialog goes first, then the main window, and the pending deletes are run before the storage
// is torn down, so that no widget outlives the storage fixture.
void ScenarioWindowTest::TearDown()
{
    delete ViewScenarios::Loaded();
    MDIForm1::Destroy();
    ProcessDeletes();
    ScenarioStorageTest::TearDown();
}

// Objects given to deleteLater wait for an event loop that a test does not return to; sending the
// DeferredDelete events by hand destroys them now.
void ScenarioWindowTest::ProcessDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

DrawForm& ScenarioWindowTest::RichWindow(const QString& caption)
{
    const int slot = NewScenario(caption);
    EXPECT_GE(slot, 0);
    DrawForm& form = *LoadedDrawForm(slot);
    ShowOnWindow(form, *MirroredScenario(caption));
    return form;
}

// Saves as another user by swapping the global CurrentUser for the time of the save, then puts the
// old one back. Clearing scripted keeps what this save left there out of the test's own checks.
int ScenarioWindowTest::StoreFor(const QString& user, const QString& name)
{
    const QString current = CurrentUser;
    CurrentUser = user;
    auto canvas = RichScenario(name);
    SaveAcknowledged(*canvas);
    CurrentUser = current;
    scripted.clear();
    return canvas->ScenarioID();
}

// Takes the user's path: open the dialog, select, confirm. Returns null if the active window
// afterwards is not a drawing window, so callers should check the result.
DrawForm* ScenarioWindowTest::LoadThroughDialog(const QString& name)
{
    ChooseScenarioToLoad();
    ClickEntry(name);
    ClickOk();
    EXPECT_FALSE(DialogOpen());
    auto* loaded = qobject_cast<DrawForm*>(main->ActiveForm());
    // What the load worked out is what the next save reads.
    if (loaded) {
        ReposConnection c = ReposConnection::OpenRepository();
        EXPECT_EQ(loaded->StoredFingerprint, ReadScenarioFingerprint(c, loaded->ScenarioID));
    }
    return loaded;
}

// Copies just the nodes and the scenario's ID into a memory canvas so that IdsOf can serve a
// window too; edges are not carried over.
std::vector<int> ScenarioWindowTest::WindowIds(DrawForm& form)
{
    MemoryScenarioCanvas copy;
    copy.nodes = DrawFormScenario(form).Nodes();
    copy.SetScenarioID(form.ScenarioID);
    return IdsOf(copy);
}

// Throwing ends the test with a readable message where a null dialog would crash the whole
// process.
ViewScenarios& ScenarioWindowTest::OpenedDialog()
{
    ViewScenarios* dialog = ViewScenarios::Loaded();
    if (!dialog)
        throw std::runtime_error("the scenario dialog is not open");
    return *dialog;
}

bool ScenarioWindowTest::DialogOpen() { return ViewScenarios::Loaded() != nullptr; }

void ScenarioWindowTest::ClickEntry(const QString& name)
{
    QListWidgetItem& entry = Entry(name);
    QTest::mouseClick(entry.listWidget()->viewport(), Qt::LeftButton, {}, CentreOf(entry));
}

void ScenarioWindowTest::DoubleClickEntry(const QString& name)
{
    QListWidgetItem& entry = Entry(name);
    QWidget* viewport = entry.listWidget()->viewport();
    const QPoint at = CentreOf(entry);
    // As the platform sends it: press, release, double click, release.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

void ScenarioWindowTest::RightPressEntry(const QString& name)
{
    QListWidgetItem& entry = Entry(name);
    // The release too: QTest keeps a button pressed for every later test of
    // the process, whose moves would then drag.
    QTest::mousePress(entry.listWidget()->viewport(), Qt::RightButton, {}, CentreOf(entry));
    QTest::mouseRelease(entry.listWidget()->viewport(), Qt::RightButton, {}, CentreOf(entry));
}

// The end key decides the outcome: in a Qt item editor Return keeps the typed name and Escape
// drops it. A failed assertion returns from this helper alone, and the calling test goes on.
void ScenarioWindowTest::RenameEntry(const QString& entry, const QString& typed, Qt::Key end)
{
    ViewScenarios& dialog = OpenedDialog();
    RightPressEntry(entry);
    dialog.ScenarioViewM().hide();
    // The action is triggered directly, so the menu opened by the right press can be hidden
    // beforehand.
    dialog.ScenarioViewRenameM().trigger();
    auto* editor = qobject_cast<QLineEdit*>(dialog.focusWidget());
    ASSERT_NE(editor, nullptr) << "an editor on the entry";
    // With the old name selected, the first character replaces it. An empty typed string therefore
    // leaves the old name in the editor.
    editor->selectAll();
    for (const QChar c : typed) {
        if (c.unicode() < 0x7f && c.isPrint())
            QTest::keyClicks(editor, QString(c));
        else
            editor->insert(QString(c)); // as pasted
    }
    QTest::keyClick(editor, end);
    QApplication::processEvents(); // the view ends the edit a moment later
}

// Names come in row order, so tests can check the order of the list as well as its contents.
QStringList ScenarioWindowTest::ListedNames()
{
    QStringList names;
    QListWidget& list = OpenedDialog().ScenarioView();
    for (int row = 0; row < list.count(); ++row)
        names << list.item(row)->text();
    return names;
}

// The click may close and destroy the dialog, so a reference obtained earlier must not be used
// afterwards.
void ScenarioWindowTest::ClickOk() { QTest::mouseClick(&OpenedDialog().OKButton(), Qt::LeftButton); }

void ScenarioWindowTest::TypeName(const QString& name)
{
    QLineEdit& box = OpenedDialog().txtScenarioName();
    box.clear();
    // What the test's keys do not type (a tab, a character beyond ASCII) goes
    // in as pasted.
    for (const QChar c : name) {
        // For example, "a" (0x61) is sent as a key press, while "é" (0xE9) fails the range check
        // and a tab fails isPrint, so both are inserted at the cursor.
        if (c.unicode() < 0x7f && c.isPrint())
            QTest::keyClicks(&box, QString(c));
        else
            box.insert(QString(c));
    }
}
