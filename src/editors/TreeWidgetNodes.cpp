/*
 * Puts the TreeNode and TreeNodes interfaces on a QTreeWidget and draws the pictures that stand in
 * for check boxes. Each node is itself the widget item, with its state in data roles, so the
 * widget owns the nodes while this object keeps a key look-up and a count beside it. Both have to
 * change together with the widget, which is why adding, removing and clearing go through here.
 * Setting an image key stores the key and fetches the matching icon from the shared image list.
 * Hit testing asks the style where that icon is painted and accepts only its left part.
 */
#include "editors/TreeWidgetNodes.h"

#include "model/ModelError.h"
#include "platform/SystemColors.h"
#include "platform/Twips.h"
#include "platform/WindowsColors.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <cmath>

namespace {

// Marks the items made here, so that NodeOf can tell them from other items before it casts.
// UserType is 1000, which makes this 1048.
constexpr int NodeItemType = QTreeWidgetItem::UserType + 0x30;

// One node: the item and the node interface over its data roles.
class TreeWidgetNode final : public QTreeWidgetItem, public TreeNode {
public:
    TreeWidgetNode(const TreeImageList* images, const QString& key, const QString& text, const QString& image)
        : QTreeWidgetItem(NodeItemType), m_images(images)
    {
        // Items are user checkable by default; the flag goes because the picture shows the state
        // and CheckedRole holds it.
        setFlags(flags() & ~Qt::ItemIsUserCheckable);
        setData(0, TreeWidgetNodes::KeyRole, key);
        setText(0, text);
        setData(0, TreeWidgetNodes::CheckedRole, false);
        setData(0, TreeWidgetNodes::TagRole, 0);
        setData(0, TreeWidgetNodes::ForeColorRole, SystemColor::WindowText);
        SetImage(image);
    }

    QString Key() const override { return data(0, TreeWidgetNodes::KeyRole).toString(); }
    QString Text() const override { return text(0); }
    void SetText(const QString& text) override { setText(0, text); }
    int Tag() const override { return data(0, TreeWidgetNodes::TagRole).toInt(); }
    void SetTag(int tag) override { setData(0, TreeWidgetNodes::TagRole, tag); }
    bool Checked() const override { return data(0, TreeWidgetNodes::CheckedRole).toBool(); }
    void SetChecked(bool checked) override { setData(0, TreeWidgetNodes::CheckedRole, checked); }
    QString Image() const override { return data(0, TreeWidgetNodes::ImageRole).toString(); }
    void SetImage(const QString& image) override
    {
        // The key is kept beside the icon because Image() must return it and an icon cannot give
        // it back. A key unknown to the list is still stored, with a null icon.
        setData(0, TreeWidgetNodes::ImageRole, image);
        setIcon(0, m_images->Icon(image));
    }
    quint32 ForeColor() const override { return data(0, TreeWidgetNodes::ForeColorRole).toUInt(); }
    void SetForeColor(quint32 color) override
    {
        // The role keeps the exact value for ForeColor(), whatever is painted. Converting a colour
        // needs the tree's palette, so an item outside a tree gets no brush.
        setData(0, TreeWidgetNodes::ForeColorRole, color);
        // System colours follow the palette when left unset.
        if (color == SystemColor::WindowText || !treeWidget())
            setData(0, Qt::ForegroundRole, QVariant());
        else
            setForeground(0, WindowsColorToQColor(color, treeWidget()->palette()));
    }
    bool Expanded() const override { return isExpanded(); }
    void SetExpanded(bool expanded) override { setExpanded(expanded); }

    // A top-level item has no parent item, so this returns null and IsFixed() is true for it.
    TreeNode* Parent() const override { return TreeWidgetNodes::NodeOf(parent()); }
    int ChildCount() const override { return childCount(); }
    TreeNode* Child(int index) const override { return TreeWidgetNodes::NodeOf(child(index)); }

private:
    const TreeImageList* m_images;
};

// Counts the item itself as well: a group with two leaves gives 3.
int SubtreeSize(const QTreeWidgetItem* item)
{
    int size = 1;
    for (int i = 0; i < item->childCount(); ++i)
        size += SubtreeSize(item->child(i));
    return size;
}

} // namespace

TreeImageList::TreeImageList(QSize size) : m_size(size) {}

void TreeImageList::Add(const QString& key, const QPixmap& picture)
{
    // The aspect ratio is kept, so a 32 x 32 picture becomes 14 x 14 in a 28 x 14 list.
    m_icons.insert(key, QIcon(picture.scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QPixmap TreeImageList::CheckBoxPicture(const QString& state, int side)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal box = side * 0.78;
    // The half pixel inset and the width less one keep the 1 pixel pen inside the box. For side 14
    // the box is 10.92 wide and the frame starts at 2.04 and is 9.92 wide.
    const QRectF frame((side - box) / 2 + 0.5, (side - box) / 2 + 0.5, box - 1, box - 1);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(frame);
    if (state == QLatin1String("Checked")) {
        // The tick grows with the box, 2 pixels for side 14, but stays at least 1.5 so that small
        // boxes remain readable.
        QPen tick(Qt::black, std::max(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        const QPointF points[] = {{frame.left() + frame.width() * 0.2, frame.top() + frame.height() * 0.5},
                                  {frame.left() + frame.width() * 0.42, frame.top() + frame.height() * 0.75},
                                  {frame.left() + frame.width() * 0.8, frame.top() + frame.height() * 0.22}};
        painter.drawPolyline(points, 3);
    } else if (state == QLatin1String("UnderChecked")) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 128, 128));
        // An inset of 22% on each side leaves a grey square 56% as wide as the frame. Any state
        // other than these two leaves the box empty.
        painter.drawRect(frame.adjusted(frame.width() * 0.22, frame.height() * 0.22, -frame.width() * 0.22,
                                        -frame.height() * 0.22));
    }
    return picture;
}

void TreeImageList::AddFamily(const QString& family, const QPixmap& mark)
{
    // With an odd width the spare pixel goes to the mark: 29 gives 14 for the box and 15 for the
    // mark.
    const int half = m_size.width() / 2;
    const QPixmap fitted = mark.scaled(QSize(m_size.width() - half, m_size.height()), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation);
    for (const char* state : {"Checked", "UnChecked", "UnderChecked"}) {
        QPixmap picture(m_size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // The box is square and centred vertically: in a 28 x 20 list it has side 14 and starts at
        // y 3.
        painter.drawPixmap(0, (m_size.height() - std::min(half, m_size.height())) / 2,
                           CheckBoxPicture(QLatin1String(state), std::min(half, m_size.height())));
        // The mark is centred in the right half: one 10 pixels wide in a 28 x 14 list starts at 14
        // + 2 = 16.
        painter.drawPixmap(half + (m_size.width() - half - fitted.width()) / 2,
                           (m_size.height() - fitted.height()) / 2, fitted);
        // Painting must end before the icon takes the pixmap; the painter would otherwise stay
        // active until the end of the loop body.
        painter.end();
        m_icons.insert(family + u'-' + QLatin1String(state), QIcon(picture));
    }
}

TreeWidgetNodes::TreeWidgetNodes(QTreeWidget* tree, const TreeImageList* images) : m_tree(tree), m_images(images)
{
    m_tree->setIconSize(images->Size());
}

TreeNode* TreeWidgetNodes::Add(TreeNode* parent, const QString& key, const QString& text, const QString& image)
{
    // Checked before anything is created, so a duplicate leaves the tree, the look-up and the
    // count unchanged. Empty keys are exempt and may repeat.
    if (!key.isEmpty() && m_byKey.contains(key))
        throw ModelError::DuplicateKey(key);
    auto* node = new TreeWidgetNode(m_images, key, text, image);
    // ItemOf gives null for a null parent, which makes the node a root. Either way the widget
    // takes ownership of the item.
    if (QTreeWidgetItem* owner = ItemOf(parent))
        owner->addChild(node);
    else
        m_tree->addTopLevelItem(node);
    if (!key.isEmpty())
        m_byKey.insert(key, node);
    // Counted apart from m_byKey, which leaves out nodes with an empty key.
    ++m_count;
    return node;
}

TreeNode* TreeWidgetNodes::Find(const QString& key) const
{
    return NodeOf(m_byKey.value(key, nullptr));
}

// Drops the keys of the item and everything below it. It reads them from the items, so it must run
// before they are deleted.
void TreeWidgetNodes::Forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    const QString key = item->data(0, KeyRole).toString();
    if (!key.isEmpty())
        m_byKey.remove(key);
}

void TreeWidgetNodes::Remove(TreeNode* node)
{
    QTreeWidgetItem* item = ItemOf(node);
    if (!item)
        return;
    Forget(item);
    // The subtree can only be measured while it exists; deleting the item also deletes its
    // children and detaches it from the tree.
    m_count -= SubtreeSize(item);
    delete item;
}

void TreeWidgetNodes::Clear()
{
    m_byKey.clear();
    m_count = 0;
    // The pointer turns null when the widget is destroyed, and its items go with it; then only the
    // look-up and the count need resetting.
    if (m_tree)
        m_tree->clear();
}

int TreeWidgetNodes::RootCount() const
{
    return m_tree->topLevelItemCount();
}

TreeNode* TreeWidgetNodes::Root(int index) const
{
    return NodeOf(m_tree->topLevelItem(index));
}

TreeNode* TreeWidgetNodes::NodeOf(QTreeWidgetItem* item)
{
    // The type check makes the static cast valid; a null item or one of another type gives null.
    return item && item->type() == NodeItemType ? static_cast<TreeWidgetNode*>(item) : nullptr;
}

QTreeWidgetItem* TreeWidgetNodes::ItemOf(TreeNode* node)
{
    // TreeNode and QTreeWidgetItem are unrelated bases, so the way from one to the other leads
    // through the class that derives from both. Null stays null.
    return dynamic_cast<TreeWidgetNode*>(node);
}

QRect TreeWidgetNodes::PictureRect(TreeNode* node) const
{
    QTreeWidgetItem* item = ItemOf(node);
    if (!item || item->treeWidget() != m_tree)
        return {};
    // Empty for a node below a collapsed parent, for example.
    const QRect cell = m_tree->visualItemRect(item);
    if (cell.isEmpty())
        return {};
    // Laid out as the item delegate lays the cell out.
    QStyleOptionViewItem option;
    option.initFrom(m_tree->viewport());
    option.widget = m_tree;
    option.rect = cell;
    option.font = m_tree->font();
    option.fontMetrics = m_tree->fontMetrics();
    // The style reserves room for the icon only when the option says there is one.
    option.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.decorationSize = m_tree->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.icon = item->icon(0);
    option.text = item->text(0);
    option.showDecorationSelected = m_tree->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, m_tree);
    return m_tree->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, m_tree);
}

TreeNode* TreeWidgetNodes::CheckBoxAt(const QPoint& viewportPoint) const
{
    TreeNode* node = NodeOf(m_tree->itemAt(viewportPoint));
    if (!node)
        return nullptr;
    QRect box = PictureRect(node);
    // Changes the right edge only. At 96 dpi 225 twips are 15 pixels, so x offsets 0 to 14 from
    // the picture's left edge count as the check box.
    box.setWidth(int(std::lround(Twips::ToPixelsX(CheckBoxWidthTwips))));
    return box.contains(viewportPoint) ? node : nullptr;
}
