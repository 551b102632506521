#pragma once

#include "editors/TreeNodes.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTreeWidgetItem>

class QPoint;
class QTreeWidget;

// The pictures of a source tree by image key. A family's three states share
// one picture: its left half a check box (empty, ticked, half filled for
// UnderChecked), the right half the family's own mark. The tree shows no
// native check boxes; the picture is the state.
class TreeImageList {
public:
    // Pictures of 28 x 14 pixels, as the editors' trees use.
    explicit TreeImageList(QSize size = QSize(28, 14));

    QSize Size() const { return m_size; }
    // A picture of its own (a root's "DB", "Graph").
    void Add(const QString& key, const QPixmap& picture);
    // family & "-Checked", "-UnChecked" and "-UnderChecked" from the family's
    // mark, drawn into the right half.
    void AddFamily(const QString& family, const QPixmap& mark);
    // Null for a key the list does not hold.
    QIcon Icon(const QString& key) const { return m_icons.value(key); }
    QStringList Keys() const { return m_icons.keys(); }

    // The check box of a state ("Checked", "UnChecked", "UnderChecked") in a
    // square of side pixels.
    static QPixmap CheckBoxPicture(const QString& state, int side);

private:
    QSize m_size;
    QHash<QString, QIcon> m_icons;
};

// A source tree on a QTreeWidget. Each node is a QTreeWidgetItem of column 0
// whose data roles keep what the node interface reads; its icon is the image
// list's picture of its image key, its text colour the painted form of its
// Windows colour value. Nodes are added, found and removed through this
// object only (not through the widget), which keeps the key look-up.
class TreeWidgetNodes final : public TreeNodes {
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        CheckedRole,
        ImageRole,
        ForeColorRole,
        TagRole,
    };
    // A click on a node's picture counts as a click on its check box within
    // this many twips from the picture's left edge.
    static constexpr int CheckBoxWidthTwips = 225;

    // The image list must outlive this object; the tree takes its size.
    TreeWidgetNodes(QTreeWidget* tree, const TreeImageList* images);

    TreeNode* Add(TreeNode* parent, const QString& key, const QString& text, const QString& image) override;
    TreeNode* Find(const QString& key) const override;
    void Remove(TreeNode* node) override;
    void Clear() override;
    int RootCount() const override;
    TreeNode* Root(int index) const override;
    int Count() const override { return m_count; }

    QTreeWidget* tree() const { return m_tree; }
    // Null for an item this object did not make.
    static TreeNode* NodeOf(QTreeWidgetItem* item);
    static QTreeWidgetItem* ItemOf(TreeNode* node);

    // Where the node's picture is painted, in viewport pixels; empty while
    // the node is not shown.
    QRect PictureRect(TreeNode* node) const;
    // The node whose check box (the left CheckBoxWidthTwips of its picture)
    // holds the viewport point; null for anywhere else on a row.
    TreeNode* CheckBoxAt(const QPoint& viewportPoint) const;

private:
    void Forget(QTreeWidgetItem* item);

    QPointer<QTreeWidget> m_tree;
    const TreeImageList* m_images;
    QHash<QString, QTreeWidgetItem*> m_byKey;
    int m_count = 0;
};
