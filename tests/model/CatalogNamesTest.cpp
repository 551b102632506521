/*
 * Checks that CatalogNames raises OutOfBounds when at or set is given a zero-based index outside
 * the array, while nameOrEmpty answers an empty string there.
 */
#include "model/CatalogNames.h"

#include "CatalogRepository.h"
#include "RaisedKind.h"

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

TEST(CatalogNamesTest, ReadingOutsideTheArrayRaises)
{
    CatalogNames names;
    EXPECT_EQ(RaisedKind([&] { names.at(0); }), ModelError::Kind::OutOfBounds);
    names = CatalogNames({s("A"), s("B")});
    for (const int index : {-1, 2})
        EXPECT_EQ(RaisedKind([&] { names.at(index); }), ModelError::Kind::OutOfBounds) << index;
    EXPECT_EQ(RaisedKind([&] { names.set(2, s("C")); }), ModelError::Kind::OutOfBounds);
    // set never grows the array: index 2 fails while two names are held and works once resize has
    // made room.
    names.resize(3);
    names.set(2, s("C"));
    EXPECT_EQ(Lines(names.names()), Lines({s("A"), s("B"), s("C")}));
}

TEST(CatalogNamesTest, NameOrEmptyGivesTheEmptyNameOutsideTheArray)
{
    const CatalogNames names({s("A"), s("B")});
    EXPECT_EQ(names.nameOrEmpty(0), s("A"));
    EXPECT_EQ(names.nameOrEmpty(1), s("B"));
    for (const int index : {-1, 2, 1 << 30})
        EXPECT_EQ(names.nameOrEmpty(index), QString()) << index;
    EXPECT_EQ(CatalogNames().nameOrEmpty(0), QString());
}

} // namespace
