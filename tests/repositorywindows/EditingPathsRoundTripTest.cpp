// Every path through the windows that changes what a stored scenario holds,
// one row each: the scenario open in a canvas (saved once already), the
// edit made as a user makes it, then the tool bar's Save, the canvas closed
// and the scenario loaded through the scenario dialog. What is loaded is
// what was in memory before the Save, member for member and in order, and
// the LDL program is the same.

#include "EditingWindows.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsD.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/MemberRows.h"
#include "editors/RecordSetProp.h"
#include "ldl/LDLForm.h"
#include "ldl/LDLVariables.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"
#include "model/FunctionRecords.h"
#include "model/MemberCollections.h"
#include "model/MemberRecords.h"
#include "model/NodeRecords.h"
#include "zoomview/ZoomForm.h"

#include <QComboBox>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

class EditingPaths;

// One path: the stored scenario it starts from (none: "Base", see
// StoredBase), and the edit.
struct EditingPath {
    const char* id;
    std::function<void(EditingPaths&)> edit;
    std::function<void(EditingPaths&)> stored = {};
};

class EditingPaths : public EditingWindowsTest {
public:
    static std::vector<EditingPath> TakesAndRebuilds();
    static std::vector<EditingPath> ActivityEditor();
    static std::vector<EditingPath> RecordSetEditor();
    static std::vector<EditingPath> CanvasPaths();
    static std::vector<EditingPath> ZoomPaths();
    static std::vector<EditingPath> ScenarioNames();

protected:
    // Each row on a scenario of its own: the base stored once, and each
    // row's copy of it stored under the row's name, closed, loaded and
    // saved.
    void Run(const std::vector<EditingPath>& rows);
    // "Base" stored, once a test.
    void BaseStored()
    {
        if (m_baseStored)
            return;
        StoredBase();
        CloseCanvas();
        m_baseStored = true;
    }

    // "Tk" with R (id, cust_id, amount) and T1 of type Transformation taking
    // R's id, stored with Save As.
    void StoredTk()
    {
        NewCanvas(s("Tk"));
        PlaceR();
        PlaceActivity(s("T1"), 4500, 1500, "Transformation", {s("DB.R.id")});
        SaveAsFromFileMenu(s("Tk"));
    }

    // "Rb" with R, T1 of type Transformation taking id and cust_id, rebuilt
    // from its wizard, and T2 taking T1's outputs, rebuilt likewise; stored
    // with Save As, then T1 takes amount and it is saved.
    void StoredRb()
    {
        NewCanvas(s("Rb"));
        PlaceR();
        PlaceActivity(s("T1"), 4500, 1500, "Transformation", {s("DB.R.id"), s("DB.R.cust_id")}, s("Merge"));
        PlaceActivity(s("T2"), 7500, 1500, "Transformation", {s("GRAPH.T1")}, s("Merge"));
        SaveAsFromFileMenu(s("Rb"));
        EditActivity(s("T1"), [this](ActivityEditorWindow& editor) { ClickTreeNode(editor, s("DB.R.amount")); });
        ToolBarSave();
    }

    // R with the fields id, cust_id and amount.
    void PlaceR()
    {
        PlaceRecordSet(s("R"), 1500, 1500, {s("SRC.ORDERS.id"), s("SRC.ORDERS.cust_id"), s("SRC.ORDERS.amount")},
                       false);
    }

    void SaveAsFromFileMenu(const QString& name)
    {
        Canvas().MenuItem(s("SaveScenarioAsM"))->trigger();
        TypeName(name);
        scripted.answer(MsgResult::OK);
        ClickOk();
        EXPECT_EQ(scripted.last().text, s("Saved"));
    }

    // The member of the canvas ("T1.IN.key"); null when there is none.
    std::shared_ptr<MemberRecord> CanvasMember(const QString& name)
    {
        const QStringList parts = name.split(u'.');
        auto& activity = dynamic_cast<ActivityProperties&>(*Node(parts[0])->Properties());
        if (parts[1] == s("IN"))
            return activity.Act_Inputs()->Find(parts[2]);
        if (parts[1] == s("OUT"))
            return activity.Act_Outputs()->Find(parts[2]);
        return activity.Act_Parameters()->Find(parts[2]);
    }
    // The new member made by a part-of edge beside the stored one the edge
    // was drawn to: not stored yet, without relationships, while the stored
    // one keeps its own.
    void ExpectMembersApart(const QString& made, const QString& stored)
    {
        const auto copy = CanvasMember(made);
        const auto first = CanvasMember(stored);
        EXPECT_NE(copy, nullptr) << made.toStdString();
        EXPECT_NE(first, nullptr) << stored.toStdString();
        if (!copy || !first)
            return;
        EXPECT_EQ(copy->SubNode_ID, 0);
        EXPECT_NE(first->SubNode_ID, 0);
        EXPECT_EQ(copy->RegulatedFrom()->Count() + copy->RegulatorFor()->Count(), 0);
        if (auto* attribute = dynamic_cast<AttributeProperties*>(copy.get())) {
            EXPECT_EQ(attribute->ProvidedFrom()->Count() + attribute->ProviderFor()->Count(), 0);
        }
    }

    // Base stored as name, and as apart, a name that differs from it only by
    // the blanks around it (an older repository's row, which the windows no
    // longer make); apart open and saved once.
    void StoredApart(const QString& name, const QString& apart)
    {
        BaseStored();
        LoadThroughDialog(s("Base"));
        SaveAsFromFileMenu(name);
        CloseCanvas();
        LoadThroughDialog(s("Base"));
        const QString made = name + s("Apart");
        SaveAsFromFileMenu(made);
        CloseCanvas();
        connect().exec(s("UPDATE Scenarios SET Scenario_Name=? WHERE Scenario_Name=?"), {apart, made});
        DrawForm* loaded = LoadThroughDialog(apart);
        ASSERT_NE(loaded, nullptr);
        loaded->SubWindow()->setGeometry(0, 0, 1500, 1000);
        ToolBarSave();
    }
    // Save As of the active canvas under its own name exactly as stored,
    // answering the overwrite question Yes: it replaces itself, and the
    // scenario of that name without the blanks keeps its rows.
    void SaveAsItsOwnName(const QString& name)
    {
        const QString apart = Canvas().Caption();
        const int own = Canvas().ScenarioID;
        const auto rowsOf = [this](const QString& scenario) {
            QStringList rows;
            for (const ReposRow& row : connect().query(
                     s("SELECT Node_Name,Left,Top FROM ScenarioNodes WHERE Scenario_ID IN (SELECT Scenario_ID "
                       "FROM Scenarios WHERE Scenario_Name=?)"),
                     {scenario}))
                rows << row.text(s("Node_Name")) + s(" at ") + row.text(s("Left")) + u',' + row.text(s("Top"));
            rows.sort();
            return rows;
        };
        const QStringList others = rowsOf(name);
        ASSERT_FALSE(others.isEmpty());
        MoveNode(s("T1"), 4500, 3000);
        Canvas().MenuItem(s("SaveScenarioAsM"))->trigger();
        TypeName(apart);
        scripted.clear();
        scripted.answer(MsgResult::Yes).answer(MsgResult::OK);
        ClickOk();
        ASSERT_EQ(scripted.calls().size(), 2u);
        EXPECT_EQ(scripted.calls()[0].text, s("This Scenario Allready Exists.Would You Like To Replace It?"));
        EXPECT_EQ(scripted.last().text, s("Saved"));
        EXPECT_EQ(Canvas().ScenarioID, own);
        EXPECT_EQ(Canvas().Caption(), apart);
        EXPECT_EQ(rowsOf(name), others) << "the scenario named without the blanks is not replaced";
    }

    // T1's outputs, "key name tag" each.
    QStringList OutputsOf(const QString& activity)
    {
        QStringList outputs;
        for (const auto& output : *dynamic_cast<ActivityProperties&>(*Node(activity)->Properties()).Act_Outputs())
            outputs << QStringLiteral("%1 %2 %3").arg(output->Key, output->Attribute_Name).arg(output->Tag);
        return outputs;
    }

private:
    bool m_baseStored = false;
};

// Takes and rebuilds on scenarios stored at earlier steps of their making.
std::vector<EditingPath> EditingPaths::TakesAndRebuilds()
{
    return {
        {"TakenAfterTheFirstSave",
         [](EditingPaths& f) {
             f.EditActivity(s("T1"), [&f](ActivityEditorWindow& editor) {
                 f.ClickTreeNode(editor, s("DB.R.amount"));
                 EXPECT_NE(editor.AttList(MemberListInputs).Find(s("R_amount")), nullptr);
                 EXPECT_NE(editor.AttList(MemberListOutputs).Find(s("R_amount")), nullptr) << "passed through";
             });
         },
         [](EditingPaths& f) { f.StoredTk(); }},
        {"RebuiltAfterATake",
         [](EditingPaths& f) {
             f.RebuildFromCanvas(s("T1"));
             EXPECT_EQ(f.OutputsOf(s("T1")), (QStringList{s("R_id id 3"), s("R_cust_id cust_id 3"),
                                                          s("R_amount amount 3"), s("Output11 Output11 15"),
                                                          s("Output12 Output12 15")}));
         },
         [](EditingPaths& f) { f.StoredRb(); }},
        // On "Base": T1's output Output11 given back and made again from an
        // input Output11 that R's amount feeds, stored with its tag 3; the
        // rebuild replaces it by its key, keeping its row, as its tag 15.
        {"RebuiltOverAnOutputOfItsKey",
         [](EditingPaths& f) {
             f.OpenZoom(s("T1"));
             const auto attribute = f.PlaceOnZoom("Attribute", 9000, 6000);
             f.FillDialog(s("Output11"), s("[DEFINED BY SOURCE]"));
             f.DrawZoomEdge("PartOf", s("T1"), attribute->KeyName());
             f.DrawZoomEdge("Provider", s("R.amount"), attribute->KeyName());
             f.CloseZoom(true);
             f.EditActivity(s("T1"), [&f](ActivityEditorWindow& e) {
                 f.ListButton(e, MemberListOutputs, s("Output11"), "Move2Tree");
                 f.ListMenu(e, MemberListInputs, s("Output11"), "ItemSendOutputM");
             });
             f.ToolBarSave();
             EXPECT_TRUE(f.OutputsOf(s("T1")).contains(s("Output11 Output11 %1").arg(SourceKindInputFromRecordSet)));
             f.RebuildFromCanvas(s("T1"));
             EXPECT_TRUE(f.OutputsOf(s("T1")).contains(s("Output11 Output11 %1").arg(SourceKindRemovable)));
         }},
        // On "Base": T1 rebuilt with its constant c left without a data type
        // at first; the wizard asks for it before it generates, and the type
        // chosen then is the parameter's.
        {"RebuiltWithAConstantTypedWhenAsked",
         [](EditingPaths& f) {
             using W = WizardControl;
             f.ClickNode(s("T1"));
             LDLForm::UseModalRunner([&f](LDLForm& wizard) {
                 const auto shows = [&wizard](const char* name) {
                     EXPECT_EQ(wizard.Wizard().CurrentVariable()->VariableName, s(name));
                 };
                 wizard.Click(W::cmdParseLDL);
                 for (const char* output : {"Output11", "Output12"}) {
                     shows(output);
                     wizard.Click(W::optOutput);
                     wizard.Click(W::cmdNext);
                 }
                 shows("f");
                 wizard.Click(W::optFunction);
                 wizard.SetText(W::txtFunctionName, s("Merge"));
                 wizard.Click(W::cmdNext);
                 shows("c");
                 wizard.Click(W::optParam);
                 wizard.Click(W::optValueConstant);
                 wizard.SetText(W::txtConst, s("10"));
                 wizard.Click(W::cmdGenerateLDL);
                 EXPECT_EQ(f.scripted.last().text, s("You Have To Select A Datatype For Variable c!"));
                 EXPECT_FALSE(wizard.ControlWidget(W::cmdCreateAct).isEnabled());
                 auto& types = static_cast<QComboBox&>(wizard.ControlWidget(W::listDataTypes));
                 wizard.Choose(W::listDataTypes, types.findText(s("VARCHAR")));
                 wizard.Click(W::cmdGenerateLDL);
                 wizard.Click(W::cmdCreateAct);
                 wizard.Click(W::cmdOK);
             });
             f.scripted.answer(MsgResult::OK).answer(MsgResult::OK);
             f.Canvas().MenuItem(s("CreateFromLDLM"))->trigger();
             LDLForm::UseModalRunner({});
             EXPECT_EQ(f.scripted.last().text, s("Activity Created"));
             ProcessDeletes();
             auto& t1 = dynamic_cast<ActivityProperties&>(*f.Node(s("T1"))->Properties());
             ASSERT_NE(t1.Act_Parameters()->Item(s("c")), nullptr);
             EXPECT_EQ(t1.Act_Parameters()->Item(s("c"))->Parameter_Type, DataTypeNames.indexOf(s("VARCHAR")));
         }},
    };
}

// On "Base": T1 holds the inputs R_id and R_cust_id, their outputs, the
// outputs Output11 and Output12 its rebuild made, the parameter c and the
// function Merge; T2 takes every output of T1.
std::vector<EditingPath> EditingPaths::ActivityEditor()
{
    const auto onT1 = [](const std::function<void(EditingPaths&, ActivityEditorWindow&)>& steps) {
        return [steps](EditingPaths& f) {
            f.EditActivity(s("T1"), [&](ActivityEditorWindow& editor) { steps(f, editor); });
        };
    };
    const auto onT2 = [](const std::function<void(EditingPaths&, ActivityEditorWindow&)>& steps) {
        return [steps](EditingPaths& f) {
            f.EditActivity(s("T2"), [&](ActivityEditorWindow& editor) { steps(f, editor); });
        };
    };
    return {
        {"TakesAField", onT1([](EditingPaths& f, ActivityEditorWindow& e) { f.ClickTreeNode(e, s("DB.R.amount")); })},
        {"TakesAnotherActivitysOutput",
         [onT1, onT2](EditingPaths& f) {
             onT1([](EditingPaths& f, ActivityEditorWindow& e) { f.ClickTreeNode(e, s("DB.R.amount")); })(f);
             onT2([](EditingPaths& f, ActivityEditorWindow& e) { f.ClickTreeNode(e, s("GRAPH.T1.R_amount")); })(f);
         }},
        {"DropsAFieldOnARow",
         onT1([](EditingPaths& f, ActivityEditorWindow& e) { f.DragTreeNodeOntoRow(e, s("DB.R.amount"), s("R_id")); })},
        {"SendsAnInputToTheOutputs", onT1([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ListButton(e, MemberListOutputs, s("R_cust_id"), "Move2Tree");
             f.ListMenu(e, MemberListInputs, s("R_cust_id"), "ItemSendOutputM");
         })},
        // An input Output11 filed in the zoom, stored; the send links the
        // rebuild's output of that key, which has no source, and gives it
        // the input's type in place of "[DEFINED BY SOURCE]".
        {"SendsAnInputToAnOutputOfItsKey",
         [onT1](EditingPaths& f) {
             f.OpenZoom(s("T1"));
             const auto attribute = f.PlaceOnZoom("Attribute", 9000, 6000);
             f.FillDialog(s("Output11"), s("INTEGER"));
             f.DrawZoomEdge("PartOf", s("T1"), attribute->KeyName());
             f.CloseZoom(true);
             f.ToolBarSave();
             onT1([](EditingPaths& f, ActivityEditorWindow& e) {
                 f.ListMenu(e, MemberListInputs, s("Output11"), "ItemSendOutputM");
             })(f);
         }},
        {"SendsAnInputToTheParameters", onT2([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ListMenu(e, MemberListInputs, s("T1_R_id"), "ItemSendParamM");
         })},
        {"RemovesAnInput", onT2([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ListButton(e, MemberListInputs, s("T1_R_cust_id"), "Move2Tree");
         })},
        {"RemovesAnOutputWithTheDeleteKey",
         onT1([](EditingPaths& f, ActivityEditorWindow& e) { f.DeleteRow(e, MemberListOutputs, s("R_id")); })},
        {"RemovesAnInputByItsTreeNode",
         onT2([](EditingPaths& f, ActivityEditorWindow& e) { f.ClickTreeNode(e, s("GRAPH.T1.Output11")); })},
        {"GivesBackEveryRow", onT2([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ListButton(e, MemberListInputs, s("T1_Output12"), "MoveAll2Tree");
         })},
        {"MovesInputsUpAndDown", onT2([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ListButton(e, MemberListInputs, s("T1_R_cust_id"), "MoveUPB");
             f.ListButton(e, MemberListInputs, s("T1_Output11"), "MoveDownB");
         })},
        {"MovesOutputsToTheTopAndBottom", onT1([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ListButton(e, MemberListOutputs, s("Output12"), "MoveTopB");
             f.ListButton(e, MemberListOutputs, s("R_id"), "MoveBottomB");
         })},
        {"MovesAParameter", onT2([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ListMenu(e, MemberListInputs, s("T1_R_id"), "ItemSendParamM");
             f.ListButton(e, MemberListParameters, s("T1_R_id"), "MoveTopB");
         })},
        {"RenamesMembers", onT1([](EditingPaths& f, ActivityEditorWindow& e) {
             f.RenameRow(e, MemberListInputs, s("R_id"), s("ident"));
             f.RenameRow(e, MemberListOutputs, s("Output11"), s("Total"));
             f.RenameRow(e, MemberListParameters, s("c"), s("rate"));
         })},
        // The names alone: OK applies them.
        {"RestoresFullNames", onT2([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ListMenu(e, MemberListOutputs, s("T1_R_id"), "RestoreNamesM");
             f.ListMenu(e, MemberListInputs, s("T1_R_id"), "RestoreNamesM");
         })},
        // The type's output named by its key and applied, then cut back:
        // OK applies the cut name.
        {"CutsFullNames",
         [onT1](EditingPaths& f) {
             onT1([](EditingPaths& f, ActivityEditorWindow& e) {
                 f.ChooseType(e, "Combination");
                 f.ListMenu(e, MemberListOutputs, s("T1.Output21"), "RestoreNamesM");
                 f.Apply(e);
                 f.ListMenu(e, MemberListOutputs, s("T1.Output21"), "CutFullNamesM");
             })(f);
             EXPECT_TRUE(f.OutputsOf(s("T1")).contains(s("T1.Output21 Output21 %1").arg(SourceKindTypeOutput)))
                 << f.OutputsOf(s("T1")).join(u'\n').toStdString();
         }},
        {"RenamesTheActivity",
         onT1([](EditingPaths& f, ActivityEditorWindow& e) { f.NameActivity(e, s("Load1")); })},
        {"RenamesTheActivityTheTypeMembersFollow",
         [onT1](EditingPaths& f) {
             onT1([](EditingPaths& f, ActivityEditorWindow& e) { f.ChooseType(e, "Combination"); })(f);
             onT1([](EditingPaths& f, ActivityEditorWindow& e) { f.NameActivity(e, s("Load1")); })(f);
         }},
        {"ChangesTheType", onT1([](EditingPaths& f, ActivityEditorWindow& e) { f.ChooseType(e, "Combination"); })},
        {"ChangesTheTypeTwice", onT2([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ChooseType(e, "Selection");
             f.ChooseType(e, "Combination");
         })},
        // Output12 a constant now: the apply tells that T2's input lost its provider.
        {"RebuildsFromTheWizard", onT1([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ClickTreeNode(e, s("DB.R.amount"));
             f.RebuildInEditor(e, s("Merge2"), {s("Output12")});
             f.scripted.answer(MsgResult::OK);
         })},
        {"RebuildsTwiceAfterATake", onT2([](EditingPaths& f, ActivityEditorWindow& e) {
             f.RebuildInEditor(e, s("Sum"));
             f.RebuildInEditor(e, s("Sum"));
         })},
        {"WritesItsDescriptionAndLdl", onT1([](EditingPaths& f, ActivityEditorWindow& e) {
             f.TypeDescription(e, s("Orders of the day"));
             f.TypeLdl(e, s(" % checked"));
         })},
        {"AppliesThenChangesMore", onT1([](EditingPaths& f, ActivityEditorWindow& e) {
             f.ClickTreeNode(e, s("DB.R.amount"));
             f.Apply(e);
             f.ListButton(e, MemberListInputs, s("R_amount"), "MoveTopB");
         })},
    };
}

// On "Base": R (id, cust_id, amount from ORDERS) feeds T1; W (cust_id,
// total from TOTALS) is fed by T2.
std::vector<EditingPath> EditingPaths::RecordSetEditor()
{
    const auto onR = [](const std::function<void(EditingPaths&, RecordSetProp&)>& steps) {
        return [steps](EditingPaths& f) { f.EditRecordSet(s("R"), [&](RecordSetProp& editor) { steps(f, editor); }); };
    };
    return {
        {"AddsAnAttribute", onR([](EditingPaths& f, RecordSetProp& e) { f.ClickSourceColumn(e, s("SRC.ORDERS.note")); })},
        {"AddsAnAttributeTheSentenceFollows", onR([](EditingPaths& f, RecordSetProp& e) {
             f.ClickSourceColumn(e, s("SRC.ORDERS.note"));
             f.CreateSqlSentence(e);
         })},
        {"RemovesAnAttribute", onR([](EditingPaths& f, RecordSetProp& e) { f.RemoveAttribute(e, s("amount")); })},
        {"RemovesAnAttributeAnActivityTakes",
         onR([](EditingPaths& f, RecordSetProp& e) { f.RemoveAttribute(e, s("cust_id")); })},
        {"UnchecksAColumn", onR([](EditingPaths& f, RecordSetProp& e) { f.ClickSourceColumn(e, s("SRC.ORDERS.amount")); })},
        {"RenamesAnAttribute",
         onR([](EditingPaths& f, RecordSetProp& e) { f.RenameAttribute(e, s("amount"), s("value")); })},
        // In its place: the recordset's predicate keeps the order of its places.
        {"RenamesAnAttributeAnActivityTakes",
         [onR](EditingPaths& f) {
             onR([](EditingPaths& f, RecordSetProp& e) { f.RenameAttribute(e, s("id"), s("order_id")); })(f);
             QStringList keys;
             for (const auto& attribute :
                  *dynamic_cast<RecordSetProperties&>(*f.Node(s("R"))->Properties()).RecordSet_Outputs())
                 keys << attribute->Key;
             EXPECT_EQ(keys, (QStringList{s("order_id"), s("cust_id"), s("amount")}));
         }},
        // A zero-width space shows nothing: cust_id is taken.
        {"RefusesANameApartOnlyByAZeroWidthSpace", onR([](EditingPaths& f, RecordSetProp& e) {
             f.scripted.answer(MsgResult::OK);
             EXPECT_FALSE(e.RenameItem(*e.AttList(0).Find(s("SRC.ORDERS.amount")), s("cust_id\u200b")));
             EXPECT_EQ(f.scripted.last().text, s("THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!"));
             f.RenameAttribute(e, s("amount"), s("value"));
         })},
        {"MovesAnAttribute", onR([](EditingPaths& f, RecordSetProp& e) { f.MoveAttribute(e, s("amount"), "MoveTopB"); })},
        {"TypesItsSentence", onR([](EditingPaths& f, RecordSetProp& e) { f.TypeSql(e, s(" -- today")); })},
        {"IsRenamed", onR([](EditingPaths& f, RecordSetProp& e) { f.NameRecordSet(e, s("Orders")); })},
        // W has a cust_id: the box refuses CUSTOMERS' own, the others go.
        {"TakesATable", [](EditingPaths& f) {
             f.EditRecordSet(s("W"), [&f](RecordSetProp& e) {
                 f.scripted.answer(MsgResult::OK);
                 f.ClickSourceColumn(e, s("SRC.CUSTOMERS"));
                 EXPECT_EQ(f.scripted.last().text, s("THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!"));
             });
         }},
    };
}

// On "Base": nodes placed, moved, deleted and named, edges drawn and deleted.
std::vector<EditingPath> EditingPaths::CanvasPaths()
{
    return {
        {"PlacesARecordSetAndAnActivity",
         [](EditingPaths& f) {
             f.PlaceRecordSet(s("C"), 1500, 7000, {s("SRC.CUSTOMERS")}, false);
             f.PlaceActivity(s("T3"), 4500, 7000, "Selection", {s("DB.C"), s("GRAPH.T2.Output11")});
             f.DrawEdge("Provider", s("C"), s("T3"));
             f.DrawEdge("Provider", s("T2"), s("T3"));
         }},
        {"PlacesACommentAndALog",
         [](EditingPaths& f) {
             const auto comment = f.Place("Comment", 10000, 7000);
             f.WriteComment(comment->KeyName(), s("Totals by customer"));
             f.DrawEdge("Description", comment->KeyName(), s("T2"));
             f.Place("Log", 13000, 7000);
         }},
        {"DrawsEdges",
         [](EditingPaths& f) {
             f.DrawEdge("Provider", s("R"), s("T2"));
             f.DrawEdge("Description", s("Comment4"), s("T2"));
         }},
        {"MovesNodes",
         [](EditingPaths& f) {
             f.MoveNode(s("T1"), 4500, 3000);
             f.MoveNode(s("LOG5"), 9000, 6000);
             f.MoveNode(s("Comment4"), 1500, 6000);
         }},
        {"ResizesANode", [](EditingPaths& f) { f.ResizeNode(s("T2"), 600); }},
        {"DeletesAnActivity", [](EditingPaths& f) { f.DeleteNode(s("T2")); }},
        {"DeletesARecordSet", [](EditingPaths& f) { f.DeleteNode(s("R")); }},
        {"DeletesACommentAndALog",
         [](EditingPaths& f) {
             f.DeleteNode(s("Comment4"));
             f.DeleteNode(s("LOG5"));
         }},
        {"DeletesEdges",
         [](EditingPaths& f) {
             f.DeleteEdge(s("T2"), s("W"));
             f.DeleteEdge(s("Comment4"), s("T1"));
         }},
        {"RewritesAComment", [](EditingPaths& f) { f.WriteComment(s("Comment4"), s("Loads yesterday's orders")); }},
    };
}

// On "Base": the zoom on T1 shows R's attributes, T1's members and T2's
// inputs; the zoom on T2 shows T1's outputs, T2's members and W's attributes.
// Each row applies with "Close Zooming" answered Yes, or with "Save Changes".
std::vector<EditingPath> EditingPaths::ZoomPaths()
{
    const auto onZoom = [](const char* activity, const std::function<void(EditingPaths&)>& steps,
                           bool saveChanges = false) {
        return [=](EditingPaths& f) {
            f.OpenZoom(s(activity));
            steps(f);
            if (saveChanges) {
                f.SaveZoomChanges();
                f.CloseZoom(false);
            } else {
                f.CloseZoom(true);
            }
        };
    };
    // A function of that type placed on the zoom and filed under T1.
    const auto filesFunction = [](const char* name, const char* type, double left, double top) {
        return [=](EditingPaths& f) {
            f.PlaceOnZoom("Function", left, top);
            f.FillDialog(s(name), s(type));
            f.DrawZoomEdge("PartOf", s("T1"), s(name));
        };
    };
    return {
        {"DrawsAProvider", onZoom("T2", [](EditingPaths& f) {
             f.DrawZoomEdge("Provider", s("T2.OUT.T1_R_cust_id"), s("W.cust_id"));
         })},
        {"DrawsAProviderAndSavesChanges", onZoom("T2", [](EditingPaths& f) {
             f.DrawZoomEdge("Provider", s("T2.OUT.T1_R_cust_id"), s("W.cust_id"));
         }, true)},
        {"RemovesAProvider", onZoom("T1", [](EditingPaths& f) {
             f.DeleteZoomEdge(s("R.id"), s("T1.IN.R_id"));
         })},
        {"RemovesAPassThrough", onZoom("T1", [](EditingPaths& f) {
             f.DeleteZoomEdge(s("T1.IN.R_cust_id"), s("T1.OUT.R_cust_id"));
         })},
        {"DeletesAnInput", onZoom("T1", [](EditingPaths& f) { f.DeleteZoomNode(s("T1.IN.R_cust_id")); })},
        {"DeletesAnOutput", onZoom("T1", [](EditingPaths& f) { f.DeleteZoomNode(s("T1.OUT.Output11")); })},
        {"DeletesAFunction", onZoom("T1", [](EditingPaths& f) { f.DeleteZoomNode(s("Merge")); })},
        {"RenamesAnOutput", onZoom("T1", [](EditingPaths& f) { f.NameInDialog(s("T1.OUT.Output11"), s("Total")); })},
        {"RenamesAnOutputAndSavesChanges",
         onZoom("T1", [](EditingPaths& f) { f.NameInDialog(s("T1.OUT.Output11"), s("Total")); }, true)},
        // A recordset attribute named on the zoom takes the name as its key,
        // as its editor renames it, and the inputs that take it name it so.
        {"RenamesARecordSetAttributeTheActivityTakes",
         [onZoom](EditingPaths& f) {
             onZoom("T1", [](EditingPaths& f) { f.NameInDialog(s("R.id"), s("order_id")); })(f);
             auto& r = dynamic_cast<RecordSetProperties&>(*f.Node(s("R"))->Properties());
             EXPECT_EQ(r.RecordSet_Outputs()->Find(s("id")), nullptr);
             const auto renamed = r.RecordSet_Outputs()->Find(s("order_id"));
             const auto input = f.CanvasMember(s("T1.IN.R_id"));
             EXPECT_NE(renamed, nullptr);
             EXPECT_NE(input, nullptr);
             if (!renamed || !input)
                 return;
             EXPECT_EQ(renamed->Attribute_Name, s("order_id"));
             EXPECT_NE(dynamic_cast<AttributeProperties&>(*input).ProvidedFrom()->Item(s("R.order_id")), nullptr);
         }},
        {"RenamesARecordSetAttributeAndSavesChanges",
         onZoom("T1", [](EditingPaths& f) { f.NameInDialog(s("R.amount"), s("value")); }, true)},
        {"RenamesAnAttributeOfTheRecordSetItFeeds",
         onZoom("T2", [](EditingPaths& f) { f.NameInDialog(s("W.total"), s("grand")); })},
        {"AddsAConstantRegulatingANewParameter", onZoom("T1", [](EditingPaths& f) {
             f.PlaceOnZoom("Constant", 1500, 6000);
             f.FillDialog(s("rate"), s("INTEGER"));
             f.PlaceOnZoom("Parameter", 6000, 6000);
             f.FillDialog(s("p2"), s("INTEGER"));
             f.DrawZoomEdge("PartOf", s("T1"), s("p2"));
             f.DrawZoomEdge("Regulator", s("rate"), s("T1.PARAM.p2"));
         })},
        {"AddsAFunction", onZoom("T1", filesFunction("F9", "Transform", 9000, 6000))},
        // F9 stored with its parameters, then F10 beside it: the function
        // list is stored anew, F9's parameters with it.
        {"AddsAFunctionBesideAStoredOne",
         [onZoom, filesFunction](EditingPaths& f) {
             onZoom("T1", filesFunction("F9", "Transform", 9000, 6000))(f);
             f.ToolBarSave();
             onZoom("T1", filesFunction("F10", "Combine", 12000, 9000))(f);
         }},
        {"RenamesAConstant", onZoom("T1", [](EditingPaths& f) { f.NameInDialog(s("10"), s("rate")); })},
        {"DrawsARegulatorFromAnInput", onZoom("T1", [](EditingPaths& f) {
             f.PlaceOnZoom("Parameter", 6000, 6000);
             f.FillDialog(s("limit"), s("INTEGER"));
             f.DrawZoomEdge("PartOf", s("T1"), s("limit"));
             f.DrawZoomEdge("Regulator", s("T1.IN.R_cust_id"), s("T1.PARAM.limit"));
         })},
        {"RenamesAFunctionOfItsOwn", onZoom("T1", [](EditingPaths& f) {
             f.PlaceOnZoom("Function", 9000, 6000);
             f.FillDialog(s("F9"), s("Transform"));
             f.NameInDialog(s("F9"), s("F10"));
             f.DrawZoomEdge("PartOf", s("T1"), s("F10"));
         })},
        {"TakesAFieldInTheActivityEditorOnTheZoom", onZoom("T1", [](EditingPaths& f) {
             f.DoubleClickZoomNode(s("T1"));
             ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
             f.ClickTreeNode(editor, s("DB.R.amount"));
             f.ApplyAndClose(editor);
         })},
        {"AddsAnAttributeInTheRecordSetEditorOnTheZoom", onZoom("T1", [](EditingPaths& f) {
             f.DoubleClickZoomNode(s("R"));
             RecordSetProp& editor = *RecordSetProp::Loaded();
             f.ShowSourceDatabase(editor);
             f.ClickSourceColumn(editor, s("SRC.ORDERS.note"));
             f.OkRecordSetEditor(editor);
         })},
        {"FilesAFreeAttribute", onZoom("T1", [](EditingPaths& f) {
             f.PlaceOnZoom("Attribute", 9000, 6000);
             f.FillDialog(s("extra"), s("INTEGER"));
             f.DrawZoomEdge("PartOf", s("T1"), s("extra"));
         })},
        // What another activity holds: the activity gets one of its own, and
        // the other keeps its own.
        {"FilesAnotherActivitysInput",
         [onZoom](EditingPaths& f) {
             onZoom("T1", [](EditingPaths& f) { f.DrawZoomEdge("PartOf", s("T1"), s("T2.IN.T1_R_id")); })(f);
             f.ExpectMembersApart(s("T1.IN.T1_R_id"), s("T2.IN.T1_R_id"));
         }},
        // T2's outputs bear the names of T1's it passes on: one it does not.
        {"FilesAnotherActivitysOutput",
         [onZoom](EditingPaths& f) {
             f.EditActivity(s("T1"), [&f](ActivityEditorWindow& e) { f.ClickTreeNode(e, s("DB.R.amount")); });
             f.ToolBarSave();
             onZoom("T2", [](EditingPaths& f) { f.DrawZoomEdge("PartOf", s("T2"), s("T1.OUT.R_amount"), true); })(f);
             f.ExpectMembersApart(s("T2.OUT.R_amount"), s("T1.OUT.R_amount"));
         }},
        // T2 has a parameter c of its own: one it has not, stored first.
        {"FilesAnotherActivitysParameter",
         [onZoom](EditingPaths& f) {
             onZoom("T1", [](EditingPaths& f) {
                 f.PlaceOnZoom("Parameter", 6000, 6000);
                 f.FillDialog(s("limit"), s("INTEGER"));
                 f.DrawZoomEdge("PartOf", s("T1"), s("limit"));
             })(f);
             f.ToolBarSave();
             onZoom("T1", [](EditingPaths& f) { f.DrawZoomEdge("PartOf", s("T2"), s("T1.PARAM.limit")); })(f);
             f.ExpectMembersApart(s("T2.PARAM.limit"), s("T1.PARAM.limit"));
         }},
        {"AttachesAnotherActivitysFunction",
         [onZoom](EditingPaths& f) {
             onZoom("T1", [](EditingPaths& f) { f.DrawZoomEdge("PartOf", s("T2"), s("Merge")); })(f);
             auto& t1 = dynamic_cast<ActivityProperties&>(*f.Node(s("T1"))->Properties());
             auto& t2 = dynamic_cast<ActivityProperties&>(*f.Node(s("T2"))->Properties());
             const auto merge = t1.Act_Functions()->Find(s("Merge"));
             const auto copy = t2.Act_Functions()->Find(s("Merge_2"));
             EXPECT_NE(merge, nullptr);
             EXPECT_NE(copy, nullptr);
             if (!merge || !copy)
                 return;
             EXPECT_EQ(merge->ParentKeyName(), s("T1"));
             EXPECT_NE(merge->FunctionID, 0);
             EXPECT_EQ(copy->ParentKeyName(), s("T2"));
             EXPECT_EQ(copy->FunctionID, 0);
         }},
        {"TakesAnotherActivitysFunctionInItsEditorOnTheZoom",
         [onZoom](EditingPaths& f) {
             onZoom("T1", [](EditingPaths& f) {
                 f.DoubleClickZoomNode(s("T2"));
                 ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
                 f.ShowTab(editor, MemberListParameters);
                 f.ClickTreeNode(editor, s("GRAPH.Merge"));
                 f.ApplyAndClose(editor);
             })(f);
             auto& t1 = dynamic_cast<ActivityProperties&>(*f.Node(s("T1"))->Properties());
             auto& t2 = dynamic_cast<ActivityProperties&>(*f.Node(s("T2"))->Properties());
             const auto merge = t1.Act_Functions()->Find(s("Merge"));
             const auto taken = t2.Act_Functions()->Find(s("Merge"));
             EXPECT_NE(merge, nullptr);
             EXPECT_NE(taken, nullptr);
             if (!merge || !taken)
                 return;
             EXPECT_NE(merge->FunctionID, 0);
             EXPECT_EQ(taken->FunctionID, 0);
         }},
    };
}

// The scenario's own name: a name exactly as a stored one stands finds that
// one first, though others differ from it only by blanks; characters that
// show nothing are blanks.
std::vector<EditingPath> EditingPaths::ScenarioNames()
{
    const auto apart = [](const char* name, const char* stored) {
        return [name, stored](EditingPaths& f) { f.StoredApart(s(name), s(stored)); };
    };
    const auto saveAsItself = [](const char* name) {
        return [name](EditingPaths& f) { f.SaveAsItsOwnName(s(name)); };
    };
    return {
        {"SavesAsItsOwnNameWithATrailingTab", saveAsItself("Side A"), apart("Side A", "Side A\t")},
        {"SavesAsItsOwnNameWithALeadingNoBreakSpace", saveAsItself("Side B"), apart("Side B", "\u00a0Side B")},
        {"SavesAsItsOwnNameWithATrailingIdeographicSpace", saveAsItself("Side C"),
         apart("Side C", "Side C\u3000")},
        // Its own name followed by a zero-width space is its own name: asked
        // about, No, and another name given.
        {"SavesAsItsNameWithAZeroWidthSpace",
         [](EditingPaths& f) {
             const QString name = f.Canvas().Caption();
             f.Canvas().MenuItem(s("SaveScenarioAsM"))->trigger();
             f.TypeName(name + s("\u200b"));
             f.scripted.clear();
             f.scripted.answer(MsgResult::No).answerInput(s("Side D")).answer(MsgResult::OK);
             f.ClickOk();
             ASSERT_EQ(f.scripted.calls().size(), 3u);
             EXPECT_EQ(f.scripted.calls()[0].text, s("This Scenario Allready Exists.Would You Like To Replace It?"));
             EXPECT_EQ(f.scripted.last().text, s("Saved"));
             EXPECT_EQ(f.Canvas().Caption(), s("Side D"));
         }},
    };
}

void EditingPaths::Run(const std::vector<EditingPath>& rows)
{
    for (const EditingPath& path : rows) {
        SCOPED_TRACE(path.id);
        const QString name = s(path.id);
        if (path.stored) {
            path.stored(*this);
        } else {
            BaseStored();
            LoadThroughDialog(s("Base"));
            SaveAsFromFileMenu(name);
            CloseCanvas();
            LoadThroughDialog(name);
            Canvas().SubWindow()->setGeometry(0, 0, 1500, 1000);
            // Saved once already, as the user's earlier work leaves it.
            ToolBarSave();
        }
        Canvas().SubWindow()->setGeometry(0, 0, 1500, 1000);
        scripted.clear();
        const Kept untouched = Keep();
        if (!HasFatalFailure())
            path.edit(*this);
        if (!HasFatalFailure()) {
            EXPECT_EQ(ActivityEditorWindow::Loaded(), nullptr);
            EXPECT_EQ(RecordSetProp::Loaded(), nullptr);
            EXPECT_EQ(ZoomForm::Loaded(), nullptr);
            Kept before;
            SaveCloseLoad(before);
            EXPECT_NE(FirstDifference(untouched.image, before.image), QString()) << "the edit changed nothing";
            const Kept after = Keep();
            EXPECT_EQ(FirstDifference(before.image, after.image), QString());
            EXPECT_EQ(after.program, before.program);
        }
        CloseWhatIsOpen();
        CloseCanvas();
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(DanglingRows(), QStringList());
}

INSTANTIATE_REPOSITORY_TEST(EditingPaths);

TEST_P(EditingPaths, TakesAndRebuildsAtEarlierSteps) { Run(TakesAndRebuilds()); }
TEST_P(EditingPaths, TheActivityEditor) { Run(ActivityEditor()); }
TEST_P(EditingPaths, TheRecordSetEditor) { Run(RecordSetEditor()); }
TEST_P(EditingPaths, TheCanvas) { Run(CanvasPaths()); }
TEST_P(EditingPaths, TheZoom) { Run(ZoomPaths()); }
TEST_P(EditingPaths, ScenarioNames) { Run(ScenarioNames()); }
} // namespace
