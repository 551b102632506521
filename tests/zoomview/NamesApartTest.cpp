/*
 * Drives the ways a user or the program can name a node or a member, with the answers to the
 * message boxes scripted beforehand, and checks that a name differing from a taken one only by
 * blanks, case or characters that show nothing counts as the same name. One scene of two
 * recordsets and an activity serves the whole file; two tables of cases and one plain test run on
 * it. A table test lets the case prepare its windows, takes a text list of the names shown,
 * performs the naming, then checks the box that came up and compares the list again. Names of
 * blanks only go through the second table, and the plain test follows the generated glue rule
 * through a chain of renames.
 */
#include "shell/MDIForm1.h"
#include "ZoomFixture.h"

#include "editors/ActivityEditorWindow.h"
#include "editors/MemberRows.h"
#include "editors/RecordSetProp.h"
#include "editors/TreeNodes.h"
#include "ldl/LDLActivityRebuild.h"
#include "ldl/LDLScenarioProgram.h"
#include "ldl/LDLVariables.h"
#include "model/CaseInsensitiveKey.h"
#include "model/MemberCollections.h"
#include "platform/TwipsGeometry.h"
#include "shell/MenuHandlers.h"
#include "zoomview/DataTypeProp.h"
#include "zoomview/FunctionProp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <ostream>

namespace {

// A box that refuses a name.
struct Box {
    // Text and title are compared with the shown box character for character, so the line break
    // and the spelling here have to match what the program shows.
    const char* text;
    const char* title;
};
const Box NodeNameTaken{"THIS NAME IS USED FOR ANOTHER NODE OF THE GRAPH.\r\nPLEASE GIVE ANOTHER NAME!",
                        "DUPLICATE NAME!"};
const Box OutputNameTaken{"THERE IS ALLREADY ONE OTHER ACTIVITY OUTPUT WITH THE SAME NAME!!", "DUPLICATE NAME"};
// Differs from the output box in one word only, RECORDSET for ACTIVITY, which is how a case proves
// that the recordset's own check refused the name and not the activity's.
const Box AttributeNameTaken{"THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!", "DUPLICATE NAME"};
const Box AttributeNamesANode{"A NODE WITH THE SAME NAME ALLREADY EXISTS!!", "DUPLICATE NAME"};

// Declared ahead because the case holds functions that take the fixture, while the fixture in turn
// takes the case as its parameter and builds the list of them.
class NamesApart;

// One way of naming a node or a member. A refused name is refused with the
// box that way shows for a name another node or member holds, and nothing is
// renamed or added; an accepted one is checked by its own row.
struct NamingCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* id;
    std::function<void(NamesApart&)> prepare; // what the user did before, unrefused
    std::function<void(NamesApart&)> act;     // the naming, its answers scripted
    // Empty means the name is accepted. Such a case must have a check, because the test calls it
    // then without asking whether it is set; after a refusal the check may be left empty.
    std::optional<Box> refusal;
    // What an accepted name left; after a refusal, what the path leaves
    // besides the box.
    std::function<void(NamesApart&)> check;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the case type; a
// failure then names the case by its id instead of printing its bytes.
void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.id; }

// On the canvas: the recordsets Customers (cust_id, name) and Orders (id and
// "cust_id " with a blank), and the activity T1 fed by Customers, with the
// input cust_id, an input keyed in2 named "cust_id ", and the outputs
// cust_id, Output11 and Output12.
class NamesScene : public ZoomFixture {
protected:
    // Keys and shown names are set separately throughout the scene, because the naming rules look
    // at names: the input keyed in2 carries the name "cust_id ", which no key of T1 reveals.
    void SetUp() override
    {
        ZoomFixture::SetUp();
        customers = RecordSet("Customers", 100, 500);
        orders = RecordSet("Orders", 100, 3000);
        // The attribute "cust_id " belongs to Orders and cust_id to Customers, so the two do not
        // clash inside one recordset. They meet only when a case brings the Orders field into T1.
        // Each attribute also gets a DB2Key entry made from its key, such as DSN.T.cust_id.
        for (const auto& [recordSet, key] : {std::pair{customers, "cust_id"}, std::pair{customers, "name"},
                                             std::pair{orders, "id"}, std::pair{orders, "cust_id "}}) {
            Attribute(*recordSet, key)->Attribute_Name = key;
            RecordSetOf(*recordSet).DB2Key()->Add(QStringLiteral("DSN.T.") + key, key);
        }
        t1 = Activity("T1", 3000, 1000);
        // The link from Customers to T1 is entered at both ends: the input names Customers.cust_id
        // as its provider, and the recordset's attribute names T1.IN.cust_id as what it provides
        // for. The glue rule test expects a rule that reads Customers through this input, so the
        // two ends must stay in step.
        const auto input = Input(*t1, "cust_id");
        input->Attribute_Name = "cust_id";
        input->Tag = SourceKindRecordSet;
        input->ProvidedFrom()->Add("Customers", SourceKindRecordSet, "Customers.cust_id");
        RecordSetOf(*customers).RecordSet_Outputs()->Item("cust_id")->ProviderFor()->Add(
            "T1", SourceKindRecordSet, "T1.IN.cust_id");
        // Has no provider, so it takes no part in the expected glue rule. It serves as the input
        // that clashes with the output cust_id when it is sent to the outputs.
        Input(*t1, "in2")->Attribute_Name = "cust_id ";
        // The output cust_id is the name the others run into; Output11 and Output12 are the ones
        // that cases rename.
        for (const char* key : {"cust_id", "Output11", "Output12"})
            Output(*t1, key)->Attribute_Name = key;
        Feed(*customers, *t1);
    }
    void TearDown() override
    {
        // Goes before the base fixture's own teardown, since closing can still ask questions that
        // need the scripted prompts.
        CloseWhatIsOpen();
        ZoomFixture::TearDown();
    }

    // The editors and dialogs close; an activity editor with changes is
    // told not to keep them, and an open zoom not to apply.
    void CloseWhatIsOpen()
    {
        // The editors go before the zoom, because an activity editor may have been opened on a
        // node of that zoom.
        ConstantProp::Unload();
        AttributeProp::Unload();
        FunctionProp::Unload();
        RecordSetProp::Unload();
        // An answer is queued only when there are unsaved changes to ask about. One queued for a
        // question that does not come would stay in line and be taken by a later question, here
        // the zoom's.
        if (ActivityEditorWindow* editor = ActivityEditorWindow::Loaded()) {
            if (!editor->Saved)
                prompts.answer(MsgResult::No);
            editor->close();
        }
        ProcessDeletes();
        if (ZoomForm* zoom = ZoomForm::Loaded()) {
            if (Zooming)
                prompts.answer(MsgResult::No);
            zoom->CloseWindow();
        }
        ProcessDeletes();
    }

    // Every name and key the canvas, an open zoom and an open editor show,
    // one line each: the same list before and after means nothing was
    // renamed and nothing added.
    QStringList Names() const
    {
        QStringList lines;
        // Writes a line for each node, followed by the lines of its record, and ends with the size
        // of the window's name collection.
        const auto window = [&lines](const char* which, DrawingWindow& form) {
            for (const auto& node : form.Labels()) {
                // A node counts as registered only if the collection leads from its key name back
                // to its own index. A name that is missing, or that leads to another node, shows
                // as unregistered, so a lost registration changes the list even when the caption
                // is the same.
                const bool registered = form.NamesColl().Item(node->KeyName()) == node->Index();
                lines << QStringLiteral("%1 node %2 %3|%4 %5")
                             .arg(which)
                             .arg(node->Index())
                             .arg(node->KeyName(), node->Caption(),
                                  registered ? QStringLiteral("registered") : QStringLiteral("unregistered"));
                lines << MemberNames(QLatin1String(which), node->Properties().get());
            }
            // The count catches a name left in the collection that belongs to none of the nodes
            // listed above it.
            lines << QStringLiteral("%1 names %2").arg(which).arg(form.NamesColl().Count());
        };
        // The words canvas and zoom begin every line of their window, the member lines included.
        // WindowNames picks lines by these beginnings, so changing them here means changing them
        // there.
        window("canvas", *canvas);
        if (ZoomForm* zoom = ZoomForm::Loaded())
            window("zoom", *zoom);
        if (ActivityEditorWindow* editor = ActivityEditorWindow::Loaded()) {
            // The name box is part of the list, so text left in it after a refusal would count as
            // a change. The editor works on a copy of the activity, and a rename not yet applied
            // to the node shows only in the copy's lines and in the rows.
            lines << QStringLiteral("editor name ") + editor->txtName().text();
            lines << MemberNames(QStringLiteral("editor"), editor->ActivityCopy());
            // List 0 holds the inputs and list 1 the outputs, the same numbers the cases pass to
            // AttList and SelectMemberTab.
            for (int list = 0; list < 3; ++list)
                lines << Rows(QStringLiteral("editor list %1").arg(list), editor->AttList(list));
        }
        // Lists the rows but not the recordset's name box, so a refused name still standing in
        // that box does not make the lists differ.
        if (RecordSetProp* editor = RecordSetProp::Loaded())
            lines << Rows(QStringLiteral("recordset editor"), editor->AttList(0));
        return lines;
    }
    static QStringList MemberNames(const QString& where, NodeRecord* record)
    {
        // Key and name stand side by side, divided by a bar: T1's second input on the canvas gives
        // "canvas IN in2|cust_id ", with the blank kept at the end. A record of another type, or
        // none at all, fits none of the casts below and gives no lines.
        QStringList lines;
        const auto members = [&](const char* set, const auto& collection) {
            for (const auto& member : collection)
                lines << QStringLiteral("%1 %2 %3|%4").arg(where, QLatin1String(set), member->Key, member->Attribute_Name);
        };
        if (auto* activity = dynamic_cast<ActivityProperties*>(record)) {
            lines << where + QStringLiteral(" activity ") + activity->Act_Name;
            members("IN", *activity->Act_Inputs());
            members("OUT", *activity->Act_Outputs());
        } else if (auto* recordSet = dynamic_cast<RecordSetProperties*>(record)) {
            lines << where + QStringLiteral(" recordset ") + recordSet->RecordSet_Name;
            members("ATTR", *recordSet->RecordSet_Outputs());
        } else if (auto* parameter = dynamic_cast<ParameterProperties*>(record)) {
            lines << where + QStringLiteral(" parameter ") + parameter->Key + u'|' + parameter->Parameter_Name;
        } else if (auto* function = dynamic_cast<FunctionProperties*>(record)) {
            lines << where + QStringLiteral(" function ") + function->Function_Key + u'|' + function->Function_Name;
        } else if (auto* attribute = dynamic_cast<AttributeProperties*>(record)) {
            lines << where + QStringLiteral(" attribute ") + attribute->Key + u'|' + attribute->Attribute_Name;
        }
        return lines;
    }
    static QStringList Rows(const QString& where, MemberRows& rows)
    {
        QStringList lines;
        for (const auto& row : rows)
            lines << where + u' ' + row->Key() + u'|' + row->Text();
        return lines;
    }

    // The editor, or the dialog, that show opens on the node of the window.
    template <class Window>
    static Window& OpenOn(void (*show)(DrawingWindow&), DrawingWindow& window, const LabelsD& node)
    {
        // The show functions get only the window and find the node through its active label, so
        // this has to be set before the call.
        window.ActiveLabel = node.Index();
        show(window);
        Window* opened = Window::Loaded();
        // Thrown, not asserted, because the fatal assertions of GoogleTest can only return from a
        // function without a result. The exception still fails the test that called.
        if (!opened)
            throw std::runtime_error("the window did not open");
        return *opened;
    }
    static ActivityEditorWindow& ActivityEditorOn(DrawingWindow& window, const LabelsD& node)
    {
        return OpenOn<ActivityEditorWindow>(ShowActivityProperties, window, node);
    }
    static RecordSetProp& RecordSetEditorOn(DrawingWindow& window, const LabelsD& node)
    {
        return OpenOn<RecordSetProp>(ShowRecordSetProperties, window, node);
    }
    // The name typed into the activity editor's name box and left; a name
    // another node holds is answered by giving the old one back.
    void NameInEditor(ActivityEditorWindow& editor, const char* name, const char* answer = nullptr)
    {
        // Selecting first makes the insertion replace the old name instead of adding to it. The
        // text is read as UTF-8 because several cases type characters outside Latin-1.
        editor.txtName().selectAll();
        // As pasted: characters that show nothing have no key.
        editor.txtName().insert(QString::fromUtf8(name));
        // Both answers must be queued before the box is left, since the questions come from inside
        // that call: OK closes the refusal, then the input prompt receives the name to use
        // instead. Passing an answer for a name that is accepted would leave both unused, and the
        // test fails on pending answers.
        if (answer) {
            prompts.answer(MsgResult::OK);
            prompts.answerInput(QString::fromLatin1(answer));
        }
        editor.txtName_LostFocus();
    }
    // The dialog of the zoom node, its name box filled and OK pressed.
    template <class Dialog>
    static void NameInDialog(void (*show)(DrawingWindow&), const QString& node, const char* name)
    {
        // The node must be on the open zoom. It is looked up by its key, such as T1.OUT.Output12
        // for an output or Customers.name for a recordset's attribute, not by the caption the user
        // sees.
        const auto shown = ZoomNode(node);
        if (!shown)
            throw std::runtime_error(("no zoom node " + node).toStdString());
        Dialog& dialog = OpenOn<Dialog>(show, ZoomForm::Instance(), *shown);
        dialog.NameBox().setText(QString::fromUtf8(name));
        // The name is judged within this click, so a case that expects a box has to queue its
        // answer before calling here.
        dialog.OK().click();
    }
    // A node placed with the tool, as a click on the empty canvas places it.
    std::shared_ptr<LabelsD> Place(const char* tool)
    {
        // The tool is active only for the one click and is set back to None afterwards, so later
        // clicks of a test do not place more nodes.
        main->DrawMode = QString::fromLatin1(tool);
        // The scene is laid out in twips while the mouse event wants pixels, hence the conversion.
        // The point must stay clear of the nodes, otherwise the click lands on one of them and not
        // on the empty canvas.
        QTest::mouseClick(&canvas->PicForm().widget(), Qt::LeftButton, {},
                          QPoint(TwipsGeometry::PixelX(8000), TwipsGeometry::PixelY(6000)));
        main->DrawMode = QStringLiteral("None");
        // The node just placed is found under the canvas's current LabelsNo, so this holds only
        // until another node is added.
        return canvas->Labels().Item(QString::number(canvas->LabelsNo));
    }

    // The row of the open recordset editor that shows the name; null when none does.
    static MemberRow* RecordSetEditorRow(const char* text)
    {
        // The recordset editor must be open. The comparison is exact, blanks and case included,
        // and the first match wins. The row still belongs to the editor's list, so the pointer is
        // good only as long as that row exists.
        for (const auto& shown : RecordSetProp::Loaded()->AttList(0))
            if (shown->Text() == QLatin1String(text))
                return shown.get();
        return nullptr;
    }

    // A dialog that names the node by its caption leaves a refused name on
    // it, unregistered, until the node is named again: named back here.
    static void CaptionLeftRefused(const char* name, const char* refused)
    {
        // Looks for the refused caption itself, since the dialog left it on the node. If no node
        // carries it, the assertion below ends this helper but not the test that called it.
        std::shared_ptr<LabelsD> node;
        for (const auto& shown : ZoomForm::Instance().Labels())
            if (shown->Caption() == refused)
                node = shown;
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->NameRefused());
        // The collection answers -1 for a name it does not hold: the caption shows the refused
        // name, but no lookup may lead to it.
        EXPECT_EQ(ZoomForm::Instance().NamesColl().Item(QString::fromLatin1(refused)), -1);
        // Giving the old name back also registers the node again. Without this the comparison that
        // follows the check would find a changed caption and an unregistered node.
        node->setCaption(QString::fromLatin1(name));
        EXPECT_FALSE(node->NameRefused());
    }

    std::shared_ptr<LabelsD> customers, orders, t1;
};

class NamesApart : public NamesScene, public ::testing::WithParamInterface<NamingCase> {
public:
    // Static, because GoogleTest needs the parameters before any fixture exists; the functions
    // receive the running fixture as their argument. Being a member lets the functions written
    // inside it reach the fixtures' protected helpers.
    static std::vector<NamingCase> Cases();
};

std::vector<NamingCase> NamesApart::Cases()
{
    const auto editorOnCanvas = [](NamesApart& f) { f.ActivityEditorOn(*f.canvas, *f.t1); };
    const auto onZoom = [](NamesApart& f) { f.Zoom(*f.t1); };
    const auto editorOnZoom = [](NamesApart& f) {
        ZoomForm& zoom = f.Zoom(*f.t1);
        f.ActivityEditorOn(zoom, *ZoomNode("T1"));
    };
    // The name given in the activity editor; a refused one is answered by
    // giving the old name back.
    const auto refuseInEditor = [](const char* name) {
        // The captured pointer refers to a string literal, so it is still good when the case runs.
        // T1 is given back as the answer because the list of names includes the editor's name box,
        // which must read as it did before.
        return [name](NamesApart& f) { f.NameInEditor(*ActivityEditorWindow::Loaded(), name, "T1"); };
    };
    // The columns are the id, what is prepared, the naming, the expected refusal and the check. In
    // the first row "orders " meets the node Orders although both the case and a trailing blank
    // differ.
    return {
        // ---- Nodes --------------------------------------------------------------------------
        {"ActivityEditorOnTheCanvas", editorOnCanvas, refuseInEditor("orders "), NodeNameTaken, {}},
        {"ActivityEditorOnTheCanvasLeadingBlankAndCase", editorOnCanvas, refuseInEditor(" CUSTOMERS"), NodeNameTaken,
         {}},
        {"RecordSetEditorOnTheCanvas", [](NamesApart& f) { f.RecordSetEditorOn(*f.canvas, *f.orders); },
         [](NamesApart& f) {
             RecordSetProp& editor = *RecordSetProp::Loaded();
             editor.txtRecordSetName().setText("Customers ");
             f.prompts.answer(MsgResult::OK);
             editor.OK_Click();
         },
         NodeNameTaken, {}},
        {"ConstantDialogOnTheZoom",
         [](NamesApart& f) {
             f.Zoom(*f.t1);
             // Added during preparation, so the list taken before the naming already contains C1,
             // and only what the dialog does can change it.
             ZoomForm::Instance().Labels().Add(6000, 450, 5000, 450, "C1", TMark::Constant)->setReady(true);
         },
         [](NamesApart& f) {
             f.prompts.answer(MsgResult::OK);
             f.NameInDialog<ConstantProp>(ShowConstantProperties, "C1", "customers ");
         },
         NodeNameTaken, [](NamesApart&) { CaptionLeftRefused("C1", "customers "); }},
        {"FunctionDialogOnTheZoom",
         [](NamesApart& f) {
             f.Zoom(*f.t1);
             const auto function = ZoomForm::Instance().Labels().Add(6000, 1050, 5000, 450, "F1", TMark::Function_);
             // The cast is to a reference, so a node whose record is not a function's throws here
             // at once instead of letting the case go on with the wrong kind of record.
             dynamic_cast<FunctionProperties&>(*function->Properties()).Function_Key = "F1";
         },
         [](NamesApart& f) {
             f.prompts.answer(MsgResult::OK);
             f.NameInDialog<FunctionProp>(ShowFunctionProperties, "F1", "t1 ");
         },
         NodeNameTaken, [](NamesApart&) { CaptionLeftRefused("F1", "t1 "); }},
        {"ActivityEditorOnTheCanvasAZeroWidthSpace", editorOnCanvas, refuseInEditor("Orders\u200b"), NodeNameTaken, {}},
        {"ActivityEditorOnTheCanvasAByteOrderMarkAndAWordJoiner", editorOnCanvas,
         refuseInEditor("\ufeffOrders\u2060"), NodeNameTaken, {}},
        {"ActivityEditorOnTheZoomANameTheZoomShows", editorOnZoom, refuseInEditor("Customers "), NodeNameTaken, {}},
        {"ActivityEditorOnTheZoomANameOnlyTheCanvasHolds", editorOnZoom, refuseInEditor("Orders "), NodeNameTaken,
         {}},

        // ---- Members ------------------------------------------------------------------------
        {"OutputRenamedInPlace", [](NamesApart& f) { f.ActivityEditorOn(*f.canvas, *f.t1).SelectMemberTab(1); },
         [](NamesApart& f) {
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             f.prompts.answer(MsgResult::OK);
             // The row comes from list 1 and the same number is passed along, so the new name is
             // held against the outputs: "cust_id " meets the output cust_id. The false result
             // says that the rename was refused.
             EXPECT_FALSE(editor.RenameRowInPlace(*editor.AttList(1).Find("Output11"), 1, "cust_id "));
         },
         OutputNameTaken, {}},
        {"InputSentToTheOutputs", editorOnCanvas,
         [](NamesApart& f) {
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             f.prompts.answer(MsgResult::OK);
             // The names clash, not the keys: no output is keyed in2, but the input's name
             // "cust_id " matches the output cust_id.
             editor.SendInputToOutputs(*editor.AttList(0).Find("in2"));
         },
         OutputNameTaken, {}},
        {"FieldSentToTheOutputsList", [](NamesApart& f) { f.ActivityEditorOn(*f.canvas, *f.t1).SelectMemberTab(1); },
         [](NamesApart& f) {
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             // The trailing blank is part of the attribute's key and so of the tree key as well;
             // without it the field is not found. The outputs tab was selected in the preparation,
             // so toggling the field offers it as an output and runs into cust_id.
             TreeNode* field = editor.ActivityEditor::DBView().Find("DB.Orders.cust_id ");
             ASSERT_NE(field, nullptr);
             f.prompts.answer(MsgResult::OK);
             editor.ToggleSourceNode(*field);
         },
         OutputNameTaken, {}},
        {"FullNamesCut",
         [](NamesApart& f) {
             ActivityEditorWindow& editor = f.ActivityEditorOn(*f.canvas, *f.t1);
             editor.SelectMemberTab(1);
             MemberRow& row = *editor.AttList(1).Find("Output12");
             // With its prefix the name differs from every output, so the preparation passes
             // without a box. Cutting "T9." leaves "cust_id ", which meets the output cust_id, and
             // the refusal must leave the full name in place.
             row.SetText("T9.cust_id ");
             editor.ApplyRowNameToMember(row, 1);
         },
         [](NamesApart& f) {
             f.prompts.answer(MsgResult::OK);
             ActivityEditorWindow::Loaded()->CutFullNames();
         },
         OutputNameTaken, {}},
        {"OutputRenamedInTheZoomsAttributeDialog", onZoom,
         [](NamesApart& f) {
             f.prompts.answer(MsgResult::OK);
             f.NameInDialog<AttributeProp>(ShowAttributeProperties, "T1.OUT.Output12", "Output11 ");
         },
         OutputNameTaken, {}},
        {"OutputRenamedInPlaceAJoiner",
         [](NamesApart& f) { f.ActivityEditorOn(*f.canvas, *f.t1).SelectMemberTab(1); },
         [](NamesApart& f) {
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             f.prompts.answer(MsgResult::OK);
             EXPECT_FALSE(editor.RenameRowInPlace(*editor.AttList(1).Find("Output11"), 1,
                                                  QString::fromUtf8("cust_id\u200d")));
         },
         OutputNameTaken, {}},
        {"RecordSetAttributeRenamedInItsEditor", [](NamesApart& f) { f.RecordSetEditorOn(*f.canvas, *f.customers); },
         [](NamesApart& f) {
             RecordSetProp& editor = *RecordSetProp::Loaded();
             MemberRow* row = RecordSetEditorRow("name");
             ASSERT_NE(row, nullptr);
             f.prompts.answer(MsgResult::OK);
             EXPECT_FALSE(editor.RenameItem(*row, "Cust_ID "));
         },
         AttributeNameTaken, {}},
        {"RecordSetAttributeRenamedInItsEditorAZeroWidthSpace",
         [](NamesApart& f) { f.RecordSetEditorOn(*f.canvas, *f.customers); },
         [](NamesApart& f) {
             RecordSetProp& editor = *RecordSetProp::Loaded();
             MemberRow* row = RecordSetEditorRow("name");
             ASSERT_NE(row, nullptr);
             f.prompts.answer(MsgResult::OK);
             EXPECT_FALSE(editor.RenameItem(*row, QString::fromUtf8("cust_id\u200b")));
         },
         AttributeNameTaken, {}},
        // Renamed on the zoom as its editor renames it, with that rename's boxes.
        {"RecordSetAttributeRenamedInTheZoomsAttributeDialog", onZoom,
         [](NamesApart& f) {
             f.prompts.answer(MsgResult::OK);
             // Combines three differences in one name: a zero-width space in front, other case and
             // a blank at the end. What remains to compare is still cust_id of Customers.
             f.NameInDialog<AttributeProp>(ShowAttributeProperties, "Customers.name", "\u200bCust_ID ");
         },
         AttributeNameTaken,
         [](NamesApart&) { EXPECT_NE(AttributeProp::Loaded(), nullptr) << "the dialog stays open"; }},
        {"RecordSetAttributeGivenANodesNameInTheZoomsAttributeDialog", onZoom,
         [](NamesApart& f) {
             f.prompts.answer(MsgResult::OK);
             // No attribute of Customers is called t1, so the attribute check has nothing to
             // object to. The clash is with the activity T1, and the expected box is the one for a
             // node's name.
             f.NameInDialog<AttributeProp>(ShowAttributeProperties, "Customers.name", "t1");
         },
         AttributeNamesANode, {}},

        // ---- Names the program gives -------------------------------------------------------
        {"NodePlacedWithTheTool",
         [](NamesApart& f) { f.canvas->Labels().Add(100, 1050, 6000, 450, "RecordSet1 ", TMark::Recordset); },
         [](NamesApart& f) { f.Place("RecordSet"); }, std::nullopt,
         [](NamesApart& f) {
             // The preparation put "RecordSet1 " on the canvas. The program must treat number 1 as
             // taken despite the blank and go on to 2, without showing a critical box.
             const auto placed = f.canvas->Labels().Item(QString::number(f.canvas->LabelsNo));
             EXPECT_EQ(placed->KeyName(), "RecordSet2") << "RecordSet1 is the name of another node";
         }},
        {"PassThroughOutputOfAField", editorOnCanvas,
         [](NamesApart&) {
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             // The same field as in the refused outputs case, but here the outputs tab was not
             // selected. The field becomes an input and is passed through to the outputs, where
             // the program chooses the name itself and so avoids the clash instead of refusing.
             TreeNode* field = editor.ActivityEditor::DBView().Find("DB.Orders.cust_id ");
             ASSERT_NE(field, nullptr);
             editor.ToggleSourceNode(*field);
         },
         std::nullopt,
         [](NamesApart&) {
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             ASSERT_NE(editor.AttList(0).Find("Orders_cust_id "), nullptr);
             EXPECT_EQ(editor.ActivityCopy()->Act_Inputs()->Item("Orders_cust_id ")->Attribute_Name, "cust_id ")
                 << "an input keeps its name";
             const auto passed = editor.ActivityCopy()->Act_Outputs()->Item("Orders_cust_id ");
             ASSERT_NE(passed, nullptr);
             // The outputs already hold cust_id, so "cust_id " gets the suffix _2. It is added
             // after the blank, which gives "cust_id _2", while the key stays the same as the
             // input's.
             EXPECT_EQ(passed->Attribute_Name, "cust_id _2");
             EXPECT_EQ(editor.AttList(1).Find("Orders_cust_id ")->Text(), "cust_id _2");
         }},
        {"OutputOfARebuild", {},
         [](NamesApart&) {},
         std::nullopt,
         [](NamesApart&) {
             // Needs no window: the planning is called directly on collections built here, which
             // is why the naming step of this case is empty. The activity has an output "total "
             // and the variable total wants to become one too, so the plan has to call it total_2.
             Act_Outputs outputs;
             outputs.Add("total ", 0, 0, "T1_total")->ParentKeyName = "T1";
             LDLVariableCollection variables;
             variables.Add("total")->VariableType = VariableKindOutput;
             const std::vector<PlannedOutput> planned = PlanRebuildOutputs(outputs, variables);
             ASSERT_EQ(planned.size(), 1u);
             EXPECT_EQ(planned[0].Name, "total_2");
         }},

        // ---- A single name with a blank is the user's to give -----------------------------
        {"ActivityNamedWithABlank", editorOnCanvas,
         [](NamesApart& f) {
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             f.NameInEditor(editor, "Sales ");
             // Saving ends with a message box of its own. Its answer is queued after the name was
             // typed, since accepting the name asks nothing.
             f.prompts.answer(MsgResult::OK);
             editor.OK_Click();
             f.ProcessDeletes();
         },
         std::nullopt,
         [](NamesApart& f) {
             EXPECT_EQ(f.prompts.last().text, "Properties Saved");
             EXPECT_EQ(f.t1->Caption(), "Sales ");
             // The blank must survive in the caption, the key, the activity's record and the name
             // collection alike. If one of them trimmed it, a lookup by one would miss the others.
             EXPECT_EQ(f.t1->KeyName(), "Sales ");
             EXPECT_EQ(ActivityOf(*f.t1).Act_Name, "Sales ");
             EXPECT_EQ(f.canvas->NamesColl().Item("Sales "), f.t1->Index());
         }},
        {"OutputNamedWithABlank", [](NamesApart& f) { f.ActivityEditorOn(*f.canvas, *f.t1).SelectMemberTab(1); },
         [](NamesApart&) {
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             EXPECT_TRUE(editor.RenameRowInPlace(*editor.AttList(1).Find("Output11"), 1, " Total "));
         },
         std::nullopt,
         [](NamesApart&) {
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             EXPECT_EQ(editor.AttList(1).Find("Output11")->Text(), " Total ");
             // Renaming changes only the name. The member stays under its key Output11, so links
             // that go by the key still find it.
             EXPECT_EQ(editor.ActivityCopy()->Act_Outputs()->Item("Output11")->Attribute_Name, " Total ");
         }},
        {"OutputNamedWithABlankOnTheZoom", onZoom,
         [](NamesApart& f) { f.NameInDialog<AttributeProp>(ShowAttributeProperties, "T1.OUT.Output12", "Output13 "); },
         std::nullopt,
         [](NamesApart&) {
             // Found under its old key after the rename, since only the caption and the
             // attribute's name have changed.
             const auto node = ZoomNode("T1.OUT.Output12");
             ASSERT_NE(node, nullptr);
             EXPECT_EQ(node->Caption(), "Output13 ");
             EXPECT_EQ(dynamic_cast<AttributeProperties&>(*node->Properties()).Attribute_Name, "Output13 ");
         }},
    };
}

TEST_P(NamesApart, ANameThatDiffersOnlyByBlanksIsAnotherNodesOrMembersName)
{
    const NamingCase& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    ProcessDeletes();
    // A box during the preparation would later be taken for the refusal, because the first
    // recorded call is the one examined.
    ASSERT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();
    // Taken after the preparation, so nodes and windows it added belong to the starting state.
    const std::string before = Names().join(u'\n').toStdString();

    c.act(*this);
    ProcessDeletes();

    if (c.refusal) {
        // Has to end the test when nothing was asked, since the next line reads the first call.
        ASSERT_FALSE(prompts.calls().empty()) << "refused without a box";
        const PromptCall& box = prompts.calls().front();
        EXPECT_EQ(box.kind, PromptCall::Message);
        EXPECT_EQ(box.text, c.refusal->text);
        EXPECT_EQ(box.title, c.refusal->title);
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
        // Counts messages and not calls, because the activity editor follows its refusal with an
        // input prompt for another name.
        EXPECT_EQ(prompts.messages().size(), 1u) << "one box";
        // Runs before the lists are compared: for the constant and function dialogs the check
        // itself gives the node its old name back.
        if (c.check)
            c.check(*this);
        EXPECT_EQ(Names().join(u'\n').toStdString(), before) << "nothing renamed or added";
    } else {
        // An accepted name may still bring up a box, such as the one that reports the save, but
        // none with the critical icon.
        for (const PromptCall& call : prompts.calls())
            EXPECT_NE(call.icon, MsgIcon::Critical) << call.text.toStdString();
        c.check(*this);
    }
    // An answer left over means that an expected question never came, which the checks on the
    // boxes alone would not show.
    EXPECT_EQ(prompts.pending(), 0u) << "every answer was asked for";
    prompts.clear();
}

INSTANTIATE_TEST_SUITE_P(Paths, NamesApart, ::testing::ValuesIn(NamesApart::Cases()),
                         [](const ::testing::TestParamInfo<NamingCase>& info) { return std::string(info.param.id); });

} // namespace

namespace {

// T1 renamed in its editor on the canvas or on its zoom, first to a name with
// a blank, then to another: the glue rule of its input from Customers follows
// each name.
TEST_F(NamesScene, TheGlueRuleOfAnActivityFollowsItsRenamesThroughANameWithABlank)
{
    struct Way {
        const char* what;
        std::function<void(const char* name)> rename;
    };
    // The assertions inside return only from this function, not from the test, so the loop goes on
    // with its own checks after a failure here.
    const auto inEditor = [this](DrawingWindow& window, LabelsD& node, const char* name) {
        ActivityEditorWindow& editor = ActivityEditorOn(window, node);
        NameInEditor(editor, name);
        prompts.answer(MsgResult::OK);
        editor.OK_Click();
        ProcessDeletes();
        ASSERT_EQ(prompts.last().text, "Properties Saved");
        ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr);
    };
    const Way ways[] = {
        {"on the canvas", [&](const char* name) { inEditor(*canvas, *t1, name); }},
        {"on its zoom",
         [&](const char* name) {
             ZoomForm& zoom = Zoom(*t1);
             // Looked up by the current caption because earlier rounds of the loop have renamed
             // T1; the zoom opened now shows it under its latest name.
             inEditor(zoom, *ZoomNode(t1->Caption()), name);
             // Closing the zoom asks whether to apply it. Yes carries the rename over to the
             // canvas, where the loop then checks it.
             prompts.answer(MsgResult::Yes);
             ASSERT_TRUE(zoom.CloseWindow());
             ProcessDeletes();
         }},
    };
    // For "Sales " the first line is "Sales _IN1(Sales _IN1_cust_id)<-" and the second
    // "Customers(Sales _IN1_cust_id,_).", with the blank kept inside each name. Customers has two
    // attributes; the underscore stands in the place of the second, name, which T1 does not read.
    const auto rule = [](const QString& name) {
        return name + "_IN1(" + name + "_IN1_cust_id)<-\r\nCustomers(" + name + "_IN1_cust_id,_).\r\n\r\n";
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // The last name is T1 again, so the second way starts from the same state as the first.
        // Between them the names go from a trailing blank to none and then to a leading one.
        for (const char* name : {"Sales ", "Sales2", " Sales3", "T1"}) {
            SCOPED_TRACE(name);
            way.rename(name);
            EXPECT_EQ(t1->Caption(), name);
            EXPECT_EQ(ActivityOf(*t1).Act_Name, name);
            EXPECT_EQ(BuildScenarioGlueRules(*canvas).toStdString(), rule(name).toStdString());
        }
    }
    prompts.clear();
}

} // namespace

namespace {

class BlankNames;

// A box as a path shows it for an empty name.
struct EmptyNameBox {
    // Unlike the first table, a box is required here, because a name of blanks only is refused on
    // all these paths. They word the refusal differently, so each case states its own.
    PromptCall::Kind kind;
    const char* text;
    const char* title; // null: the program's title
    MsgIcon icon;
};

// One way of naming a node or a member, given a name of blanks only.
struct BlankCase {
    const char* id;
    std::function<void(BlankNames&)> prepare; // what the user did before, its answers scripted
    std::function<void(BlankNames&)> act;     // the naming, its answers scripted
    EmptyNameBox box;
    std::function<void(BlankNames&)> check; // what the path leaves besides the box
};

void PrintTo(const BlankCase& c, std::ostream* os) { *os << c.id; }

class BlankNames : public NamesScene, public ::testing::WithParamInterface<BlankCase> {
public:
    // The cases, each given the name typed.
    static std::vector<BlankCase> Cases(const char* blanks);

    // The names and keys the canvas and an open zoom show.
    QStringList WindowNames() const
    {
        // Leaves out the lines of the open editors, so what an editor still shows after refusing
        // does not count. Only a change to the nodes of a window would.
        QStringList lines;
        for (const QString& line : Names())
            if (line.startsWith(QLatin1String("canvas")) || line.startsWith(QLatin1String("zoom")))
                lines << line;
        return lines;
    }
    // Blanks typed into the activity editor's name box, and the box left:
    // nothing asked, the copy keeps its name and the node is not renamed.
    void BlanksInEditor(ActivityEditorWindow& editor, const char* blanks)
    {
        editor.txtName().selectAll();
        editor.txtName().insert(QString::fromUtf8(blanks));
        // Leaving the box empty is not refused on the spot, unlike leaving it with a taken name.
        // The copy keeps its last name, and the complaint comes later, from Apply or OK.
        editor.txtName_LostFocus();
        EXPECT_TRUE(prompts.calls().empty());
        EXPECT_EQ(editor.ActivityCopy()->Act_Name, "T1") << "the last name that was not empty";
        EXPECT_EQ(t1->Caption(), "T1");
    }
};

std::vector<BlankCase> BlankNames::Cases(const char* blanks)
{
    // Some functions need a QString and others pass the characters on, so the name is kept in both
    // forms. They are captured by value, since the cases run long after this function has
    // returned.
    const QString typed = QString::fromUtf8(blanks);
    const auto blanksInEditor = [blanks](BlankNames& f) {
        f.BlanksInEditor(f.ActivityEditorOn(*f.canvas, *f.t1), blanks);
    };
    const auto t1Unnamed = [](BlankNames& f) {
        EXPECT_EQ(f.t1->Caption(), "T1");
        EXPECT_EQ(ActivityOf(*f.t1).Act_Name, "T1");
    };
    const EmptyNameBox validName{PromptCall::Message, "PLEASE GIVE A VALID NAME", nullptr, MsgIcon::Exclamation};
    return {
        // ---- Nodes --------------------------------------------------------------------------
        {"ActivityEditorsApply", blanksInEditor,
         [](BlankNames& f) {
             f.prompts.answer(MsgResult::OK);
             ActivityEditorWindow::Loaded()->Apply_Click();
         },
         {PromptCall::Message, "PLEASE GIVE THE ACTIVITY's NAME", nullptr, MsgIcon::Exclamation}, t1Unnamed},
        {"ActivityEditorsOK", blanksInEditor,
         [](BlankNames& f) {
             f.prompts.answer(MsgResult::OK);
             ActivityEditorWindow::Loaded()->OK_Click();
             // Deferred deletions run before the check looks for the editor, so an editor that had
             // closed would not still be found as open.
             f.ProcessDeletes();
         },
         {PromptCall::Message, "PLEASE GIVE THE ACTIVITY's NAME", nullptr, MsgIcon::Exclamation},
         [t1Unnamed](BlankNames& f) {
             t1Unnamed(f);
             EXPECT_NE(ActivityEditorWindow::Loaded(), nullptr) << "the editor stays open";
         }},
        {"RecordSetEditorsOK", [](BlankNames& f) { f.RecordSetEditorOn(*f.canvas, *f.orders); },
         [typed](BlankNames& f) {
             RecordSetProp& editor = *RecordSetProp::Loaded();
             editor.txtRecordSetName().setText(typed);
             f.prompts.answer(MsgResult::OK);
             editor.OK_Click();
         },
         validName, [](BlankNames& f) { EXPECT_EQ(f.orders->Caption(), "Orders"); }},
        {"ConstantDialogOnTheZoom",
         [](BlankNames& f) {
             f.Zoom(*f.t1);
             ZoomForm::Instance().Labels().Add(6000, 450, 5000, 450, "C1", TMark::Constant)->setReady(true);
         },
         [blanks](BlankNames& f) {
             f.prompts.answer(MsgResult::OK);
             f.NameInDialog<ConstantProp>(ShowConstantProperties, "C1", blanks);
         },
         validName, [](BlankNames&) { EXPECT_NE(ConstantProp::Loaded(), nullptr) << "the dialog stays open"; }},
        {"FunctionDialogOnTheZoom",
         [](BlankNames& f) {
             f.Zoom(*f.t1);
             const auto function = ZoomForm::Instance().Labels().Add(6000, 1050, 5000, 450, "F1", TMark::Function_);
             dynamic_cast<FunctionProperties&>(*function->Properties()).Function_Key = "F1";
         },
         [blanks](BlankNames& f) {
             f.prompts.answer(MsgResult::OK);
             f.NameInDialog<FunctionProp>(ShowFunctionProperties, "F1", blanks);
         },
         {PromptCall::Message, "PLEASE GIVE A NAME FOR THIS FUNCTION ", nullptr, MsgIcon::Exclamation},
         [](BlankNames&) { EXPECT_NE(FunctionProp::Loaded(), nullptr) << "the dialog stays open"; }},
        {"NodeCaptionOnTheCanvas", {},
         [typed](BlankNames& f) {
             // Sets the caption directly, with no dialog to reject the blanks first. The node
             // answers with the box for a taken name, not with one that asks for a valid name.
             f.prompts.answer(MsgResult::OK);
             f.customers->setCaption(typed);
             EXPECT_TRUE(f.customers->NameRefused());
             EXPECT_EQ(f.canvas->NamesColl().Item(typed), -1);
             // Named back within the step itself, after the refused state was checked, so that the
             // later comparison finds Customers registered as before.
             f.customers->setCaption("Customers");
         },
         {PromptCall::Message, NodeNameTaken.text, NodeNameTaken.title, MsgIcon::Critical}, {}},

        // ---- Members ------------------------------------------------------------------------
        {"OutputRenamedInPlace", [](BlankNames& f) { f.ActivityEditorOn(*f.canvas, *f.t1).SelectMemberTab(1); },
         [typed](BlankNames& f) {
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             f.prompts.answer(MsgResult::OK);
             EXPECT_FALSE(editor.RenameRowInPlace(*editor.AttList(1).Find("Output11"), 1, typed));
         },
         {PromptCall::Message, "Please,Give A Non Empty Name!", nullptr, MsgIcon::Critical},
         [](BlankNames&) {
             EXPECT_EQ(ActivityEditorWindow::Loaded()->ActivityCopy()->Act_Outputs()->Item("Output11")->Attribute_Name,
                       "Output11");
         }},
        {"OutputRenamedInTheZoomsAttributeDialog", [](BlankNames& f) { f.Zoom(*f.t1); },
         [blanks](BlankNames& f) {
             f.prompts.answer(MsgResult::OK);
             f.NameInDialog<AttributeProp>(ShowAttributeProperties, "T1.OUT.Output12", blanks);
         },
         validName, {}},
        {"RecordSetAttributeRenamedInTheZoomsAttributeDialog", [](BlankNames& f) { f.Zoom(*f.t1); },
         [blanks](BlankNames& f) {
             f.prompts.answer(MsgResult::OK);
             f.NameInDialog<AttributeProp>(ShowAttributeProperties, "Customers.name", blanks);
         },
         validName, {}},
        {"RecordSetAttributeRenamedInItsEditor", [](BlankNames& f) { f.RecordSetEditorOn(*f.canvas, *f.customers); },
         [typed](BlankNames& f) {
             RecordSetProp& editor = *RecordSetProp::Loaded();
             MemberRow* row = RecordSetEditorRow("name");
             ASSERT_NE(row, nullptr);
             f.prompts.answer(MsgResult::OK);
             // The recordset editor answers blanks with the box about a node of the same name,
             // whereas the zoom's dialog for the same attribute asks for a valid name. The row
             // must go on showing its old text.
             EXPECT_FALSE(editor.RenameItem(*row, typed));
             EXPECT_EQ(row->Text(), "name");
         },
         {PromptCall::Message, "A NODE WITH THE SAME NAME ALLREADY EXISTS!!", "DUPLICATE NAME", MsgIcon::Critical},
         {}},
    };
}

TEST_P(BlankNames, ANameOfBlanksOnlyIsRefusedAsAnEmptyName)
{
    const BlankCase& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    ProcessDeletes();
    // Here the preparation may ask questions, but it has to use up its answers. One left over
    // would be taken by the naming and hide a question too many.
    ASSERT_EQ(prompts.pending(), 0u);
    // Forgets the calls of the preparation, so that the first call recorded from here on is the
    // refusal.
    prompts.clear();
    const QStringList before = WindowNames();

    c.act(*this);
    ProcessDeletes();

    ASSERT_FALSE(prompts.calls().empty()) << "refused without a box";
    const PromptCall& box = prompts.calls().front();
    EXPECT_EQ(box.kind, c.box.kind);
    EXPECT_EQ(box.text, QString::fromLatin1(c.box.text));
    // A case without a title expects the program's own, fetched at run time.
    EXPECT_EQ(box.title, c.box.title ? QString::fromLatin1(c.box.title) : ProgramTitle());
    if (c.box.kind == PromptCall::Message) {
        EXPECT_EQ(box.icon, c.box.icon);
    }
    // Looks through all the calls and not just the first: an editor that complained and then saved
    // anyway would otherwise pass.
    for (const PromptCall& call : prompts.calls())
        EXPECT_NE(call.text, "Properties Saved");
    if (c.check)
        c.check(*this);
    EXPECT_EQ(WindowNames().join(u'\n').toStdString(), before.join(u'\n').toStdString())
        << "nothing renamed or added";
    EXPECT_EQ(prompts.pending(), 0u) << "every answer was asked for";
    prompts.clear();
}

// Blanks, and characters that show nothing (zero-width space, the joiners,
// word joiner, byte-order mark) between blanks.
INSTANTIATE_TEST_SUITE_P(Blanks, BlankNames, ::testing::ValuesIn(BlankNames::Cases("   ")),
                         [](const ::testing::TestParamInfo<BlankCase>& info) { return std::string(info.param.id); });
// Runs the same table a second time. The prefix keeps the test names apart, since the ids are the
// same in both runs.
INSTANTIATE_TEST_SUITE_P(ShowingNothing, BlankNames,
                         ::testing::ValuesIn(BlankNames::Cases("\u200b \u200c\u200d\u2060\ufeff")),
                         [](const ::testing::TestParamInfo<BlankCase>& info) { return std::string(info.param.id); });

} // namespace
