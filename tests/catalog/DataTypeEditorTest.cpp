/*
 * Takes the data type editor through browsing, creating, renaming and deleting, starting each time
 * from the shipped catalog. Each test queues the answers to the prompts it expects, presses the
 * editor's buttons, and then compares the boxes shown, the mode, the selected entry and the rows
 * stored in DataTypes. The combo and the table keep the same order, so one list of names serves as
 * the expectation for both, changed by hand where a test adds, renames or removes a type.
 */
#include "CatalogEditorFixture.h"

#include "model/CatalogNames.h"

namespace {

// In stored order. The tests use these positions as combo indices, such as 1 for BOOLEAN, 3 for
// DATE and 7 for VARCHAR.
const QStringList kShippedDataTypes{"[DEFINED BY SOURCE]", "BOOLEAN", "CHAR", "DATE",
                                    "DECIMAL", "FLOAT", "INTEGER", "VARCHAR"};

} // namespace

TEST_P(CatalogEditorTest, DataTypesBrowseTheShippedCatalogOnItsFirstEntry)
{
    DBDataTypes& editor = OpenDataTypes();
    EXPECT_EQ(editor.windowTitle(), "EXISTING DATA TYPES");
    EXPECT_EQ(Items(editor.DataTypes()), kShippedDataTypes);
    EXPECT_EQ(editor.DataTypes().currentText(), "[DEFINED BY SOURCE]");
    EXPECT_TRUE(editor.But_EDIT().isEnabled());
    EXPECT_TRUE(editor.But_DELETE().isEnabled());
    EXPECT_TRUE(scripted.calls().empty());
}

// SAVE's checks, each leaving New mode and the typed text as they were.
TEST_P(CatalogEditorTest, DataTypeSaveRefusesAMissingNameAndDots)
{
    DBDataTypes& editor = OpenDataTypes();
    editor.But_NEW().click();
    // New mode starts out as saved, so SAVE has nothing to do and does not even complain about the
    // empty name.
    editor.But_SAVE().click(); // nothing changed yet
    EXPECT_TRUE(scripted.calls().empty());

    const struct {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"", "PLEASE GIVE A NAME FOR THIS DATA TYPE"},
        {"   ", "PLEASE GIVE A NAME FOR THIS DATA TYPE"},
        {"MY.TYPE", "DOTS ARE NOT ALLLOWED IN NAMES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The x makes sure the text really changes. Typing an empty name into an already empty box
        // would change nothing, and SAVE would pass over it as it did above.
        TypeInto(editor.txtDataTypeName(), QStringLiteral("x"));
        TypeInto(editor.txtDataTypeName(), QString::fromLatin1(c.name));
        scripted.answer(MsgResult::OK);
        editor.But_SAVE().click();
        ExpectBox(QString::fromLatin1(c.refusal), MsgIcon::Exclamation);
        EXPECT_EQ(editor.Mode(), CatalogMode::New);
        // The text stays just as typed, so the name of three blanks is refused but not trimmed in
        // the box.
        EXPECT_EQ(editor.txtDataTypeName().text(), c.name);
    }
    EXPECT_EQ(Rows("DataTypes", "DataType_name"), kShippedDataTypes);
}

TEST_P(CatalogEditorTest, ANewDataTypeIsBrowsedWhereItWasAppendedAndATakenNameIsNot)
{
    DBDataTypes& editor = OpenDataTypes();
    editor.But_NEW().click();
    TypeInto(editor.txtDataTypeName(), QStringLiteral("MONEY"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("DATA TYPE SAVED"), MsgIcon::Information);
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
    // The shipped types fill indices 0 to 7, so the appended one is browsed at 8.
    EXPECT_EQ(editor.DataTypes().currentIndex(), 8);
    EXPECT_EQ(editor.DataTypes().currentText(), "MONEY");
    EXPECT_EQ(Rows("DataTypes", "DataType_name"), kShippedDataTypes + QStringList{"MONEY"});

    editor.But_NEW().click();
    TypeInto(editor.txtDataTypeName(), QStringLiteral("VARCHAR"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("THE DATA TYPE's NAME SHOULD BE UNIQUE!"), MsgIcon::Critical);
    // A taken name in New mode ends in Browse mode with nothing selected, whereas a refused rename
    // stays in Edit mode.
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
    EXPECT_EQ(editor.DataTypes().count(), 9);
    EXPECT_EQ(editor.DataTypes().currentIndex(), -1);

    // With nothing chosen EDIT and DELETE do nothing.
    editor.But_EDIT().click();
    // No answer is queued for these clicks: with index -1 there is no entry to edit or to ask
    // about.
    editor.But_DELETE().click();
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(CatalogEditorTest, ARenameTheDatabaseRefusesLeavesTheEditUnsaved)
{
    DBDataTypes& editor = OpenDataTypes();
    editor.DataTypes().setCurrentIndex(7);
    editor.But_EDIT().click();
    ASSERT_EQ(editor.txtDataTypeName().text(), "VARCHAR");
    TypeInto(editor.txtDataTypeName(), QStringLiteral("TEXT"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    // messages() only reads the boxes. They are cleared by hand further down, before the next
    // ExpectBox, which accepts exactly one.
    const std::vector<PromptCall> boxes = scripted.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    // Any critical message other than the success text will do here; the exact wording is checked
    // with the other renames.
    EXPECT_NE(boxes[0].text, "DATA TYPE UPDATED");
    EXPECT_FALSE(boxes[0].text.isEmpty());
    EXPECT_FALSE(editor.Saved());
    EXPECT_EQ(editor.Mode(), CatalogMode::Edit);
    EXPECT_EQ(Rows("DataTypes", "DataType_name"), kShippedDataTypes);

    const QString question =
        QStringLiteral("THIS DATA TYPE HAS NOT BEEN SAVED.\r\nARE YOU SURE YOU WANT TO EXIT WITHOUT SAVING?");
    scripted.clear();
    // Cancel keeps the edit open with its text. The second OK press, answered with OK, drops TEXT
    // and goes back to browsing VARCHAR.
    scripted.answer(MsgResult::Cancel);
    editor.But_OK().click();
    ExpectBox(question, MsgIcon::Exclamation, MsgButtons::OKCancel, QStringLiteral("Closing Scenario"));
    EXPECT_EQ(editor.Mode(), CatalogMode::Edit);

    scripted.answer(MsgResult::OK);
    editor.But_OK().click();
    ExpectBox(question, MsgIcon::Exclamation, MsgButtons::OKCancel, QStringLiteral("Closing Scenario"));
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
    EXPECT_EQ(editor.DataTypes().currentText(), "VARCHAR");
}

TEST_P(CatalogEditorTest, ADataTypeRenamedIsSavedOnceAndBrowsedInItsPlace)
{
    DBDataTypes& editor = OpenDataTypes();
    editor.DataTypes().setCurrentIndex(3);
    editor.But_EDIT().click();
    TypeInto(editor.txtDataTypeName(), QStringLiteral("DAY"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("DATA TYPE UPDATED"), MsgIcon::Information);
    EXPECT_TRUE(editor.Saved());
    // No answer is queued, since a SAVE right after a successful one must show no box at all.
    editor.But_SAVE().click();
    EXPECT_TRUE(scripted.calls().empty()) << "a second SAVE writes nothing";

    editor.But_OK().click();
    EXPECT_TRUE(scripted.calls().empty());
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
    // The renamed type keeps index 3, so the row was changed where it stood and not deleted and
    // appended again.
    EXPECT_EQ(editor.DataTypes().currentIndex(), 3);
    EXPECT_EQ(editor.DataTypes().currentText(), "DAY");
    QStringList expected = kShippedDataTypes;
    expected[3] = QStringLiteral("DAY");
    EXPECT_EQ(Rows("DataTypes", "DataType_name"), expected);
}

TEST_P(CatalogEditorTest, DeletingADataTypeAsksFirst)
{
    DBDataTypes& editor = OpenDataTypes();
    editor.DataTypes().setCurrentIndex(1);
    const QString question = QStringLiteral("ARE YOU SURE YOU WANT TO DELETE DATATYPE :BOOLEAN?");

    // No leaves both the rows and the selection alone, so the second press below still means
    // BOOLEAN.
    scripted.answer(MsgResult::No);
    editor.But_DELETE().click();
    ExpectBox(question, MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("DELETING DATATYPE"));
    EXPECT_EQ(Rows("DataTypes", "DataType_name"), kShippedDataTypes);
    EXPECT_EQ(editor.DataTypes().currentIndex(), 1);

    // The answers are used in order: Yes for the question, then OK for the notice that the type
    // was deleted.
    scripted.answer(MsgResult::Yes).answer(MsgResult::OK);
    editor.But_DELETE().click();
    // Two boxes are expected, so they are read directly; ExpectBox would fail on any count but
    // one.
    const std::vector<PromptCall> boxes = scripted.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "DATA TYPE DELETED");
    EXPECT_EQ(boxes[1].icon, MsgIcon::Information);
    QStringList expected = kShippedDataTypes;
    expected.removeAt(1);
    EXPECT_EQ(Rows("DataTypes", "DataType_name"), expected);
    EXPECT_EQ(Items(editor.DataTypes()), expected);
    // The deleted entry was at 1, and browsing starts over at the first entry instead of moving on
    // to CHAR, which now has that index.
    EXPECT_EQ(editor.DataTypes().currentIndex(), 0);
}
