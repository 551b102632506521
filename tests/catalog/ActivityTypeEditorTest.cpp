/*
 * Drives the activity type editor through its buttons, boxes and keys, then compares what it shows
 * with the rows in the catalog tables. The window moves between Browse, New and Edit, and Saved()
 * tells whether the user has changed anything since the mode was entered or the type was stored.
 * Message boxes are answered by a script: the answer is queued before the action that raises the
 * box, and ExpectBox then checks it and leaves the log empty, which the later checks for no calls
 * rely on. Stored rows come back as text with the columns joined by a bar.
 */
#include "repositorywindows/ScenarioWindows.h"
#include "CatalogEditorFixture.h"

#include "MainWindowFixture.h"

#include "canvas/DrawForm.h"
#include "catalog/DBActTypesResizeFunctions.h"
#include "model/CatalogNames.h"
#include "platform/DialogDesign.h"
#include "platform/TwipsGeometry.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "shell/TestGraph.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

namespace {

// Compared whole with the LDL box, so it must match the catalog row character for character,
// blanks included.
const char* const kTransformationLdl = "A_OUT([k<arityOf(a_out)+1]{A_OUT_$k$, }@Output11, @Output12) <- "
                                       "A_IN1(A_IN1_1[1<k<arityOf(a_in1)+1]{, A_IN1_$k$}), "
                                       "@f(A_IN1_1, @c, @Output11, @Output12).";
// The order here fixes the order of the fields in the expected rows, for example name first and
// LDL last.
const char* const kTypeColumns = "ActivityType_name,ActivityType_descr,ActivityType_SQL,ActivityType_SchemaNo,"
                                 "ActivityType_ProviderSem,ActivityType_ConsumerSem,ActivityType_LDL";

// The six semantics options and the two schema ones, set or not, in the order
// "1", ">1", "SELECT", "DELETE", "APPEND", "OVERWRITE".
QString Options(const DBActTypes& editor)
{
    // Each pair is written as two characters, x for a set option. Schema 1, provider 2 and
    // consumer 1 give "x--xx-"; a pair with neither set gives "--".
    QString shown;
    for (int i = 0; i < 2; ++i)
        shown += editor.RsNoOption(i).isChecked() ? u'x' : u'-';
    for (int i = 0; i < 2; ++i)
        shown += editor.ProvSemOption(i).isChecked() ? u'x' : u'-';
    for (int i = 0; i < 2; ++i)
        shown += editor.ConsSemOption(i).isChecked() ? u'x' : u'-';
    return shown;
}

QList<QRadioButton*> AllOptions(const DBActTypes& editor)
{
    // The three pairs are interleaved here, which is fine for checks that treat all six alike but
    // does not match the order Options uses.
    QList<QRadioButton*> options;
    for (int i = 0; i < 2; ++i)
        options << &editor.RsNoOption(i) << &editor.ProvSemOption(i) << &editor.ConsSemOption(i);
    return options;
}

QList<QPushButton*> MemberButtons(const DBActTypes& editor)
{
    return {&editor.AddParam(),  &editor.RemParam(),    &editor.AddOutPut(),
            &editor.RemOutPut(), &editor.AddFunction(), &editor.RemFunction()};
}

// On the option's mark, where a click takes.
void Click(QRadioButton& option) { QTest::mouseClick(&option, Qt::LeftButton, {}, QPoint(8, option.height() / 2)); }

// Pixels are whole, so a width that went from twips to pixels and back can be off by up to about a
// pixel.
double TwipsWidth(const QWidget& w) { return TwipsGeometry::TwipsX(w.width()); }

} // namespace

TEST_P(CatalogEditorTest, AnEmptyActivityTypeCatalogShowsTheDesignTexts)
{
    // Rows that name a type are deleted before the types, so no parameter or function is left
    // referring to a missing type.
    for (const char* table : {"ActivityTypesParams", "ActivityTypesFunctions", "ActivityTypes"})
        connect().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    DBActTypes& editor = OpenActivityTypes();
    EXPECT_EQ(editor.windowTitle(), "EXISTING ACTIVITY TYPES");
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
    EXPECT_EQ(editor.ActTypes().count(), 0);
    EXPECT_FALSE(editor.But_EDIT().isEnabled());
    EXPECT_FALSE(editor.But_DELETE().isEnabled());
    // With no row to load, the description keeps its design text, trailing line break included.
    EXPECT_EQ(editor.txtActTypeDescr().Text(), "Describe this Activity type\r\n");
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(CatalogEditorTest, TheShippedCatalogShowsTransformationReadOnly)
{
    DBActTypes& editor = OpenActivityTypes();
    EXPECT_EQ(editor.windowTitle(), "EXISTING ACTIVITY TYPES");
    // The names come in stored order, not sorted. Other tests rely on it: combo index 1 is
    // Combination and row 2 of the table is Selection.
    EXPECT_EQ(Items(editor.ActTypes()), QStringList({"Transformation", "Combination", "Selection"}));
    EXPECT_EQ(editor.ActTypes().currentText(), "Transformation");
    EXPECT_EQ(editor.txtLDL().Text(), kTransformationLdl);
    EXPECT_EQ(editor.txtActTypeDescr().Text(), "Transforms the rows of one input");
    EXPECT_EQ(Options(editor), "x-----");
    EXPECT_EQ(Items(editor.ParamList()), QStringList({"Param11(INTEGER)"}));
    EXPECT_EQ(Items(editor.OutPutList()), QStringList({"Output11(VARCHAR)", "Output12(CHAR)"}));
    EXPECT_EQ(Items(editor.FunctionList()), QStringList({"Fun11(Transform)"}));
    EXPECT_FALSE(editor.ControlsState());
    for (QListWidget* list : {&editor.ParamList(), &editor.OutPutList(), &editor.FunctionList()}) {
        EXPECT_FALSE(list->isEnabled());
        // The tolerance of 15 twips is one pixel at 96 dpi, enough to absorb the conversion.
        EXPECT_NEAR(TwipsWidth(*list), TwipsWidth(editor.RightCont()) - 25, 15) << "25 twips narrower";
    }
    for (QRadioButton* option : AllOptions(editor))
        EXPECT_FALSE(option->isEnabled());
    for (QPushButton* button : MemberButtons(editor))
        EXPECT_TRUE(button->isHidden());
    // Read-only rather than disabled, because a disabled box would not let the user scroll a long
    // text.
    EXPECT_TRUE(editor.txtLDL().isReadOnly());
    EXPECT_TRUE(editor.txtLDL().isEnabled()) << "it can be scrolled";
    EXPECT_TRUE(editor.txtSQL().isHidden());
    // OK alone, centred; CANCEL hidden.
    EXPECT_FALSE(editor.But_OK().isHidden());
    EXPECT_EQ(editor.But_OK().x(), PixelLeft(540));
    EXPECT_TRUE(editor.But_Cancel().isHidden());

    // Changing the index is enough to load the type. Combination has the schema option for more
    // than one set, so the mark moves to the second place.
    editor.ActTypes().setCurrentIndex(1);
    EXPECT_EQ(Options(editor), "-x----");
    EXPECT_EQ(Items(editor.FunctionList()), QStringList({"Fun21(Transform)", "Fun22(Combine)"}));
    // A null override cursor shows that loading took back whatever cursor it set; one left on the
    // stack would stay over the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(CatalogEditorTest, EachActivityTypeModeShowsItsRow)
{
    // The same window passes through all three modes in turn, so each mode has to both show its
    // own controls and hide those of the mode before it.
    DBActTypes& editor = OpenActivityTypes();
    const struct {
        CatalogMode mode;
        const char* caption;
        bool okShown;
        double okLeft;
        bool cancelShown;
        double cancelLeft;
    } rows[] = {
        {CatalogMode::New, "CREATE NEW ACTIVITY TYPE", false, 0, true, 540},
        {CatalogMode::Edit, "EDIT ACTIVITY TYPE", true, 0, true, 1067.5},
        {CatalogMode::Browse, "EXISTING ACTIVITY TYPES", true, 540, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        // The methods are called directly rather than through the buttons, because some buttons
        // are hidden in the mode being left.
        row.mode == CatalogMode::New    ? editor.NewActivityType()
        : row.mode == CatalogMode::Edit ? editor.EditActivityType(0)
                                        : editor.ShowActivityTypes(0);
        const bool editing = row.mode != CatalogMode::Browse;
        EXPECT_EQ(editor.windowTitle(), row.caption);
        EXPECT_EQ(editor.ControlsState(), editing);
        EXPECT_EQ(editor.ActTypes().isHidden(), editing);
        EXPECT_EQ(editor.txtActTypeName().isHidden(), !editing);
        EXPECT_EQ(editor.But_SAVE().isHidden(), !editing);
        EXPECT_EQ(editor.But_SAVE().geometry(), editor.But_EDIT().geometry()) << "SAVE in EDIT's place";
        for (QPushButton* button : {&editor.But_NEW(), &editor.But_EDIT(), &editor.But_DELETE()})
            EXPECT_EQ(button->isHidden(), editing);
        EXPECT_EQ(!editor.But_OK().isHidden(), row.okShown);
        // The position is compared only for a shown button. A zero is a real left edge for OK in
        // Edit but a mere filler in New, where OK is hidden.
        if (row.okShown) {
            EXPECT_EQ(editor.But_OK().x(), PixelLeft(row.okLeft));
        }
        EXPECT_EQ(!editor.But_Cancel().isHidden(), row.cancelShown);
        if (row.cancelShown) {
            EXPECT_EQ(editor.But_Cancel().x(), PixelLeft(row.cancelLeft));
        }
        for (QRadioButton* option : AllOptions(editor))
            EXPECT_EQ(option->isEnabled(), editing);
        for (QPushButton* button : MemberButtons(editor))
            EXPECT_EQ(button->isHidden(), !editing);
        for (QListWidget* list : {&editor.ParamList(), &editor.OutPutList(), &editor.FunctionList()}) {
            EXPECT_EQ(list->isEnabled(), editing);
            // The expected width is worked out in twips from the container's actual pixel width
            // and turned back into pixels, so it follows the same rounding as the window.
            EXPECT_EQ(list->width(), TwipsGeometry::PixelX(MemberListWidth(TwipsWidth(editor.RightCont()), editing)));
        }
        EXPECT_EQ(editor.txtActTypeDescr().isReadOnly(), !editing);
        // Filling the fields from code must not count as a change by the user, or leaving an
        // untouched type would raise the question about saving.
        EXPECT_TRUE(editor.Saved());
    }
}

TEST_P(CatalogEditorTest, ANewActivityTypeNamedOnlyIsStoredWithTheDefaultTextsAndTheOptionsShownBefore)
{
    DBActTypes& editor = OpenActivityTypes();
    editor.But_NEW().click();
    EXPECT_EQ(editor.txtActTypeDescr().Text(), "Give A Description For This Activity Type");
    EXPECT_TRUE(editor.txtLDL().Text().isEmpty());
    EXPECT_EQ(editor.ParamList().count(), 0);
    // New empties the texts and lists but leaves the options alone, so what gets stored depends on
    // the type that was showing. Here that is Transformation, hence schema 1 and both semantics 0
    // in the row below.
    EXPECT_EQ(Options(editor), "x-----") << "the options of the type shown before";
    TypeInto(editor.txtActTypeName(), QStringLiteral("Merge"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("Activity TYPE SAVED"), MsgIcon::Information);
    // The description is stored with a blank in front, and the empty SQL and LDL texts are each
    // stored as a single blank.
    EXPECT_EQ(Rows("ActivityTypes", kTypeColumns).last().toStdString(),
              "Merge| Give A Description For This Activity Type| |1|0|0| ");
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
    // The new type goes to the end of the list, index 3 after the three shipped ones, and becomes
    // the current one.
    EXPECT_EQ(editor.ActTypes().currentIndex(), 3);
    EXPECT_EQ(editor.ActTypes().currentText(), "Merge");
    // Shown again without the blank its save put before it.
    EXPECT_EQ(editor.txtActTypeDescr().Text(), "Give A Description For This Activity Type");

    const QString question = QStringLiteral("ARE YOU SURE YOU WANT TO DELETE ACTIVITY TYPE :Merge?");
    // Answers are used in the order queued: Yes for the question, then OK for the notice that
    // follows the deletion.
    scripted.answer(MsgResult::Yes).answer(MsgResult::OK);
    editor.But_DELETE().click();
    const std::vector<PromptCall> boxes = scripted.messages();
    // An assertion rather than an expectation, since the lines below index into the list.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, question);
    EXPECT_EQ(boxes[0].title, "DELETING ACTIVITY TYPE");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes[1].text, "Activity TYPE DELETED");
    EXPECT_EQ(boxes[1].icon, MsgIcon::Information);
    // The deleted type was current, so the editor falls back to the first one.
    EXPECT_EQ(editor.ActTypes().currentIndex(), 0);
    EXPECT_EQ(Items(editor.ActTypes()), QStringList({"Transformation", "Combination", "Selection"}));
}

// Every refused case leaves the description empty, so "A.B" breaks two rules at once and shows
// that the dot is reported before the description.
TEST_P(CatalogEditorTest, ActivityTypeSaveChecksNameDotAndDescriptionInThatOrder)
{
    DBActTypes& editor = OpenActivityTypes();
    editor.But_NEW().click();
    // Saving an untouched new type is silent: not even the missing name is reported until
    // something has changed.
    editor.But_SAVE().click();
    EXPECT_TRUE(scripted.calls().empty()) << "nothing changed yet";
    const struct {
        const char* name;
        const char* description;
        const char* refusal;
    } cases[] = {
        {"", "", "PLEASE GIVE A NAME FOR THIS ACTIVITY TYPE"},
        {"   ", "", "PLEASE GIVE A NAME FOR THIS ACTIVITY TYPE"},
        {"A.B", "", "DOTS ARE NOT ALLLOWED IN NAMES"},
        {"AB", "", "PLEASE GIVE A DESCRIPTION FOR THIS ACTIVITY TYPE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        // Typing a letter first makes sure there is a change. Going straight to the empty name
        // could leave the box as it was, and an unchanged type is not checked at all.
        TypeInto(editor.txtActTypeName(), QStringLiteral("x"));
        TypeInto(editor.txtActTypeName(), QString::fromLatin1(c.name));
        editor.txtActTypeDescr().SetText(QString::fromLatin1(c.description));
        scripted.answer(MsgResult::OK);
        editor.But_SAVE().click();
        ExpectBox(QString::fromLatin1(c.refusal), MsgIcon::Exclamation);
        EXPECT_EQ(editor.Mode(), CatalogMode::New);
    }
    // Still the three shipped types, so no refused save wrote a row.
    EXPECT_EQ(Rows("ActivityTypes", "ActivityType_name").size(), 3);
}

TEST_P(CatalogEditorTest, OptionsShowTheirCodesAndOnlyAClickChangesTheType)
{
    connect().exec(QStringLiteral("UPDATE ActivityTypes SET ActivityType_ProviderSem=2, ActivityType_ConsumerSem=1 "
                                  "WHERE ActivityType_name='Selection'"));
    connect().exec(QStringLiteral("UPDATE ActivityTypes SET ActivityType_SchemaNo=0 "
                                  "WHERE ActivityType_name='Combination'"));
    DBActTypes& editor = OpenActivityTypes();
    // Selection is shown first because it sets both semantics pairs. Only then can the next type
    // prove that code 0 clears them.
    editor.ActTypes().setCurrentIndex(2);
    EXPECT_EQ(Options(editor), "x--xx-");
    // A code that sets neither schema option leaves them; semantics 0 clears both.
    editor.ActTypes().setCurrentIndex(1);
    EXPECT_EQ(Options(editor), "x-----");

    editor.But_EDIT().click();
    // Loading the options into Edit mode must not look like a click, so the type still counts as
    // saved.
    ASSERT_TRUE(editor.Saved());
    Click(editor.ProvSemOption(0));
    EXPECT_EQ(Options(editor), "x-x---");
    EXPECT_FALSE(editor.Saved());
    Click(editor.ProvSemOption(1));
    EXPECT_EQ(Options(editor), "x--x--") << "one of the pair again";
    Click(editor.RsNoOption(1));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("Activity TYPE UPDATED"), MsgIcon::Information);
    // The row holds the codes of the clicked options: the second schema option is 2, the second
    // provider option is 2, and the consumer pair without a mark is 0.
    EXPECT_EQ(Rows("ActivityTypes", "ActivityType_SchemaNo,ActivityType_ProviderSem,ActivityType_ConsumerSem").at(1),
              "2|2|0");

    // Showing a type in Edit mode's wake changes nothing the user did.
    editor.But_OK().click();
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(CatalogEditorTest, EditingATypeAsksOnlyAfterAChangeAndSharesNamesBetweenParametersAndFunctions)
{
    DBActTypes& editor = OpenActivityTypes();
    editor.But_EDIT().click();
    EXPECT_EQ(editor.txtActTypeName().text(), "Transformation");
    scripted.answer(MsgResult::OK);
    // The name differs from the stored Param11 only in case and belongs to the other list, so this
    // covers both the caseless comparison and the names shared between lists.
    AddMember(editor.AddFunction(), 0, QStringLiteral("param11"));
    ExpectBox(QStringLiteral("A FUNCTION OR A PARAMETER WITH THIS NAME ALLREADY EXISTS!"), MsgIcon::Critical);
    // The dialog stays open after a refusal, so it has to be cancelled here. Cancelling adds
    // nothing and leaves the type unchanged.
    InOutProp::Loaded()->Cancel().click();
    EXPECT_TRUE(editor.Saved());

    // Scrolling moves the view without changing the text, so OK must leave Edit without asking.
    editor.txtLDL().verticalScrollBar()->setValue(1);
    editor.But_OK().click();
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse) << "no question after scrolling";
    EXPECT_TRUE(scripted.calls().empty());

    editor.But_EDIT().click();
    editor.txtLDL().appendPlainText(QStringLiteral("more"));
    // Cancel answers the question, not the edit: the editor stays in Edit mode with the added text
    // still unsaved.
    scripted.answer(MsgResult::Cancel);
    editor.But_OK().click();
    ExpectBox(QStringLiteral("THIS ACTIVITY TYPE HAS NOT BEEN SAVED.\r\nARE YOU SURE YOU WANT TO EXIT WITHOUT SAVING?"),
              MsgIcon::Exclamation, MsgButtons::OKCancel, QStringLiteral("Closing Scenario"));
    EXPECT_EQ(editor.Mode(), CatalogMode::Edit);

    // Removing a member without a selection does nothing; with one it
    // frees the name.
    editor.But_Cancel().click();
    // CANCEL gave up the appended text without a question, and entering Edit again starts from a
    // type that counts as saved.
    editor.But_EDIT().click();
    editor.RemParam().click();
    EXPECT_TRUE(editor.Saved());
    editor.ParamList().setCurrentRow(0);
    editor.RemParam().click();
    EXPECT_FALSE(editor.Saved());
    // The parameter is gone from the list but not yet from the database. That the name is accepted
    // shows that the check looks at the edited type, not at the stored rows.
    AddMember(editor.AddFunction(), 1, QStringLiteral("PARAM11"));
    EXPECT_EQ(Items(editor.FunctionList()), QStringList({"Fun11(Transform)", "PARAM11(Combine)"}));
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(CatalogEditorTest, WithTheDemoSavedAUsedTypeTakesANewDescriptionButNoNewName)
{
    // The type has to be in use by a stored scenario, so a graph is built on a canvas and saved
    // before the editor opens.
    ShowMainWindow();
    BuildTestGraph(10);
    ASSERT_NE(LoadedDrawForm(10), nullptr);
    scripted.answer(MsgResult::OK); // "Saved"
    ASSERT_TRUE(SaveCanvasScenario(*LoadedDrawForm(10), true));
    // Drops the box raised by saving the scenario, so that the checks below see the editor's own
    // boxes alone.
    scripted.clear();

    DBActTypes& editor = OpenActivityTypes();
    editor.But_EDIT().click();
    editor.txtActTypeDescr().SetText(QStringLiteral("Changes the rows"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("Activity TYPE UPDATED"), MsgIcon::Information);
    EXPECT_TRUE(editor.Saved());
    // Taken after the accepted save, as the state the refused rename must leave untouched.
    const QStringList rows = Rows("ActivityTypes", kTypeColumns);
    EXPECT_EQ(rows.first().section(u'|', 0, 1), "Transformation| Changes the rows");

    TypeInto(editor.txtActTypeName(), QStringLiteral("T2"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    const std::vector<PromptCall> boxes = scripted.messages();
    ASSERT_EQ(boxes.size(), 1u);
    // The wording of the refusal is left open. What matters is that it is critical and is not the
    // notice of success.
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_NE(boxes[0].text, "Activity TYPE UPDATED");
    scripted.clear();
    // The refused name stays in the editor as an unsaved change, so the user can correct it and
    // try again.
    EXPECT_FALSE(editor.Saved());
    EXPECT_EQ(editor.Mode(), CatalogMode::Edit);
    // Comparing all columns of all types also catches a save that failed halfway and left part of
    // its changes behind.
    EXPECT_EQ(Rows("ActivityTypes", kTypeColumns), rows);
}

// Colouring rewrites the text as well: the keywords and [inputs] turn upper case while the names a
// and b keep theirs. The box does this even though it is hidden.
TEST_P(CatalogEditorTest, TheHiddenSqlBoxIsColouredAndAnEditSavesItsUpperCaseKeywords)
{
    connect().exec(QStringLiteral("UPDATE ActivityTypes SET ActivityType_SQL='select a from b where [inputs]' "
                                  "WHERE ActivityType_name='Selection'"));
    DBActTypes& editor = OpenActivityTypes();
    editor.ActTypes().setCurrentIndex(2);
    EXPECT_EQ(editor.txtSQL().toPlainText(), "SELECT a FROM b WHERE [INPUTS]");
    EXPECT_TRUE(editor.txtSQL().isHidden());

    editor.But_EDIT().click();
    // Only the description is changed by hand, so the new SQL in the row comes from the box having
    // been rewritten when the type was shown.
    editor.txtActTypeDescr().SetText(QStringLiteral("Keeps rows"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("Activity TYPE UPDATED"), MsgIcon::Information);
    EXPECT_EQ(Rows("ActivityTypes", "ActivityType_SQL").at(2), "SELECT a FROM b WHERE [INPUTS]");
}

// The rule that names differ regardless of case applies to adding a member, not to loading. Rows
// that already break it must appear in full and without a message.
TEST_P(CatalogEditorTest, AStoredTypeThatRepeatsANameIsShownWhole)
{
    ReposConnection c = connect();
    c.exec(QStringLiteral("INSERT INTO ActivityTYPESPARAMS VALUES ('Selection','Limit','INTEGER','PARAM')"));
    c.exec(QStringLiteral("INSERT INTO ActivityTYPESPARAMS VALUES ('Selection','LIMIT','DATE','PARAM')"));
    c.exec(QStringLiteral("INSERT INTO ActivityTYPESFUNCTIONS VALUES ('Selection','limit','Combine')"));
    DBActTypes& editor = OpenActivityTypes();
    editor.ActTypes().setCurrentIndex(2);
    EXPECT_EQ(Items(editor.ParamList()), QStringList({"Limit(INTEGER)", "LIMIT(DATE)"}));
    EXPECT_EQ(Items(editor.FunctionList()), QStringList({"limit(Combine)"}));
    EXPECT_TRUE(scripted.calls().empty()) << "nothing is raised";

    // Saved again as shown; the name stays taken while one of them shows it.
    editor.But_EDIT().click();
    // Removes Limit(INTEGER). LIMIT(DATE) and the function limit still hold the name, so adding it
    // once more is refused.
    editor.ParamList().setCurrentRow(0);
    editor.RemParam().click();
    scripted.answer(MsgResult::OK);
    AddMember(editor.AddParam(), 6, QStringLiteral("limit"));
    ExpectBox(QStringLiteral("AN OUTPUT WITH THIS NAME ALLREADY EXISTS!"), MsgIcon::Critical);
    InOutProp::Loaded()->Cancel().click();
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("Activity TYPE UPDATED"), MsgIcon::Information);
    // The filter is case-sensitive, so "|PARAM" matches the kind column and not names such as
    // Param11. It leaves out the outputs, which share the table.
    EXPECT_EQ(Rows("ActivityTypesParams", "ActivityType_name,Param_name,Param_type,param_kind").filter("|PARAM"),
              QStringList({"Transformation|Param11|INTEGER|PARAM", "Combination|Param21|INTEGER|PARAM",
                           "Selection|LIMIT|DATE|PARAM"}));
}

TEST_P(CatalogEditorTest, AnActivityTypeGoneSinceTheNamesLoadedLeavesTheWindowAsItWas)
{
    // The window has to be open first: its list keeps the name while a separate connection deletes
    // the rows behind it.
    DBActTypes& editor = OpenActivityTypes();
    ReposConnection c = connect();
    c.exec(QStringLiteral("DELETE FROM ActivityTypesParams WHERE ActivityType_name='Selection'"));
    c.exec(QStringLiteral("DELETE FROM ActivityTypes WHERE ActivityType_name='Selection'"));

    scripted.answer(MsgResult::OK);
    editor.ActTypes().setCurrentIndex(2);
    const std::vector<PromptCall> boxes = scripted.messages();
    // One box exactly: moving the list back to the former type must not raise a second one.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("Selection")));
    // The list returns to Transformation, and the texts and members still belong to it, so name
    // and contents stay in step.
    EXPECT_EQ(editor.ActTypes().currentIndex(), 0);
    EXPECT_EQ(editor.txtLDL().Text(), kTransformationLdl);
    EXPECT_EQ(Items(editor.ParamList()), QStringList({"Param11(INTEGER)"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(CatalogEditorTest, HiddenButtonsTakeNoKeyAndDeleteExplainsItselfInItsRow)
{
    DBActTypes& editor = OpenActivityTypes();
    // Escape stands for CANCEL and Return for OK, but only while the button is shown. In Browse,
    // Escape must therefore leave the window open.
    QTest::keyClick(&editor.ActTypes(), Qt::Key_Escape); // CANCEL is hidden
    EXPECT_NE(DBActTypes::Loaded(), nullptr);
    editor.NewActivityType();
    TypeInto(editor.txtActTypeName(), QStringLiteral("X"));
    QTest::keyClick(&editor.txtActTypeName(), Qt::Key_Return); // OK is hidden
    EXPECT_EQ(editor.Mode(), CatalogMode::New);
    // CANCEL is shown in New mode, so Escape works there. It returns to Browse without a question,
    // although a name was typed.
    QTest::keyClick(&editor.txtActTypeName(), Qt::Key_Escape);
    EXPECT_EQ(editor.Mode(), CatalogMode::Browse);

    // An open scenario is what disables DELETE. The window is opened again afterwards so that it
    // takes up the new state.
    ASSERT_NO_FATAL_FAILURE(OpenCanvas());
    OpenActivityTypesWindow();
    ASSERT_FALSE(editor.But_DELETE().isEnabled());
    scripted.answer(MsgResult::OK);
    // A press on a disabled button can arrive at the container behind it, so the click goes to the
    // button's centre in the container's coordinates. The explanation has to appear by this way as
    // well as by the press on the button itself.
    QTest::mouseClick(&editor.DownLeftCont(), Qt::LeftButton, {}, editor.But_DELETE().geometry().center());
    ExpectBox(QStringLiteral("Please Close All Active Scenarios In Order To Be Able To Delete An Activity Type!"),
              MsgIcon::Information);
    scripted.answer(MsgResult::OK);
    QTest::mouseClick(&editor.But_DELETE(), Qt::LeftButton); // the button itself takes the press
    ExpectBox(QStringLiteral("Please Close All Active Scenarios In Order To Be Able To Delete An Activity Type!"),
              MsgIcon::Information);
    // The explanation belongs to DELETE alone: a press at EDIT's place stays silent, so the
    // container must tell the two positions apart.
    QTest::mouseClick(&editor.DownLeftCont(), Qt::LeftButton, {}, editor.But_EDIT().geometry().center());
    EXPECT_TRUE(scripted.calls().empty());
    QTest::keyClick(&editor.ActTypes(), Qt::Key_Return); // OK closes
    EXPECT_EQ(DBActTypes::Loaded(), nullptr);
}

TEST_P(CatalogEditorTest, TheTextBoxesGiveCrLfLineBreaks)
{
    DBActTypes& editor = OpenActivityTypes();
    editor.NewActivityType();
    TypeInto(editor.txtActTypeName(), QStringLiteral("Lines"));
    editor.txtActTypeDescr().SetText(QStringLiteral("one\r\ntwo"));
    editor.txtLDL().SetText(QStringLiteral("a(X) <- b(X).\r\nc(X) <- d(X)."));
    // Set with a bare line feed on purpose: the saved row must have a carriage return before it.
    // The lower-case select is stored as it stands, since this text was not loaded by showing a
    // type.
    editor.txtSQL().setPlainText(QStringLiteral("select\nx"));
    scripted.answer(MsgResult::OK);
    editor.But_SAVE().click();
    ExpectBox(QStringLiteral("Activity TYPE SAVED"), MsgIcon::Information);
    EXPECT_EQ(Rows("ActivityTypes", "ActivityType_descr,ActivityType_SQL,ActivityType_LDL").last(),
              " one\r\ntwo|select\r\nx|a(X) <- b(X).\r\nc(X) <- d(X).");
}

TEST_P(CatalogEditorTest, TheWindowKeepsItsMinimumSizeAndLaysOutEachSize)
{
    DBActTypes& editor = OpenActivityTypes();
    EXPECT_TRUE(editor.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(editor.windowFlags() & Qt::WindowMaximizeButtonHint);
    const QSize minimum = DialogDesign::ClientSize(ActTypesMinimumWidth, ActTypesMinimumHeight);
    // Smaller than the minimum in both directions, so the window must stop at its minimum. That
    // limit applies to the frame, and the inner width may not exceed it.
    editor.resize(DialogDesign::ClientSize(8000, 5000));
    EXPECT_EQ(editor.frameGeometry().size(), minimum) << "the outer size";
    EXPECT_LT(editor.width(), minimum.width() + 1);
    editor.grab().save(ShotPath(QStringLiteral("activity-types-browse.png")));

    // The larger size comes first, so the second pass also shows that the parts shrink again.
    for (const QSize twips : {QSize(12000, 8000), QSize(9150, 6050)}) {
        SCOPED_TRACE(twips.width());
        editor.resize(DialogDesign::ClientSize(twips.width(), twips.height()));
        // Read back from the window rather than taken from the requested size, because the
        // conversion to pixels has already rounded it.
        const QSizeF inner(TwipsGeometry::TwipsX(editor.width()), TwipsGeometry::TwipsY(editor.height()));
        const ActTypesLayout layout = ResizeActTypes(inner.width(), inner.height());
        const auto pixels = [](const QRectF& r) { return TwipsGeometry::PixelRect(r.x(), r.y(), r.width(), r.height()); };
        EXPECT_EQ(editor.LeftCont().geometry(), pixels(layout.LeftCont));
        EXPECT_EQ(editor.RightCont().geometry(), pixels(layout.RightCont));
        EXPECT_EQ(editor.DownLeftCont().geometry(), pixels(layout.DownLeftCont));
        EXPECT_EQ(editor.DownRightCont().geometry(), pixels(layout.DownRightCont));
        EXPECT_EQ(editor.ActTypes().geometry(), pixels(layout.txtActTypeName));
        // Starts from the container's pixel size, as its contents are laid out after it has been
        // rounded. Using layout.LeftCont directly could be off by a pixel.
        const LeftContLayout left = ResizeLeftCont(QSizeF(TwipsGeometry::TwipsX(editor.LeftCont().width()),
                                                          TwipsGeometry::TwipsY(editor.LeftCont().height())));
        EXPECT_EQ(editor.txtLDL().geometry(), pixels(left.txtLDL));
        EXPECT_EQ(editor.lblLDL().geometry(), pixels(left.lblLDL));
    }
    // The pictures of Edit mode are for looking at and carry no checks of their own.
    editor.EditActivityType(0);
    editor.grab().save(ShotPath(QStringLiteral("activity-types-edit.png")));
    editor.resize(DialogDesign::ClientSize(12000, 8000));
    editor.grab().save(ShotPath(QStringLiteral("activity-types-edit-large.png")));

    // Minimised, nothing moves; restored, it lays out again.
    const QRect before = editor.RightCont().geometry();
    editor.showMinimized();
    // Called by hand while minimised, to show that the layout itself declines to move anything and
    // does not depend on a resize event being absent.
    editor.ResizeActTypes();
    EXPECT_EQ(editor.RightCont().geometry(), before);
    editor.showNormal();
    EXPECT_EQ(editor.RightCont().geometry(), before);
}

TEST_P(CatalogEditorTest, TheTypedMemberDialogMovesFromOneEditorToTheOther)
{
    DBFunctionType& functions = OpenFunctionTypes();
    functions.NewFunctionType();
    functions.AddInput().click();
    // The caller is disabled for as long as the member dialog serves it, so it must be enabled
    // again on every way out.
    ASSERT_FALSE(functions.isEnabled());

    DBActTypes& activities = OpenActivityTypes();
    activities.NewActivityType();
    // There is one member dialog at a time. Opening it from the second editor takes it from the
    // first, which has to be released or it would stay disabled with no dialog to close.
    activities.AddOutPut().click();
    EXPECT_TRUE(functions.isEnabled()) << "the first caller is enabled again";
    EXPECT_FALSE(activities.isEnabled());
    ASSERT_NE(InOutProp::Loaded(), nullptr);
    EXPECT_EQ(InOutProp::Loaded()->windowTitle(), "OUTPUT's PROPERTIES");

    OpenActivityTypesWindow(); // back to Browse: the dialog goes, adding nothing
    EXPECT_EQ(InOutProp::Loaded(), nullptr);
    EXPECT_TRUE(activities.isEnabled());
    // The first editor's request was dropped when the dialog moved on, so no input was added there
    // either.
    EXPECT_EQ(functions.InputList().count(), 0);
    EXPECT_TRUE(scripted.calls().empty());
}
