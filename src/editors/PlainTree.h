/*
 * Holds a source tree in plain memory behind the TreeNode and TreeNodes interfaces, with no view
 * attached. The tree owns the roots and a node owns its children, so removing a node destroys
 * everything below it. Nodes are made through the tree, which also indexes them by key.
 */
#pragma once

#include "editors/TreeNodes.h"

#include "platform/SystemColors.h"

#include <QHash>

#include <memory>
#include <vector>

// A source tree in memory, for the procedures that need no window and their
// tests.
class PlainTreeNode final : public TreeNode {
public:
    QString Key() const override { return m_key; }
    QString Text() const override { return m_text; }
    void SetText(const QString& text) override { m_text = text; }
    int Tag() const override { return m_tag; }
    void SetTag(int tag) override { m_tag = tag; }
    bool Checked() const override { return m_checked; }
    void SetChecked(bool checked) override { m_checked = checked; }
    QString Image() const override { return m_image; }
    void SetImage(const QString& image) override { m_image = image; }
    quint32 ForeColor() const override { return m_foreColor; }
    void SetForeColor(quint32 color) override { m_foreColor = color; }
    bool Expanded() const override { return m_expanded; }
    void SetExpanded(bool expanded) override { m_expanded = expanded; }

    TreeNode* Parent() const override { return m_parent; }
    int ChildCount() const override { return int(m_children.size()); }
    // An index outside the children raises std::out_of_range; a negative one turns into a huge
    // size_t and raises too.
    TreeNode* Child(int index) const override { return m_children.at(std::size_t(index)).get(); }

private:
    friend class PlainTree;
    PlainTreeNode(PlainTreeNode* parent, const QString& key, const QString& text, const QString& image);

    // Not owned; null for a root, whose siblings are then the tree's own roots.
    PlainTreeNode* m_parent;
    QString m_key;
    QString m_text;
    QString m_image;
    int m_tag = 0;
    bool m_checked = false;
    bool m_expanded = false;
    quint32 m_foreColor = SystemColor::WindowText;
    // Held by pointer so that a node keeps its address while its siblings grow or shrink.
    std::vector<std::unique_ptr<PlainTreeNode>> m_children;
};

class PlainTree final : public TreeNodes {
public:
    PlainTree() = default;
    PlainTree(const PlainTree&) = delete;
    PlainTree& operator=(const PlainTree&) = delete;

    // parent must be a node of this tree.
    TreeNode* Add(TreeNode* parent, const QString& key, const QString& text, const QString& image) override;
    TreeNode* Find(const QString& key) const override;
    void Remove(TreeNode* node) override;
    void Clear() override;
    int RootCount() const override { return int(m_roots.size()); }
    TreeNode* Root(int index) const override { return m_roots.at(std::size_t(index)).get(); }
    int Count() const override { return int(m_byKey.size()) + m_unkeyed; }

private:
    // Takes a node and its descendants out of the look-up and the unkeyed count; destroying them
    // is left to the caller.
    void Forget(const PlainTreeNode& node);

    std::vector<std::unique_ptr<PlainTreeNode>> m_roots;
    // Keys compare with regard to letter case, so "Orders" and "orders" are two nodes.
    QHash<QString, PlainTreeNode*> m_byKey;
    int m_unkeyed = 0;
};
