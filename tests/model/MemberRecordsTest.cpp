/*
 * Checks how attribute and parameter records own their relationship lists and what a clone takes
 * along. Two builder functions fill a record with known values, and a helper flattens any
 * relationship list into tuples so that whole lists can be compared at once. Attribute clones lose
 * their edge indexes while parameter clones keep them, and both must be fully separate from their
 * source.
 */
#include "model/MemberRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(MemberRecords, ListsAreCreatedOnFirstAccessAndReplacedBySetters)
{
    AttributeProperties a;
    // The first call creates the list and later calls must return that same one, otherwise entries
    // added through the getter would be lost.
    const auto first = a.ProviderFor();
    EXPECT_EQ(first->Count(), 0);
    EXPECT_EQ(a.ProviderFor(), first);

    auto other = std::make_shared<ProviderFor>();
    other->Add("Activity2", 2, "Activity2.IN.AU_ID");
    a.SetProviderFor(other);
    EXPECT_EQ(a.ProviderFor(), other);

    // Setting null does not make the getter return null: the next access creates a new, empty
    // list.
    a.SetProviderFor(nullptr);
    EXPECT_NE(a.ProviderFor(), other);
    EXPECT_EQ(a.ProviderFor()->Count(), 0);

    ParameterProperties p;
    EXPECT_EQ(p.RegulatedFrom(), p.RegulatedFrom());
    EXPECT_EQ(p.RegulatorFor(), p.RegulatorFor());
}

// A record with one entry with an edge in each of its lists, and one entry
// that was added without a key.
std::shared_ptr<AttributeProperties> drawnAttribute()
{
    auto a = std::make_shared<AttributeProperties>();
    a->Key = "AU_ID";
    a->Attribute_Name = "AU_ID";
    a->Attribute_Type = 3;
    // The edges added below run from 5 to 9, all different from zero, so the clone test can see
    // each of them reset.
    a->LabelIndex = 12;
    a->NodeKind = 1;
    a->ParentKeyName = "Activity2";
    a->Tag = 1;
    a->Changed = true;
    a->SubNode_ID = 41;
    a->ProvidedFrom()->Add("RS1", 1, "RS1.AU_ID", 5);
    // The empty key leaves this entry reachable by position only.
    a->ProvidedFrom()->Add("RS2", 1, QString(), 6);
    a->ProviderFor()->Add("Activity2", 3, ".OUT.AU_ID", 7);
    a->RegulatedFrom()->Add("C1", 6, "C1", 8);
    a->RegulatorFor()->Add("Activity2", 4, ".PARAM.P1", 9);
    return a;
}

std::shared_ptr<ParameterProperties> drawnParameter()
{
    auto p = std::make_shared<ParameterProperties>();
    // The numeric fields hold 2, 4, 6, 8 and 17, all different, so a clone that mixed two of them
    // up would be caught.
    p->Key = "P1";
    p->Parameter_Name = "P1";
    p->Parameter_Type = 2;
    p->LabelIndex = 4;
    p->NodeKind = 6;
    p->ParentKeyName = "Activity2.Fun22";
    p->ParentFunctionActivity = "Activity2";
    p->Tag = 8;
    p->Changed = true;
    p->SubNode_ID = 17;
    p->RegulatedFrom()->Add("RS1", 12, "RS1.AU_ID", 5);
    // An edge index of -1 has to survive cloning like any other value, along with the missing key.
    p->RegulatedFrom()->Add("C2", 14, QString(), -1);
    p->RegulatorFor()->Add("Activity2", 11, ".OUT.A", 9);
    return p;
}

// The entry types name their fields differently, so RelationshipFields supplies pointers to the
// name, kind and key members of the list's entry type. The tuples keep the order of the list, with
// the edge index last.
template <typename List>
std::vector<std::tuple<QString, int, QString, int>> entriesOf(const std::shared_ptr<List>& list)
{
    using Fields = RelationshipFields<typename List::Pointer::element_type>;
    std::vector<std::tuple<QString, int, QString, int>> out;
    for (const auto& e : *list)
        out.emplace_back((*e).*Fields::Name, (*e).*Fields::Kind, (*e).*Fields::Key, e->LineIndex);
    return out;
}

// An attribute's own fields all carry over, including Changed and the ids. Only the edge index of
// each relationship entry goes back to 0.
TEST(MemberRecords, AttributeCloneDropsEdgeIndexes)
{
    const auto source = drawnAttribute();
    const auto clone = source->Clone();
    EXPECT_EQ(clone->Key, "AU_ID");
    EXPECT_EQ(clone->Attribute_Name, "AU_ID");
    EXPECT_EQ(clone->Attribute_Type, 3);
    EXPECT_EQ(clone->LabelIndex, 12);
    EXPECT_EQ(clone->NodeKind, 1);
    EXPECT_EQ(clone->ParentKeyName, "Activity2");
    EXPECT_EQ(clone->Tag, 1);
    EXPECT_TRUE(clone->Changed);
    EXPECT_EQ(clone->SubNode_ID, 41);

    using Entries = std::vector<std::tuple<QString, int, QString, int>>;
    // RS1 had edge 5 and RS2 edge 6, and both read 0 in the clone. The second key was added as a
    // null string, which QString treats as equal to an empty one.
    EXPECT_EQ(entriesOf(clone->ProvidedFrom()), (Entries{{"RS1", 1, "RS1.AU_ID", 0}, {"RS2", 1, "", 0}}));
    EXPECT_EQ(entriesOf(clone->ProviderFor()), (Entries{{"Activity2", 3, ".OUT.AU_ID", 0}}));
    EXPECT_EQ(entriesOf(clone->RegulatedFrom()), (Entries{{"C1", 6, "C1", 0}}));
    EXPECT_EQ(entriesOf(clone->RegulatorFor()), (Entries{{"Activity2", 4, ".PARAM.P1", 0}}));
    // The entry without a key stays without one: only its position reaches it.
    EXPECT_EQ(clone->ProvidedFrom()->Item(QString()), nullptr);
}

TEST(MemberRecords, ParameterCloneKeepsEdgeIndexes)
{
    const auto source = drawnParameter();
    const auto clone = source->Clone();
    EXPECT_EQ(clone->Key, "P1");
    EXPECT_EQ(clone->Parameter_Name, "P1");
    EXPECT_EQ(clone->Parameter_Type, 2);
    EXPECT_EQ(clone->LabelIndex, 4);
    EXPECT_EQ(clone->NodeKind, 6);
    EXPECT_EQ(clone->ParentKeyName, "Activity2.Fun22");
    EXPECT_EQ(clone->ParentFunctionActivity, "Activity2");
    EXPECT_EQ(clone->Tag, 8);
    EXPECT_TRUE(clone->Changed);
    EXPECT_EQ(clone->SubNode_ID, 17);

    using Entries = std::vector<std::tuple<QString, int, QString, int>>;
    // Unlike the attribute's entries, these keep 5, -1 and 9 exactly as they were recorded.
    EXPECT_EQ(entriesOf(clone->RegulatedFrom()), (Entries{{"RS1", 12, "RS1.AU_ID", 5}, {"C2", 14, "", -1}}));
    EXPECT_EQ(entriesOf(clone->RegulatorFor()), (Entries{{"Activity2", 11, ".OUT.A", 9}}));
}

TEST(MemberRecords, CloneSharesNothingWithItsSource)
{
    const auto source = drawnAttribute();
    const auto clone = source->Clone();
    // Both levels are compared, because a new list holding the same entry pointers would still let
    // an edit reach the source.
    EXPECT_NE(clone->ProvidedFrom(), source->ProvidedFrom());
    EXPECT_NE(clone->ProvidedFrom()->Item(1), source->ProvidedFrom()->Item(1));

    // Adding an entry, editing one in place and clearing another list would each show up in the
    // source if anything were shared.
    clone->ProvidedFrom()->Add("Activity9", 2, "Activity9.OUT.X");
    clone->ProvidedFrom()->Item(1)->Provider_Name = "Changed";
    clone->RegulatorFor()->Clear();
    EXPECT_EQ(source->ProvidedFrom()->Count(), 2);
    EXPECT_EQ(source->ProvidedFrom()->Item(1)->Provider_Name, "RS1");
    EXPECT_EQ(source->RegulatorFor()->Count(), 1);

    const auto parameter = drawnParameter();
    const auto parameterClone = parameter->Clone();
    // Parameter clones keep the value of the edge, but in entries of their own, so 99 must not
    // reach the source.
    parameterClone->RegulatedFrom()->Item("RS1.AU_ID")->LineIndex = 99;
    EXPECT_EQ(parameter->RegulatedFrom()->Item("RS1.AU_ID")->LineIndex, 5);
}

TEST(MemberRecords, CloneOfARecordWithoutListsReadsEmptyLists)
{
    AttributeProperties bare;
    // One list exists but is empty and the other three were never created; Clone has to cope with
    // both states.
    bare.ProviderFor(); // created, left empty
    const auto clone = bare.Clone();
    for (int count : {clone->ProvidedFrom()->Count(), clone->ProviderFor()->Count(), clone->RegulatedFrom()->Count(),
                      clone->RegulatorFor()->Count()})
        EXPECT_EQ(count, 0);
}

} // namespace
