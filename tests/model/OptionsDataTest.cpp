/*
 * Checks how stored option texts reach a set of global variables. Each test starts from cleared
 * settings, saves texts under a section and key, calls LoadOptions and compares the globals with
 * the stored value or the default. The globals outlive a test, so a test either presets them or
 * lets LoadOptions overwrite them before reading. The password tests store what ScramblePassword
 * or LegacyScramble returns and expect the clear text back in ReposPassword.
 */
#include "model/HelpingFunctions.h"
#include "model/OptionsData.h"
#include "platform/DataProtection.h"
#include "platform/SettingsStore.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

class OptionsDataTest : public ::testing::Test {
protected:
    // SaveSetting is a static call on a store that the tests share, so a key saved by one test
    // would otherwise still be read by LoadOptions in the next.
    void SetUp() override { TestEnvironment::ClearSettings(); }
    static void Save(const char* section, const char* key, const QString& value)
    {
        // Section and key are plain Latin-1 literals, while the value stays a QString so that a
        // test can also store text outside Latin-1.
        SettingsStore::SaveSetting(QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
};

TEST_F(OptionsDataTest, EmptyStoreGivesEveryDefault)
{
    // These presets differ from the defaults, so the comparisons below can pass only if
    // LoadOptions really writes the variables when the store holds nothing.
    ActivityHeight = ZoomBigDist = -1;
    SelectedNodeColor = 0;
    LoadOptions();
    EXPECT_EQ(ReposConnStr, QString());
    EXPECT_EQ(ReposUser, QString());
    EXPECT_EQ(ReposPassword, QString());
    EXPECT_EQ(CurrentUser, QString());
    const struct { double actual; double expected; const char* name; } sizes[] = {
        {ActivityHeight, 450, "ActH"},  {ActivityWidth, 1050, "ActW"}, {RecordSetHeight, 450, "RecH"},
        {RecordSetWidth, 1050, "RecW"}, {CommentHeight, 750, "ComH"},  {CommentWidth, 1500, "ComW"},
        {LogHeight, 450, "LogH"},       {LogWidth, 1050, "LogW"},      {ZoomWDist, 1050, "WDist"},
        {ZoomHDist, 150, "HDist"},      {ZoomNodeWidth, 1050, "Width"}, {ZoomNodeHeight, 225, "Height"},
        {ZoomBigDist, 3450, "BigDist"}, {ZoomBigHeight, 450, "BigHeight"},
    };
    // The table's name is the failure label; without it a mismatch inside the loop would not tell
    // which option is wrong.
    for (const auto& s : sizes)
        EXPECT_EQ(s.actual, s.expected) << s.name;
    EXPECT_EQ(SelectedNodeColor, 0xFF8000);
    EXPECT_EQ(SQLScriptPath, ProgramFolder() + "/VELKORII.sql");
    EXPECT_EQ(DefaultSQLPath, ProgramFolder() + "/VELKORII.sql");
    EXPECT_EQ(HelpFilePath, ProgramFolder() + "/VELKORII.html");
    // The expected paths above join folder and file with a "/" of their own, so a folder ending in
    // one would give a doubled slash.
    EXPECT_FALSE(ProgramFolder().endsWith('/'));
}

TEST_F(OptionsDataTest, StoredValuesAreConverted)
{
    Save("General", "SelColor", "255");
    Save("Draw", "ActW", "2000");
    Save("Zoom", "Height", "56.25");
    Save("General", "SQLPath", "/srv/scripts/my script.sql");
    Save("DB", "ReposConnString", "Repo");
    Save("DB", "ReposLogin", "scott");
    Save("DB", "User", "alice");
    LoadOptions();
    EXPECT_EQ(SelectedNodeColor, 255);
    EXPECT_EQ(ActivityWidth, 2000);
    // 56.25 is exact in binary (56 + 1/4), so comparing the doubles for equality is sound.
    EXPECT_EQ(ZoomNodeHeight, 56.25);
    EXPECT_EQ(SQLScriptPath, "/srv/scripts/my script.sql");
    EXPECT_EQ(ReposConnStr, "Repo");
    EXPECT_EQ(ReposUser, "scott");
    EXPECT_EQ(CurrentUser, "alice");
}

// Text that does not convert falls back for its own key; it does not become 0 and does not stop
// the other options from loading.
TEST_F(OptionsDataTest, ValuesThatAreNotNumbersKeepTheirDefaults)
{
    Save("Draw", "ActH", "tall");
    Save("Draw", "ComW", "");
    Save("General", "SelColor", "blue");
    LoadOptions();
    EXPECT_EQ(ActivityHeight, 450);
    EXPECT_EQ(CommentWidth, 1500);
    EXPECT_EQ(SelectedNodeColor, 0xFF8000);
}

// Node sizes must lie above 0 and go up to 32000; distances follow the same upper limit but may
// also be 0. So "0" leaves LogHeight at 450 yet sets ZoomHDist to 0, "32000" is taken by both and
// "32000.5" by neither.
TEST_F(OptionsDataTest, SizesNoCanvasCanDrawKeepTheirDefaults)
{
    // (stored text, node size kept?, distance kept?)
    const struct { const char* text; bool size; bool distance; } cases[] = {
        {"inf", false, false},  {"-inf", false, false}, {"nan", false, false},   {"1e308", false, false},
        {"-450", false, false}, {"0", false, true},     {"-0", false, true},     {"32000.5", false, false},
        {"32000", true, true},  {"0.5", true, true},    {"56.25", true, true},   {"1e3", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same text goes under two sizes and two distances, so one load shows both rules side
        // by side. Saving again under a key replaces the text of the round before.
        Save("Draw", "LogH", c.text);
        Save("Zoom", "Height", c.text);
        Save("Zoom", "HDist", c.text);
        Save("Zoom", "BigDist", c.text);
        LoadOptions();
        // The C locale reads "56.25" and "1e3" (1000) the same way on every machine, whatever
        // decimal sign the system uses. For refused texts this value is not looked at.
        const double stored = QLocale::c().toDouble(QString::fromLatin1(c.text));
        EXPECT_EQ(LogHeight, c.size ? stored : 450);
        EXPECT_EQ(ZoomNodeHeight, c.size ? stored : 225);
        EXPECT_EQ(ZoomHDist, c.distance ? stored : 150);
        EXPECT_EQ(ZoomBigDist, c.distance ? stored : 3450);
    }
}

// Restoring works on the variables alone: sizes, colour and script path go back to their defaults,
// while the connection values and the user stay. The last check holds because nothing was saved
// since SetUp, so a settings file could only come from the restore itself.
TEST_F(OptionsDataTest, RestoreDefaultsLeavesConnectionValuesAndUser)
{
    ReposConnStr = "Repo";
    ReposUser = "scott";
    ReposPassword = "tiger";
    CurrentUser = "alice";
    ActivityHeight = 999;
    SelectedNodeColor = 1;
    SQLScriptPath = "/elsewhere.sql";
    RestoreDefaultOptions();
    EXPECT_EQ(ActivityHeight, 450);
    EXPECT_EQ(SelectedNodeColor, 0xFF8000);
    EXPECT_EQ(SQLScriptPath, ProgramFolder() + "/VELKORII.sql");
    EXPECT_EQ(ReposConnStr, "Repo");
    EXPECT_EQ(ReposUser, "scott");
    EXPECT_EQ(ReposPassword, "tiger");
    EXPECT_EQ(CurrentUser, "alice");
    EXPECT_FALSE(QFile::exists(SettingsStore::FilePath()));
}

TEST_F(OptionsDataTest, ProtectedPasswordRoundTripsWithoutShowingIt)
{
    // The empty password is not sealed but stays empty text, and loading that gives the empty
    // password again.
    EXPECT_EQ(ScramblePassword(""), "");
    Save("DB", "ReposPasw", ScramblePassword(""));
    LoadOptions();
    EXPECT_EQ(ReposPassword, "");

    const QString stored = ScramblePassword("s3cret;}=pw");
    EXPECT_TRUE(stored.startsWith("VKP1:"));
    EXPECT_FALSE(stored.contains("s3cret"));
    EXPECT_NE(ScramblePassword("s3cret;}=pw"), stored) << "every sealing uses a new nonce";
    Save("DB", "ReposPasw", stored);
    LoadOptions();
    EXPECT_EQ(ReposPassword, "s3cret;}=pw");

    // The euro sign and the Chinese character lie outside Latin-1, so this comes back whole only
    // if sealing keeps full Unicode text.
    const QString wide = QString::fromUtf8("p\u00e4ss\u20ac\u4e2d");
    Save("DB", "ReposPasw", ScramblePassword(wide));
    LoadOptions();
    EXPECT_EQ(ReposPassword, wide);
}

TEST_F(OptionsDataTest, LegacyValueReloadsToTheSamePassword)
{
    EXPECT_EQ(LegacyScramble("", 90), "");
    const QString clear = QString::fromLatin1("tiger\xe9!");
    // LegacyScramble undoes itself: applied twice with the same number it gives the text back,
    // here including a character above 127.
    EXPECT_EQ(LegacyScramble(LegacyScramble(clear, 90), 90), clear);
    // No LegacyScrambleKey is stored at this point, so the reader has to fall back to 90 for the
    // text to come out as "tiger".
    Save("DB", "ReposPasw", LegacyScramble("tiger", 90));
    LoadOptions();
    EXPECT_EQ(ReposPassword, "tiger");

    // The constant is the reader's setting.
    Save("DB", "LegacyScrambleKey", "17");
    Save("DB", "ReposPasw", LegacyScramble("lion", 17));
    LoadOptions();
    EXPECT_EQ(ReposPassword, "lion");
}

TEST_F(OptionsDataTest, UnreadableProtectedValueGivesTheEmptyPassword)
{
    const QString stored = ScramblePassword("tiger");
    QString damaged = stored;
    // Base64 padding takes at most the last two characters, so the third from the end is still
    // data. Choosing between 'A' and 'B' makes sure that the new character differs from the old
    // one.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    const QString notBase64 = "VKP1:***";

    for (const QString& value : {damaged, notBase64}) {
        Save("DB", "ReposPasw", value);
        LoadOptions();
        EXPECT_EQ(ReposPassword, "") << value.toStdString();
    }

    // Sealed under another user's key.
    const QString keyFile = DataProtection::KeyFilePath();
    DataProtection::SetKeyFilePath(TestEnvironment::PathFor("other.key"));
    const QString foreign = ScramblePassword("tiger");
    // The first key file must be back in place before LoadOptions runs, or the foreign value would
    // open with the key that sealed it. It also leaves the setting as the following tests expect
    // it.
    DataProtection::SetKeyFilePath(keyFile);
    Save("DB", "ReposPasw", foreign);
    LoadOptions();
    EXPECT_EQ(ReposPassword, "");
}

} // namespace
