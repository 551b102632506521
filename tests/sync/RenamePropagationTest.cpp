// A recordset attribute's new key carried along the provider chains that
// name it, on a window of plain records.

#include "MemberKeys.h"
#include "PlainScenario.h"

#include "sync/RenamePropagation.h"

#include <QStringList>

namespace {

// RS1 (attributes AU_ID, TITLE) feeds Activity1's input AU_ID, which feeds
// its output AU_ID, which feeds Activity3's input AU_ID; RS1's AU_ID also
// feeds Activity2's input au_id and regulates Activity1's parameter AU_ID.
// Every relationship is recorded on both ends.
class RenameChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitKeySeparators();
        rs1 = scenario.AddRecordSet("RS1", {"AU_ID", "TITLE"});
        activity1 = scenario.AddActivity("Activity1", {"AU_ID", "TITLE"}, {"AU_ID", "TITLE"});
        activity2 = scenario.AddActivity("Activity2", {"au_id"}, {});
        activity3 = scenario.AddActivity("Activity3", {"AU_ID", "PUB"}, {});
        activity1->Act_Parameters()->Add("AU_ID", 1, 0, "AU_ID")->ParentKeyName = "Activity1";
        Input(activity1)->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
        Output(activity1)->ProvidedFrom()->Add("Activity1", SourceKindInputFromRecordSet, ".IN.AU_ID");
        Input(activity3)->ProvidedFrom()->Add("Activity1", SourceKindActivityOutput, "Activity1.OUT.AU_ID");
        activity2->Act_Inputs()->Item("au_id")->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
        activity1->Act_Parameters()->Item("AU_ID")->RegulatedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
        for (const char* name : {"Activity1", "Activity2", "Activity3"})
            scenario.Synchronize(name);
    }

    static std::shared_ptr<AttributeProperties> Input(const std::shared_ptr<ActivityProperties>& act,
                                                      const char* key = "AU_ID")
    {
        return act->Act_Inputs()->Item(key);
    }
    static std::shared_ptr<AttributeProperties> Output(const std::shared_ptr<ActivityProperties>& act,
                                                       const char* key = "AU_ID")
    {
        return act->Act_Outputs()->Item(key);
    }

    // What the recordset editor does around the call: the recordset's
    // relationships come off their other ends, the attribute takes its new
    // key at the end of its collection, and is synchronized afterwards.
    void RenameRs1Attribute(const QString& newKey)
    {
        for (const auto& attr : *rs1->RecordSet_Outputs())
            for (const auto& entry : *attr->ProviderFor())
                if (const auto other = scenario.Member(entry->Provider_Key))
                    other->ProvidedFrom()->Remove("RS1." + attr->Key);
        activity1->Act_Parameters()->Item("AU_ID")->RegulatedFrom()->Remove("RS1.AU_ID");
        const auto old = rs1->RecordSet_Outputs()->Remove("AU_ID");
        old->Key = newKey;
        const auto attr = rs1->RecordSet_Outputs()->AddFullAttribute(*old);
        RelationshipRemoval removal{
            [this](AttributeProperties& m) { removed << m.ParentKeyName + ":" + m.Key; },
            [this](ParameterProperties& p) { removed << p.ParentKeyName + ":PARAM:" + p.Key; },
        };
        RenameAttributeReferences(scenario.window, *attr, "AU_ID", removal);
        SynchronizeAttribute(scenario.window, *attr, false);
    }

    template <typename List>
    static QStringList KeysOf(const List& list)
    {
        QStringList keys;
        for (const auto& entry : *list)
            keys << entry->Provider_Key;
        return keys;
    }

    PlainScenario scenario;
    std::shared_ptr<RecordSetProperties> rs1;
    std::shared_ptr<ActivityProperties> activity1, activity2, activity3;
    QStringList removed;
};

TEST_F(RenameChain, TheChainTakesTheNewKeyAndEveryCounterpartNamesIt)
{
    RenameRs1Attribute("AUTHOR_ID");

    EXPECT_EQ(keysOf(*activity1->Act_Inputs()), QStringList({"TITLE", "AUTHOR_ID"}));
    EXPECT_EQ(keysOf(*activity1->Act_Outputs()), QStringList({"TITLE", "AUTHOR_ID"}));
    EXPECT_EQ(keysOf(*activity3->Act_Inputs()), QStringList({"PUB", "AUTHOR_ID"}));
    EXPECT_EQ(keysOf(*activity1->Act_Parameters()), QStringList({"AUTHOR_ID"}));
    EXPECT_EQ(Input(activity1, "AUTHOR_ID")->Attribute_Name, "AU_ID") << "the name stays";

    const auto attr = rs1->RecordSet_Outputs()->Item("AUTHOR_ID");
    EXPECT_EQ(KeysOf(attr->ProviderFor()), QStringList({"Activity2.IN.au_id", "Activity1.IN.AUTHOR_ID"}));
    const auto input1 = Input(activity1, "AUTHOR_ID");
    const auto output1 = Output(activity1, "AUTHOR_ID");
    const auto input3 = Input(activity3, "AUTHOR_ID");
    EXPECT_EQ(KeysOf(input1->ProviderFor()), QStringList({".OUT.AUTHOR_ID"}));
    EXPECT_EQ(KeysOf(output1->ProviderFor()), QStringList({"Activity3.IN.AUTHOR_ID"}));
    // The counterparts, once the synchronizations have run.
    EXPECT_EQ(KeysOf(input1->ProvidedFrom()), QStringList({"RS1.AUTHOR_ID"}));
    EXPECT_EQ(KeysOf(output1->ProvidedFrom()), QStringList({".IN.AUTHOR_ID"}));
    EXPECT_EQ(KeysOf(input3->ProvidedFrom()), QStringList({"Activity1.OUT.AUTHOR_ID"}));
    for (const auto& entry : {input1->ProviderFor()->Item(1), output1->ProviderFor()->Item(1)})
        EXPECT_EQ(entry->LineIndex, 0);

    // The parameter follows, its entry for RS1 too, and goes no further.
    const auto param = activity1->Act_Parameters()->Item("AUTHOR_ID");
    ASSERT_EQ(param->RegulatedFrom()->Count(), 1);
    EXPECT_EQ(param->RegulatedFrom()->Item(1)->Regulator_Key, "RS1.AUTHOR_ID");
    EXPECT_EQ(attr->RegulatorFor()->Item(1)->Regulator_Key, "Activity1.PARAM.AUTHOR_ID");

    // Keys differing only in case do not match: au_id keeps its key and
    // learns RS1's new one.
    const auto other = activity2->Act_Inputs()->Item(1);
    EXPECT_EQ(other->Key, "au_id");
    EXPECT_EQ(KeysOf(other->ProvidedFrom()), QStringList({"RS1.AUTHOR_ID"}));

    // Each member's relationships came off while it still bore the old key.
    EXPECT_EQ(removed, QStringList({"Activity1:AU_ID", "Activity1:AU_ID", "Activity3:AU_ID",
                                    "Activity1:PARAM:AU_ID"}));
}

TEST_F(RenameChain, AMemberWhoseNewKeyIsTakenKeepsItsOldKeyAndEntries)
{
    activity1->Act_Inputs()->Add("Author", 1, 0, "author_id")->ParentKeyName = "Activity1";

    RenameRs1Attribute("AUTHOR_ID");

    EXPECT_EQ(keysOf(*activity1->Act_Inputs()), QStringList({"AU_ID", "TITLE", "author_id"}));
    EXPECT_EQ(KeysOf(Input(activity1)->ProviderFor()), QStringList({".OUT.AU_ID"}));
    EXPECT_EQ(keysOf(*activity1->Act_Outputs()), QStringList({"AU_ID", "TITLE"})) << "nothing downstream moves";
    const auto attr = rs1->RecordSet_Outputs()->Item("AUTHOR_ID");
    EXPECT_TRUE(KeysOf(attr->ProviderFor()).contains("Activity1.IN.AU_ID"));
    EXPECT_FALSE(removed.contains("Activity1:AU_ID"));
}

TEST_F(RenameChain, AChainComingBackToARekeyedMemberEnds)
{
    // Activity3 gets an output AU_ID that feeds Activity1's input AU_ID.
    activity3->Act_Outputs()->Add("AU_ID", 1, 0, "AU_ID")->ParentKeyName = "Activity3";
    Output(activity3)->ProvidedFrom()->Add("Activity3", SourceKindInputFromActivity, ".IN.AU_ID");
    Input(activity1)->ProvidedFrom()->Add("Activity3", SourceKindActivityOutput, "Activity3.OUT.AU_ID");
    scenario.Synchronize("Activity1");
    scenario.Synchronize("Activity3");

    EXPECT_NO_THROW(RenameRs1Attribute("AUTHOR_ID"));
    for (const auto& act : {activity1, activity3})
        EXPECT_EQ(act->Act_Inputs()->Item("AU_ID"), nullptr);
    EXPECT_NE(Output(activity3, "AUTHOR_ID"), nullptr);
}

TEST(RenamePropagation, AMatchingEntryOnNoNodeOfTheWindowRaises)
{
    PlainScenario scenario;
    const auto attr = scenario.Member("RS1.AU_ID");
    attr->ProviderFor()->Add("Gone", SourceKindRecordSet, "Gone.IN.AU_ID");
    attr->Key = "AUTHOR_ID";
    EXPECT_THROW(RenameAttributeReferences(scenario.window, *attr, "AU_ID", {}), ModelError);
}

} // namespace
