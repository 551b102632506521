/*
 * Checks the text of a scenario's LDL program and the file it is saved in. The first tests link
 * nodes by hand, some with entries that contradict each other, and compare the glue rules or the
 * whole program exactly, line ends included. The file tests carry the same building through to
 * disk: each has its own temporary folder, queues the answer to the message box before the call,
 * and then checks what was written, returned or shown.
 */
#include "ldl/LDLContext.h"
#include "ldl/LDLScenarioProgram.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"

#include "FileSizeLimit.h"
#include "LDLScenarioFixture.h"
#include "ScriptedPrompts.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// The worked example: RS1 (ID, NAME) feeds A1's input ID; A1's outputs K
// and V feed RS2's K and V.
struct WorkedExample : Scenario {
    WorkedExample()
    {
        rs1 = RecordSet("RS1", {"ID", "NAME"});
        a1 = Activity("A1", {"ID"}, {"K", "V"});
        rs2 = RecordSet("RS2", {"K", "V"});
        Feed(rs1, "ID", a1, "ID");
        Feed(a1, "K", rs2, "K");
        Feed(a1, "V", rs2, "V");
    }
    std::shared_ptr<RecordSetProperties> rs1, rs2;
    std::shared_ptr<ActivityProperties> a1;
};

// The activity's input rule comes before the recordset's, and NAME, which feeds nothing, stands as
// "_". The input rule ends with a blank line, the recordset's with a single line end. In a
// recordset's rule the activity goes by its name alone.
TEST(ScenarioGlueRulesTest, TheWorkedExample)
{
    WorkedExample s;
    EXPECT_EQ(BuildScenarioGlueRules(s.canvas),
              "A1_IN1(A1_IN1_ID)<-\r\nRS1(A1_IN1_ID,_).\r\n\r\nRS2(RS2_K,RS2_V)<-\r\nA1(RS2_K,RS2_V).\r\n");
    // A1 already has the text "T", so the empty wizard callback is not called.
    EXPECT_EQ(BuildScenarioProgram(s.canvas, {}),
              "T\r\n\r\nA1_IN1(A1_IN1_ID)<-\r\nRS1(A1_IN1_ID,_).\r\n\r\nRS2(RS2_K,RS2_V)<-\r\nA1(RS2_K,RS2_V).\r\n");
}

// A's sources are numbered as its inputs first name them, not in node order: x gives R1 (1), y
// gives B (2), z gives R2 (3) and R1 again, which adds no fourth. B's c feeds nothing, so it is
// "_" in B_OUT.
TEST(ScenarioGlueRulesTest, ARuleForEachSourceInOrder)
{
    Scenario s;
    const auto r1 = s.RecordSet("R1", {"a"});
    const auto r2 = s.RecordSet("R2", {"b"});
    const auto b = s.Activity("B", {}, {"c", "d"});
    const auto a = s.Activity("A", {"x", "y", "z"}, {});
    s.Feed(r1, "a", a, "x");
    s.Feed(b, "d", a, "y");
    s.Feed(r2, "b", a, "z");
    // R1's a now has two entries for A, x and z; its one place in R1's atom takes x, so A_IN1_z
    // stands in the head only.
    s.Feed(r1, "a", a, "z");
    EXPECT_EQ(BuildScenarioGlueRules(s.canvas), "A_IN1(A_IN1_x,A_IN1_z)<-\r\nR1(A_IN1_x).\r\n\r\n"
                                                "A_IN2(A_IN2_y)<-\r\nB_OUT(_,A_IN2_y).\r\n\r\n"
                                                "A_IN3(A_IN3_z)<-\r\nR2(A_IN3_z).\r\n\r\n")
        << "the input fed by two nodes is named in both heads; an output with two entries for A gives the first";
}

TEST(ScenarioGlueRulesTest, AnOutputFeedingAnotherNodeOrTheNameInAnotherCaseGivesTheBlank)
{
    Scenario s;
    const auto r = s.RecordSet("R", {"a", "b", "c"});
    const auto a = s.Activity("A", {"x"}, {});
    s.Activity("Other", {"o"}, {});
    s.Feed(r, "a", a, "x");
    // Only the giving end is written from here on, while A's x still names R as its source: the
    // rule and its head stay, and each place of R in the body becomes "_".
    r->RecordSet_Outputs()->Item("b")->ProviderFor()->Add("Other", SourceKindRecordSet, "Other.IN.o");
    r->RecordSet_Outputs()->Item("c")->ProviderFor()->Add("a", SourceKindRecordSet, "a.IN.x");
    // An entry naming an input A does not have.
    r->RecordSet_Outputs()->Item("a")->ProviderFor()->Clear();
    r->RecordSet_Outputs()->Item("a")->ProviderFor()->Add("A", SourceKindRecordSet, "A.IN.gone");
    EXPECT_EQ(BuildScenarioGlueRules(s.canvas), "A_IN1(A_IN1_x)<-\r\nR(_,_,_).\r\n\r\n");
}

// The two attributes fed by A share one atom, and a comma and a line end join it to B's. The added
// entry, which claims A's k for v, changes nothing. NotFed has no provider and gets no rule.
TEST(ScenarioGlueRulesTest, RecordSetRules)
{
    Scenario s;
    const auto fed = s.RecordSet("Fed", {"k", "v", "w"});
    const auto a = s.Activity("A", {}, {"k", "v"});
    const auto b = s.Activity("B", {}, {"w"});
    s.RecordSet("NotFed", {"n"});
    s.Feed(a, "k", fed, "k");
    s.Feed(b, "w", fed, "w");
    s.Feed(a, "v", fed, "v");
    // A provider named twice, once in another case, is one atom.
    fed->RecordSet_Outputs()->Item("v")->ProvidedFrom()->Add("a", SourceKindActivityOutput, "a.OUT.k");
    EXPECT_EQ(BuildScenarioGlueRules(s.canvas), "Fed(Fed_k,Fed_v,Fed_w)<-\r\nA(Fed_k,Fed_v),\r\nB(Fed_w).\r\n");
}

// x names a node that is not there, y calls the recordset R an activity, z calls the activity A a
// recordset, and k's provider is a comment node whose record is null. Each entry is passed over
// without an error.
TEST(ScenarioGlueRulesTest, WhatNamesNoNodeOfItsKindWritesNothing)
{
    Scenario s;
    const auto a = s.Activity("A", {"x", "y", "z"}, {"o"});
    const auto r = s.RecordSet("R", {"k", "l"});
    s.canvas.AddNode("Note", nullptr, NodeTypes::Comment);
    a->Act_Inputs()->Item("x")->ProvidedFrom()->Add("Missing", SourceKindRecordSet, "Missing.x");
    a->Act_Inputs()->Item("y")->ProvidedFrom()->Add("R", SourceKindActivityOutput, "R.OUT.k");
    a->Act_Inputs()->Item("z")->ProvidedFrom()->Add("A", SourceKindRecordSet, "A.z");
    r->RecordSet_Outputs()->Item("k")->ProvidedFrom()->Add("Note", SourceKindActivityOutput, "Note.OUT.k");
    EXPECT_EQ(BuildScenarioGlueRules(s.canvas), "") << "no source matches its node; the recordset's provider is none";

    // One usable provider is enough for R's rule: the head lists both attributes, and k, still
    // tied to the comment node, has nothing in the body.
    s.Feed(a, "o", r, "l");
    EXPECT_EQ(BuildScenarioGlueRules(s.canvas), "R(R_k,R_l)<-\r\nA(R_l).\r\n") << "the activity's atom alone";
}

TEST(ScenarioProgramTest, TheWizardOpensOnEachActivityWithoutTextInNodeOrder)
{
    Scenario s;
    const auto a = s.Activity("A", {}, {}, QString());
    s.Activity("B", {}, {}, "B's text");
    const auto c = s.Activity("C", {}, {}, QString());
    QStringList opened;
    // The callback gets the record that is on the canvas, so text set in it goes into the program.
    // C's stays empty and still adds its two line ends, which is why four follow B's text.
    const QString program = BuildScenarioProgram(s.canvas, [&](const std::shared_ptr<ActivityProperties>& activity) {
        opened << activity->Act_Name;
        if (activity == a)
            activity->Act_LDL = "written";
    });
    EXPECT_EQ(opened, (QStringList{"A", "C"}));
    EXPECT_EQ(program, "written\r\n\r\nB's text\r\n\r\n\r\n\r\n") << "C's wizard was cancelled";
    EXPECT_EQ(c->Act_LDL, "");
}

// ---- The file ---------------------------------------------------------------------------

class ScenarioProgramFileTest : public ::testing::Test {
protected:
    // WriteScenarioProgram does not make the LDLS folder, so it has to be there first.
    ScenarioProgramFileTest() { QDir(folder.path()).mkdir("LDLS"); }

    QString Path(const QString& fileName) const { return folder.path() + "/LDLS/" + fileName; }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Hidden files are listed too: ".._x.ldl" starts with a dot, and so might a file left behind
    // by a failed write.
    QStringList Written() const { return QDir(folder.path() + "/LDLS").entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder{TestEnvironment::PathFor("ldl-XXXXXX")};
    ScriptedPrompts prompts;
};

TEST_F(ScenarioProgramFileTest, TheWorkedExampleIsWrittenAndItsPathNamed)
{
    WorkedExample s;
    s.canvas.SetCaption("Scenario 1");
    prompts.answer(MsgResult::OK);
    const QString path = WriteScenarioProgram(s.canvas, folder.path(), {});
    EXPECT_EQ(path, Path("Scenario 1.ldl"));
    EXPECT_EQ(Read(path), "T\r\n\r\nA1_IN1(A1_IN1_ID)<-\r\nRS1(A1_IN1_ID,_).\r\n\r\nRS2(RS2_K,RS2_V)<-\r\nA1(RS2_K,RS2_V).\r\n\r\n");
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "File \"" + Path("Scenario 1.ldl") + "\" Was Created.");
    EXPECT_EQ(prompts.last().icon, MsgIcon::None);
    EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
    EXPECT_EQ(prompts.last().title, ProgramTitle());
}

// With no activity and no fed recordset the program is empty, so the one line end that writing
// adds to the built text is all there is. The old 27 bytes must go entirely; writing over their
// start would leave a tail.
TEST_F(ScenarioProgramFileTest, AnEmptyScenarioWritesOneLineEndAndAWrittenFileIsReplaced)
{
    Scenario s;
    s.canvas.SetCaption("Empty");
    s.RecordSet("R", {"a"});
    QFile old(Path("Empty.ldl"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and longer program");
    old.close();
    prompts.answer(MsgResult::OK);
    WriteScenarioProgram(s.canvas, folder.path(), {});
    EXPECT_EQ(Read(Path("Empty.ldl")), "\r\n");
}

// The "/" becomes "_" and the dots stay, so "../x" gives ".._x.ldl" inside LDLS, not a file one
// folder higher.
TEST_F(ScenarioProgramFileTest, TheCaptionIsMadeASafeFileName)
{
    for (const auto& [caption, fileName] : {std::pair{"a/b", "a_b.ldl"}, std::pair{"../x", ".._x.ldl"}}) {
        Scenario s;
        s.canvas.SetCaption(caption);
        prompts.answer(MsgResult::OK);
        EXPECT_EQ(WriteScenarioProgram(s.canvas, folder.path(), {}), Path(fileName));
    }
    EXPECT_EQ(Written(), (QStringList{".._x.ldl", "a_b.ldl"}));
}

TEST_F(ScenarioProgramFileTest, FailuresWriteNothingAndSayWhy)
{
    // Clearing the prompts at the end lets the count of one hold for each failure in turn. A
    // failed ASSERT leaves the lambda only, not the test.
    const auto expectFailure = [&](const QString& why) {
        ASSERT_EQ(prompts.calls().size(), 1u);
        EXPECT_EQ(prompts.last().text, "Could Not Write To The File!\r\n" + why);
        EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
        EXPECT_EQ(prompts.last().buttons, MsgButtons::OK);
        EXPECT_EQ(prompts.last().title, ProgramTitle());
        prompts.clear();
    };
    Scenario s;
    s.canvas.SetCaption("..");
    prompts.answer(MsgResult::OK);
    EXPECT_EQ(WriteScenarioProgram(s.canvas, folder.path(), {}), "");
    expectFailure("The name \"..\" cannot be used as a file name.");

    s.canvas.SetCaption("S");
    const QTemporaryDir withoutLDLS(TestEnvironment::PathFor("ldl-XXXXXX"));
    prompts.answer(MsgResult::OK);
    EXPECT_EQ(WriteScenarioProgram(s.canvas, withoutLDLS.path(), {}), "");
    expectFailure("No such file or directory");
    EXPECT_FALSE(QDir(withoutLDLS.path() + "/LDLS").exists()) << "no folder is made";

    // A wizard that fails: what an earlier one wrote stays in its record.
    const auto a = s.Activity("A", {}, {}, QString());
    const auto b = s.Activity("B", {}, {}, QString());
    prompts.answer(MsgResult::OK);
    // The wizard opens for A, then for B. B's ModelError does not reach the caller: its text is
    // shown and the path comes back empty.
    EXPECT_EQ(WriteScenarioProgram(s.canvas, folder.path(),
                                   [&](const std::shared_ptr<ActivityProperties>& activity) {
                                       if (activity == b)
                                           throw ModelError(ModelError::Kind::InvalidArgument, "The wizard failed.");
                                       activity->Act_LDL = "A's text";
                                   }),
              "");
    expectFailure("The wizard failed.");
    EXPECT_EQ(a->Act_LDL, "A's text");
    EXPECT_TRUE(Written().isEmpty());
}

TEST_F(ScenarioProgramFileTest, AWriteCutShortLeavesTheEarlierProgramAndSaysWhy)
{
    // At 832 bytes the earlier program is longer than both the limit and the new 87 bytes, so a
    // file emptied, cut or partly overwritten would differ.
    const QByteArray earlier(832, 'e');
    {
        QFile old(Path("Scenario 1.ldl"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(earlier), earlier.size());
    }
    WorkedExample s;
    s.canvas.SetCaption("Scenario 1");
    prompts.answer(MsgResult::OK);
    QString path;
    {
        // The inner block keeps the limit to the write alone, so that it is gone before the files
        // are read back.
        const FileSizeLimit limit(32);
        path = WriteScenarioProgram(s.canvas, folder.path(), {});
    }
    EXPECT_EQ(path, "");
    EXPECT_EQ(Read(Path("Scenario 1.ldl")), earlier);
    EXPECT_EQ(Written(), QStringList{"Scenario 1.ldl"});
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "Could Not Write To The File!\r\n" + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
}

} // namespace
