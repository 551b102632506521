/*
 * Drives the function type editor through its own widgets and checks the window, the message boxes
 * and the rows left in FunctionTypes and FunctionTypesParams. The editor opens on entry 0,
 * Transform; members come in through the InOutProp dialog. Answers to message boxes must be queued
 * in scripted before the click that raises them, because the box comes up inside that click.
 * ExpectBox checks a box and takes it off the record, so an empty scripted.calls() at the end
 * means that no further box came up.
 */
#include "CatalogEditorFixture.h"

#include "platform/DialogDesign.h"

#include <QApplication>

namespace {

// Rows of the dialog's type list: row 7 turns the name "a" into "a(VARCHAR)", row 3 turns "x" into
// "x(DATE)". Another order of the catalog's data types would break both.
constexpr int kVarchar = 7;
constexpr int kDate = 3;

void Select(QListWidget& list, int row) { list.setCurrentRow(row); }

} // namespace

TEST_P(CatalogEditorTest, FunctionTypesBrowseAnEntryWithItsDescriptionAndMembers)
{
    DBFunctionType& editor = OpenFunctionTypes();
    EXPECT_EQ(editor.windowTitle(), "EXISTING FUNCTION TYPES");
    EXPECT_EQ(Items(editor.FunctionTypes()), QStringList({"Transform", "Combine", "[EMPTY]"}));
    EXPECT_EQ(editor.FunctionTypes().currentIndex(), 0);
    EXPECT_EQ(editor.txtFunctionTypeDescr().Text(), "Two inputs give two outputs");
    EXPECT_TRUE(editor.txtFunctionTypeDescr().isReadOnly());
    EXPECT_EQ(Items(editor.InputList()), QStringList({"Input11(VARCHAR)", "Input12(VARCHAR)"}));
    EXPECT_EQ(Items(editor.OutPutList()), QStringList({"Output11(VARCHAR)", "Output12(VARCHAR)"}));
    // The lists are 3420 design units high while browsing and shrink to 2985 in editing, when the
    // member buttons are on show.
    for (QListWidget* list : {&editor.InputList(), &editor.OutPutList()}) {
        EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(list->height(), DialogDesign::ClientSize(0, 3420).height());
        EXPECT_LE(list->geometry().bottom(), editor.But_NEW().y()) << "clear of the buttons";
    }
    for (QPushButton* button : {&editor.AddInput(), &editor.RemInput(), &editor.AddOutPut(), &editor.RemOutPut()})
        EXPECT_TRUE(button->isHidden());

    editor.FunctionTypes().setCurrentIndex(1);
    EXPECT_EQ(editor.txtFunctionTypeDescr().Text(), "Combines two inputs into two outputs");
    EXPECT_EQ(Items(editor.InputList()), QStringList({"Input21([DEFINED BY SOURCE])", "Input22(VARCHAR)"}));
    // A null override cursor means that Qt's cursor stack is empty: reading the entry took back as
    // many cursors as it set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is restored";

    // Editing keeps the members; a type with an output may get no other.
    editor.But_EDIT().click();
    EXPECT_EQ(Items(editor.InputList()), QStringList({"Input21([DEFINED BY SOURCE])", "Input22(VARCHAR)"}));
    EXPECT_FALSE(editor.txtFunctionTypeDescr().isReadOnly());
    EXPECT_TRUE(editor.InputList().isEnabled());
    EXPECT_EQ(editor.InputList().height(), DialogDesign::ClientSize(0, 2985).height());
    EXPECT_FALSE(editor.AddOutPut().isEnabled());
    EXPECT_FALSE(editor.AddInput().isHidden());
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(CatalogEditorTest, ANewFunctionTypeIsSavedWithItsMembersAndItsDescriptionKeepsOneBlank)
{
    DBFunctionType& editor = OpenFunctionTypes();
    editor.But_NEW().click();
    EXPECT_EQ(editor.txtFunctionTypeDescr().Text(), "Give A Description For This Function Type");
    EXPECT_TRUE(editor.InputList().isEnabled());
    EXPECT_EQ(editor.InputList().count(), 0);
    TypeInto(editor.txtFunctionTypeName(), QStringLiteral("Trim"));
    editor.txtFunctionTypeDescr().SetText(QStringLiteral("abc"));

    editor.AddInput().click();
    InOutProp* dialog = InOutProp::Loaded();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "INPUT's PROPERTIES");
    EXPECT_FALSE(editor.isEnabled()) << "the dialog disables the editor";
    dialog->InOutTypes().setCurrentIndex(kVarchar);
    TypeInto(dialog->txtInOutName(), QStringLiteral("a"));
    dialog->OK().click();
    EXPECT_EQ(InOutProp::Loaded(), nullptr);
    EXPECT_TRUE(editor.isEnabled());
    EXPECT_EQ(Items(editor.InputList()), QStringList({"a(VARCHAR)"}));

    scripted.answer(MsgResult::OK);
    // The name differs from "a" just in case and the type is another, yet it is refused: members
    // are told apart by name alone, ignoring case.
    AddMember(editor.AddInput(), kDate, QStringLiteral("A"));
    ExpectBox(QStringLiteral("AN OUTPUT WITH THIS NAME ALLREADY EXISTS!"), MsgIcon::Critical);
    ASSERT_NE(InOutProp::Loaded(), nullptr) << "the refusal keeps the dialog open";
    InOutProp::Loaded()->Cancel().click();
    EXPECT_EQ(Items(editor.InputList()), QStringList({"a(VARCHAR)"}));
    EXPECT_TRUE(editor.isEnabled());

    AddMember(editor.AddOutPut(), kVarchar, QStringLiteral("r"));
    // One output is the limit: "r" switches AddOutPut off, and removing it switches the button on
    // again. It is added a second time so that the save has an output.
    EXPECT_FALSE(editor.AddOutPut().isEnabled());
    Select(editor.OutPutList(), 0);
    editor.RemOutPut().click();
    EXPECT_TRUE(editor.AddOutPut().isEnabled());
    EXPECT_EQ(editor.OutPutList().count(), 0);
    AddMember(editor.AddOutPut(), kVarchar, QStringLiteral("r"));

    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("FUNCTION TYPE SAVED"), MsgIcon::Information);
    // Rows joins the columns with "|", so the stored description is " abc", with one blank in
    // front. Reading takes the blank off again, and the box shows "abc".
    EXPECT_EQ(Rows("FunctionTypes", "FunctionType_name,FunctionType_descr").last(), "Trim| abc");
    // The first eight rows are the catalog's own, two inputs and two outputs for Transform and the
    // same for Combine; what follows belongs to the new type.
    EXPECT_EQ(Rows("FunctionTypesParams", "FunctionType_name,Param_name,Param_type,param_kind").mid(8),
              QStringList({"Trim|a|VARCHAR|INPUT", "Trim|r|VARCHAR|OUTPUT"}));
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
    EXPECT_EQ(editor.FunctionTypes().currentIndex(), 3);
    EXPECT_EQ(editor.txtFunctionTypeDescr().Text(), "abc");

    editor.But_EDIT().click();
    TypeInto(editor.txtFunctionTypeName(), QStringLiteral("Trim2"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("FUNCTION TYPE UPDATED"), MsgIcon::Information);
    // The blank is still single after a second save; had reading left it in the box, the row would
    // now hold two.
    EXPECT_EQ(Rows("FunctionTypes", "FunctionType_name,FunctionType_descr").last(), "Trim2| abc");
    // Saving a new type returns to browsing, while saving a changed one stays in editing until OK
    // is pressed.
    EXPECT_EQ(editor.Mode(), CatalogMode::Edit);
    editor.But_OK().click();
    EXPECT_EQ(editor.FunctionTypes().currentText(), "Trim2");
    EXPECT_TRUE(scripted.calls().empty());
}

// Walks through what can stop a save: an empty description first, then the questions about inputs
// and outputs. The names taken at the start show that a save broken off writes nothing.
TEST_P(CatalogEditorTest, FunctionTypeSaveChecksTheDescriptionAndAsksAboutMissingMembers)
{
    DBFunctionType& editor = OpenFunctionTypes();
    const QStringList typesBefore = Rows("FunctionTypes", "FunctionType_name");
    editor.But_NEW().click();
    TypeInto(editor.txtFunctionTypeName(), QStringLiteral("Trim"));

    // The description is checked before the dot.
    editor.txtFunctionTypeDescr().SetText(QString());
    TypeInto(editor.txtFunctionTypeName(), QStringLiteral("Tr.im"));
    // An empty description and the dot in "Tr.im" are both present, but one answer is queued; the
    // box that comes shows which check runs first.
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("PLEASE GIVE A DESCRIPTION FOR THIS FUNCTION TYPE"), MsgIcon::Exclamation);
    TypeInto(editor.txtFunctionTypeName(), QStringLiteral("Trim"));
    editor.txtFunctionTypeDescr().SetText(QStringLiteral("abc"));

    const QString noInputs =
        QStringLiteral("THERE ARE NO INPUTS SET.\r\nARE YOU SURE YOU WANT TO SAVE THIS FUNCTION TYPE?");
    const QString noOutputs =
        QStringLiteral("THERE ARE NO OUTPUTS SET\r\n.ARE YOU SURE YOU WANT TO SAVE THIS FUNCTION TYPE?");
    scripted.answer(MsgResult::Cancel);
    editor.But_SAVE().click();
    ExpectBox(noInputs, MsgIcon::Question, MsgButtons::OKCancel);

    // Answers are used in the order they were queued: OK for the inputs, then Cancel for the
    // outputs.
    scripted.answer(MsgResult::OK).answer(MsgResult::Cancel);
    editor.But_SAVE().click();
    const std::vector<PromptCall> boxes = scripted.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, noOutputs);
    EXPECT_EQ(boxes[1].icon, MsgIcon::Question);
    EXPECT_EQ(boxes[1].buttons, MsgButtons::OKCancel);
    scripted.clear();
    EXPECT_EQ(editor.Mode(), CatalogMode::New);
    EXPECT_EQ(Rows("FunctionTypes", "FunctionType_name"), typesBefore);

    // Without members, after both questions.
    scripted.answer(MsgResult::OK).answer(MsgResult::OK).answer(MsgResult::OK);
    editor.But_SAVE().click();
    EXPECT_EQ(scripted.messages().back().text, "FUNCTION TYPE SAVED");
    scripted.clear();
    EXPECT_EQ(Rows("FunctionTypes", "FunctionType_name"), typesBefore + QStringList{"Trim"});
}

TEST_P(CatalogEditorTest, AMemberNameWithAParenthesisIsKeptWhole)
{
    DBFunctionType& editor = OpenFunctionTypes();
    editor.But_NEW().click();
    TypeInto(editor.txtFunctionTypeName(), QStringLiteral("Paren"));
    AddMember(editor.AddInput(), kVarchar, QStringLiteral("a(b"));
    AddMember(editor.AddOutPut(), kDate, QStringLiteral("x"));
    // The type stands after the last opening parenthesis. Cutting at the first would split this
    // entry into "a" and "b(VARCHAR)".
    EXPECT_EQ(Items(editor.InputList()), QStringList({"a(b(VARCHAR)"}));

    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("FUNCTION TYPE SAVED"), MsgIcon::Information);
    EXPECT_EQ(Rows("FunctionTypesParams", "FunctionType_name,Param_name,Param_type,param_kind").mid(8),
              QStringList({"Paren|a(b|VARCHAR|INPUT", "Paren|x|DATE|OUTPUT"}));
    EXPECT_EQ(Items(editor.InputList()), QStringList({"a(b(VARCHAR)"}));

    // Removed by its whole name, so "A(B" is free again.
    editor.But_EDIT().click();
    Select(editor.InputList(), 0);
    editor.RemInput().click();
    EXPECT_FALSE(editor.Saved());
    // "A(B" equals "a(b" when case is ignored, so a name left behind by the removal would bring
    // the duplicate refusal here.
    AddMember(editor.AddInput(), kDate, QStringLiteral("A(B"));
    EXPECT_EQ(Items(editor.InputList()), QStringList({"A(B(DATE)"}));
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(CatalogEditorTest, RemovingWithoutASelectedMemberDoesNothing)
{
    DBFunctionType& editor = OpenFunctionTypes();
    editor.But_EDIT().click();
    // Edit mode starts as saved and with no row selected, so a flag cleared below could come from
    // the Rem buttons alone.
    ASSERT_TRUE(editor.Saved());
    editor.RemInput().click();
    editor.RemOutPut().click();
    EXPECT_TRUE(editor.Saved());
    EXPECT_EQ(editor.InputList().count(), 2);
    EXPECT_FALSE(editor.AddOutPut().isEnabled());
}

TEST_P(CatalogEditorTest, DeletingAFunctionTypeThatActivityTypesUseIsRefused)
{
    DBFunctionType& editor = OpenFunctionTypes();
    // Yes answers the question and OK the refusal; the order of the two boxes shows that the
    // refusal comes after the user has confirmed.
    scripted.answer(MsgResult::Yes).answer(MsgResult::OK);
    editor.But_DELETE().click();
    const std::vector<PromptCall> boxes = scripted.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "ARE YOU SURE YOU WANT TO DELETE FUNCTION TYPE :Transform?");
    EXPECT_EQ(boxes[0].title, "DELETING DATATYPE");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes[1].text, "THIS FUNCTION IS USED BY OTHER SCENARIOS IN THE DATABASE AND CANNOT BE DELETED!");
    EXPECT_EQ(boxes[1].icon, MsgIcon::Critical);
    EXPECT_EQ(Rows("FunctionTypes", "FunctionType_name"), QStringList({"Transform", "Combine", "[EMPTY]"}));
    EXPECT_EQ(editor.FunctionTypes().currentIndex(), 0);
}

TEST_P(CatalogEditorTest, AFunctionTypeThatCannotBeReadLeavesTheWindowAsItWas)
{
    DBFunctionType& editor = OpenFunctionTypes();
    const QStringList inputs = Items(editor.InputList());
    // Cut off after the first entry was read, so the failure falls on the change to entry 1.
    makeRepositoryUnreachable();

    scripted.answer(MsgResult::OK);
    editor.FunctionTypes().setCurrentIndex(1);
    const std::vector<PromptCall> boxes = scripted.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(boxes[0].text.isEmpty());
    // The list box goes back to 0 to agree with the texts still shown. One box came up in all, so
    // going back did not bring a second failure.
    EXPECT_EQ(editor.FunctionTypes().currentIndex(), 0);
    EXPECT_EQ(editor.txtFunctionTypeDescr().Text(), "Two inputs give two outputs");
    EXPECT_EQ(Items(editor.InputList()), inputs);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is restored";
}

TEST_P(CatalogEditorTest, TheDescriptionBoxGivesCrLfLineBreaks)
{
    DBFunctionType& editor = OpenFunctionTypes();
    editor.But_NEW().click();
    TypeInto(editor.txtFunctionTypeName(), QStringLiteral("Lines"));
    editor.txtFunctionTypeDescr().SetText(QStringLiteral("one\r\ntwo"));
    // Inside the text box a line break is a single "\n", yet the save below writes "\r\n". Saving
    // the plain text as it stands here would lose the "\r".
    EXPECT_EQ(editor.txtFunctionTypeDescr().toPlainText(), "one\ntwo");
    AddMember(editor.AddInput(), kVarchar, QStringLiteral("i"));
    AddMember(editor.AddOutPut(), kVarchar, QStringLiteral("o"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    EXPECT_EQ(Rows("FunctionTypes", "FunctionType_name,FunctionType_descr").last(), "Lines| one\r\ntwo");
}
