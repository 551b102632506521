/*
 * Keeps three things in step when a node of a source tree is checked or unchecked: the node's
 * flag, the state shown by its image key, and the member list behind the TreeToListTransfer. A
 * toggle branches on whether the node has children and on its current flag; each branch updates
 * the node and the list first, then derives the state of the parent or sets the children. The tree
 * walk at the end is separate: it rewrites type positions in the tags after a catalog reload,
 * choosing nodes by the family part of the image key.
 */
#include "editors/TreeView_Functions.h"

#include "model/TypePositionRemap.h"

#include <algorithm>
#include <optional>

namespace {

// These words must match the states TreeImageList::AddFamily builds its keys from, or the picture
// look-up finds nothing.
const QString Checked = QStringLiteral("Checked");
const QString UnChecked = QStringLiteral("UnChecked");
const QString UnderChecked = QStringLiteral("UnderChecked");

constexpr quint32 Black = 0;

void CheckLeaf(TreeNode& node, TreeToListTransfer& lists)
{
    node.SetChecked(true);
    SetCheckedImage(node);
    lists.MoveNodeToList(node);
    TreeNode* parent = node.Parent();
    if (!parent || parent->IsFixed())
        return;
    // The node's own flag is already set here, so it counts. With three leaves, the second check
    // leaves the parent UnderChecked and the third makes it Checked.
    if (AllChildrenChecked(*parent)) {
        parent->SetChecked(true);
        SetCheckedImage(*parent);
    } else {
        SetUnderCheckedImage(*parent);
    }
}

void UncheckLeaf(TreeNode& node, TreeToListTransfer& lists)
{
    node.SetChecked(false);
    SetUnCheckedImage(node);
    lists.RemoveNodeFromList(node);
    TreeNode* parent = node.Parent();
    if (!parent || parent->IsFixed())
        return;
    // One unchecked leaf is enough to clear the group's flag, so the next toggle of a partly taken
    // group checks all its children.
    parent->SetChecked(false);
    if (NoChildChecked(*parent)) {
        SetUnCheckedImage(*parent);
        parent->SetForeColor(Black);
    } else {
        SetUnderCheckedImage(*parent);
    }
}

// Children that already had the new state go to the list again: the list
// skips what it holds.
void CheckGroup(TreeNode& node, TreeToListTransfer& lists)
{
    node.SetChecked(true);
    SetCheckedImage(node);
    for (int i = 0; i < node.ChildCount(); ++i) {
        TreeNode& child = *node.Child(i);
        child.SetChecked(true);
        SetCheckedImage(child);
        // Only the children go to the list; the group node itself is not passed.
        lists.MoveNodeToList(child);
    }
}

void UncheckGroup(TreeNode& node, TreeToListTransfer& lists)
{
    node.SetChecked(false);
    SetUnCheckedImage(node);
    for (int i = 0; i < node.ChildCount(); ++i) {
        TreeNode& child = *node.Child(i);
        child.SetChecked(false);
        SetUnCheckedImage(child);
        lists.RemoveNodeFromList(child);
    }
    node.SetForeColor(Black);
}

} // namespace

QString ImageInState(const QString& image, const QString& state)
{
    // The last dash counts because a family may hold one: "Activity-Out-Checked" is cut after
    // index 12 and keeps "Activity-Out-".
    const qsizetype dash = image.lastIndexOf(u'-');
    return dash < 0 ? state : image.left(dash + 1) + state;
}

void SetCheckedImage(TreeNode& Node)
{
    Node.SetImage(ImageInState(Node.Image(), Checked));
}

void SetUnCheckedImage(TreeNode& Node)
{
    Node.SetImage(ImageInState(Node.Image(), UnChecked));
}

void SetUnderCheckedImage(TreeNode& Node)
{
    Node.SetImage(ImageInState(Node.Image(), UnderChecked));
}

bool AllChildrenChecked(const TreeNode& Node)
{
    for (int i = 0; i < Node.ChildCount(); ++i)
        if (!Node.Child(i)->Checked())
            return false;
    return true;
}

bool NoChildChecked(const TreeNode& Node)
{
    for (int i = 0; i < Node.ChildCount(); ++i)
        if (Node.Child(i)->Checked())
            return false;
    return true;
}

void ToggleNodeCheck(TreeNode& Node, TreeToListTransfer& Frm)
{
    // Decided by the node as it is now: the steps change its flag.
    const bool group = Node.ChildCount() > 0;
    const bool checked = Node.Checked();
    if (group)
        checked ? UncheckGroup(Node, Frm) : CheckGroup(Node, Frm);
    else
        checked ? UncheckLeaf(Node, Frm) : CheckLeaf(Node, Frm);
}

void SetChildNodeStates(TreeNode& Node)
{
    for (int i = 0; i < Node.ChildCount(); ++i) {
        TreeNode& child = *Node.Child(i);
        // A leaf would pass AllChildrenChecked, which is true without children, and wrongly become
        // checked.
        if (child.ChildCount() == 0)
            continue;
        SetUnderCheckedImage(child);
        if (AllChildrenChecked(child)) {
            child.SetChecked(true);
            SetCheckedImage(child);
        } else if (NoChildChecked(child)) {
            child.SetChecked(false);
            SetUnCheckedImage(child);
        }
    }
}

namespace {

// The catalog of the type a node's tag holds, by the family of its picture.
std::optional<TypeCatalog> TagCatalog(const TreeNode& node)
{
    const QString image = node.Image();
    // Without a dash the index is -1, and left(-1) would return the whole key; the clamp gives an
    // empty family, so a bare picture matches no catalog.
    const QString family = image.left(std::max<qsizetype>(image.lastIndexOf(u'-'), 0));
    if (family == QLatin1String("Field") || family == QLatin1String("Activity-Out") ||
        family == QLatin1String("Constant"))
        return TypeCatalog::DataTypes;
    if (family == QLatin1String("Function"))
        return TypeCatalog::FunctionTypes;
    return std::nullopt;
}

void RemapNodeTypes(TreeNode& node, const TypePositionRemap& remap)
{
    // An empty optional equals no catalog, so tags that hold no type stay as they are.
    if (TagCatalog(node) == remap.Catalog())
        node.SetTag(remap.Map(node.Tag()));
    for (int child = 0; child < node.ChildCount(); ++child)
        RemapNodeTypes(*node.Child(child), remap);
}

} // namespace

void RemapSourceTreeTypes(TreeNodes& tree, const TypePositionRemap& remap)
{
    for (int root = 0; root < tree.RootCount(); ++root)
        RemapNodeTypes(*tree.Root(root), remap);
}
