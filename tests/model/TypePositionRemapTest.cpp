/*
 * Checks that types held as list positions still mean the same type after their catalog is loaded
 * again. CatalogNames holds the loaded names from 0 and, from FirstKeptPosition on, names that the
 * catalog lost but that are still in use. ReplaceCatalogNames swaps the loaded names and tells the
 * registered holders where each position went, and TypePositionRemap carries such a move into node
 * records and drawing windows. The position -1 stands for no type and is not moved.
 */
#include "model/CatalogNames.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/TypePositionRemap.h"

#include "FakeDrawingWindow.h"
#include "HeldTypePositions.h"
#include "RaisedKind.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// First position of the kept range; tests write kept positions relative to it, so they do not
// depend on its value.
constexpr int Kept = CatalogNames::FirstKeptPosition;

// A position without a name adds an empty text, so the result stays as long as the list of
// positions and two results can be compared item by item.
QStringList NamesAt(const CatalogNames& names, const std::vector<int>& positions)
{
    QStringList shown;
    for (const int position : positions)
        shown << names.nameOrEmpty(position);
    return shown;
}

TEST(CatalogNamesTest, KeptNamesAreShownButAreNoLoadedName)
{
    CatalogNames names({"VARCHAR", "NUMBER"});
    EXPECT_EQ(names.keep("DATE"), Kept);
    EXPECT_EQ(names.keep("BLOB"), Kept + 1);
    // Keeping a name again returns its first position and adds nothing, so Kept + 2 stays empty
    // below.
    EXPECT_EQ(names.keep("DATE"), Kept) << "a name is kept once";

    EXPECT_EQ(names.nameOrEmpty(Kept), "DATE");
    EXPECT_EQ(names.nameOrEmpty(Kept + 1), "BLOB");
    EXPECT_EQ(names.nameOrEmpty(Kept + 2), QString());
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names.names(), QStringList({"VARCHAR", "NUMBER"}));
    EXPECT_EQ(names.indexOf("DATE"), -1) << "a lookup by name finds loaded names only";
    struct Case {
        int index;
        bool loaded;
        bool kept;
    };
    // Walks both ranges and their edges: loaded positions are 0 and 1, kept ones Kept and Kept +
    // 1, and the positions next to them belong to neither.
    for (const Case c : {Case{-1, false, false}, Case{0, true, false}, Case{1, true, false}, Case{2, false, false},
                         Case{Kept, false, true}, Case{Kept + 1, false, true}, Case{Kept + 2, false, false}}) {
        EXPECT_EQ(names.isLoaded(c.index), c.loaded) << c.index;
        EXPECT_EQ(names.isKept(c.index), c.kept) << c.index;
        EXPECT_EQ(names.holds(c.index), c.loaded || c.kept) << c.index;
    }

    // A kept type is not in the catalog: reading it as loaded raises, naming it.
    try {
        // Unlike nameOrEmpty, at() serves loaded names only. The try block is used because the
        // message is checked as well as the kind of error.
        names.at(Kept);
        ADD_FAILURE() << "no error";
    } catch (const ModelError& e) {
        EXPECT_EQ(e.kind(), ModelError::Kind::OutOfBounds);
        EXPECT_EQ(e.description(), "The type \"DATE\" is no longer in the catalog.");
    }
    EXPECT_EQ(RaisedKind([&] { names.set(Kept, "X"); }), ModelError::Kind::OutOfBounds);
    // Kept names have their own range, so adding loaded names cannot push them to other positions.
    names.resize(3);
    EXPECT_EQ(names.nameOrEmpty(Kept), "DATE") << "growing the loaded names moves no kept one";
}

// Every position held before a reload names the same type after it, loaded
// where the catalog still has it, kept where it lost it; -1 stays untyped.
TEST(ReplaceCatalogNamesTest, PositionsFollowTheirNames)
{
    struct Case {
        const char* what;
        QStringList before;
        QStringList after;
        std::vector<int> moved; // where positions 0, 1, ... and -1 go
    };
    // In the first case VARCHAR (0) is gone and moves to Kept, while NUMBER goes from 1 to 0 and
    // DATE from 2 to 1. A rename looks like a name lost and another added, since names are all
    // there is to compare: B moves to Kept and does not become BB.
    const Case cases[] = {
        {"a type deleted before others and one added",
         {"VARCHAR", "NUMBER", "DATE"},
         {"NUMBER", "DATE", "BLOB"},
         {Kept, 0, 1, -1}},
        {"the order changed", {"A", "B", "C"}, {"C", "A", "B"}, {1, 2, 0, -1}},
        {"a type renamed by another program", {"A", "B"}, {"A", "BB"}, {0, Kept, -1}},
        {"a type added at the end", {"A", "B"}, {"A", "B", "C"}, {0, 1, -1}},
        {"every type gone", {"A", "B"}, {""}, {Kept, Kept + 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogNames names(c.before);
        std::vector<int> held;
        for (int i = 0; i < c.before.size(); ++i)
            held.push_back(i);
        held.push_back(-1);
        // The holder has to exist before the reload, since only holders registered by then are
        // told. It starts with every loaded position and -1.
        HeldTypePositions holder(TypeCatalog::DataTypes, held);
        ReplaceCatalogNames(TypeCatalog::DataTypes, names, c.after);
        EXPECT_EQ(names.names(), c.after);
        EXPECT_EQ(holder.told, 1);
        EXPECT_EQ(holder.positions, c.moved);
        // The rule behind all cases: looked up in the new names, the moved positions show the same
        // texts that the old positions showed in the old names.
        EXPECT_EQ(NamesAt(names, holder.positions), NamesAt(CatalogNames(c.before), held));
    }
}

TEST(ReplaceCatalogNamesTest, AKeptTypeStaysKeptUntilItIsBackAndThenIsLoadedAgain)
{
    CatalogNames names({"VARCHAR", "NUMBER", "DATE"});
    HeldTypePositions holder(TypeCatalog::DataTypes, {0, 1, 2});
    ReplaceCatalogNames(TypeCatalog::DataTypes, names, {"NUMBER"});
    EXPECT_EQ(NamesAt(names, holder.positions), QStringList({"VARCHAR", "NUMBER", "DATE"}));
    EXPECT_EQ(holder.positions[1], 0);

    // BLOB takes position 0 and pushes NUMBER to 1, while the two lost names must stay kept
    // through this second reload.
    ReplaceCatalogNames(TypeCatalog::DataTypes, names, {"BLOB", "NUMBER"});
    EXPECT_EQ(NamesAt(names, holder.positions), QStringList({"VARCHAR", "NUMBER", "DATE"}));
    EXPECT_TRUE(names.isKept(holder.positions[0]));
    EXPECT_TRUE(names.isKept(holder.positions[2]));

    ReplaceCatalogNames(TypeCatalog::DataTypes, names, {"BLOB", "NUMBER", "DATE"});
    // The first element is compared with itself, so this line checks the other two: NUMBER stays
    // at 1 and DATE, back in the catalog, leaves the kept range for 2. The next line covers
    // VARCHAR, which is still kept.
    EXPECT_EQ(holder.positions, (std::vector<int>{holder.positions[0], 1, 2}));
    EXPECT_TRUE(names.isKept(holder.positions[0]));
    EXPECT_EQ(NamesAt(names, holder.positions), QStringList({"VARCHAR", "NUMBER", "DATE"}));
}

TEST(ReplaceCatalogNamesTest, OnlyAChangeOfLoadedNamesIsTold)
{
    CatalogNames names;
    HeldTypePositions holder(TypeCatalog::FunctionTypes, {0});
    ReplaceCatalogNames(TypeCatalog::FunctionTypes, names, {"Upper", "Lower"});
    EXPECT_EQ(holder.told, 0) << "nothing was loaded before the first load";
    ReplaceCatalogNames(TypeCatalog::FunctionTypes, names, {"Upper", "Lower"});
    EXPECT_EQ(holder.told, 0) << "the same names";
    ReplaceCatalogNames(TypeCatalog::FunctionTypes, names, {"Upper", "Lower", "Trim"});
    EXPECT_EQ(holder.told, 1) << "no position moves, but the names shown change";
    EXPECT_EQ(holder.positions, std::vector<int>{0});
    {
        // This holder is destroyed at the end of the block and must drop its registration there;
        // otherwise the next reload would reach an object that is gone.
        HeldTypePositions gone(TypeCatalog::FunctionTypes, {1});
    }
    ReplaceCatalogNames(TypeCatalog::FunctionTypes, names, {"Lower", "Trim"});
    EXPECT_EQ(holder.told, 2) << "a holder that went is not told, the others are";
    // The holder's position 0 meant Upper, which the last reload dropped.
    EXPECT_TRUE(names.isKept(holder.positions[0]));
}

// An activity of type 1 with data types 0 to 2 on its members, a function of
// function type 1; a recordset with one attribute of data type 2.
struct TypedRecords {
    TypedRecords()
    {
        // The positions are spread so that each catalog is used and each data type appears more
        // than once; a remap that skips one collection then shows as one wrong entry in Types().
        activity->Act_Type = 1;
        activity->Act_Inputs()->Add("I", 0, SourceKindRecordSet, "I");
        activity->Act_Outputs()->Add("O", 1, SourceKindRecordSet, "O");
        activity->Act_Parameters()->Add("P", 2, SourceKindRecordSet, "P");
        FunctionProperties function;
        function.Function_Key = "A.F";
        function.Function_Type = 1;
        function.Function_Inputs()->Add("FI", 2, "FI");
        function.Function_Outputs()->Add("FO", 0, "FO");
        activity->Act_Functions()->AddFunctionProps(function);
        recordSet->RecordSet_Outputs()->Add("R", 2, "R");
    }

    QStringList Types()
    {
        QStringList types;
        // The cast gives both records one common pointer type, which the braced list of the loop
        // needs.
        for (NodeRecord* record : {static_cast<NodeRecord*>(activity.get()), static_cast<NodeRecord*>(recordSet.get())})
            ForEachTypePosition(*record, [&](const TypePosition& held) {
                // Writes each position as "catalog:position". The expected lists use 0 for data
                // types, 1 for function types and 2 for activity types.
                types << QStringLiteral("%1:%2").arg(int(held.catalog)).arg(held.position);
            });
        return types;
    }

    std::shared_ptr<ActivityProperties> activity = std::make_shared<ActivityProperties>();
    std::shared_ptr<RecordSetProperties> recordSet = std::make_shared<RecordSetProperties>();
};

TEST(TypePositionRemapTest, RecordsMoveThePositionsOfTheRemappedCatalogOnly)
{
    TypedRecords records;
    const CatalogNames names;
    EXPECT_EQ(records.Types(), QStringList({"2:1", "0:0", "0:1", "0:2", "1:1", "0:2", "0:0", "0:2"}))
        << "activity, inputs, outputs, parameters, function, its inputs and outputs; the recordset's attributes";

    // The map leads from old to new positions. Adding 10 keeps the new numbers apart from the old
    // ones, so an entry that was not moved stands out.
    TypePositionRemap data(TypeCatalog::DataTypes, names, {{0, 10}, {1, 11}, {2, 12}});
    data.Apply(*records.activity);
    data.Apply(*records.recordSet);
    EXPECT_EQ(records.Types(), QStringList({"2:1", "0:10", "0:11", "0:12", "1:1", "0:12", "0:10", "0:12"}));

    // The activity's own type is also 1, but it belongs to another catalog, so only "1:1" may turn
    // into "1:0" here.
    TypePositionRemap functions(TypeCatalog::FunctionTypes, names, {{1, 0}});
    functions.Apply(*records.activity);
    TypePositionRemap activities(TypeCatalog::ActivityTypes, names, {{1, 5}});
    activities.Apply(*records.activity);
    EXPECT_EQ(records.Types(), QStringList({"2:5", "0:10", "0:11", "0:12", "1:0", "0:12", "0:10", "0:12"}));
}

TEST(TypePositionRemapTest, ARecordReachedTwiceMovesOnce)
{
    TypedRecords records;
    const CatalogNames names;
    // A zoom window shows the activity and, as nodes of their own, the
    // members its collections hold.
    FakeDrawingWindow window(true);
    // The parameter and the function are reachable twice: through the activity's collections and
    // as nodes of their own.
    window.AddNode("A", records.activity);
    window.AddNode("P", records.activity->Act_Parameters()->Item("P"));
    window.AddNode("F", records.activity->Act_Functions()->Item("A.F"));
    window.AddNode("R", records.recordSet);
    // The targets overlap the sources on purpose: a record moved twice would go from 0 to 1 and on
    // to 2. The expected list shows a single step for each entry, so the remap has to remember
    // which records it has already handled, even across its two Apply calls.
    TypePositionRemap shift(TypeCatalog::DataTypes, names, {{0, 1}, {1, 2}, {2, 3}});
    shift.Apply(window);
    shift.Apply(*records.activity);
    EXPECT_EQ(records.Types(), QStringList({"2:1", "0:1", "0:2", "0:3", "1:1", "0:3", "0:1", "0:3"}));
}

} // namespace
