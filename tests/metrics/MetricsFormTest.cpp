/*
 * Drives the metrics window through its widgets and compares the rows, layout and prompts it shows
 * with expected ones. Open makes a canvas, the Add helpers place nodes, and links between members
 * are written straight into their records. ShowMetrics then opens the form from the main menu,
 * Choose and Click act on it as a user would, and Rows turns a list into strings that can be
 * compared whole. The loaded form and the settings store are shared by the tests, so tear-down has
 * to unload the one and clear the other.
 */
#include "MainWindowFixture.h"
#include "TestEnvironment.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "metrics/MetricsForm.h"
#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "platform/SettingsStore.h"
#include "platform/TwipsGeometry.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"

#include "TMark.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

using TwipsGeometry::PixelRect;
using TwipsGeometry::PixelX;
using TwipsGeometry::PixelY;

QString ShotPath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/metrics");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

const QString kCheckQuestion = QStringLiteral(
    "This Action Will Delete All Non Consistent Provider Relationships!\r\nAre you Sure You Want to Continue?");

class MetricsWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Cleared before the test as well, so that no TransDepth left by another run is read; the
        // depth of 10 expected below is what the form shows when nothing is stored.
        TestEnvironment::ClearSettings();
    }
    void TearDown() override
    {
        // The form has no parent widget, so deleting the main window would not take it along. It
        // goes first, while the window and its canvases still exist. The settings are cleared
        // last, which also removes anything the steps before may have written.
        MetricsForm::Unload();
        MainWindowFixture::TearDown();
        TestEnvironment::ClearSettings();
    }

    static DrawForm* Open(const QString& name)
    {
        const int slot = NewScenario(name);
        return slot < 0 ? nullptr : LoadedDrawForm(slot);
    }

    // Places a node and returns its property record as Record. The cast gives null when type and
    // Record do not belong together, so callers pass a matching pair, as AddActivity and
    // AddRecordSet do.
    template <typename Record>
    static std::shared_ptr<Record> AddNode(DrawForm& canvas, const QString& name, int type, double left = 300)
    {
        const auto node = canvas.Labels().Add(left, 1050, 300, 450, name, type, name);
        return std::dynamic_pointer_cast<Record>(node->Properties());
    }
    static std::shared_ptr<ActivityProperties> AddActivity(DrawForm& c, const QString& name, double left = 1800)
    {
        return AddNode<ActivityProperties>(c, name, TMark::Activity, left);
    }
    static std::shared_ptr<RecordSetProperties> AddRecordSet(DrawForm& c, const QString& name, double left = 300)
    {
        return AddNode<RecordSetProperties>(c, name, TMark::Recordset, left);
    }

    // RS1 (attribute C) feeds input X of A1; X and Y feed A1's output O.
    DrawForm* OpenSmallScenario(const QString& caption = QStringLiteral("Scenario1"))
    {
        DrawForm* canvas = Open(caption);
        const auto rs1 = AddRecordSet(*canvas, "RS1");
        const auto a1 = AddActivity(*canvas, "A1");
        const auto c = rs1->RecordSet_Outputs()->Add("C", 0, "C");
        // A link is written at both ends, here and in X's ProvidedFrom, because the metrics read
        // outgoing links from the source and incoming ones from the target. Keys of activity
        // members have three parts, such as A1.IN.X, and keys of record set attributes two, such
        // as RS1.C.
        c->ProviderFor()->Add("A1", SourceKindRecordSet, "A1.IN.X");
        const auto x = a1->Act_Inputs()->Add("X", 0, 0, "X");
        x->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.C");
        x->ProviderFor()->Add("A1", SourceKindInputFromRecordSet, "A1.OUT.O");
        const auto y = a1->Act_Inputs()->Add("Y", 0, 0, "Y");
        y->ProviderFor()->Add("A1", SourceKindInputFromRecordSet, "A1.OUT.O");
        const auto o = a1->Act_Outputs()->Add("O", 0, 0, "O");
        o->ProvidedFrom()->Add("A1", SourceKindInputFromRecordSet, "A1.IN.X");
        o->ProvidedFrom()->Add("A1", SourceKindInputFromRecordSet, "A1.IN.Y");
        return canvas;
    }

    // Opens the form through the menu handler, so that the menu item is tested too. The reference
    // is for use within the test, before TearDown unloads the form.
    MetricsForm& ShowMetrics()
    {
        main->VerticalMenu_ItemClick(MainMenuGroup::Metrics, 2);
        MetricsForm* form = MetricsForm::Loaded();
        EXPECT_NE(form, nullptr);
        return *form;
    }

    template <typename T>
    static T& Child(MetricsForm& form, const QString& name)
    {
        T* child = form.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return *child;
    }
    static QTreeWidget& List(MetricsForm& form, const char* name) { return Child<QTreeWidget>(form, QLatin1String(name)); }
    static QComboBox& Entities(MetricsForm& form) { return Child<QComboBox>(form, QStringLiteral("Entities")); }
    static QStringList EntityTexts(MetricsForm& form)
    {
        QStringList texts;
        for (int i = 0; i < Entities(form).count(); ++i)
            texts << Entities(form).itemText(i);
        return texts;
    }
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand. findText returns the first match, which means that entries with equal captions have to
    // be chosen by index instead.
    static void Choose(MetricsForm& form, const QString& text)
    {
        QComboBox& entities = Entities(form);
        const int index = entities.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        entities.setCurrentIndex(index);
        emit entities.activated(index);
    }
    static void Click(MetricsForm& form, const QString& button)
    {
        QTest::mouseClick(&Child<QPushButton>(form, button), Qt::LeftButton);
    }

    // "name: nine cells" for each row of the list, in the order shown.
    static QStringList Rows(QTreeWidget& list)
    {
        QStringList rows;
        for (int r = 0; r < list.topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = list.topLevelItem(r);
            QStringList cells;
            // Column 0 holds the name. The nine values are in, out and degree, first local, then
            // transitive, then total.
            for (int c = 1; c <= 9; ++c)
                cells << item->text(c);
            rows << item->text(0) + QStringLiteral(": ") + cells.join(u' ');
        }
        return rows;
    }
    // PadMetrics writes a zero as 00, so single zeros tell these reset rows from the sums and
    // averages of a measured table.
    static QStringList ResetRow() { return {QStringLiteral("-----: 0 0 0 0 0 0 0 0 0")}; }

    // A widget's place inside the lists' container, in pixels.
    static QRect Place(MetricsForm& form, const char* name) { return Child<QWidget>(form, QLatin1String(name)).geometry(); }
    // isHidden tells whether the widget itself was hidden, whatever the state of its parents, so
    // the result does not depend on the window being on screen.
    static bool Hidden(MetricsForm& form, const char* name) { return Child<QWidget>(form, QLatin1String(name)).isHidden(); }
};

TEST_F(MetricsWindow, ListsTheCanvasEntitiesInNodeOrderWithNothingChosen)
{
    DrawForm* canvas = Open("Scenario1");
    AddRecordSet(*canvas, "RS1");
    AddActivity(*canvas, "A1");
    AddNode<CommentProperties>(*canvas, "Note", TMark::Comment, 3300);
    AddActivity(*canvas, "A2", 4800);
    MetricsForm& form = ShowMetrics();

    EXPECT_EQ(form.windowTitle(), "Metrics");
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.parentWidget(), nullptr);
    EXPECT_EQ(form.size(), QSize(PixelX(9645), PixelY(7710)));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "a fixed border";
    EXPECT_TRUE(Child<QPushButton>(form, "RefreshBut").isDefault());
    EXPECT_EQ(form.CanvasSlot(), 0);
    EXPECT_EQ(EntityTexts(form), (QStringList{"RS1", "A1", "A2"}));
    EXPECT_EQ(Entities(form).currentIndex(), -1);
    EXPECT_EQ(Child<QLabel>(form, "lblEntity").text(), "Structured Entities");
    EXPECT_EQ(Child<QPushButton>(form, "Switch").text(), "Scenario Metrics");
    EXPECT_EQ(Child<QPushButton>(form, "LblBut5").text(), "ATTRIBUTE NAME");
    EXPECT_EQ(Child<QSpinBox>(form, "Counter").value(), 10);
    EXPECT_FALSE(SettingsStore::HasSetting("General", "TransDepth")) << "showing the depth stores nothing";

    Click(form, "RefreshBut");
    EXPECT_EQ(List(form, "InpMetrView").topLevelItemCount(), 0);
    EXPECT_EQ(Rows(List(form, "SumView")), ResetRow());
    EXPECT_EQ(Rows(List(form, "AvgView")), ResetRow());
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(MetricsWindow, AnActivityShowsTwoListsAndARecordSetOne)
{
    OpenSmallScenario();
    MetricsForm& form = ShowMetrics();
    Choose(form, "A1");
    EXPECT_FALSE(form.OneList());
    EXPECT_EQ(Rows(List(form, "InpMetrView")),
              (QStringList{"X: 01 01 02 00 00 00 01 01 02", "Y: 00 01 01 00 00 00 00 01 01"}));
    // X and Y are O's direct providers, so local in is 2. The walk goes on through X to RS1.C,
    // which makes total in 3 and transitive in 3 - 2 = 1.
    EXPECT_EQ(Rows(List(form, "OutMetrView")), QStringList{"O: 02 00 02 01 00 01 03 00 03"});
    EXPECT_EQ(Rows(List(form, "SumView")), QStringList{"-----: 03 02 05 01 00 01 04 02 06"});
    // The transitive in sum of 1 over three rows gives 1/3. It is formatted with the default
    // locale because the decimal sign can differ, and a 0 goes before it since the value is below
    // 10.
    const QString third = QLocale().toString(1.0 / 3, 'g', 15);
    EXPECT_EQ(List(form, "AvgView").topLevelItem(0)->text(4), QStringLiteral("0") + third);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
    form.grab().save(ShotPath("metrics-activity.png"));

    Choose(form, "RS1");
    EXPECT_TRUE(form.OneList());
    for (const char* name : {"InOutLbl0", "InOutLbl1", "OutMetrView", "ScrollBar1", "LblBut7"})
        EXPECT_TRUE(Hidden(form, name)) << name;
    for (const char* name : {"InOutLbl2", "InOutLbl3", "SumView", "AvgView", "InpMetrView", "ScrollBar0"})
        EXPECT_FALSE(Hidden(form, name)) << name;
    // One list takes the room of two: its height is 5610 against 2565 for each of the pair, and
    // its top moves up from 825 to 585. Choosing A1 again below checks that the hidden widgets and
    // the former places come back.
    EXPECT_EQ(Place(form, "InpMetrView"), PixelRect(0, 585, 9350, 5610));
    EXPECT_EQ(Place(form, "ScrollBar0"), PixelRect(9360, 585, 240, 5610));
    EXPECT_EQ(Rows(List(form, "InpMetrView")), QStringList{"C: 00 01 01 00 01 01 00 02 02"});
    form.grab().save(ShotPath("metrics-recordset.png"));

    Choose(form, "A1");
    for (const char* name : {"InOutLbl0", "InOutLbl1", "OutMetrView", "ScrollBar1", "LblBut7"})
        EXPECT_FALSE(Hidden(form, name)) << name;
    EXPECT_EQ(Place(form, "InpMetrView"), PixelRect(0, 825, 9350, 2565));
    EXPECT_EQ(Place(form, "OutMetrView"), PixelRect(0, 3645, 9350, 2565));
    EXPECT_EQ(Place(form, "ScrollBar0"), PixelRect(9360, 825, 240, 2565));
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(MetricsWindow, AListCoversItsScrollBarColumnFromElevenRowsOrTwentyThreeInOneList)
{
    DrawForm* canvas = Open("Scenario1");
    const auto a = AddActivity(*canvas, "A1");
    const auto rs = AddRecordSet(*canvas, "RS1");
    for (int k = 1; k <= 10; ++k)
        a->Act_Inputs()->Add(QStringLiteral("I%1").arg(k), 0, 0, QStringLiteral("I%1").arg(k));
    for (int k = 1; k <= 22; ++k)
        rs->RecordSet_Outputs()->Add(QStringLiteral("C%1").arg(k), 0, QStringLiteral("C%1").arg(k));
    MetricsForm& form = ShowMetrics();
    // These are the largest row counts that still fit: 10 inputs with two lists, 22 attributes
    // with one. At a width of 9350 the list ends just before the separate scroll bar, which starts
    // at 9360.
    const struct {
        const char* entity;
        int width;
    } steps[] = {{"A1", 9350}, {"RS1", 9350}};
    for (const auto& s : steps) {
        Choose(form, s.entity);
        EXPECT_EQ(Place(form, "InpMetrView").width(), PixelX(s.width)) << s.entity;
    }
    EXPECT_EQ(List(form, "InpMetrView").verticalScrollBar()->maximum(), 0) << "22 rows fit one list";
    // One more row than fits widens the list to 9600, which is 9360 + 240, the right edge of the
    // scroll bar's column. Choosing an entity reads its members anew, so no refresh is needed
    // after adding.
    a->Act_Inputs()->Add("I11", 0, 0, "I11");
    rs->RecordSet_Outputs()->Add("C23", 0, "C23");
    Choose(form, "A1");
    EXPECT_EQ(Place(form, "InpMetrView").width(), PixelX(9600));
    EXPECT_EQ(Place(form, "OutMetrView").width(), PixelX(9350)) << "the outputs have no rows";
    Choose(form, "RS1");
    EXPECT_EQ(Place(form, "InpMetrView").width(), PixelX(9600));
}

TEST_F(MetricsWindow, TheFirstColumnClickSortsBothListsDescendingByNumber)
{
    DrawForm* canvas = Open("Scenario1");
    const auto a = AddActivity(*canvas, "A1");
    // Local_IN of the inputs: 100, 9, 12; of the outputs: 2, 10.
    const struct {
        const char* key;
        int feeds;
        bool output;
    } members[] = {{"P", 100, false}, {"Q", 9, false}, {"R", 12, false}, {"S", 2, true}, {"T", 10, true}};
    for (const auto& m : members) {
        const auto member = m.output ? a->Act_Outputs()->Add(m.key, 0, 0, m.key) : a->Act_Inputs()->Add(m.key, 0, 0, m.key);
        // RS9 is not on this canvas, so these entries lead no further and simply set Local_IN. The
        // counter in the key keeps them distinct.
        for (int k = 0; k < m.feeds; ++k)
            member->ProvidedFrom()->Add("RS9", SourceKindRecordSet, QStringLiteral("RS9.C%1").arg(k));
    }
    MetricsForm& form = ShowMetrics();
    Choose(form, "A1");
    const auto names = [&](const char* list) {
        QStringList shown;
        for (const QString& row : Rows(List(form, list)))
            shown << row.section(u':', 0, 0);
        return shown;
    };
    EXPECT_EQ(names("InpMetrView"), (QStringList{"P", "Q", "R"})) << "no sorting before a click";

    Click(form, "lblButLittle0");
    // Compared as text in descending order, 12 would come before 100. The order P, R, Q comes out
    // when the padded cells 100, 12 and 09 are compared as numbers.
    EXPECT_EQ(names("InpMetrView"), (QStringList{"P", "R", "Q"})) << "100, 12, 09";
    EXPECT_EQ(names("OutMetrView"), (QStringList{"T", "S"}));
    // A widget in an inactive window does not report focus, and a test run may not get its window
    // activated, so the focus matters here just when the form is active.
    EXPECT_TRUE(List(form, "InpMetrView").hasFocus() || !form.isActiveWindow());
    Click(form, "lblButLittle0");
    EXPECT_EQ(names("InpMetrView"), (QStringList{"Q", "R", "P"}));
    // A refresh fills the list again, and the canvas order is P, Q, R. Seeing Q, R, P afterwards
    // means that the ascending order from the second click is still in force.
    Click(form, "RefreshBut");
    EXPECT_EQ(names("InpMetrView"), (QStringList{"Q", "R", "P"})) << "rows added later are sorted too";
    EXPECT_EQ(Rows(List(form, "SumView")).size(), 1);
}

TEST_F(MetricsWindow, TheDepthIsStoredAtOnceAndTakesEffectOnRefresh)
{
    OpenSmallScenario();
    MetricsForm& form = ShowMetrics();
    Choose(form, "A1");
    QSpinBox& depth = Child<QSpinBox>(form, "Counter");
    EXPECT_EQ(depth.minimum(), 0);
    EXPECT_EQ(depth.maximum(), 100);
    depth.setValue(1);
    EXPECT_EQ(SettingsStore::GetSetting("General", "TransDepth"), "1");
    // The setting already holds 1, yet the row still has the transitive provider found at depth
    // 10, because changing the depth does not measure again.
    EXPECT_EQ(Rows(List(form, "OutMetrView")), QStringList{"O: 02 00 02 01 00 01 03 00 03"});
    Click(form, "RefreshBut");
    // With a depth of 1 the walk spends its budget on O itself. X and Y are named, but X is not
    // followed to RS1.C, so total in falls from 3 to 2 and transitive in from 1 to 0.
    EXPECT_EQ(Rows(List(form, "OutMetrView")), QStringList{"O: 02 00 02 00 00 00 02 00 02"});

    // A stored whole number from 0 to 100 is shown, with blanks around it ignored. Text that is
    // out of range, fractional or no number at all gives 10. EntitiesView reads the setting back
    // into the spin box.
    const struct {
        const char* stored;
        int shown;
    } settings[] = {{"0", 0}, {"100", 100}, {" 7 ", 7}, {"101", 10}, {"-1", 10}, {"7.5", 10}, {"abc", 10}};
    for (const auto& s : settings) {
        SettingsStore::SaveSetting("General", "TransDepth", QLatin1String(s.stored));
        form.EntitiesView();
        EXPECT_EQ(depth.value(), s.shown) << s.stored;
    }
}

TEST_F(MetricsWindow, ScenarioEntriesCarryTheirSlotAndAskTheConsistencyQuestion)
{
    // Both scenarios have the same caption, so the text of an entry cannot tell which canvas is
    // meant; the position chosen has to lead to the right slot.
    DrawForm* first = Open("Twin");
    AddActivity(*first, "A1");
    DrawForm* second = Open("Twin");
    AddActivity(*second, "B1");
    AddRecordSet(*second, "B2");
    MetricsForm& form = ShowMetrics();
    EXPECT_EQ(form.CanvasSlot(), 1);
    Click(form, "Switch");
    EXPECT_FALSE(form.EntityMode());
    EXPECT_EQ(EntityTexts(form), (QStringList{"Twin", "Twin"}));
    EXPECT_EQ(Entities(form).currentIndex(), -1);
    EXPECT_EQ(Child<QLabel>(form, "lblEntity").text(), "Scenarios:");
    EXPECT_EQ(Child<QPushButton>(form, "Switch").text(), "Entities Metrics");
    EXPECT_EQ(Child<QPushButton>(form, "LblBut5").text(), "ENTITY NAME");

    // The answer is set before the signal is sent, because the question comes up and is answered
    // inside that call. The index is set directly, since Choose would find the first Twin both
    // times.
    prompts.answer(MsgResult::OK);
    Entities(form).setCurrentIndex(0);
    emit Entities(form).activated(0);
    EXPECT_EQ(form.CanvasSlot(), 0);
    EXPECT_EQ(Rows(List(form, "InpMetrView")), QStringList{"A1: 00 00 00 00 00 00 00 00 00"});
    EXPECT_TRUE(form.OneList());

    prompts.answer(MsgResult::OK);
    Entities(form).setCurrentIndex(1);
    emit Entities(form).activated(1);
    EXPECT_EQ(form.CanvasSlot(), 1);
    EXPECT_EQ(List(form, "InpMetrView").topLevelItemCount(), 2);
    ASSERT_EQ(prompts.calls().size(), 2u);
    for (const PromptCall& call : prompts.calls()) {
        EXPECT_EQ(call.text, kCheckQuestion);
        EXPECT_EQ(call.title, "Checking Consistency");
        EXPECT_EQ(call.icon, MsgIcon::Exclamation);
        EXPECT_EQ(call.buttons, MsgButtons::OKCancel);
    }

    // Cancel: no rows, and the reset rows unpadded.
    prompts.answer(MsgResult::Cancel);
    Click(form, "RefreshBut");
    EXPECT_EQ(prompts.calls().size(), 3u) << "every refresh asks again";
    EXPECT_EQ(List(form, "InpMetrView").topLevelItemCount(), 0);
    EXPECT_EQ(Rows(List(form, "SumView")), ResetRow());
    EXPECT_EQ(Rows(List(form, "AvgView")), ResetRow());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Back to the entities: those of the scenario chosen last.
    Click(form, "Switch");
    EXPECT_TRUE(form.EntityMode());
    EXPECT_EQ(EntityTexts(form), (QStringList{"B1", "B2"}));
}

TEST_F(MetricsWindow, ClosedCanvasesAreNeitherReopenedNorMeasured)
{
    DrawForm* first = Open("S1");
    AddActivity(*first, "A1");
    DrawForm* second = Open("S2");
    AddActivity(*second, "B1");
    // Opening S2 made it the active canvas, so S1 is shown again to let the form start on slot 0.
    first->ShowWindow();
    MetricsForm& form = ShowMetrics();
    EXPECT_EQ(EntityTexts(form), QStringList{"A1"});

    // The remembered canvas closes: the active one takes its place.
    prompts.answer(MsgResult::OK);
    ASSERT_TRUE(first->CloseWindow());
    second->ShowWindow();
    // The checks that follow use the earlier reference, so showing the metrics again has to reuse
    // the loaded form and move it to the active canvas.
    ShowMetrics();
    EXPECT_EQ(form.CanvasSlot(), 1);
    EXPECT_EQ(EntityTexts(form), QStringList{"B1"});

    // A scenario closed since it was listed asks nothing and shows nothing.
    Click(form, "Switch");
    EXPECT_EQ(EntityTexts(form), QStringList{"S2"});
    prompts.answer(MsgResult::OK);
    ASSERT_TRUE(second->CloseWindow());
    // Dropping the calls recorded so far makes the check for no prompts speak about Choose alone,
    // not about the closing before it.
    prompts.clear();
    Choose(form, "S2");
    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_EQ(List(form, "InpMetrView").topLevelItemCount(), 0);
    EXPECT_EQ(Rows(List(form, "SumView")), ResetRow());
    EXPECT_EQ(LoadedDrawForm(1), nullptr) << "no canvas was opened";
    EXPECT_EQ(LoadedDrawForm(0), nullptr);
}

TEST_F(MetricsWindow, AnEntityNoLongerOnTheCanvasGivesNoRows)
{
    DrawForm* canvas = OpenSmallScenario();
    MetricsForm& form = ShowMetrics();
    Choose(form, "A1");
    ASSERT_GT(List(form, "InpMetrView").topLevelItemCount(), 0);
    // Labels are removed by the node's index written as text, so the name is first looked up in
    // NamesColl. The form keeps its list entry, and the refresh then works with a name that has no
    // node.
    canvas->Labels().Remove(QString::number(canvas->NamesColl().Item("A1")));
    Click(form, "RefreshBut");
    EXPECT_EQ(List(form, "InpMetrView").topLevelItemCount(), 0);
    EXPECT_EQ(List(form, "OutMetrView").topLevelItemCount(), 0);
    EXPECT_EQ(Rows(List(form, "SumView")), ResetRow());
    EXPECT_EQ(EntityTexts(form), (QStringList{"RS1", "A1"})) << "listed until the view is shown again";
}

} // namespace
