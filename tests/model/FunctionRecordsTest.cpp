/*
 * Checks how function records are copied, filed in an Act_Functions collection and taken out
 * again. Records come from functionWithParameters, from nodes of a FakeDrawingWindow or from the
 * catalog, and the tests compare the collection's order, the copies and the untouched sources.
 * Removal has a second effect: when the activity editor works on a zoom window, the function's
 * node there loses its parent activity and one part-of edge. The editor's window is state shared
 * through SetActProp(), so a test that sets it relies on the fixture to reset it.
 */
#include "model/ActivityEditorState.h"
#include "model/FunctionRecords.h"
#include "model/HelpingFunctions.h"
#include "model/TypeCatalogRecords.h"
#include "repository/TypesLoadFunctions.h"

#include "CatalogRepository.h"
#include "FakeDrawingWindow.h"
#include "MemberKeys.h"
#include "RaisedKind.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gives one entry per parameter in collection order, an empty string where no activity is set, so
// a single comparison checks both the number of parameters and their parents.
QStringList parentActivitiesOf(const FunctionParameters& parameters)
{
    QStringList parents;
    for (const auto& p : parameters)
        parents << p->ParentFunctionActivity;
    return parents;
}

// A function with two inputs and one output; its first input is regulated
// through a drawn edge.
std::shared_ptr<FunctionProperties> functionWithParameters(const QString& key)
{
    auto f = std::make_shared<FunctionProperties>();
    // The name is the part after the last dot: key "Activity2.Fun22" gives "Fun22", and a key
    // without a dot such as "Fun1" is its own name.
    f->Function_Key = key;
    f->Function_Name = KeyAfterLastDot(key);
    f->Function_Source = SourceKindTypeFunction;
    f->Function_Type = 3;
    f->NodeKind = NodeKindFunction;
    f->FunctionID = 77;
    f->Changed = true;
    for (const char* name : {"X", "Y"})
        f->Function_Inputs()->Add(name, 1, name)->NodeKind = NodeKindFunctionInput;
    f->Function_Outputs()->Add("R", 2, "R")->NodeKind = NodeKindFunctionOutput;
    f->Function_Inputs()->Item("X")->RegulatedFrom()->Add("Activity2", SourceKindInputToFunction, ".IN.A", 9);
    // Comes after the parameters are added, because the activity is handed on to the parameters
    // the function holds at that moment.
    f->SetParentKeyName("Activity2");
    return f;
}

class FunctionRecords : public ::testing::Test {
protected:
    // The editor's window is held outside the fixture. Without this reset the next test would
    // start with the editor still on a window of this one.
    void TearDown() override { SetActProp().SetParForm(nullptr); }

    Act_Functions functions;
};

// Asking for Function_Inputs() or Function_Outputs() creates the collection, so the Has methods
// are the way to learn whether one exists. Setting the parent must not create either. A parameter
// keeps two parents apart: ParentKeyName, here "Fun1", stays, and ParentFunctionActivity takes the
// activity.
TEST_F(FunctionRecords, ParentKeyNameReachesOnlyTheParameterCollectionsThatExist)
{
    struct Case {
        bool inputsRead;
        bool outputsRead;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "inputs read " << c.inputsRead << ", outputs read " << c.outputsRead);
        FunctionProperties f;
        if (c.inputsRead)
            f.Function_Inputs()->Add("X", 1, "X")->ParentKeyName = "Fun1";
        if (c.outputsRead)
            f.Function_Outputs()->Add("R", 1, "R")->ParentKeyName = "Fun1";

        f.SetParentKeyName("Activity2");

        EXPECT_EQ(f.ParentKeyName(), "Activity2");
        EXPECT_EQ(f.HasFunction_Inputs(), c.inputsRead);
        EXPECT_EQ(f.HasFunction_Outputs(), c.outputsRead);
        // Read only where they exist, so reading creates nothing here.
        const auto expectReached = [](const FunctionParameters& held) {
            EXPECT_EQ(parentActivitiesOf(held), QStringList{"Activity2"});
            EXPECT_EQ(held.Item(1)->ParentKeyName, "Fun1");
        };
        if (c.inputsRead)
            expectReached(*f.Function_Inputs());
        if (c.outputsRead)
            expectReached(*f.Function_Outputs());
    }
}

TEST_F(FunctionRecords, CloneSharesNothingWithItsSource)
{
    const auto source = functionWithParameters("Activity2.Fun22");
    const auto copy = source->Clone();

    EXPECT_EQ(copy->Function_Key, "Activity2.Fun22");
    EXPECT_EQ(copy->Function_Name, "Fun22");
    EXPECT_EQ(copy->Function_Source, SourceKindTypeFunction);
    EXPECT_EQ(copy->Function_Type, 3);
    EXPECT_EQ(copy->NodeKind, NodeKindFunction);
    EXPECT_EQ(copy->FunctionID, 77);
    EXPECT_TRUE(copy->Changed);
    EXPECT_EQ(copy->ParentKeyName(), "Activity2");
    ASSERT_EQ(copy->Function_Inputs()->Count(), 2);
    EXPECT_EQ(copy->Function_Inputs()->Item(1)->Key, "X");
    EXPECT_EQ(copy->Function_Inputs()->Item(2)->Key, "Y");
    EXPECT_EQ(parentActivitiesOf(*copy->Function_Inputs()), (QStringList{"Activity2", "Activity2"}));
    EXPECT_EQ(copy->Function_Outputs()->Item("R")->NodeKind, NodeKindFunctionOutput);
    // Parameter entries keep their edge.
    EXPECT_EQ(copy->Function_Inputs()->Item("X")->RegulatedFrom()->Item(".IN.A")->LineIndex, 9);

    // Changing the copy, lists included, leaves the source as it was.
    copy->SetParentKeyName("Activity5");
    // The changes reach each level that a shallow copy would share: a parameter's own field, the
    // list of edges inside a parameter, and the membership of both collections.
    copy->Function_Inputs()->Item("X")->Parameter_Name = "Changed";
    copy->Function_Inputs()->Item("X")->RegulatedFrom()->Clear();
    copy->Function_Inputs()->Remove("Y");
    copy->Function_Outputs()->Add("R2", 1, "R2");
    EXPECT_EQ(parentActivitiesOf(*source->Function_Inputs()), (QStringList{"Activity2", "Activity2"}));
    EXPECT_EQ(source->Function_Inputs()->Item("X")->Parameter_Name, "X");
    EXPECT_EQ(source->Function_Inputs()->Item("X")->RegulatedFrom()->Count(), 1);
    EXPECT_EQ(source->Function_Inputs()->Count(), 2);
    EXPECT_EQ(source->Function_Outputs()->Count(), 1);

    // A function without parameters gives a copy without them.
    const auto bare = FunctionProperties().Clone();
    // Asked through the Has methods, since reading the collections would create them and hide
    // whether the clone had any.
    EXPECT_FALSE(bare->HasFunction_Inputs());
    EXPECT_FALSE(bare->HasFunction_Outputs());
}

// Positions count from 1, and an index naming a held item puts the copy before it. With F1 and F2
// held, 2 gives F1, New, F2, while 3, 0 and -1 name no item and append.
TEST_F(FunctionRecords, AddFunctionPropsPlacesACopyByIndex)
{
    struct Case {
        int index;
        QStringList order;
    };
    const Case cases[] = {
        {1, {"New", "F1", "F2"}}, {2, {"F1", "New", "F2"}}, {3, {"F1", "F2", "New"}},
        {0, {"F1", "F2", "New"}}, {-1, {"F1", "F2", "New"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Act_Functions held;
        held.AddFunctionProps(*functionWithParameters("F1"));
        held.AddFunctionProps(*functionWithParameters("F2"));
        const auto source = functionWithParameters("New");
        const auto added = held.AddFunctionProps(*source, QString(), c.index);
        EXPECT_EQ(keysOf(held), c.order);
        // Both pointers must differ: a new record that still held the source's inputs would pass
        // on later changes to it.
        EXPECT_NE(added, source);
        EXPECT_NE(added->Function_Inputs(), source->Function_Inputs());
    }
    // Into an empty collection any index appends.
    functions.AddFunctionProps(*functionWithParameters("Only"), QString(), 5);
    EXPECT_EQ(keysOf(functions), QStringList{"Only"});
}

TEST_F(FunctionRecords, AddFunctionPropsWithAKeyRenamesTheCopy)
{
    const auto source = functionWithParameters("Activity2.Fun22");
    const auto kept = functions.AddFunctionProps(*source);
    EXPECT_EQ(kept->Function_Key, "Activity2.Fun22");
    EXPECT_EQ(kept->Function_Name, "Fun22");

    // A given key replaces the name as well as the key, and it does so whole: the name becomes
    // "Activity3.Fun22", not the part after the last dot. Without a key the copy keeps both values
    // of its source.
    const auto renamed = functions.AddFunctionProps(*source, "Activity3.Fun22");
    EXPECT_EQ(renamed->Function_Key, "Activity3.Fun22");
    EXPECT_EQ(renamed->Function_Name, "Activity3.Fun22");
    EXPECT_EQ(source->Function_Name, "Fun22");
    EXPECT_EQ(functions.Item("ACTIVITY3.FUN22"), renamed);

    // A key already held, letter case aside, fails and adds nothing.
    EXPECT_EQ(RaisedKind([&] { functions.AddFunctionProps(*source, "activity3.fun22", 1); }),
              ModelError::Kind::DuplicateKey);
    EXPECT_EQ(keysOf(functions), (QStringList{"Activity2.Fun22", "Activity3.Fun22"}));
}

TEST_F(FunctionRecords, AddFunctionTakesACopyOfAFunctionNodeAndPutsItFirst)
{
    FakeDrawingWindow zoom(true);
    const auto node1 = functionWithParameters("Fun1");
    // Starts without an activity, so that "Activity2" on the copy can only come from AddFunction,
    // and its absence on the node shows that the node was not written to.
    node1->SetParentKeyName(QString());
    const auto node2 = functionWithParameters("Fun2");
    zoom.AddNode("Fun1", node1);
    zoom.AddNode("Fun2", node2);
    // This node has a record, but one of another type. That separates a name with no node, which
    // raises MissingItem, from a node that is no function, which raises InvalidArgument.
    zoom.AddNode("Activity2", std::make_shared<FunctionTypeProperties>());

    const auto first = functions.AddFunction(zoom, "Fun1", "Activity2", SourceKindFunction);
    // The node is found although the letter case differs, and the spelling passed in, "fun2",
    // becomes the key and name of the copy. Being added later, it stands before Fun1.
    const auto second = functions.AddFunction(zoom, "fun2", "Activity2", SourceKindFunction);

    EXPECT_EQ(keysOf(functions), (QStringList{"fun2", "Fun1"}));
    EXPECT_EQ(second->Function_Name, "fun2");
    EXPECT_EQ(first->Function_Source, SourceKindFunction);
    EXPECT_EQ(first->ParentKeyName(), "Activity2");
    EXPECT_EQ(parentActivitiesOf(*first->Function_Inputs()), (QStringList{"Activity2", "Activity2"}));
    EXPECT_NE(first, node1);
    EXPECT_EQ(node1->ParentKeyName(), QString());
    EXPECT_EQ(parentActivitiesOf(*node1->Function_Inputs()), (QStringList{QString(), QString()}));

    // No node, a node that is no function, or a function already held: the
    // collection stays as it was.
    EXPECT_EQ(RaisedKind([&] { functions.AddFunction(zoom, "Fun9"); }), ModelError::Kind::MissingItem);
    EXPECT_EQ(RaisedKind([&] { functions.AddFunction(zoom, "Activity2"); }), ModelError::Kind::InvalidArgument);
    EXPECT_EQ(RaisedKind([&] { functions.AddFunction(zoom, "FUN1"); }), ModelError::Kind::DuplicateKey);
    EXPECT_EQ(keysOf(functions), (QStringList{"fun2", "Fun1"}));
}

TEST_F(FunctionRecords, AddHoldsTheGivenCollectionsAndLeavesTheRestUnset)
{
    auto inputs = std::make_shared<Function_Inputs>();
    auto outputs = std::make_shared<Function_Outputs>();
    const auto keyed = functions.Add("Fun1", 4, inputs, outputs, "Activity2.Fun1");
    const auto unkeyed = functions.Add("Fun2", 5, nullptr, nullptr);

    // Add keeps the very collections it is given, unlike AddFunctionProps, which copies. The
    // caller's pointers and the record therefore share their parameters.
    EXPECT_EQ(keyed->Function_Inputs(), inputs);
    EXPECT_EQ(keyed->Function_Outputs(), outputs);
    EXPECT_EQ(keyed->Function_Type, 4);
    // The key passed to Add files the record in the collection and is not written into the record,
    // whose Function_Key stays empty.
    EXPECT_EQ(keyed->Function_Key, QString());
    EXPECT_EQ(keyed->Function_Source, 0);
    EXPECT_EQ(keyed->NodeKind, 0);
    EXPECT_EQ(functions.Item("activity2.fun1"), keyed);
    EXPECT_EQ(functions.Item(2), unkeyed);
    EXPECT_EQ(functions.Count(), 2);
}

TEST_F(FunctionRecords, Key2IndexComparesExactlyWhileItemIgnoresCase)
{
    functions.AddFunctionProps(*functionWithParameters("Activity2.Fun1"));
    functions.AddFunctionProps(*functionWithParameters("Activity2.Fun22"));
    // Positions count from 1, which leaves 0 free to mean that no key matches exactly.
    EXPECT_EQ(functions.Key2Index("Activity2.Fun22"), 2);
    EXPECT_EQ(functions.Key2Index("activity2.fun22"), 0);
    EXPECT_EQ(functions.Item("activity2.fun22")->Function_Key, "Activity2.Fun22");

    EXPECT_EQ(RaisedKind([&] { functions.Item("Activity2.Fun3"); }), ModelError::Kind::MissingItem);
    EXPECT_EQ(RaisedKind([&] { functions.Item(3); }), ModelError::Kind::MissingItem);
    EXPECT_EQ(RaisedKind([&] { functions.Remove("Activity2.Fun3"); }), ModelError::Kind::MissingItem);
    EXPECT_EQ(RaisedKind([&] { functions.Remove(0); }), ModelError::Kind::MissingItem);
    EXPECT_EQ(functions.Count(), 2);

    // Clear drops the functions but leaves the expanded state as it was set.
    functions.SetExpanded(true);
    functions.Clear();
    EXPECT_EQ(functions.Count(), 0);
    EXPECT_TRUE(functions.Expanded());
}

// The zoom window holds function node Fun5 (with the activity's function
// taken from it) joined to the activity by part-of edges; the activity editor
// works for one of the windows.
class RemoveFunction : public FunctionRecords {
protected:
    // OnClosedZoom sets the editor to the zoom window and then destroys that window, which must
    // count as no window rather than be reached through a stale pointer.
    enum class Editor { NeverOpened, OnCanvas, OnZoom, OnClosedZoom };

    void SetUp() override { build(); }

    // A fresh scene, the editor closed.
    void rebuild()
    {
        // Done before build replaces the zoom window, so the editor does not carry over from the
        // previous case.
        SetActProp().SetParForm(nullptr);
        functions.Clear();
        build();
    }

    void build()
    {
        zoom = std::make_unique<FakeDrawingWindow>(true);
        const int activity = zoom->AddNode("Activity2");
        const int input = zoom->AddNode("Activity2.IN.A");
        node = functionWithParameters("Fun5");
        node->Function_Source = SourceKindFunction;
        fun5 = zoom->AddNode("Fun5", node);
        // The order of these calls fixes the edge numbers. Drawn edges count from 1, so Fun5's
        // ending lines read 1 (provider), 40 (stale), 2 and 3 (part-of). A removal looking for a
        // part-of edge has to pass an edge of another type and one without a type before it finds
        // number 2.
        providerEdge = zoom->AddEdge(input, fun5, 0);
        zoom->AddStaleEndingLine(fun5, 40);
        firstPartOf = zoom->AddEdge(activity, fun5, 1);
        secondPartOf = zoom->AddEdge(activity, fun5, 1);

        // The graph function goes in first and the type function is appended, so Fun5 stands at
        // position 1 and Activity2.Fun22 at 2.
        functions.AddFunction(*zoom, "Fun5", "Activity2", SourceKindFunction);
        functions.AddFunctionProps(*functionWithParameters("Activity2.Fun22"));
        node->SetParentKeyName("Activity2");
    }

    void openEditor(Editor editor)
    {
        switch (editor) {
        case Editor::NeverOpened:
            break;
        case Editor::OnCanvas:
            SetActProp().SetParForm(&canvas);
            break;
        case Editor::OnZoom:
            SetActProp().SetParForm(zoom.get());
            break;
        case Editor::OnClosedZoom:
            SetActProp().SetParForm(zoom.get());
            // Only the window goes; the fixture shares ownership of the node record, so
            // nodeDetached can still read it afterwards.
            zoom.reset();
            break;
        }
    }

    // Build leaves the node with "Activity2" as its parent and detaching clears it, so an empty
    // parent is the sign of a detached node.
    bool nodeDetached() const { return node->ParentKeyName().isEmpty(); }

    // Answers false to IsZoomWindow, which lets a test put the editor on a window where removal
    // must leave the zoom window's node alone.
    FakeDrawingWindow canvas{false};
    std::unique_ptr<FakeDrawingWindow> zoom;
    std::shared_ptr<FunctionProperties> node;
    int fun5 = 0, providerEdge = 0, firstPartOf = 0, secondPartOf = 0;
};

TEST_F(RemoveFunction, DetachesTheNodeOnlyForAFunctionFromTheGraphWhileEditingOnTheZoomWindow)
{
    struct Case {
        const char* name;
        Editor editor;
        const char* key;
        bool detached;
    };
    // Detaching needs both a function taken from the graph and an editor on a live zoom window;
    // each later row breaks one of these. The first row spells the key "FUN5", so letter case must
    // not prevent it.
    const Case cases[] = {
        {"graph function, editor on zoom", Editor::OnZoom, "FUN5", true},
        {"type function, editor on zoom", Editor::OnZoom, "Activity2.Fun22", false},
        {"graph function, editor never opened", Editor::NeverOpened, "Fun5", false},
        {"graph function, editor on a canvas", Editor::OnCanvas, "Fun5", false},
        {"graph function, zoom window closed", Editor::OnClosedZoom, "Fun5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case removes a function and may remove an edge, so it needs a scene of its own.
        rebuild();
        openEditor(c.editor);

        functions.Remove(QString::fromLatin1(c.key));

        EXPECT_FALSE(functions.Contains(QString::fromLatin1(c.key)));
        EXPECT_EQ(functions.Count(), 1);
        EXPECT_EQ(nodeDetached(), c.detached);
        // With the window destroyed there are no edges left to ask about; the checks above still
        // apply.
        if (!zoom)
            continue;
        EXPECT_EQ(parentActivitiesOf(*node->Function_Inputs()),
                  c.detached ? (QStringList{QString(), QString()}) : (QStringList{"Activity2", "Activity2"}));
        // One part-of edge goes, past an edge the window no longer has; the
        // provider edge and the second part-of edge stay.
        EXPECT_EQ(zoom->HasEdge(firstPartOf), !c.detached);
        EXPECT_TRUE(zoom->HasEdge(secondPartOf));
        EXPECT_TRUE(zoom->HasEdge(providerEdge));
    }
}

TEST_F(RemoveFunction, ByPositionDetachesTheNodeNamedByTheHeldKey)
{
    openEditor(Editor::OnZoom);
    // Makes sure position 1 is the graph function, since removing the type function would detach
    // nothing.
    ASSERT_EQ(functions.Key2Index("Fun5"), 1);
    functions.Remove(1);
    EXPECT_TRUE(nodeDetached());
    // From 1, 40, 2, 3 only number 2 is gone. The stale 40 is passed over, not tidied away.
    EXPECT_EQ(zoom->NodeAt(fun5).endingLines, (QList<int>{providerEdge, 40, secondPartOf}));
}

TEST_F(RemoveFunction, AFunctionWhoseNodeIsGoneIsStillRemoved)
{
    openEditor(Editor::OnZoom);
    // Takes away just the name: the node and its edges stay in the window but can no longer be
    // found through it. Removal then skips the detaching and still drops the function, leaving
    // Activity2.Fun22.
    zoom->NamesColl().Remove("Fun5");
    functions.Remove("Fun5");
    EXPECT_EQ(functions.Count(), 1);
    EXPECT_FALSE(nodeDetached());
    EXPECT_TRUE(zoom->HasEdge(firstPartOf));
}

// The function types come from the repository's catalog (CatalogRepository.h).
class FunctionRecordsFromCatalog : public CatalogRepositoryTest {
protected:
    Act_Functions functions;
};
INSTANTIATE_REPOSITORY_TEST(FunctionRecordsFromCatalog);

TEST_P(FunctionRecordsFromCatalog, AddActivityTypeFunctionBuildsTheFunctionFromItsType)
{
    seedCatalog();
    loadAllNames();
    // DateAdd: inputs D (DATE, 2) and N (NUMBER, 1), output R (DATE, 2).
    UsedFunctionProperties entry;
    entry.Function_Name = "Fun22";
    entry.Function_Type = 2;

    const auto f = AddActivityTypeFunction(functions, entry, "Activity2", "Activity2.Fun22");

    EXPECT_EQ(f->Function_Source, SourceKindTypeFunction);
    EXPECT_EQ(f->Function_Name, "Fun22");
    EXPECT_EQ(f->Function_Key, "Activity2.Fun22");
    EXPECT_EQ(f->Function_Type, 2);
    // Only the parameters are given a node kind; the function itself keeps 0, as it is built from
    // a type and not from a node.
    EXPECT_EQ(f->NodeKind, 0);
    EXPECT_EQ(f->Function_Inputs()->Item("N")->Parameter_Type, 1);
    EXPECT_EQ(f->Function_Inputs()->Item("N")->NodeKind, NodeKindFunctionInput);
    EXPECT_EQ(f->Function_Outputs()->Item("R")->Parameter_Type, 2);
    EXPECT_EQ(f->Function_Outputs()->Item("R")->NodeKind, NodeKindFunctionOutput);
    EXPECT_EQ(parentActivitiesOf(*f->Function_Inputs()), (QStringList{"Activity2", "Activity2"}));
    EXPECT_EQ(functions.Item("activity2.fun22"), f);

    EXPECT_EQ(RaisedKind([&] { AddActivityTypeFunction(functions, entry, "Activity2", "Activity2.Fun22"); }),
              ModelError::Kind::DuplicateKey);
    // No type has this index, so the lookup fails. The count below shows that neither this failure
    // nor the duplicate key leaves a half-built function behind.
    entry.Function_Type = 7;
    EXPECT_EQ(RaisedKind([&] { AddActivityTypeFunction(functions, entry, "Activity2"); }),
              ModelError::Kind::OutOfBounds);
    EXPECT_EQ(functions.Count(), 1);
    EXPECT_TRUE(scripted.calls().empty());
}

} // namespace
