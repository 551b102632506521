#pragma once

#include <QString>
#include <QtGlobal>

// The editors' source trees as their procedures see them: nodes with a key,
// a text, a tag, a check flag, an image key that shows the check state and a
// text colour. The plain in-memory tree is editors/PlainTree.h, the
// QTreeWidget one editors/TreeWidgetNodes.h; procedures written against these
// interfaces run on either.

// One node. A node without a parent is a fixed node (a tree's root).
class TreeNode {
public:
    virtual ~TreeNode() = default;

    // Unique within its tree and compared as written; may be empty.
    virtual QString Key() const = 0;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    virtual int Tag() const = 0;
    virtual void SetTag(int tag) = 0;
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
    // Family, "-" and state ("Field-UnChecked"), or a bare picture ("DB").
    virtual QString Image() const = 0;
    virtual void SetImage(const QString& image) = 0;
    // A Windows colour value (0x00BBGGRR, or a system colour); a new node has
    // the tree's default, SystemColor::WindowText.
    virtual quint32 ForeColor() const = 0;
    virtual void SetForeColor(quint32 color) = 0;
    virtual bool Expanded() const = 0;
    virtual void SetExpanded(bool expanded) = 0;

    // Null for a root.
    virtual TreeNode* Parent() const = 0;
    virtual int ChildCount() const = 0;
    // From 0, in order.
    virtual TreeNode* Child(int index) const = 0;

    bool IsFixed() const { return Parent() == nullptr; }
};

// The nodes of one tree (the tree control's node collection).
class TreeNodes {
public:
    virtual ~TreeNodes() = default;

    // Adds a node as the last child of parent, or as the last root when
    // parent is null; unchecked, the default colour, collapsed, tag 0.
    // Raises ModelError::DuplicateKey when another node has the key.
    virtual TreeNode* Add(TreeNode* parent, const QString& key, const QString& text, const QString& image) = 0;
    // Null when no node has the key (and for the empty key).
    virtual TreeNode* Find(const QString& key) const = 0;
    // Removes the node with everything below it; the pointers go with them.
    virtual void Remove(TreeNode* node) = 0;
    virtual void Clear() = 0;
    virtual int RootCount() const = 0;
    virtual TreeNode* Root(int index) const = 0;
    // Every node of the tree.
    virtual int Count() const = 0;
};

// Where a tree node's check takes what it stands for: the editor's current
// member list. Both property editors implement it through their shared
// tree-to-list transfer.
class TreeToListTransfer {
public:
    // Adds the member the node stands for, unless the list holds it already.
    virtual void MoveNodeToList(TreeNode& node) = 0;
    // Removes the member the node stands for.
    virtual void RemoveNodeFromList(TreeNode& node) = 0;

protected:
    ~TreeToListTransfer() = default;
};
