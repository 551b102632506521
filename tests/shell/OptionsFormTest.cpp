/*
 * Drives the Options dialog through its own boxes and buttons, then compares three places: the
 * text shown, the global option variables in force and the settings store. The fixture empties the
 * store, loads the options from it and opens the dialog, in that order, so a test starts from the
 * defaults. Boxes show pixels while variables and store hold twips, so most checks turn on that
 * conversion. Prompts are scripted: an answer is queued before the action that asks, and the
 * recorded call is examined afterwards. Options, twip factors and store outlive a single test,
 * which is why the teardown resets them.
 */
#include "ScriptedPrompts.h"
#include "ShellShots.h"
#include "TestEnvironment.h"
#include "model/OptionsData.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "shell/OptionsForm.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

namespace {

// Every size box with the setting it edits and the default pixels it shows
// at 15 twips per pixel.
struct SizeBox {
    const char* box;
    const char* spinner;
    const char* section;
    const char* key;
    // Points at the global variable itself, so reading through it gives the value in force at that
    // moment, not the one from when the table was built.
    double* value;
    // Chooses the factor for the conversion: true takes twips per pixel down, false twips per
    // pixel across. Distances follow the same rule, so WDist goes across and HDist down.
    bool vertical;
    const char* defaultPixels;
};

// The default pixels times 15 are the default twips: 30 gives 450, 70 gives 1050, 230 gives 3450.
// Box and spinner numbers do not always agree: Text7 goes with UpDown6 and Text6 with UpDown7, so
// neither name can be derived from the other.
const SizeBox kBoxes[] = {
    {"Text7", "UpDown6", "Draw", "ActH", &ActivityHeight, true, "30"},
    {"Text8", "UpDown8", "Draw", "ActW", &ActivityWidth, false, "70"},
    {"Text9", "UpDown9", "Draw", "RecH", &RecordSetHeight, true, "30"},
    {"Text10", "UpDown10", "Draw", "RecW", &RecordSetWidth, false, "70"},
    {"Text11", "UpDown11", "Draw", "ComH", &CommentHeight, true, "50"},
    {"Text12", "UpDown12", "Draw", "ComW", &CommentWidth, false, "100"},
    {"Text13", "UpDown13", "Draw", "LogH", &LogHeight, true, "30"},
    {"Text14", "UpDown14", "Draw", "LogW", &LogWidth, false, "70"},
    {"Text1", "UpDown1", "Zoom", "BigHeight", &ZoomBigHeight, true, "30"},
    {"Text2", "UpDown2", "Zoom", "Height", &ZoomNodeHeight, true, "15"},
    {"Text3", "UpDown3", "Zoom", "Width", &ZoomNodeWidth, false, "70"},
    {"Text4", "UpDown4", "Zoom", "BigDist", &ZoomBigDist, false, "230"},
    {"Text5", "UpDown5", "Zoom", "WDist", &ZoomWDist, false, "70"},
    {"Text6", "UpDown7", "Zoom", "HDist", &ZoomHDist, true, "10"},
};

QString L(const char* text) { return QString::fromLatin1(text); }

// Gives an empty string both for a file that cannot be opened and for an empty one, so comparing
// with QString() means that no setting has reached the file.
QString StoreText()
{
    QFile file(SettingsStore::FilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store has to be empty before LoadOptions reads it, and the variables loaded before
        // the dialog opens, because the dialog shows the variables and not the store.
        TestEnvironment::ClearSettings();
        LoadOptions();
        ShowOptionsForm();
        form = OptionsForm::Loaded();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // use form without checking it.
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        OptionsForm::Unload();
        // Deferred deletions normally wait for a running event loop. Delivering them here keeps a
        // dialog of one test from living on into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // One test sets 12 twips across; left in place, that would change the pixels shown by the
        // tests after it.
        Twips::SetFactors(15, 15);
        TestEnvironment::ClearSettings();
        // Loading from the emptied store also undoes values that a test assigned straight to the
        // variables.
        LoadOptions();
    }

    // The name must belong to an existing child: findChild gives null for an unknown one, and the
    // result is dereferenced unchecked.
    QLineEdit& Box(const char* name) const { return *form->findChild<QLineEdit*>(L(name)); }
    QPushButton& Button(const char* name) const { return *form->findChild<QPushButton*>(L(name)); }
    void Click(const char* button) { QTest::mouseClick(&Button(button), Qt::LeftButton); }
    // Closes and opens the dialog again, so it shows the settings in force.
    void Reopen()
    {
        // Text typed but not applied is dropped, and form is set anew. References to boxes taken
        // before this call must not be used after it.
        OptionsForm::Unload();
        ShowOptionsForm();
        form = OptionsForm::Loaded();
    }

    ScriptedPrompts prompts;
    OptionsForm* form = nullptr;
};

TEST_F(OptionsDialog, ShowsTheSettingsInPixelsAndApplyStoresTwipsInOrder)
{
    for (const SizeBox& b : kBoxes)
        EXPECT_EQ(Box(b.box).text(), L(b.defaultPixels)) << b.box;
    EXPECT_EQ(form->SelectedColor(), 0xFF8000u);
    EXPECT_EQ(Box("txtSQL").text(), SQLScriptPath);
    EXPECT_EQ(form->windowTitle(), "Options");
    EXPECT_EQ(form->size(), QSize(493, 366)) << "7395 x 5490 twips";
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(StoreText(), QString()) << "opening writes nothing";

    // Two sizes and the path are edited, yet APPLY is expected to write all the settings, the
    // untouched sizes included.
    Box("Text7").setText(L("40"));
    Box("Text3").setText(L("80"));
    Box("txtSQL").setText(L("/data/my script.sql"));
    Click("butAplly");

    EXPECT_TRUE(prompts.calls().empty());
    EXPECT_TRUE(form->isVisible()) << "APPLY keeps the dialog open";
    // Keys have the form section/key and are split at the slash again below. The values come from
    // the boxes times 15; the two edited ones are then replaced by literals, 40 * 15 = 600 and 80
    // * 15 = 1200, so these do not depend on what the dialog shows.
    std::map<QString, QString> expected;
    for (const SizeBox& b : kBoxes)
        expected[L(b.section) + u'/' + L(b.key)] = QString::number(Box(b.box).text().toInt() * 15);
    expected[L("Draw/ActH")] = L("600");
    expected[L("Zoom/Width")] = L("1200");
    for (const auto& [setting, text] : expected)
        EXPECT_EQ(SettingsStore::GetSetting(setting.section(u'/', 0, 0), setting.section(u'/', 1)), text) << setting.toStdString();
    // The colour is stored as a decimal number: 0xFF8000 is 16744448.
    EXPECT_EQ(SettingsStore::GetSetting(L("General"), L("SelColor")), "16744448");
    EXPECT_EQ(SettingsStore::GetSetting(L("General"), L("SQLPath")), "/data/my script.sql");
    EXPECT_EQ(ActivityHeight, 600);
    EXPECT_EQ(ZoomNodeWidth, 1200);
    EXPECT_EQ(CommentWidth, 1500);
    EXPECT_EQ(SQLScriptPath, "/data/my script.sql");

    // The next start reads back what APPLY wrote.
    RestoreDefaultOptions();
    // The defaults were put back in the variables just before, so 600 and 1200 can only come from
    // the store.
    LoadOptions();
    EXPECT_EQ(ActivityHeight, 600);
    EXPECT_EQ(ZoomNodeWidth, 1200);
    EXPECT_EQ(SQLScriptPath, "/data/my script.sql");

    QApplication::setActiveWindow(form);
    form->grab().save(ShotPath(L("OptionsForm.png")));
}

TEST_F(OptionsDialog, HeightsGoByTwipsPerPixelDownAndWidthsByTwipsPerPixelAcross)
{
    // The dialog is closed before the factors change, so none is open whose pixels were worked out
    // with the old ones. Here 12 is the factor across and 15 the one down.
    OptionsForm::Unload();
    Twips::SetFactors(12, 15);
    Reopen();
    for (const SizeBox& b : kBoxes) {
        // Same twips, different pixels: the default width 1050 / 12 is 87.5, while the default
        // height 450 / 15 stays 30.
        const double pixels = *b.value / (b.vertical ? 15 : 12);
        EXPECT_EQ(Box(b.box).text(), QString::number(pixels, 'g', 7)) << b.box;
    }
    EXPECT_EQ(Box("Text8").text(), "87.5") << "1050 twips at 12 twips per pixel";

    Click("butAplly");
    // Applying without an edit must be a round trip: the twips stored are those that were divided
    // to fill the box, fractions of a pixel included.
    for (const SizeBox& b : kBoxes)
        EXPECT_EQ(SettingsStore::GetSetting(L(b.section), L(b.key)), SizeToSettingText(*b.value)) << b.box;
    EXPECT_EQ(ActivityWidth, 1050) << "87.5 pixels across are 1050 twips again";
    EXPECT_EQ(ActivityHeight, 450);
}

TEST_F(OptionsDialog, ASizeThatIsNoWholePixelShowsSevenDigitsAndAppliesTheirProduct)
{
    // Set in the variable alone, without the store, which is enough because a reopened dialog
    // shows the values in force.
    ActivityWidth = 1000;
    Reopen();
    // 1000 / 15 is 66.666666..., shown with seven digits ending in 6, not rounded up to 66.66667.
    // Applying multiplies the shown text, so the size becomes 66.66666 * 15 = 999.9999 and not
    // 1000 again.
    EXPECT_EQ(Box("Text8").text(), "66.66666");
    Click("butAplly");
    EXPECT_EQ(SettingsStore::GetSetting(L("Draw"), L("ActW")), SizeToSettingText(66.66666 * 15));
    EXPECT_DOUBLE_EQ(ActivityWidth, 66.66666 * 15);
}

TEST_F(OptionsDialog, ABoxHoldingNoNumberIsRefusedAndNothingIsWritten)
{
    // The texts cover letters, an empty box, a number with a tail, and "inf", which Qt's number
    // parsing accepts and which therefore needs a refusal of its own.
    for (const char* text : {"abc", "", "12px", "inf"}) {
        SCOPED_TRACE(text);
        // A valid edit stands beside the bad one. If sizes were applied one by one, ActivityHeight
        // would become 45 * 15 = 675; that it stays 450 shows that checking comes before applying.
        Box("Text7").setText(L("45"));
        Box("Text3").setText(L(text));
        prompts.answer(MsgResult::OK);
        EXPECT_FALSE(form->butAplly_Click());
        const PromptCall& refusal = prompts.last();
        EXPECT_EQ(refusal.text, "Nodes Width must be a number of pixels.\r\nNothing was applied.");
        EXPECT_EQ(refusal.title, "Options");
        EXPECT_EQ(refusal.icon, MsgIcon::Exclamation);
        EXPECT_EQ(refusal.buttons, MsgButtons::OK);
        EXPECT_EQ(StoreText(), QString());
        EXPECT_EQ(ActivityHeight, 450) << "the boxes before it are not applied either";
    }

    // Text3 still holds the last bad text, so OK meets the same refusal and needs another answer
    // queued.
    prompts.answer(MsgResult::OK);
    Click("butOK");
    EXPECT_TRUE(form->isVisible()) << "OK stays open when APPLY refuses";
    EXPECT_EQ(StoreText(), QString());
}

TEST_F(OptionsDialog, ASizeNoCanvasCanDrawIsRefusedAsNoNumberIs)
{
    // Pixels at 15 twips a pixel; at most 32000 twips, a node's size above 0,
    // a distance 0 or more.
    const struct { const char* box; const char* text; const char* name; } refused[] = {
        {"Text7", "0", "Activity Height"},      {"Text14", "-3", "Log Width"},
        {"Text3", "1e308", "Nodes Width"},      {"Text2", "2133.4", "Attribute-Parameter Height"},
        {"Text6", "-1", "Nodes Vertical Distance"}, {"Text4", "1e300", "Zoomed Activity-Entities Distance"},
    };
    // The rows lie at or beyond the bounds: 2133.4 * 15 is 32001, just over 32000, and 0 is
    // refused for a node's height although a distance may be 0.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        // Drops the bad text of the row before, so the message must name the box of this row.
        Reopen();
        Box(r.box).setText(L(r.text));
        prompts.answer(MsgResult::OK);
        EXPECT_FALSE(form->butAplly_Click());
        EXPECT_EQ(prompts.last().text, QString::fromLatin1(r.name) + " must be a number of pixels.\r\nNothing was applied.");
        EXPECT_EQ(prompts.last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(StoreText(), QString());
        EXPECT_EQ(ActivityHeight, 450);
        EXPECT_EQ(ZoomHDist, 150);
    }

    Reopen();
    Box("Text6").setText(L("0"));
    // 2133.333 * 15 is 31999.995, inside the bound and within the 0.01 allowed below.
    Box("Text13").setText(L("2133.333"));
    EXPECT_TRUE(form->butAplly_Click()) << "a distance of 0 and a size just under the bound";
    EXPECT_EQ(ZoomHDist, 0);
    EXPECT_NEAR(LogHeight, 32000, 0.01);
}

TEST_F(OptionsDialog, RestoreToDefaultsThenCancelPutsTheDefaultsInForceAndLeavesTheStore)
{
    // Saved to the store first and then loaded, so store and variables agree at the start. 600
    // twips show as 40 pixels, 1500 as 100.
    const std::pair<const char*, const char*> stored[] = {{"ActH", "600"}, {"RecW", "1500"}};
    for (const auto& [key, text] : stored)
        SettingsStore::SaveSetting(L("Draw"), L(key), L(text));
    SettingsStore::SaveSetting(L("General"), L("SelColor"), L("255"));
    SettingsStore::SaveSetting(L("General"), L("SQLPath"), L("/elsewhere/VELKORII.sql"));
    LoadOptions();
    Reopen();
    EXPECT_EQ(Box("Text7").text(), "40");
    EXPECT_EQ(Box("Text10").text(), "100");
    EXPECT_EQ(form->SelectedColor(), 255u);
    const QString before = StoreText();

    prompts.answer(MsgResult::OK);
    Click("butDefault");
    const PromptCall& told = prompts.last();
    EXPECT_EQ(told.text, "All Options Restored To Default Values");
    EXPECT_EQ(told.title, "Restored Options");
    EXPECT_EQ(told.icon, MsgIcon::Information);
    for (const SizeBox& b : kBoxes)
        EXPECT_EQ(Box(b.box).text(), L(b.defaultPixels)) << b.box;
    EXPECT_EQ(form->SelectedColor(), 0xFF8000u);
    EXPECT_EQ(Box("txtSQL").text(), DefaultSQLPath);

    // Cancel does not take the defaults back: the restore button had already set the variables,
    // while the store keeps its text. From here the two differ until the options are loaded again.
    Click("butCancel");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(StoreText(), before);
    EXPECT_EQ(ActivityHeight, 450) << "the defaults are in force at once";
    EXPECT_EQ(SelectedNodeColor, 0xFF8000);
    EXPECT_EQ(SQLScriptPath, DefaultSQLPath);

    // Opened again, it shows the values in force; the next start the stored ones.
    Reopen();
    EXPECT_EQ(Box("Text7").text(), "30");
    LoadOptions();
    EXPECT_EQ(ActivityHeight, 600);
    EXPECT_EQ(SQLScriptPath, "/elsewhere/VELKORII.sql");
}

TEST_F(OptionsDialog, RestoreToDefaultsThenApplyStoresTheDefaultsAndTheScriptPath)
{
    // Starts from stored values other than the defaults, so finding 150 (10 pixels * 15)
    // afterwards proves that APPLY overwrote them.
    SettingsStore::SaveSetting(L("Zoom"), L("HDist"), L("300"));
    SettingsStore::SaveSetting(L("General"), L("SQLPath"), L("/elsewhere/VELKORII.sql"));
    LoadOptions();
    Reopen();
    prompts.answer(MsgResult::OK);
    Click("butDefault");
    Click("butAplly");
    EXPECT_EQ(SettingsStore::GetSetting(L("Zoom"), L("HDist")), "150");
    EXPECT_EQ(SettingsStore::GetSetting(L("General"), L("SQLPath")), DefaultSQLPath);
}

TEST_F(OptionsDialog, ColourAndScriptDialogsChangeOnlyTheBoxesUntilApplied)
{
    // Cancelled dialogs change nothing.
    prompts.answerColor(std::nullopt).answerFile(QString());
    // The handler is called directly here and through a mouse click on the label further down, so
    // both the handler and its connection to the label are covered.
    form->lblColor_Click();
    Click("SqlOpen");
    EXPECT_EQ(form->SelectedColor(), 0xFF8000u);
    EXPECT_EQ(Box("txtSQL").text(), SQLScriptPath);
    const PromptCall& fileDialog = prompts.last();
    EXPECT_EQ(fileDialog.kind, PromptCall::OpenFile);
    // The recorded default text joins the start path and the file filter with a bar.
    EXPECT_EQ(fileDialog.defaultText, SQLScriptPath + L("|SQL Files (*.sql)")) << "starts at the path shown";

    prompts.answerColor(0x00336699u).answerFile(L("/scripts/other.sql"));
    QTest::mouseClick(form->findChild<QWidget*>(L("lblColor")), Qt::LeftButton);
    Click("SqlOpen");
    EXPECT_EQ(form->SelectedColor(), 0x00336699u);
    EXPECT_EQ(Box("txtSQL").text(), "/scripts/other.sql");
    EXPECT_EQ(StoreText(), QString());
    EXPECT_EQ(SelectedNodeColor, 0xFF8000);

    Click("butOK");
    EXPECT_EQ(SettingsStore::GetSetting(L("General"), L("SelColor")), QString::number(0x00336699));
    EXPECT_EQ(SelectedNodeColor, 0x00336699);
    EXPECT_EQ(SQLScriptPath, "/scripts/other.sql");
    EXPECT_EQ(OptionsForm::Loaded(), nullptr) << "OK closes";
}

TEST_F(OptionsDialog, EnterMeansOkAndEscapeMeansCancel)
{
    // Keys are sent once the window is on screen. They go to a text box and not to a button, so
    // the dialog itself has to turn Return into OK and Escape into Cancel.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    Box("Text7").setText(L("50"));
    QTest::keyClick(&Box("Text7"), Qt::Key_Return);
    EXPECT_EQ(OptionsForm::Loaded(), nullptr);
    EXPECT_EQ(ActivityHeight, 750);

    Reopen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    Box("Text12").setText(L("20"));
    QTest::keyClick(&Box("Text12"), Qt::Key_Escape);
    EXPECT_EQ(OptionsForm::Loaded(), nullptr);
    // The 20 typed above would be 300 twips. 1500 is the default that OK stored in the first half
    // along with the edited height.
    EXPECT_EQ(CommentWidth, 1500);
    EXPECT_EQ(SettingsStore::GetSetting(L("Draw"), L("ComW")), "1500") << "as OK stored it";
}

TEST_F(OptionsDialog, OneDialogWhichKeepsWhatItHoldsWhenAskedForAgain)
{
    Box("Text9").setText(L("44"));
    ShowOptionsForm();
    EXPECT_EQ(OptionsForm::Loaded(), form);
    EXPECT_EQ(Box("Text9").text(), "44");
    int dialogs = 0;
    // Counts the top-level windows, since Loaded() reports one dialog and would not reveal a
    // second.
    for (QWidget* window : QApplication::topLevelWidgets())
        dialogs += qobject_cast<OptionsForm*>(window) != nullptr;
    EXPECT_EQ(dialogs, 1);
}

TEST_F(OptionsDialog, SpinnersStepTheNumberByOneWithinTheirRange)
{
    // The arrows are tool buttons named Up and Down inside the spinner widget; both lookups must
    // succeed, as neither is checked.
    const auto step = [&](const char* spinner, const char* arrow) {
        QTest::mouseClick(form->findChild<QWidget*>(L(spinner))->findChild<QToolButton*>(L(arrow)), Qt::LeftButton);
    };
    step("UpDown6", "Up");
    EXPECT_EQ(Box("Text7").text(), "31");
    // A step adds or takes 1 and keeps the fraction: 37.5 becomes 36.5.
    Box("Text7").setText(L("37.5"));
    step("UpDown6", "Down");
    EXPECT_EQ(Box("Text7").text(), "36.5");
    Box("Text6").setText(L("0"));
    step("UpDown7", "Down");
    EXPECT_EQ(Box("Text6").text(), "0");
    // At either end, 0 and 10000, a further step leaves the number alone. This range is separate
    // from the bound APPLY checks: 10000 pixels would be 150000 twips.
    Box("Text6").setText(L("10000"));
    step("UpDown7", "Up");
    EXPECT_EQ(Box("Text6").text(), "10000");
    EXPECT_EQ(StoreText(), QString()) << "stepping stores nothing";
}

} // namespace
