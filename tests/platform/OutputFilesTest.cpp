/*
 * Exercises three steps that lead to a text file on disk: making a file name safe, choosing the
 * output folder, and writing text with CRLF line ends. The folder choice is first checked as a
 * plain function of its four arguments, then through the settings store, whose state has to be
 * cleared beforehand. The writer is checked on one success and three failures, looking both at the
 * reported reason and at what is left on disk.
 */
#include "platform/OutputFiles.h"
#include "platform/SettingsStore.h"

#include "FileSizeLimit.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Opens without text mode, so carriage returns reach the comparison untouched. A file that cannot
// be opened reads the same as an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SafeFileName, SeparatorsAndControlCharactersBecomeUnderscoresAndDotNamesAreRefused)
{
    // Each bad character becomes one underscore, so 0x7f and 0x85 give the two at the end of
    // "tab_here_nl__". Dots are refused only when "." or ".." is the whole name: "../x" becomes
    // ".._x", and "..." stays.
    const struct { QString name; QString safe; } cases[] = {
        {"Scenario1", "Scenario1"},
        {"a/b", "a_b"},
        {"../x", ".._x"},
        {"a\\b", "a_b"},
        {QStringLiteral("tab\there\nnl") + QChar(0x7f) + QChar(0x85), "tab_here_nl__"},
        {"...", "..."},
        {" Orders ", " Orders "},
        {QString::fromUtf8("Bestellungen Ä"), QString::fromUtf8("Bestellungen Ä")},
        {"", ""},
        {".", ""},
        {"..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name.toStdString();
}

TEST(OutputFolder, TheSettingFirstThenAWritableProgramFolderThenTheDataFolder)
{
    EXPECT_EQ(ChooseOutputFolder("/out/", "/prog", true, "/data"), "/out");
    EXPECT_EQ(ChooseOutputFolder("", "/prog", true, "/data"), "/prog");
    // A setting of blanks alone counts as no setting.
    EXPECT_EQ(ChooseOutputFolder("  ", "/prog", false, "/data"), "/data");
    EXPECT_EQ(ChooseOutputFolder("", "/prog", false, "/data/"), "/data");
}

TEST(OutputFolder, ReadsTheSettingOfTheStore)
{
    TestEnvironment::ClearSettings();
    const QString folder = TestEnvironment::PathFor("out");
    SettingsStore::SaveSetting("General", "OutputPath", folder + "/");
    EXPECT_EQ(OutputFolder(), folder);
    EXPECT_FALSE(QFileInfo::exists(folder)) << "choosing a folder makes none";
    SettingsStore::DeleteSetting("General", "OutputPath");
    const QString chosen = OutputFolder();
    // Which of the two it is depends on whether the program folder can be written to where the
    // test runs.
    EXPECT_TRUE(chosen == ProgramFolder() || chosen == UserDataFolder()) << chosen.toStdString();
    if (chosen == UserDataFolder()) {
        EXPECT_TRUE(QFileInfo(chosen + "/LDLS").isDir());
    }
}

TEST(CrLfTextFile, WritesCrLfLineEndsAndEmptiesAnOldFile)
{
    const QString path = TestEnvironment::PathFor("x.txt");
    QString error;
    // Longer than the second text, so bytes left over from it would show after "end".
    ASSERT_TRUE(WriteCrLfTextFile(path, "a much longer first version\nof the file\n", &error));
    // Mixes both line ends: an existing CRLF must not gain a second CR, and each bare LF must gain
    // one.
    ASSERT_TRUE(WriteCrLfTextFile(path, "3;10\r\nRS\n\nend", &error)) << error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("3;10\r\nRS\r\n\r\nend"));
}

TEST(CrLfTextFile, AMissingFolderFailsWithAReasonAndMakesNoFolder)
{
    const QString folder = TestEnvironment::PathFor("missing");
    QString error;
    EXPECT_FALSE(WriteCrLfTextFile(folder + "/LDLS/x.ldl", "T", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(CrLfTextFile, AFolderInThePlaceOfTheFileFails)
{
    const QString path = TestEnvironment::PathFor("dir.txt");
    ASSERT_TRUE(QDir().mkpath(path));
    QString error;
    EXPECT_FALSE(WriteCrLfTextFile(path, "T", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(CrLfTextFile, AWriteCutShortLeavesTheEarlierFileAsItWasAndSaysWhy)
{
    const struct {
        const char* folder;
        QByteArray earlier; // empty: no file yet
    } cases[] = {
        {"earlier", QByteArray(832, 'e')},
        {"none", QByteArray()},
    };
    for (const auto& c : cases) {
        const QString folder = TestEnvironment::PathFor(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/Scenario1.txt";
        if (!c.earlier.isEmpty()) {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            ASSERT_EQ(earlier.write(c.earlier), c.earlier.size());
        }
        QString error;
        bool written = true;
        {
            // The inner block ends the limit's life before the checks run. The text of 1000
            // characters goes past 512, so the write fails partway.
            const FileSizeLimit limit(512);
            written = WriteCrLfTextFile(path, QString(1000, u'n'), &error);
        }
        SCOPED_TRACE(c.folder);
        EXPECT_FALSE(written);
        EXPECT_EQ(error.toStdString(), std::strerror(EFBIG)) << "the system's reason";
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // noticed.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        if (c.earlier.isEmpty()) {
            EXPECT_EQ(left, QStringList()) << "nothing half written";
        } else {
            EXPECT_EQ(left, QStringList{"Scenario1.txt"});
            EXPECT_EQ(readAll(path), c.earlier);
        }
    }
}
