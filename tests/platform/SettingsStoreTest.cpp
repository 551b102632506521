/*
 * Checks that settings written by hand in the settings file and settings saved by the program are
 * read back through SettingsStore and OutputFolder() alike. A test writes raw text to
 * SettingsStore::FilePath() first, then asks the store. The fixture clears the settings before and
 * after each test, so none sees what another left.
 */
#include "platform/OutputFiles.h"
#include "platform/SettingsStore.h"

#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The settings file as a user writes it by hand.
void WriteSettingsFile(const QByteArray& text)
{
    // The file is closed, and its text flushed, as this goes out of scope, so the store then reads
    // the whole text.
    QFile file(SettingsStore::FilePath());
    // A failed ASSERT leaves this function alone, and the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray SettingsFileText()
{
    QFile file(SettingsStore::FilePath());
    // Empty for a file that cannot be opened as well as for one with no text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { TestEnvironment::ClearSettings(); }
    void TearDown() override { TestEnvironment::ClearSettings(); }
};

// Qt keeps the section "General" as [%General]; [General] by hand means it too.
TEST_F(SettingsStoreTest, OutputPathIsReadFromGeneralWrittenEitherWay)
{
    // The folder comes back without its last slash: "/by/hand/" gives "/by/hand". Where both forms
    // stand in the file, the [%General] one is expected.
    const struct {
        const char* file;
        const char* folder;
    } cases[] = {
        {"[General]\nOutputPath=/by/hand/\n", "/by/hand"},
        {"[%General]\nOutputPath=/as/qt/writes/\n", "/as/qt/writes"},
        {"[%General]\nOutputPath=/as/qt\n\n[General]\nOutputPath=/by/hand\n", "/as/qt"},
        {"[DB]\nUser=someone\n\n[General]\nSelColor=255\nOutputPath=/after/others\n", "/after/others"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettingsFile(c.file);
        EXPECT_TRUE(SettingsStore::HasSetting("General", "OutputPath"));
        EXPECT_EQ(OutputFolder(), c.folder);
    }
}

TEST_F(SettingsStoreTest, AHandWrittenGeneralSectionOutlivesTheProgramsOwnWrites)
{
    WriteSettingsFile("[General]\nOutputPath=/by/hand\n\n[DB]\nUser=someone\n");
    SettingsStore::SaveSetting("General", "SelColor", "255");
    SettingsStore::SaveSetting("DB", "User", "other");
    EXPECT_EQ(OutputFolder(), "/by/hand");
    EXPECT_EQ(SettingsStore::GetSetting("General", "SelColor"), "255");
    EXPECT_TRUE(SettingsFileText().contains("OutputPath=/by/hand")) << SettingsFileText().toStdString();

    SettingsStore::SaveSetting("General", "OutputPath", "/saved");
    EXPECT_EQ(OutputFolder(), "/saved") << "the program's own form comes first";
    // If only the saved form went, "/by/hand" would show through again.
    SettingsStore::DeleteSetting("General", "OutputPath");
    EXPECT_FALSE(SettingsStore::HasSetting("General", "OutputPath")) << "deleted in both forms";
    EXPECT_EQ(SettingsStore::GetSetting("General", "OutputPath", "none"), "none");
}

TEST_F(SettingsStoreTest, OnlyTheGeneralSectionTakesKeysOutsideAnySection)
{
    // Both keys stand under [General] only: a lookup that fell back to it for other sections would
    // answer "top" for DB.
    WriteSettingsFile("[General]\nUser=top\nReposLogin=top\n");
    EXPECT_EQ(SettingsStore::GetSetting("DB", "User", "none"), "none");
    EXPECT_FALSE(SettingsStore::HasSetting("DB", "ReposLogin"));
}

} // namespace
