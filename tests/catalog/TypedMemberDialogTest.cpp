/*
 * Exercises InOutProp, the dialog that adds a typed member to a list owned by its caller. Open
 * gets a kind, a list, a table of types and the caller; the kind decides the title, the types
 * offered and the wording of a refusal. While open, the dialog disables the caller's window. OK
 * writes "name(Type)" to the list, records the type's position and calls SetSaved(false); closing
 * enables the window again. One dialog is loaded at a time, so opening it for another caller
 * closes the one before.
 */
#include "CatalogEditorFixture.h"
#include "ControlsShown.h"

#include "model/CatalogNames.h"
#include "shell/MenuHandlers.h"

#include "platform/DialogDesign.h"

#include <QFile>
#include <QTest>
#include <QWidget>

namespace {

// A caller other than the function type editor.
class OtherCaller final : public QWidget, public TypedMemberCaller {
public:
    QWidget& CallerWindow() override { return *this; }
    void SetSaved(bool saved) override { this->saved = saved; }
    // Starts as true so that a false later shows that the dialog reported its addition through
    // SetSaved.
    bool saved = true;
    // The dialog writes to list and types through references, so the caller must outlive it.
    QListWidget list;
    MemberTypes types;
};

InOutProp& OpenDialog(DBFunctionType& editor)
{
    editor.AddInput().click();
    InOutProp* dialog = InOutProp::Loaded();
    // An ASSERT_ macro returns without a value and so cannot stand in a function that returns a
    // reference; the exception fails the test instead.
    if (!dialog)
        throw std::runtime_error("no dialog");
    return *dialog;
}

} // namespace

TEST_P(CatalogEditorTest, TheDialogOffersTheTypesOfItsKindAndStaysOnTopOutOfTheTaskBar)
{
    DBFunctionType& editor = OpenFunctionTypes();
    editor.NewFunctionType();
    InOutProp& dialog = OpenDialog(editor);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.parentWidget(), nullptr) << "a disabled parent would disable it";
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt::Tool shares bits with Dialog and Popup, so the window type is masked out and compared
    // whole; testing with & alone would accept those too.
    EXPECT_EQ(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(dialog.size(), DialogDesign::ClientSize(4425, 1095));
    EXPECT_EQ(Items(dialog.InOutTypes()), DataTypeNames.names());
    EXPECT_EQ(dialog.InOutTypes().currentIndex(), 0);
    EXPECT_TRUE(dialog.txtInOutName().text().isEmpty());
    dialog.Cancel().click();
    ProcessDeletes();

    OtherCaller caller;
    InOutProp::Open(QStringLiteral("FUNCTION"), caller.list, caller.types, caller);
    ASSERT_NE(InOutProp::Loaded(), nullptr);
    EXPECT_EQ(InOutProp::Loaded()->windowTitle(), "FUNCTION's PROPERTIES");
    EXPECT_EQ(Items(InOutProp::Loaded()->InOutTypes()), FunctionTypeNames.names());
    InOutProp::Loaded()->InOutTypes().setCurrentIndex(1);
    TypeInto(InOutProp::Loaded()->txtInOutName(), QStringLiteral("f"));
    InOutProp::Loaded()->OK().click();
    EXPECT_EQ(Items(caller.list), QStringList({"f(Combine)"}));
    // Found as "F" though added as "f": names are looked up without regard to case. The value is
    // the position in FunctionTypeNames, 1 for Combine.
    EXPECT_EQ(*caller.types.Find(QStringLiteral("F")), 1);
    EXPECT_FALSE(caller.saved);
    EXPECT_TRUE(caller.isEnabled());
}

TEST_P(CatalogEditorTest, TheDialogRefusesAMissingTypeOrNameAndDots)
{
    DBFunctionType& editor = OpenFunctionTypes();
    editor.NewFunctionType();
    MemberTypes scratch;
    // FUNCTION has its own wording, while INPUT and OUTPUT share one. Three blanks count as no
    // name, yet the box keeps them as typed.
    const struct {
        const char* kind;
        const char* name;
        const char* refusal;
    } cases[] = {
        {"INPUT", "", "PLEASE GIVE THE AN OUTPUT 's NAME!"},
        {"FUNCTION", "", "PLEASE GIVE THE A FUNCTION OR A PARAMETER 's NAME!"},
        {"OUTPUT", "   ", "PLEASE GIVE THE AN OUTPUT 's NAME!"},
        {"OUTPUT", "a.b", "DOTS ARE NOT ALLLOWED IN NAMES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        InOutProp::Open(QLatin1String(c.kind), editor.InputList(), scratch, editor);
        InOutProp& dialog = *InOutProp::Loaded();
        TypeInto(dialog.txtInOutName(), QString::fromLatin1(c.name));
        scripted.answer(MsgResult::OK);
        dialog.OK().click();
        ExpectBox(QString::fromLatin1(c.refusal), MsgIcon::Exclamation);
        EXPECT_EQ(InOutProp::Loaded(), &dialog) << "it stays open";
        EXPECT_EQ(dialog.txtInOutName().text(), c.name);
        EXPECT_FALSE(editor.isEnabled());
        dialog.close();
    }

    // An empty catalog offers its one empty name.
    DataTypeNames = CatalogNames(QStringList{QString()});
    InOutProp& dialog = OpenDialog(editor);
    EXPECT_EQ(dialog.InOutTypes().count(), 1);
    TypeInto(dialog.txtInOutName(), QStringLiteral("a"));
    scripted.answer(MsgResult::OK);
    dialog.OK().click();
    ExpectBox(QStringLiteral("PLEASE SELECT A DATATYPE"), MsgIcon::Exclamation);
    dialog.Cancel().click();
    EXPECT_EQ(editor.InputList().count(), 0);
    EXPECT_TRUE(editor.Saved()) << "Cancel adds nothing";
    EXPECT_TRUE(editor.isEnabled());
}

TEST_P(CatalogEditorTest, TheDialogClosesAddingNothingWhenItsCallerLeaves)
{
    DBFunctionType& editor = OpenFunctionTypes();
    // Its caller returns to browsing.
    editor.NewFunctionType();
    OpenDialog(editor);
    OpenFunctionTypesWindow();
    EXPECT_EQ(InOutProp::Loaded(), nullptr);
    EXPECT_TRUE(editor.isEnabled());

    // Another caller opens it.
    editor.NewFunctionType();
    InOutProp& first = OpenDialog(editor);
    TypeInto(first.txtInOutName(), QStringLiteral("never"));
    OtherCaller other;
    InOutProp::Open(QStringLiteral("OUTPUT"), other.list, other.types, other);
    ASSERT_NE(InOutProp::Loaded(), nullptr);
    // first is compared by address alone: its dialog is closed by now, and the name typed there
    // must reach neither the list nor the new dialog.
    EXPECT_NE(InOutProp::Loaded(), &first);
    // The two callers swap: the first gets its window back, the second is disabled until its own
    // dialog closes.
    EXPECT_TRUE(editor.isEnabled());
    EXPECT_FALSE(other.isEnabled());
    EXPECT_EQ(InOutProp::Loaded()->windowTitle(), "OUTPUT's PROPERTIES");
    EXPECT_TRUE(InOutProp::Loaded()->txtInOutName().text().isEmpty());
    EXPECT_EQ(editor.InputList().count(), 0);
    InOutProp::Loaded()->close();
    EXPECT_TRUE(other.isEnabled());

    // Its caller closes.
    OpenDialog(editor);
    editor.close();
    EXPECT_EQ(InOutProp::Loaded(), nullptr);
    // Deferred deletions run here, inside the test, so that the last check also sees a box they
    // might raise.
    ProcessDeletes();
    EXPECT_TRUE(scripted.calls().empty());
}

TEST_P(CatalogEditorTest, TheDialogCatchesEnterAndEsc)
{
    DBFunctionType& editor = OpenFunctionTypes();
    editor.NewFunctionType();
    InOutProp& dialog = OpenDialog(editor);
    dialog.InOutTypes().setCurrentIndex(7);
    TypeInto(dialog.txtInOutName(), QStringLiteral("k"));
    // The key goes to the text box and not to a button, yet it acts as OK; Esc below acts as
    // Cancel. After either, the dialog reference is not used again.
    QTest::keyClick(&dialog.txtInOutName(), Qt::Key_Return);
    EXPECT_EQ(InOutProp::Loaded(), nullptr);
    EXPECT_EQ(Items(editor.InputList()), QStringList({"k(VARCHAR)"}));

    InOutProp& second = OpenDialog(editor);
    TypeInto(second.txtInOutName(), QStringLiteral("m"));
    QTest::keyClick(&second.txtInOutName(), Qt::Key_Escape);
    EXPECT_EQ(InOutProp::Loaded(), nullptr);
    EXPECT_EQ(editor.InputList().count(), 1);
    EXPECT_TRUE(editor.isEnabled());
}

// Pictures kept for a person to look at, and what they must hold: browsing,
// a type is chosen from the list box with NEW, EDIT, DELETE and OK, a
// function type's members greyed; editing, its name is in a text box with
// SAVE, OK and CANCEL, the members' buttons on, but for adding a second
// output; the dialog shows the type chosen and the name typed.
TEST_P(CatalogEditorTest, ThePicturesShowTheControlsOfBrowsingOfEditingAndOfTheDialog)
{
    using Lines = std::vector<std::string>;
    DBDataTypes& data = OpenDataTypes();
    data.grab().save(ShotPath(QStringLiteral("data-types-browse.png")));
    // "<>" marks the entry chosen in a list box, "||" the content of a text box, "[]" a button and
    // "{}" a member list; "greyed" follows what is disabled. The brackets inside "<>" belong to
    // the type's own name.
    EXPECT_EQ(ControlsShown(data), (Lines{"NAME:", "<[DEFINED BY SOURCE]>", "[NEW]", "[EDIT]", "[DELETE]", "[OK]"}));
    data.DataTypes().setCurrentIndex(3);
    data.EditDataType(3);
    data.grab().save(ShotPath(QStringLiteral("data-types-edit.png")));
    EXPECT_EQ(ControlsShown(data), (Lines{"NAME:", "|DATE|", "[SAVE]", "[OK]", "[CANCEL]"}));

    DBFunctionType& function = OpenFunctionTypes();
    function.grab().save(ShotPath(QStringLiteral("function-types-browse.png")));
    EXPECT_EQ(ControlsShown(function),
              (Lines{"NAME:", "<Transform>", "DESCRIPTION:", "|Two inputs give two outputs|", "INPUTS", "OUTPUTS",
                     "{Input11(VARCHAR), Input12(VARCHAR)} greyed", "{Output11(VARCHAR), Output12(VARCHAR)} greyed",
                     "[NEW]", "[EDIT]", "[DELETE]", "[OK]"}));
    function.FunctionTypes().setCurrentIndex(1);
    function.EditFunctionType(1);
    // Selected so that the picture has a marked row; ControlsShown writes it as "(selected)".
    function.InputList().setCurrentRow(0);
    function.grab().save(ShotPath(QStringLiteral("function-types-edit.png")));
    EXPECT_EQ(ControlsShown(function),
              (Lines{"NAME:", "|Combine|", "DESCRIPTION:", "|Combines two inputs into two outputs|", "INPUTS", "OUTPUTS",
                     "{Input21([DEFINED BY SOURCE]) (selected), Input22(VARCHAR)}",
                     "{Output21(VARCHAR), Output22(VARCHAR)}", "[AddInput]", "[RemInput]", "[AddOutPut] greyed",
                     "[RemOutPut]", "[SAVE]", "[OK]", "[CANCEL]"}));
    InOutProp& dialog = OpenDialog(function);
    dialog.InOutTypes().setCurrentIndex(7);
    TypeInto(dialog.txtInOutName(), QStringLiteral("Input23"));
    dialog.grab().save(ShotPath(QStringLiteral("typed-member-dialog.png")));
    // QPixmap::save reports failure by its return value and not by an exception, so the file
    // itself is looked for.
    EXPECT_TRUE(QFile::exists(ShotPath(QStringLiteral("typed-member-dialog.png"))));
    EXPECT_EQ(ControlsShown(dialog), (Lines{"TYPE:", "<VARCHAR>", "NAME:", "|Input23|", "[OK]", "[CANCEL]"}));
}
