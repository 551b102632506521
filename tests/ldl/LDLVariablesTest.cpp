/*
 * Exercises the collections that rule generation reads: variables with their array elements, the
 * inputs of one source, and the list of sources. All three find an item by name in any case or by
 * position counted from one, and answer null when it is absent. They differ on misuse: the
 * variable collection returns the existing variable for a repeated name and ignores the removal of
 * an absent one, while the two source collections raise a ModelError for both.
 */
#include "ldl/LDLVariables.h"
#include "model/MemberRecords.h"
#include "model/ModelError.h"

#include "RaisedKind.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<AttributeProperties> Input(const QString& key)
{
    auto input = std::make_shared<AttributeProperties>();
    input->Attribute_Name = key;
    input->Key = key;
    return input;
}

// Add returns the stored variable, so a caller need not look for the name first. The first
// spelling, "Total", is kept, and a repeated Add leaves the positions 1 and 2 as they were.
TEST(LDLVariableCollectionTest, ANameAddedAgainInAnyCaseIsTheVariableFirstAdded)
{
    LDLVariableCollection variables;
    const auto total = variables.Add("Total");
    const auto rate = variables.Add("rate");
    EXPECT_EQ(variables.Add("total"), total);
    EXPECT_EQ(variables.Add("RATE"), rate);
    ASSERT_EQ(variables.Count(), 2);
    EXPECT_EQ(total->VariableName, "Total");
    EXPECT_EQ(total->Index, 1);
    EXPECT_EQ(rate->Index, 2);
    EXPECT_EQ(variables.Item("TOTAL"), total);
    EXPECT_EQ(variables.Item(2), rate);
}

TEST(LDLVariableCollectionTest, ANewVariableIsAllZeroAndEmpty)
{
    LDLVariableCollection variables;
    const auto x = variables.Add("x");
    EXPECT_FALSE(x->IsArray());
    EXPECT_EQ(x->RegulatorType, 0);
    EXPECT_EQ(x->RegulatedFrom, 0);
    EXPECT_EQ(x->RegulatorName, "");
    EXPECT_EQ(x->VariableType, 0);
    EXPECT_FALSE(x->Defined);
}

// Positions 0 and 2 both lie outside a collection of one. The two ignored removals leave x in
// place, and "X" then removes it, since removal is blind to case too.
TEST(LDLVariableCollectionTest, AbsentItemsAnswerNullAndAbsentRemovesAreIgnored)
{
    LDLVariableCollection variables;
    variables.Add("x");
    EXPECT_EQ(variables.Item(0), nullptr);
    EXPECT_EQ(variables.Item(2), nullptr);
    EXPECT_EQ(variables.Item("y"), nullptr);
    EXPECT_EQ(variables.Item(""), nullptr);
    variables.Remove("y");
    variables.Remove(5);
    EXPECT_EQ(variables.Count(), 1);
    variables.Remove("X");
    EXPECT_EQ(variables.Count(), 0);
}

TEST(LDLVariableCollectionTest, AnEmptyNameIsRefused)
{
    LDLVariableCollection variables;
    EXPECT_EQ(RaisedKind([&] { variables.Add(""); }), ModelError::Kind::InvalidArgument);
    // The refused Add must leave no unnamed variable behind.
    EXPECT_EQ(variables.Count(), 0);
}

// An element is an ordinary variable whose name is its number. Item(n) with an int goes by
// position and not by name, so the two agree only while the elements are added in order from 1.
TEST(LDLVariableCollectionTest, ElementsAreNumberedFromOne)
{
    LDLVariableCollection variables;
    const auto list = variables.Add("list");
    list->SubVariables = std::make_shared<LDLVariableCollection>();
    for (int n = 1; n <= 3; ++n)
        list->SubVariables->Add(QString::number(n));
    ASSERT_EQ(list->SubVariables->Count(), 3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(list->SubVariables->Item(n)->VariableName, QString::number(n));
        EXPECT_EQ(list->SubVariables->Item(n)->Index, n);
    }
}

// A lookup returns the very pointer that was added, so a change made to an input is also seen
// through the source.
TEST(LDLSourceTest, HoldsTheActivitysOwnInputsUnderTheirKeys)
{
    LDLSource source;
    const auto id = Input("id");
    const auto name = Input("name");
    source.Add(id);
    source.Add(name);
    EXPECT_EQ(source.Count(), 2);
    EXPECT_EQ(source.Item("ID"), id) << "the record itself, not a copy";
    EXPECT_EQ(source.Item(2), name);
    EXPECT_EQ(source.Item(0), nullptr);
    EXPECT_EQ(source.Item("city"), nullptr);
    EXPECT_TRUE(source.Contains(u"Name"));
}

// The keys id and ID count as one. The count of 0 after a single removal shows that the refused
// second Add stored nothing.
TEST(LDLSourceTest, AKeyAddedTwiceAndAnAbsentRemoveRaise)
{
    LDLSource source;
    source.Add(Input("id"));
    EXPECT_EQ(RaisedKind([&] { source.Add(Input("ID")); }), ModelError::Kind::DuplicateKey);
    EXPECT_EQ(RaisedKind([&] { source.Remove("name"); }), ModelError::Kind::MissingItem);
    EXPECT_EQ(RaisedKind([&] { source.Remove(2); }), ModelError::Kind::MissingItem);
    source.Remove("Id");
    EXPECT_EQ(source.Count(), 0);
}

TEST(LDLsourceCollTest, SourcesByNameInAnyCaseOrByPosition)
{
    LDLsourceColl sources;
    const auto orders = sources.Add("Orders");
    const auto join = sources.Add("Join1");
    EXPECT_EQ(orders->Source, "Orders");
    EXPECT_EQ(sources.Source("ORDERS"), orders);
    EXPECT_EQ(sources.Source(2), join);
    EXPECT_EQ(sources.Source(0), nullptr);
    EXPECT_EQ(sources.Source("Customers"), nullptr);
    EXPECT_EQ(RaisedKind([&] { sources.Add("orders"); }), ModelError::Kind::DuplicateKey);
    EXPECT_EQ(RaisedKind([&] { sources.Remove("Customers"); }), ModelError::Kind::MissingItem);
    EXPECT_EQ(RaisedKind([&] { sources.Remove(3); }), ModelError::Kind::MissingItem);
    // Neither the refused Add nor the two refused removals changed the list.
    EXPECT_EQ(sources.Count(), 2);
}

} // namespace
