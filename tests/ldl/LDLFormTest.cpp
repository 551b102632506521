// The LDL wizard window on a real canvas: its opener disabled and the
// activity's relationships off their other ends while it is open, the
// widgets as the wizard's state has them, and pictures of both layouts.

#include "shell/MDIForm1.h"
#include "MainWindowFixture.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/MemberListView.h"
#include "editors/TreeWidgetNodes.h"
#include "ldl/LDLForm.h"
#include "model/ActivityEditorState.h"
#include "model/CanvasBookkeeping.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "platform/TwipsGeometry.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"

#include "TMark.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

using TwipsGeometry::PixelRect;
using TwipsGeometry::PixelX;
using TwipsGeometry::PixelY;
using W = WizardControl;

// Path of a picture beside the directory of the test program. The directory is made first because
// saving a picture does not create it, and an application object must exist for its path to be
// known.
QString ShotPath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/ldl");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// The editor a test opens the wizard from: a window and its LDL text.
class EditorHost final : public LDLWizardHost {
public:
    // The canvas is borrowed: the host only hands the pointer back, so the canvas has to outlive
    // it.
    explicit EditorHost(DrawingWindow* canvas) : m_canvas(canvas) {}
    DrawingWindow* ActiveCanvas() const override { return m_canvas; }
    // The interface is const but gives out a widget the wizard disables and enables, hence the
    // cast. The editor member is not a const object, so changing it through the pointer is
    // allowed.
    QWidget* ActivityEditor() const override { return const_cast<QWidget*>(&editor); }
    void SetActivityEditorText(const QString& text) const override { editorText = text; }

    QWidget editor;
    // Mutable because the text arrives through a const method.
    mutable QString editorText;

private:
    DrawingWindow* m_canvas;
};

// A canvas with RS1 (ID, NAME) feeding the inputs ID and NAME of Join1, both
// ends recorded; Join1 of the one activity type, whose template each test sets.
class LDLFormTest : public MainWindowFixture {
protected:
    // The base class goes first, since the scenario needs the main window. A failed ASSERT here
    // ends the setup, and the test body is then not run.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        InitKeySeparators();
        form = LoadedDrawForm(NewScenario(QStringLiteral("Scenario1")));
        ASSERT_NE(form, nullptr);
        rs1 = Node("RS1", TMark::Recordset, 300);
        join1 = Node("Join1", TMark::Activity, 4200);
        auto& recordSet = dynamic_cast<RecordSetProperties&>(*rs1->Properties());
        activity = std::dynamic_pointer_cast<ActivityProperties>(join1->Properties());
        // Each field is linked in both directions. For NAME, the recordset output gets a provider
        // entry with the key "Join1.IN.NAME", and the input of Join1 gets a source entry with the
        // key "RS1.NAME". Tests count the provider entries to see whether the relationships are on
        // or off.
        for (const char* name : {"ID", "NAME"}) {
            const auto attribute = recordSet.RecordSet_Outputs()->Add(name, 1, name);
            attribute->ParentKeyName = "RS1";
            attribute->ProviderFor()->Add("Join1", SourceKindRecordSet, QStringLiteral("Join1.IN.") + name);
            const auto input = activity->Act_Inputs()->Add(name, 1, SourceKindInputFromRecordSet, name);
            input->ParentKeyName = "Join1";
            input->ProvidedFrom()->Add("RS1", SourceKindRecordSet, QStringLiteral("RS1.") + name);
        }
        // Index of the single template that the tests put into ActTypeLDLs; -1 would mean no type.
        activity->Act_Type = 0;
        DataTypeNames = CatalogNames({"INTEGER", "VARCHAR"});
    }
    void TearDown() override
    {
        // The runner and the catalogs outlive a test. The runner's lambda holds references to
        // locals of the finished test, so it must be dropped before another test can reach it.
        LDLForm::UseModalRunner({});
        ActTypeLDLs = CatalogNames();
        DataTypeNames = CatalogNames();
        MainWindowFixture::TearDown();
    }

    std::shared_ptr<LabelsD> Node(const char* name, int nodeType, double left)
    {
        auto node = form->Labels().Add(left, 1200, 300, 450, name, nodeType);
        node->setReady(true);
        return node;
    }
    RecordSetProperties& RecordSet() const { return dynamic_cast<RecordSetProperties&>(*rs1->Properties()); }

    // Opens the wizard on Join1 with the template; steps runs on the open window.
    void RunWizard(const QString& templateText, std::function<void(LDLForm&)> steps, bool fromEditor = false)
    {
        // The catalog and the runner must both be in place before LDLCreate, which reads the
        // template and calls the runner before it returns. That is why the lambdas can capture
        // locals by reference and why the flag can be checked straight after.
        ActTypeLDLs = CatalogNames({templateText});
        bool ran = false;
        LDLForm::UseModalRunner([&](LDLForm& wizard) {
            ran = true;
            wizard.show();
            steps(wizard);
        });
        LDLForm::LDLCreate(activity, fromEditor);
        EXPECT_TRUE(ran);
        // The window is deleted later through the event loop; this carries the deletion out now,
        // so that no wizard is left over for the next run.
        ProcessDeletes();
    }

    static QRect Geometry(LDLForm& wizard, W id) { return wizard.ControlWidget(id).geometry(); }
    // On the template "... Y = @f(X, @c).": f the function Sum, c from RS1's
    // NAME; the text generated.
    static void DefineSumOfName(LDLForm& wizard)
    {
        // The order matters: parsing makes f the current variable, the function name is given to
        // it, and Next moves on to c. The recordset has to be chosen before its attributes can be.
        // Index 0 is RS1, and index 1 is NAME because SetUp adds ID first.
        wizard.Click(W::cmdParseLDL);
        wizard.Click(W::optFunction);
        wizard.SetText(W::txtFunctionName, "Sum");
        wizard.Click(W::cmdNext);
        wizard.Click(W::optParam);
        wizard.Click(W::optValueRSField);
        wizard.Choose(W::listRS, 0);
        wizard.Choose(W::listRSattributes, 1);
        wizard.Click(W::cmdGenerateLDL);
    }

    DrawForm* form = nullptr;
    std::shared_ptr<LabelsD> rs1, join1;
    // The same record the node Join1 holds, not a copy, so what the wizard stores in the node is
    // seen here.
    std::shared_ptr<ActivityProperties> activity;
};

// Compares the state inside the runner with the state after it: the provider entry of ID goes from
// 1 to 0 while the window is open and back to 1 once it has closed. Cancel must leave the
// activity's LDL empty.
TEST_F(LDLFormTest, TheCanvasIsDisabledAndTheRelationshipsOffWhileOpen)
{
    RunWizard("A_OUT(A_IN1_1) <- A_IN1(A_IN1_1).", [&](LDLForm& wizard) {
        EXPECT_FALSE(form->isEnabled());
        EXPECT_EQ(RecordSet().RecordSet_Outputs()->Item("ID")->ProviderFor()->Count(), 0);
        EXPECT_EQ(wizard.windowTitle(), "Join1");
        EXPECT_TRUE(wizard.isModal());
        EXPECT_TRUE(static_cast<QPushButton&>(wizard.ControlWidget(W::cmdParseLDL)).isDefault());
        // A real mouse event goes through the button's own signal, unlike the wizard's Click, so
        // the wiring of the button is tested as well.
        QTest::mouseClick(&static_cast<QPushButton&>(wizard.ControlWidget(W::cmdCancel)), Qt::LeftButton);
        EXPECT_FALSE(wizard.isVisible());
    });
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(RecordSet().RecordSet_Outputs()->Item("ID")->ProviderFor()->Count(), 1);
    EXPECT_TRUE(activity->Act_LDL.isEmpty());
    EXPECT_EQ(LDLForm::Loaded(), nullptr);
}

TEST_F(LDLFormTest, EscapeAndTheCloseBoxCloseItToo)
{
    // The second pass opens the wizard on what the first one left behind, so it also relies on the
    // canvas and the links having been restored.
    for (const bool escape : {true, false}) {
        // The template is not parsed here, so its text does not matter.
        RunWizard("x", [&](LDLForm& wizard) {
            if (escape)
                QTest::keyClick(&wizard, Qt::Key_Escape);
            else
                wizard.close();
            EXPECT_FALSE(wizard.isVisible());
        });
        EXPECT_TRUE(form->isEnabled());
        EXPECT_EQ(RecordSet().RecordSet_Outputs()->Item("NAME")->ProviderFor()->Count(), 1);
    }
}

// A runner that leaves the window open and hidden, where a close does
// nothing (a dialog's close closes only what is shown), or never shows it:
// the launcher closes it down all the same. The canvas or the editor that
// opened it is released, the activity's relationships are back on their
// other ends, and the window is gone.
TEST_F(LDLFormTest, AWindowTheRunnerLeftOpenAndHiddenIsClosedDownAllTheSame)
{
    // Declared outside the loops, because the registered host has to live until UseHost(nullptr)
    // below.
    EditorHost editorHost(form);
    // Four runs. Both canvas runs come before the first editor run, so they take place before the
    // host is registered.
    for (const bool fromEditor : {false, true})
        for (const bool shownFirst : {true, false}) {
            SCOPED_TRACE(std::string(fromEditor ? "from the editor, " : "from the canvas, ") +
                         (shownFirst ? "shown, then hidden" : "never shown"));
            if (fromEditor)
                LDLForm::UseHost(&editorHost);
            ActTypeLDLs = CatalogNames({"A_OUT(A_IN1_1) <- A_IN1(A_IN1_1)."});
            // A QPointer turns null when its object is destroyed, which lets the test tell a
            // window that is closed from one that is gone.
            QPointer<LDLForm> left;
            LDLForm::UseModalRunner([&](LDLForm& wizard) {
                left = &wizard;
                if (shownFirst) {
                    wizard.show();
                    wizard.hide();
                }
                // Exactly one opener is held: the canvas when the wizard comes from it, otherwise
                // the editor. The other one stays enabled.
                EXPECT_EQ(form->IsHeld(), !fromEditor);
                EXPECT_EQ(editorHost.editor.isEnabled(), !fromEditor);
                if (!fromEditor) {
                    EXPECT_EQ(RecordSet().RecordSet_Outputs()->Item("ID")->ProviderFor()->Count(), 0);
                }
            });
            LDLForm::LDLCreate(activity, fromEditor);
            // Checked before the pending deletions run: the window is only scheduled for deletion
            // at this point, so the pointer is still set if the runner was called.
            ASSERT_NE(left, nullptr) << "the runner ran";
            EXPECT_FALSE(form->IsHeld());
            EXPECT_TRUE(form->isEnabled());
            EXPECT_TRUE(editorHost.editor.isEnabled());
            for (const char* name : {"ID", "NAME"})
                EXPECT_EQ(RecordSet().RecordSet_Outputs()->Item(name)->ProviderFor()->Count(), 1) << name;
            EXPECT_EQ(LDLForm::Loaded(), nullptr);
            ProcessDeletes();
            EXPECT_TRUE(left.isNull()) << "the window is gone";
        }
    LDLForm::UseHost(nullptr);
}

// The refusal comes before anything is changed: the runner is not called, the canvas stays enabled
// and the provider entry of ID is still there. RunWizard is not used because it expects the runner
// to be called.
TEST_F(LDLFormTest, AnUntypedActivityIsRefusedAndTheCanvasStaysEnabled)
{
    activity->Act_Type = -1;
    // Answers are queued before the action that asks, since the message box is answered while
    // LDLCreate is still running.
    prompts.answer(MsgResult::OK);
    bool ran = false;
    LDLForm::UseModalRunner([&](LDLForm&) { ran = true; });
    LDLForm::LDLCreate(activity, false);
    EXPECT_FALSE(ran);
    EXPECT_EQ(prompts.last().text, "Please set the activity's type!!");
    EXPECT_EQ(prompts.last().title, ProgramTitle());
    EXPECT_EQ(prompts.last().icon, MsgIcon::Information);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(RecordSet().RecordSet_Outputs()->Item("ID")->ProviderFor()->Count(), 1);
}

TEST_F(LDLFormTest, TheCompactWindowFromTheEditorPutsTheTextIntoIt)
{
    EditorHost host(form);
    LDLForm::UseHost(&host);
    // Taken in order: Cancel answers the first press of OK and keeps the window open, OK answers
    // the second and closes it. The check for no pending answers at the end shows that the
    // question came both times.
    prompts.answer(MsgResult::Cancel).answer(MsgResult::OK);
    RunWizard(
        "A_OUT(A_IN1_1) <- A_IN1(A_IN1_1).",
        [&](LDLForm& wizard) {
            EXPECT_FALSE(host.editor.isEnabled());
            EXPECT_TRUE(form->isEnabled());
            wizard.Click(W::cmdParseLDL);
            // The template has no @ variable, so the frame for definitions and the Next button are
            // hidden and the window shrinks. Sizes are given in twips and converted to pixels.
            EXPECT_EQ(wizard.height(), PixelY(3500));
            EXPECT_EQ(wizard.width(), PixelX(5415));
            // Two rows of buttons: the first ends at 2790 + 330 = 3120, the second starts at 3145
            // and ends at 3475, inside the height of 3500. Generate shares the row of OK, and
            // Create the row of Cancel.
            EXPECT_EQ(Geometry(wizard, W::cmdOK), PixelRect(4230, 2790, 1140, 330));
            EXPECT_EQ(Geometry(wizard, W::cmdCancel), PixelRect(4230, 3145, 1140, 330));
            EXPECT_EQ(Geometry(wizard, W::cmdGenerateLDL).top(), PixelY(2790));
            EXPECT_EQ(Geometry(wizard, W::cmdCreateAct).top(), PixelY(3145));
            EXPECT_FALSE(wizard.ControlWidget(W::frameVar).isVisible());
            EXPECT_FALSE(wizard.ControlWidget(W::cmdNext).isVisible());
            // With nothing to define, the buttons are enabled right after parsing.
            for (W id : {W::cmdOK, W::cmdGenerateLDL, W::cmdCreateAct})
                EXPECT_TRUE(wizard.ControlWidget(id).isEnabled());
            wizard.Click(W::cmdGenerateLDL);
            // A_OUT and A_IN1 become the lower-case names of Join1's output and input predicates.
            // A_IN1_1 stands for the first attribute of the first input, which is ID, and so
            // becomes Join1_IN1_ID in both places.
            EXPECT_EQ(wizard.txtTemplate().toPlainText(), "join1_out(Join1_IN1_ID) <- join1_in1(Join1_IN1_ID).");
            wizard.grab().save(ShotPath("wizard-compact.png"));
            // The question's Cancel keeps the window.
            QTest::mouseClick(&static_cast<QPushButton&>(wizard.ControlWidget(W::cmdOK)), Qt::LeftButton);
            EXPECT_TRUE(wizard.isVisible());
            QTest::mouseClick(&static_cast<QPushButton&>(wizard.ControlWidget(W::cmdOK)), Qt::LeftButton);
            EXPECT_FALSE(wizard.isVisible());
        },
        true);
    LDLForm::UseHost(nullptr);
    EXPECT_TRUE(host.editor.isEnabled());
    EXPECT_EQ(host.editorText, "join1_out(Join1_IN1_ID) <- join1_in1(Join1_IN1_ID).");
    EXPECT_EQ(activity->Act_LDL, host.editorText);
    EXPECT_TRUE(activity->Changed);
    EXPECT_EQ(prompts.pending(), 0u);
}

// Opened from the editor, the wizard works on the editor's copy of the record, tempProp. The test
// follows a parameter that the rebuild removes: it goes from the copy at once, while its deletion
// is only noted in the pending list and the node's own record stays untouched.
TEST_F(LDLFormTest, FromTheActivityEditorItsLDLBoxGetsTheTextAndRemovedMembersWaitForApply)
{
    // A parameter that the template has no place for. Its number 41 identifies it later in the
    // list of pending deletions.
    activity->Act_Parameters()->Add("OLD", 1, 0, "OLD")->SubNode_ID = 41;
    // The editor opens on the active node, so Join1 has to be made active first.
    form->ActiveLabel = join1->Index();
    ShowActivityProperties(*MDIForm1::Instance().ActiveForm());
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    SetActProp().tempProp->Act_Type = 0;
    // Set by hand instead of through RunWizard, because here the editor's own button opens the
    // wizard.
    ActTypeLDLs = CatalogNames({"A_OUT(A_IN1_1) <- A_IN1(A_IN1_1)."});
    prompts.answer(MsgResult::OK);
    bool ran = false;
    LDLForm::UseModalRunner([&](LDLForm& wizard) {
        ran = true;
        EXPECT_FALSE(editor->isEnabled());
        wizard.Click(W::cmdParseLDL);
        wizard.Click(W::cmdGenerateLDL);
        wizard.Click(W::cmdCreateAct);
        wizard.Click(W::cmdOK);
    });
    // The whole wizard runs inside this click, so the checks below see the finished result.
    QTest::mouseClick(&editor->butRefresh(), Qt::LeftButton);
    ProcessDeletes();
    EXPECT_TRUE(ran);
    const QString text = "join1_out(Join1_IN1_ID) <- join1_in1(Join1_IN1_ID).";
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(editor->txtSQL().toPlainText(), text);
    EXPECT_EQ(SetActProp().tempProp->Act_LDL, text);
    EXPECT_EQ(SetActProp().tempProp->Act_Parameters()->Count(), 0);
    // The node's record and the canvas wait for APPLY.
    EXPECT_TRUE(activity->Act_LDL.isEmpty());
    EXPECT_EQ(form->DeletedNodes().Count(), 0);
    ASSERT_EQ(SetActProp().Pending.Deletions().size(), 1u);
    // The deletion is kept by number and kind, since the parameter itself is no longer in the
    // copy.
    EXPECT_EQ(SetActProp().Pending.Deletions()[0].NodeID, 41);
    EXPECT_EQ(SetActProp().Pending.Deletions()[0].NodeKind, NodeKindActivityParameter);
    editor->Saved = true;
    editor->close();
    ProcessDeletes();
}

// Puts a mark on the trees and lists before the wizard runs, then checks that they are refreshed
// from the rebuilt copy and not merely added to. The constant Rate loses its use, and NAME of RS1
// changes from feeding an input to regulating a parameter.
TEST_F(LDLFormTest, AfterCreateActivityTheEditorsListsAndTreesShowTheRebuiltCopy)
{
    Node("Rate", TMark::Constant, 8000);
    form->ActiveLabel = join1->Index();
    ShowActivityProperties(*MDIForm1::Instance().ActiveForm());
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    SetActProp().tempProp->Act_Type = 0;
    // A parameter taken by hand from the constant, which the rebuild drops.
    editor->TabStrip1().setCurrentIndex(2);
    TreeNode& rateNode = *editor->ActNodes().Find("GRAPH.Rate");
    ASSERT_TRUE(editor->SourceNodeClicked(rateNode));
    ASSERT_NE(editor->AttList(2).Find("Rate"), nullptr);
    ASSERT_TRUE(rateNode.Checked());
    // The colour follows the list the field is used in: ListColors[0] for the inputs now,
    // ListColors[2] for the parameters after the rebuild.
    TreeNode& nameNode = *editor->DBNodes().Find("DB.RS1.NAME");
    ASSERT_EQ(nameNode.ForeColor(), ListColors[0]) << "it feeds an input";

    ActTypeLDLs = CatalogNames({"A_OUT(X) <- A_IN1(X), Y = @f(X, @c)."});
    prompts.answer(MsgResult::OK);
    LDLForm::UseModalRunner([&](LDLForm& wizard) {
        DefineSumOfName(wizard);
        wizard.Click(W::cmdCreateAct);
        wizard.Click(W::cmdOK);
    });
    QTest::mouseClick(&editor->butRefresh(), Qt::LeftButton);
    ProcessDeletes();
    EXPECT_EQ(prompts.last().text, "Activity Created");
    EXPECT_TRUE(editor->isEnabled());

    // The lists show what APPLY will store, as they would at loading.
    const auto texts = [&](int list) {
        QStringList rows;
        for (const auto& row : editor->AttList(list))
            rows << row->Text();
        return rows;
    };
    // The inputs survive the rebuild, in their old order; Rate is missing from the third list
    // because the template does not call for it.
    EXPECT_EQ(texts(0), QStringList({"ID", "NAME"}));
    EXPECT_EQ(texts(1), QStringList()) << "the copy has no outputs";
    EXPECT_EQ(texts(2), QStringList({"c", "Sum"}));
    // The third list has two rows but the copy only one parameter: c is the parameter, while Sum
    // is the function chosen for f and is not held in this collection.
    const auto parameters = SetActProp().tempProp->Act_Parameters();
    ASSERT_EQ(parameters->Count(), 1);
    EXPECT_EQ(parameters->Item(1)->Key, "c");
    EXPECT_EQ(editor->AttListView(2).Model().rowCount(), 2) << "the view follows its rows";
    EXPECT_EQ(editor->TabStrip1().currentIndex(), 2) << "the tab shown stays";
    EXPECT_TRUE(editor->MoveButton("Move2Tree").isEnabled());

    // The trees' marks follow: the constant feeds nothing now, RS1's NAME
    // regulates c.
    EXPECT_FALSE(rateNode.Checked());
    // The picture and the colour are checked apart from the tick, as a node could lose one and
    // keep the others.
    EXPECT_EQ(rateNode.Image(), "Constant-UnChecked");
    EXPECT_EQ(rateNode.ForeColor(), 0u);
    EXPECT_TRUE(nameNode.Checked());
    EXPECT_EQ(nameNode.ForeColor(), ListColors[2]);
    // ID still feeds its input, so clearing the marks of Rate must not clear this one.
    EXPECT_TRUE(editor->DBNodes().Find("DB.RS1.ID")->Checked());
    editor->grab().save(ShotPath("activity-editor-after-wizard.png"));

    editor->Saved = true;
    editor->close();
    ProcessDeletes();
}

// Walks through the variables c, cc and v in the order the template names them, and checks at each
// kind which widgets are shown, enabled and filled. c appears twice but is defined once, and v
// with its index is an array.
TEST_F(LDLFormTest, TheWidgetsFollowTheDefinitionsAndMarkTheVariable)
{
    RunWizard("A_OUT(A_IN1_1) <- A_IN1(A_IN1_1), @c > 1, @c < @cc, @v[1] > 0.", [&](LDLForm& wizard) {
        wizard.resize(wizard.size());
        EXPECT_FALSE(wizard.ControlWidget(W::optParam).isEnabled());
        wizard.Click(W::cmdParseLDL);
        EXPECT_EQ(wizard.height(), PixelY(6855));
        EXPECT_EQ(Geometry(wizard, W::frameValue), PixelRect(2520, 2430, 2850, 3120));
        EXPECT_EQ(static_cast<QGroupBox&>(wizard.ControlWidget(W::frameValue)).title(), "Value");

        // c marked red and bold twice, not inside @cc.
        QTextCursor cursor(wizard.txtTemplate().document());
        // The format a cursor reports is that of the character before it, so the cursor is set one
        // place further on to read the character at the position.
        const auto formatAt = [&](int position) {
            cursor.setPosition(position + 1);
            return cursor.charFormat();
        };
        const int first = int(wizard.txtTemplate().toPlainText().indexOf("@c"));
        EXPECT_EQ(formatAt(first).foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(formatAt(first).fontWeight(), QFont::Bold);
        // The first "@c" belongs to "@c > 1". In "@cc" the last c, two places after the @, must
        // not be red: a plain text search for "@c" would also hit the start of this name.
        const int cc = int(wizard.txtTemplate().toPlainText().indexOf("@cc"));
        EXPECT_NE(formatAt(cc + 2).foreground().color(), QColor(255, 0, 0));

        // A constant chosen through the widgets.
        QTest::mouseClick(&static_cast<QRadioButton&>(wizard.ControlWidget(W::optParam)), Qt::LeftButton);
        EXPECT_TRUE(static_cast<QRadioButton&>(wizard.ControlWidget(W::optParam)).isChecked());
        QTest::mouseClick(&static_cast<QRadioButton&>(wizard.ControlWidget(W::optValueConstant)), Qt::LeftButton);
        EXPECT_TRUE(wizard.ControlWidget(W::txtConst).isEnabled());
        EXPECT_FALSE(wizard.ControlWidget(W::listInputs).isEnabled());
        wizard.SetText(W::txtConst, "1");
        wizard.Choose(W::listDataTypes, 0);
        auto& inputs = static_cast<QComboBox&>(wizard.ControlWidget(W::listInputs));
        EXPECT_EQ(inputs.count(), 1);
        EXPECT_EQ(inputs.itemText(0), "a_in1");
        wizard.grab().save(ShotPath("wizard-scalar.png"));

        // From c to cc, and from cc to v; cc is passed over without a definition.
        wizard.Click(W::cmdNext);
        wizard.Click(W::cmdNext);
        // The array variable: the arity frame and the value frame below it.
        EXPECT_TRUE(wizard.ControlWidget(W::frameArrity).isVisible());
        // The lower edge stays where it was: 2430 + 3120 = 5550 for a scalar and 3075 + 2475 =
        // 5550 for an array. The 645 twips taken from the top make room for the arity frame.
        EXPECT_EQ(Geometry(wizard, W::frameValue), PixelRect(2520, 3075, 2850, 2475));
        EXPECT_EQ(static_cast<QGroupBox&>(wizard.ControlWidget(W::frameValue)).title(), "Value Of  ");
        // The choice made for c must not show on a variable that has none yet.
        EXPECT_FALSE(static_cast<QRadioButton&>(wizard.ControlWidget(W::optParam)).isChecked());
        QTest::mouseClick(&static_cast<QRadioButton&>(wizard.ControlWidget(W::optParamArray)), Qt::LeftButton);
        auto& arity = static_cast<QSpinBox&>(wizard.ControlWidget(W::txtArity));
        EXPECT_TRUE(arity.isEnabled());
        // Read-only keeps typed numbers out, but stepping still changes the value. Two steps give
        // the arity 2, and the element list grows along with it to two entries.
        EXPECT_TRUE(arity.isReadOnly());
        arity.stepUp();
        arity.stepUp();
        EXPECT_EQ(arity.value(), 2);
        auto& elements = static_cast<QComboBox&>(wizard.ControlWidget(W::listArrity));
        EXPECT_EQ(elements.count(), 2);
        // Adding elements selects none of them, so an element has to be chosen before a value
        // source can be given to it.
        EXPECT_EQ(elements.currentIndex(), -1);
        wizard.Choose(W::listArrity, 0);
        QTest::mouseClick(&static_cast<QRadioButton&>(wizard.ControlWidget(W::optValueInput)), Qt::LeftButton);
        wizard.Choose(W::listInputs, 0);
        // Attributes are shown as their position from 1 with the name in brackets, so index 1 in
        // the box is "2(NAME)".
        EXPECT_EQ(static_cast<QComboBox&>(wizard.ControlWidget(W::listInputAttributes)).itemText(1), "2(NAME)");
        wizard.grab().save(ShotPath("wizard-array.png"));
        wizard.Click(W::cmdCancel);
    });
}

// The question for a constant's data type, asked as "Genarate LDL" is
// pressed, leaves the type list with the keyboard and the text as it was.
TEST_F(LDLFormTest, TheQuestionForADataTypeGivesTheTypeListTheKeyboard)
{
    RunWizard("A_OUT(X) <- A_IN1(X), X > @c.", [&](LDLForm& wizard) {
        wizard.Click(W::cmdParseLDL);
        QTest::mouseClick(&static_cast<QRadioButton&>(wizard.ControlWidget(W::optParam)), Qt::LeftButton);
        QTest::mouseClick(&static_cast<QRadioButton&>(wizard.ControlWidget(W::optValueConstant)), Qt::LeftButton);
        wizard.SetText(W::txtConst, "100");
        // One answer for the one question; the constant has its value 100 but no data type yet.
        prompts.answer(MsgResult::OK);
        QTest::mouseClick(&static_cast<QPushButton&>(wizard.ControlWidget(W::cmdGenerateLDL)), Qt::LeftButton);
        EXPECT_EQ(prompts.last().text, "You Have To Select A Datatype For Variable c!");
        // The window's own focus widget is asked for, which does not depend on the window being
        // the active one on the screen.
        EXPECT_EQ(wizard.focusWidget(), &wizard.ControlWidget(W::listDataTypes));
        EXPECT_EQ(wizard.txtTemplate().toPlainText(), "A_OUT(X) <- A_IN1(X), X > @c.");
        // Nothing was generated, so there is nothing to create an activity from yet.
        EXPECT_FALSE(wizard.ControlWidget(W::cmdCreateAct).isEnabled());
        EXPECT_EQ(static_cast<QLineEdit&>(wizard.ControlWidget(W::txtConst)).text(), "100");
        wizard.grab().save(ShotPath("wizard-asked-datatype.png"));
        wizard.Click(W::cmdCancel);
    });
}

// The canvas counterpart of the editor tests: with no editor between them, the wizard changes the
// node's own record, and the new parameter and the text are there as soon as it closes.
TEST_F(LDLFormTest, CreateActivityRebuildsTheActivityOnTheCanvas)
{
    prompts.answer(MsgResult::OK);
    RunWizard("A_OUT(X) <- A_IN1(X), Y = @f(X, @c).", [&](LDLForm& wizard) {
        DefineSumOfName(wizard);
        // @f is replaced by the function name in lower case and @c by the recordset and field
        // joined with an underscore. X and Y are plain variables of the template and stay as they
        // are.
        EXPECT_EQ(wizard.txtTemplate().toPlainText(), "join1_out(X) <- join1_in1(X), Y = sum(X, RS1_NAME).");
        wizard.Click(W::cmdCreateAct);
        EXPECT_TRUE(wizard.ControlWidget(W::cmdOK).isEnabled());
        wizard.Click(W::cmdOK);
    });
    EXPECT_EQ(prompts.last().text, "Activity Created");
    // Only c becomes a parameter; f is a function and adds none. The ASSERT guards the access to
    // the first item below.
    ASSERT_EQ(activity->Act_Parameters()->Count(), 1);
    const auto parameter = activity->Act_Parameters()->Item(1);
    EXPECT_EQ(parameter->Key, "c");
    // Synchronized again as the wizard closed: RS1's NAME regulates it.
    EXPECT_EQ(RecordSet().RecordSet_Outputs()->Item("NAME")->RegulatorFor()->Count(), 1);
    EXPECT_EQ(activity->Act_LDL, "join1_out(X) <- join1_in1(X), Y = sum(X, RS1_NAME).");
    EXPECT_TRUE(form->isEnabled());
}

} // namespace
