/*
 * Fixture that fills a canvas with possible sources and drives an ActivityEditor over two trees,
 * db and graph. SetUp opens nothing, so a test can still add records or links through canvas and
 * load2 before it calls Open, which builds the trees, loads the activity and marks its sources.
 * After that, Node reaches a tree node by its key and Copy the record the editor works on. The two
 * type catalogs are globals, filled before and emptied after each test.
 */
#pragma once

#include "PlainActivityCanvas.h"
#include "ScriptedPrompts.h"
#include "TestEnvironment.h"

#include "editors/ActivityEditor.h"
#include "editors/PlainTree.h"
#include "model/ActivityEditorState.h"
#include "model/CatalogNames.h"
#include "model/MemberKinds.h"

#include <gtest/gtest.h>

// A zoom-like window: recordsets Customers (CustID, Name) and RS2 (no
// fields), activity Load1 (output Total), the edited activity Load2 (inputs
// In1 and In2 of its own), constant Rate, function F1 and a function an
// activity type brought, a comment and a log; the editor open on Load2 with
// plain trees.
class SourceTreesScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnvironment::ClearSettings();
        InitKeySeparators();
        // The position in the list is the type number members store: Total, added with 1, shows as
        // Varchar, and Rate, with 0, as Integer.
        DataTypeNames = CatalogNames({"Integer", "Varchar"});
        FunctionTypeNames = CatalogNames({"FT"});
        customers = canvas.AddRecordSet("Customers");
        for (const char* field : {"CustID", "Name"})
            customers->RecordSet_Outputs()->Add(field, 0, field)->ParentKeyName = "Customers";
        canvas.AddRecordSet("RS2");
        load1 = canvas.AddActivity("Load1");
        load1->Act_Name = "Load1";
        load1->Act_Outputs()->Add("Total", 1, 0, "Total")->ParentKeyName = "Load1";
        load2 = canvas.AddActivity("Load2");
        load2->Act_Name = "Load2";
        load2->Act_Type = -1;
        for (const char* input : {"In1", "In2"})
            load2->Act_Inputs()->Add(input, 0, SourceKindDefault, input)->ParentKeyName = "Load2";
        canvas.Add<ParameterProperties>("Rate", NodeTypes::Constant)->Parameter_Type = 0;
        f1 = canvas.Add<FunctionProperties>("F1", NodeTypes::Function_);
        f1->Function_Name = "F1";
        f1->Function_Type = 0;
        f1->Function_Inputs()->Add("a", 0, "a")->NodeKind = NodeKindFunctionInput;
        // The graph tree is expected to leave out this function, the comment and the log.
        canvas.Add<FunctionProperties>("Load2.U", NodeTypes::Function_)->Function_Source = SourceKindTypeFunction;
        canvas.Add<CommentProperties>("Comment1", NodeTypes::Comment);
        canvas.Add<LogRecord>("LOG0", NodeTypes::Log);
    }
    // Runs after a failed ASSERT too, so the catalog names don't leak into the next test.
    void TearDown() override
    {
        editor.Closed();
        DataTypeNames = CatalogNames();
        FunctionTypeNames = CatalogNames();
    }

    // Marking comes last because it needs both the built nodes and the loaded members.
    void Open()
    {
        editor.SetSourceTrees(&db, &graph);
        canvas.Edit("Load2");
        editor.InitActivityEditor(canvas, canvas.node);
        editor.ResetLists();
        editor.BuildSourceTrees();
        editor.LoadActivityIntoForm();
        editor.MarkSourceTrees();
    }
    // Keys starting with "DB" are looked up in db, all others in graph. A missing key throws,
    // which fails the test by name instead of dereferencing null.
    TreeNode& Node(const QString& key)
    {
        TreeNode* node = key.startsWith("DB") ? db.Find(key) : graph.Find(key);
        if (!node)
            throw std::runtime_error(("no tree node " + key).toStdString());
        return *node;
    }
    ActivityProperties& Copy() { return *SetActProp().tempProp; }

    ScriptedPrompts prompts;
    PlainActivityCanvas canvas{true};
    // The editor is given the addresses of both trees, so they are declared before it and
    // destroyed after it.
    PlainTree db;
    PlainTree graph;
    ActivityEditor editor;
    std::shared_ptr<RecordSetProperties> customers;
    std::shared_ptr<ActivityProperties> load1;
    std::shared_ptr<ActivityProperties> load2;
    std::shared_ptr<FunctionProperties> f1;
};
