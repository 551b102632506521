/*
 * Keeps a tree whose nodes own their children, with a hash beside it from key to node. Adding and
 * removing must change both together, as the hash holds plain pointers into the tree.
 */
#include "editors/PlainTree.h"

#include "model/ModelError.h"

#include <algorithm>

PlainTreeNode::PlainTreeNode(PlainTreeNode* parent, const QString& key, const QString& text, const QString& image)
    : m_parent(parent), m_key(key), m_text(text), m_image(image)
{
}

TreeNode* PlainTree::Add(TreeNode* parent, const QString& key, const QString& text, const QString& image)
{
    // Tested before anything is touched, so a duplicate leaves the tree as it was. Nodes without a
    // key may repeat.
    if (!key.isEmpty() && m_byKey.contains(key))
        throw ModelError::DuplicateKey(key);
    auto* owner = static_cast<PlainTreeNode*>(parent);
    auto& siblings = owner ? owner->m_children : m_roots;
    siblings.push_back(std::unique_ptr<PlainTreeNode>(new PlainTreeNode(owner, key, text, image)));
    PlainTreeNode* node = siblings.back().get();
    if (key.isEmpty())
        ++m_unkeyed;
    else
        m_byKey.insert(key, node);
    return node;
}

TreeNode* PlainTree::Find(const QString& key) const
{
    return m_byKey.value(key, nullptr);
}

void PlainTree::Forget(const PlainTreeNode& node)
{
    for (const auto& child : node.m_children)
        Forget(*child);
    if (node.m_key.isEmpty())
        --m_unkeyed;
    else
        m_byKey.remove(node.m_key);
}

void PlainTree::Remove(TreeNode* node)
{
    auto* plain = static_cast<PlainTreeNode*>(node);
    auto& siblings = plain->m_parent ? plain->m_parent->m_children : m_roots;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [plain](const auto& n) { return n.get() == plain; });
    if (it == siblings.end())
        return;
    // Must come before the erase, which destroys the node and its descendants: the hash would
    // otherwise keep pointers to freed nodes, and the count of unkeyed ones would be too high.
    Forget(*plain);
    siblings.erase(it);
}

void PlainTree::Clear()
{
    m_roots.clear();
    m_byKey.clear();
    m_unkeyed = 0;
}
