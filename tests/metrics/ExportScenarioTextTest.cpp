/*
 * Exports a small scenario as text, from the canvas menu or by calling the export directly, and
 * compares the bytes on disk and the message box with what is expected. The fixture points the
 * output folder setting at a temporary folder and swaps the global activity type names for two
 * short ones. Each test queues the box's answer before it exports. The checks on the box demand
 * exactly one recorded call, so a test that exports twice clears the prompts in between.
 */
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "TestEnvironment.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "metrics/ExportScenarioText.h"
#include "model/CanvasBookkeeping.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"

#include "TMark.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {

// A file that cannot be opened reads as empty, so a missing export shows up as a plain mismatch
// with the expected text.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the global type names aside in SetUp and puts them back in TearDown, so later tests see
// the names they had.
class ExportToText : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        TestEnvironment::ClearSettings();
        ASSERT_TRUE(folder.isValid());
        // Must follow ClearSettings, which would otherwise wipe the folder again.
        SettingsStore::SaveSetting("General", "OutputPath", folder.path());
        m_types = ActTypeNames;
        ActTypeNames = CatalogNames(QStringList{"S", "T"});
    }
    void TearDown() override
    {
        ActTypeNames = m_types;
        MainWindowFixture::TearDown();
        TestEnvironment::ClearSettings();
    }

    // RS1 (ID, NAME) feeds A1 of type T (input ID; outputs K, V), which feeds
    // RS2 (K, V), on a canvas of that caption.
    DrawForm* OpenWorkedExample(const QString& caption)
    {
        DrawForm* form = LoadedDrawForm(NewScenario(caption));
        const auto node = [&](const char* name, int type, double left) {
            return form->Labels().Add(left, 1050, 300, 450, name, type, name);
        };
        const auto rs1 = std::dynamic_pointer_cast<RecordSetProperties>(node("RS1", TMark::Recordset, 300)->Properties());
        const auto a1n = node("A1", TMark::Activity, 1800);
        const auto a1 = std::dynamic_pointer_cast<ActivityProperties>(a1n->Properties());
        const auto rs2n = node("RS2", TMark::Recordset, 3300);
        const auto rs2 = std::dynamic_pointer_cast<RecordSetProperties>(rs2n->Properties());
        // Type 1 is written as T, the second of the names that SetUp installs.
        a1->Act_Type = 1;
        // The link from RS1.ID to A1 is recorded at both ends. NAME gets no consumer, so the
        // export lists it among the fields of RS1 but writes no mapping line for it.
        rs1->RecordSet_Outputs()->Add("ID", 0, "ID")->ProviderFor()->Add("A1", SourceKindRecordSet, "A1.IN.ID");
        rs1->RecordSet_Outputs()->Add("NAME", 0, "NAME");
        a1->Act_Inputs()->Add("ID", 0, 0, "ID")->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.ID");
        for (const char* key : {"K", "V"}) {
            a1->Act_Outputs()->Add(key, 0, 0, key)->ProviderFor()->Add("RS2", SourceKindRecordSet, QStringLiteral("RS2.") + key);
            rs2->RecordSet_Outputs()->Add(key, 0, key);
        }
        // Only the record of RS1 was kept above, so its node index is looked up by name.
        form->Lines().addFullLine(form->NamesColl().Item("RS1"), 3, a1n->Index(), 1, 0, AngleStraight);
        form->Lines().addFullLine(a1n->Index(), 4, rs2n->Index(), 1, 0, AngleStraight);
        return form;
    }

    // The assertion on the count leaves only this helper when it fails, which keeps front() from
    // running on an empty list; the calling test goes on.
    void ExpectCreated(const QString& path)
    {
        ASSERT_EQ(prompts.calls().size(), 1u);
        const PromptCall& call = prompts.calls().front();
        EXPECT_EQ(call.text, path + " Created");
        EXPECT_EQ(call.title, ProgramTitle());
        EXPECT_EQ(call.icon, MsgIcon::None);
        EXPECT_EQ(call.buttons, MsgButtons::OK);
    }
    // Without a reason given, any text after the first line is accepted; with one, the whole
    // message must match.
    void ExpectFailure(const QString& reason = QString())
    {
        ASSERT_EQ(prompts.calls().size(), 1u);
        const PromptCall& call = prompts.calls().front();
        EXPECT_TRUE(call.text.startsWith("Could Not Write To The File!\r\n")) << call.text.toStdString();
        EXPECT_GT(call.text.size(), QStringLiteral("Could Not Write To The File!\r\n").size()) << "a reason";
        if (!reason.isEmpty()) {
            EXPECT_EQ(call.text, "Could Not Write To The File!\r\n" + reason);
        }
        EXPECT_EQ(call.title, ProgramTitle());
        EXPECT_EQ(call.icon, MsgIcon::Critical);
        EXPECT_EQ(call.buttons, MsgButtons::OK);
    }

    QTemporaryDir folder;

private:
    CatalogNames m_types;
};

// The exact bytes expected, CRLF line ends included; ReadFile opens without text mode, so they are
// not translated.
const QByteArray kWorkedExample = "3;10\r\nRS;RS1;{};{ID,NAME};1;db_table\r\n\r\nA;A1;{ID};{K,V};2;T\r\n\r\n"
                                  "RS;RS2;{};{K,V};3;db_table\r\n\r\nRS1.ID:A1.ID\r\n\r\nA1.K:RS2.K\r\nA1.V:RS2.V\r\n\r\n\r\n";

TEST_F(ExportToText, WritesTheScenarioIntoTheOutputFolderAndSaysSo)
{
    DrawForm* form = OpenWorkedExample("Scenario1");
    const QString path = folder.path() + "/Scenario1.txt";
    {
        // The old content is far longer than the export, so a file that was overwritten without
        // being emptied would keep a tail of x. The block closes the file before the export opens
        // it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    prompts.answer(MsgResult::OK);
    form->MenuItem("ExportTxtM")->trigger();
    EXPECT_EQ(ReadFile(path), kWorkedExample) << "an existing file is emptied first";
    ExpectCreated(path);
}

TEST_F(ExportToText, AMissingFolderIsAFailureAndWritesNothing)
{
    DrawForm* form = OpenWorkedExample("Scenario1");
    const QString missing = folder.path() + "/missing";
    SettingsStore::SaveSetting("General", "OutputPath", missing);
    prompts.answer(MsgResult::OK);
    ExportScenarioText(*form);
    ExpectFailure();
    EXPECT_FALSE(QDir(missing).exists()) << "no folder is made";
}

TEST_F(ExportToText, TheCaptionBecomesASafeFileNameInsideTheFolder)
{
    // The slash would name a subfolder if it were kept; it becomes an underscore, giving a_b.txt.
    DrawForm* form = OpenWorkedExample("a/b");
    prompts.answer(MsgResult::OK);
    ExportScenarioText(*form);
    const QString path = folder.path() + "/a_b.txt";
    EXPECT_EQ(ReadFile(path), kWorkedExample);
    ExpectCreated(path);

    // The first export's box has to go, since ExpectFailure counts all recorded calls.
    prompts.clear();
    form->setCaption("..");
    prompts.answer(MsgResult::OK);
    ExportScenarioText(*form);
    ExpectFailure(R"(The name ".." cannot be used as a file name.)");
    // The refused name adds no file: the first export is still the only one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"a_b.txt"});
}

TEST_F(ExportToText, ANewUserFindsTheFileBesideTheProgram)
{
    // Takes away the setting SetUp made, so the export falls back on the program's folder.
    SettingsStore::DeleteSetting("General", "OutputPath");
    DrawForm* form = OpenWorkedExample("ExportedByANewUser");
    const QString path = ProgramFolder() + "/ExportedByANewUser.txt";
    // This folder outlives the test, so a file left by an earlier run is removed first, and the
    // new one at the end.
    QFile::remove(path);
    prompts.answer(MsgResult::OK);
    form->MenuItem("ExportTxtM")->trigger();
    EXPECT_EQ(ReadFile(path), kWorkedExample);
    ExpectCreated(path);
    QFile::remove(path);
}

TEST_F(ExportToText, AWriteCutShortLeavesTheEarlierExportAndSaysWhy)
{
    DrawForm* form = OpenWorkedExample("Scenario1");
    const QString path = folder.path() + "/Scenario1.txt";
    prompts.answer(MsgResult::OK);
    ExportScenarioText(*form);
    ASSERT_EQ(ReadFile(path), kWorkedExample);

    prompts.clear();
    prompts.answer(MsgResult::OK);
    {
        // The worked example takes 137 bytes, so a limit of 100 stops the write partway. The block
        // ends the limit's lifetime before the checks run.
        const FileSizeLimit limit(100);
        ExportScenarioText(*form);
    }
    ExpectFailure(QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(ReadFile(path), kWorkedExample);
    // Hidden files are listed too, so a partial file left under a dotted name would also fail the
    // test.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Scenario1.txt"});
}

} // namespace
