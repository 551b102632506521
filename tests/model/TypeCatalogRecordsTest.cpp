/*
 * Checks the keyed collections of catalog records, the type records that own them and the caption
 * tables of their codes. Five collection types run through the same typed tests: items keep the
 * order in which they were added, are found by position from 1 or by key in any letter case, and a
 * duplicate or absent item raises a ModelError. The overloaded nameOf and typeOf let these tests
 * read records whose fields have different names.
 */
#include "model/TypeCatalogRecords.h"

#include "RaisedKind.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// One overload for each record type; the argument's type picks the field, so the templates below
// need no knowledge of the collection at hand.
QString nameOf(const InputProperties& i) { return i.Input_Name; }
QString nameOf(const OutputProperties& o) { return o.Output_Name; }
QString nameOf(const ParamProperties& p) { return p.Parameter_Name; }
QString nameOf(const UsedFunctionProperties& f) { return f.Function_Name; }
int typeOf(const InputProperties& i) { return i.Input_Type; }
int typeOf(const OutputProperties& o) { return o.Output_Type; }
int typeOf(const ParamProperties& p) { return p.Parameter_Type; }
int typeOf(const UsedFunctionProperties& f) { return f.Function_Type; }

// Walks the collection with its own iterators, so the result also shows that iteration follows the
// order of adding.
template <typename Coll>
QStringList namesOf(const Coll& c)
{
    QStringList names;
    for (const auto& item : c)
        names << nameOf(*item);
    return names;
}

template <typename Coll>
class CatalogCollectionTest : public ::testing::Test {
protected:
    Coll coll;
};

using CatalogCollections =
    ::testing::Types<FunctionType_Inputs, FunctionType_Outputs, ActType_OutPuts, ActType_Parameters, ActType_Functions>;
TYPED_TEST_SUITE(CatalogCollectionTest, CatalogCollections);

TYPED_TEST(CatalogCollectionTest, AddKeepsOrderAndFindsByKeyInAnyCase)
{
    const auto id = this->coll.Add("AU_ID", 3, "AU_ID");
    const auto name = this->coll.Add("AU_NAME", 1, "AU_NAME");
    // Added without a key, so only its position finds it: 3 here, and 2 once the first item is
    // gone.
    const auto unkeyed = this->coll.Add("CITY", 2);
    EXPECT_EQ(nameOf(*id), "AU_ID");
    EXPECT_EQ(typeOf(*id), 3);
    EXPECT_EQ(namesOf(this->coll), (QStringList{"AU_ID", "AU_NAME", "CITY"}));
    EXPECT_EQ(this->coll.Item("au_name"), name);
    EXPECT_EQ(this->coll.Item(3), unkeyed);

    // Remove hands back the removed item, and the items behind it move up one position.
    EXPECT_EQ(this->coll.Remove("Au_Id"), id);
    EXPECT_EQ(namesOf(this->coll), (QStringList{"AU_NAME", "CITY"}));
}

TYPED_TEST(CatalogCollectionTest, DuplicateAndAbsentItemsRaiseAndChangeNothing)
{
    const auto first = this->coll.Add("AU_ID", 3, "AU_ID");
    // The key differs in letter case only and still counts as a duplicate. The refused Add must
    // leave the count at 1 and the stored type at 3, not 1.
    EXPECT_EQ(RaisedKind([&] { this->coll.Add("au_id", 1, "au_id"); }), ModelError::Kind::DuplicateKey);
    EXPECT_EQ(this->coll.Count(), 1);
    EXPECT_EQ(this->coll.Item(1), first);
    EXPECT_EQ(typeOf(*first), 3);

    // The collection holds one item, so the positions 0 and 2 lie just outside the valid range of
    // 1 to 1. Each call is kept as a function so that RaisedKind can run it and report the kind of
    // error it raises.
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { this->coll.Item("CITY"); },
             [&] { this->coll.Item(0); },
             [&] { this->coll.Item(2); },
             [&] { this->coll.Remove("CITY"); },
             [&] { this->coll.Remove(2); },
         })
        EXPECT_EQ(RaisedKind(call), ModelError::Kind::MissingItem);
    EXPECT_EQ(this->coll.Count(), 1);
}

TEST(TypeCatalogRecords, CollectionsAreCreatedOnFirstReadAndReplacedBySetters)
{
    ActivityTypeProperties activityType;
    FunctionTypeProperties functionType;
    EXPECT_EQ(activityType.ActType_SchemaNo, 0);
    // A new record holds the schema code 0, for which the table has no caption, so the lookup
    // answers an empty text instead of failing.
    EXPECT_EQ(CaptionOfCode(SchemaNoCaptions, activityType.ActType_SchemaNo), QString());

    // Takes a getter and a setter, so one body serves all five properties. Two reads must give the
    // same pointer, which shows that the collection is created once and then kept; after the
    // setter the getter must return the very object passed in, not a copy of it.
    const auto check = [](auto read, auto set) {
        const auto first = read();
        EXPECT_EQ(first->Count(), 0);
        EXPECT_EQ(read(), first);
        // The element type comes from the pointer the getter returned, so the new collection fits
        // whichever property is being checked.
        auto other = std::make_shared<typename decltype(first)::element_type>();
        other->Add("X", 1, "X");
        set(other);
        EXPECT_EQ(read(), other);
    };
    check([&] { return activityType.ActType_Functions(); }, [&](auto c) { activityType.SetActType_Functions(c); });
    check([&] { return activityType.ActType_Parameters(); }, [&](auto c) { activityType.SetActType_Parameters(c); });
    check([&] { return activityType.ActType_OutPuts(); }, [&](auto c) { activityType.SetActType_OutPuts(c); });
    check([&] { return functionType.FunctionType_Inputs(); }, [&](auto c) { functionType.SetFunctionType_Inputs(c); });
    check([&] { return functionType.FunctionType_Outputs(); },
          [&](auto c) { functionType.SetFunctionType_Outputs(c); });
}

TEST(TypeCatalogRecords, CodesCarryTheCaptionsTheEditorOffers)
{
    struct Case {
        const char* table;
        int code;
        QString caption;
    };
    const Case cases[] = {
        {"schema", SchemaNoOne, "1"},          {"schema", SchemaNoMany, ">1"},
        {"schema", 0, ""},                     {"provider", ProviderSemanticsNone, ""},
        {"provider", ProviderSemanticsSelect, "SELECT"}, {"provider", ProviderSemanticsDelete, "DELETE"},
        {"consumer", ConsumerSemanticsNone, ""}, {"consumer", ConsumerSemanticsAppend, "APPEND"},
        {"consumer", ConsumerSemanticsOverwrite, "OVERWRITE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << " " << c.code);
        const QString table = QString::fromLatin1(c.table);
        // A table name other than "schema" or "provider" falls through to the consumer captions,
        // so a new table needs a branch of its own here.
        const QString caption = table == "schema"     ? CaptionOfCode(SchemaNoCaptions, c.code)
                                : table == "provider" ? CaptionOfCode(ProviderSemanticsCaptions, c.code)
                                                      : CaptionOfCode(ConsumerSemanticsCaptions, c.code);
        EXPECT_EQ(caption, c.caption);
    }
}

} // namespace
