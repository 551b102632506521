/*
 * Builds a small graph of one record set and one activity, then walks it the way its keys allow. A
 * relationship entry holds only a text key, so getting to the other end means cutting the key at
 * its dots, looking the node up in the name index and the member up in its collection. A second
 * test copies the inputs, renames a member in the copy and checks that the original graph is
 * unchanged.
 */
#include "model/CanvasBookkeeping.h"
#include "model/HelpingFunctions.h"
#include "model/MemberCollections.h"

#include <gtest/gtest.h>

namespace {

// Joins parent, kind and key into the full form, for example Activity2.IN.AU_ID for an input, or
// RS1.AU_ID for a record set's attribute, which has no middle part.
QString fullKeyOf(const MemberRecord& m) { return FullMemberKey(m.ParentKeyName, m.NodeKind, m.Key); }

// RS1.AU_ID feeds input AU_ID of Activity2, which feeds its output AU_ID;
// both halves of each relationship are recorded, as synchronization does.
class MembersWalkthrough : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitKeySeparators();
        names.Add(1, "RS1");
        names.Add(2, "Activity2");

        attribute = recordSet.Add("AU_ID", 1, "AU_ID");
        // Add leaves ParentKeyName empty, and fullKeyOf reads it, so the parents must be set
        // before the relationships below are recorded.
        attribute->ParentKeyName = "RS1";
        input = inputs.Add("AU_ID", 1, SourceKindRecordSet, "AU_ID");
        input->ParentKeyName = "Activity2";
        output = outputs.Add("AU_ID", 1, SourceKindInputFromRecordSet, "AU_ID");
        output->ParentKeyName = "Activity2";

        // This entry and its counterpart on the input carry the same edge index 3, which the first
        // test compares.
        attribute->ProviderFor()->Add("Activity2", SourceKindRecordSet, fullKeyOf(*input), 3);
        input->ProvidedFrom()->Add("RS1", SourceKindRecordSet, fullKeyOf(*attribute), 3);
        // Inside one activity the entries name the other end by its short key.
        input->ProviderFor()->Add("Activity2", SourceKindInputFromRecordSet,
                                  KeySeparator(output->NodeKind) + output->Key);
        output->ProvidedFrom()->Add("Activity2", SourceKindInputFromRecordSet,
                                    KeySeparator(input->NodeKind) + input->Key);
    }

    Names2IndexColl names;
    RecordSet_Outputs recordSet;
    Act_Inputs inputs;
    Act_Outputs outputs;
    // These point to the same records the collections hold, so a lookup can be checked by
    // comparing pointers.
    std::shared_ptr<AttributeProperties> attribute, input, output;
};

TEST_F(MembersWalkthrough, EachEndFindsTheOtherByItsKey)
{
    // RS1.AU_ID has two parts: the text before the dot finds node 1, and the text after it finds
    // the attribute.
    const auto fromRecordSet = input->ProvidedFrom()->Item(1);
    EXPECT_EQ(fromRecordSet->Provider_Key, "RS1.AU_ID");
    EXPECT_EQ(names.Item(KeyBeforeFirstDot(fromRecordSet->Provider_Key)), 1);
    EXPECT_EQ(recordSet.Item(KeyAfterFirstDot(fromRecordSet->Provider_Key)), attribute);

    // A key with three parts is cut twice: the middle part IN tells which collection to search,
    // and the rest after the second dot is the member's key. The entry is found although the key
    // is given in lower case.
    const auto toInput = attribute->ProviderFor()->Item("activity2.in.au_id");
    ASSERT_NE(toInput, nullptr);
    EXPECT_EQ(KeySecondPart(toInput->Provider_Key), "IN");
    EXPECT_EQ(names.Item(KeyBeforeFirstDot(toInput->Provider_Key)), 2);
    EXPECT_EQ(inputs.Item(KeyAfterSecondDot(toInput->Provider_Key)), input);
    EXPECT_EQ(toInput->LineIndex, fromRecordSet->LineIndex);

    const auto toOutput = input->ProviderFor()->Item(".OUT.AU_ID");
    ASSERT_NE(toOutput, nullptr);
    // The key starts with a dot, so its node part is empty and only the middle part and the
    // member's key are left to follow.
    EXPECT_EQ(KeyBeforeFirstDot(toOutput->Provider_Key), QString());
    EXPECT_EQ(KeySecondPart(toOutput->Provider_Key), "OUT");
    EXPECT_EQ(outputs.Item(KeyAfterSecondDot(toOutput->Provider_Key)), output);

    // Recording the same relationship again changes nothing.
    input->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "rs1.au_id", 8);
    // The key differs only in letter case, so the first entry stays with its edge 3 and the new
    // edge 8 is ignored. The member collections raise an error on a duplicate instead.
    EXPECT_EQ(input->ProvidedFrom()->Count(), 1);
    EXPECT_EQ(input->ProvidedFrom()->Item(1)->LineIndex, 3);
}

TEST_F(MembersWalkthrough, WorkingCopyOfTheInputsIsUndrawnAndIndependent)
{
    inputs.SetChanged(true);
    Act_Inputs copy;
    // Index -1 appends, so the copy keeps the order of the inputs.
    for (const auto& m : inputs)
        copy.AddFullAttribute(*m, m->Key, false, -1);
    // The loop copies members only, so the collection's own flag has to be carried over
    // separately.
    copy.SetChanged(inputs.Changed());

    const auto copied = copy.Item("AU_ID");
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, input);
    EXPECT_EQ(fullKeyOf(*copied), "Activity2.IN.AU_ID");
    EXPECT_EQ(copied->ProvidedFrom()->Item("RS1.AU_ID")->LineIndex, 0);

    // Renaming in the copy leaves the canvas's member and its name index alone.
    EXPECT_EQ(names.Add(0, "Activity2"), -1);
    // A rename is a removal followed by a copy under the new key. The pointer taken earlier keeps
    // the removed member alive to serve as the source.
    copy.Remove("AU_ID");
    copy.AddFullAttribute(*copied, "AU_ID2", true);
    EXPECT_EQ(copy.Key2Index("AU_ID2"), 1);
    EXPECT_EQ(input->Key, "AU_ID");
    EXPECT_EQ(inputs.Count(), 1);
}

} // namespace
