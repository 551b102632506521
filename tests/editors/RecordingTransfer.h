#pragma once

#include "editors/TreeNodes.h"

#include <QString>

#include <utility>
#include <vector>

using Calls = std::vector<std::pair<QString, QString>>;

// The editor's list as the checks see it: every call with the node's key.
class RecordingTransfer final : public TreeToListTransfer {
public:
    void MoveNodeToList(TreeNode& node) override { calls.emplace_back(QStringLiteral("Move"), node.Key()); }
    void RemoveNodeFromList(TreeNode& node) override { calls.emplace_back(QStringLiteral("Remove"), node.Key()); }

    Calls calls;
};

// The recordset editor's tree in small: database node DB1 (fixed) with table
// T of fields F1 and F2, all unchecked.
struct TableTreeNodes {
    explicit TableTreeNodes(TreeNodes& tree)
        : db(tree.Add(nullptr, "DB1", "DB1", "DB")), table(tree.Add(db, "DB1.T", "T", "Table-UnChecked")),
          f1(tree.Add(table, "DB1.T.F1", "F1", "Field-UnChecked")),
          f2(tree.Add(table, "DB1.T.F2", "F2", "Field-UnChecked"))
    {
    }
    TreeNode* db;
    TreeNode* table;
    TreeNode* f1;
    TreeNode* f2;
};
