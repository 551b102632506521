/*
 * Puts the check functions to work on nodes backed by a QTreeWidget and compares what the nodes
 * say with what the widget's items hold and paint. The fixture fills a TreeImageList, hands it and
 * the widget to TreeWidgetNodes, and builds a database node with a table and two fields. After
 * each toggle the state is read through the node and again through the item's roles and icon.
 * Further tests cover colours, keys and removal, and which part of a picture counts as the check
 * box. Widgets and pixmaps need a running QApplication, so one must exist before a test starts.
 */
#include "editors/TreeView_Functions.h"
#include "editors/TreeWidgetNodes.h"

#include "RecordingTransfer.h"

#include "model/ModelError.h"
#include "platform/SystemColors.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The folder is taken from the test program's place, not the working directory. mkpath makes
// missing parents too and accepts a folder that exists already.
QString ShotPath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/editors");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// A disc 10 pixels wide with a 2 pixel margin in a 14 by 14 square. A new pixmap holds undefined
// pixels, so it is cleared to transparent before painting.
QPixmap Mark(QColor colour)
{
    QPixmap mark(14, 14);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 10, 10));
    return mark;
}

// nodes is given the addresses of widget and images, so both must be declared before it; it is
// then also destroyed before them.
class WidgetTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        Twips::SetFactors(15, 15);
        // Add files one picture under the very key given, while AddFamily files three, one for
        // each check state. The database node has no state, so a single picture will do.
        images.Add("DB", Mark(Qt::darkGray));
        images.AddFamily("Table", Mark(QColor(0, 128, 128)));
        images.AddFamily("Field", Mark(QColor(200, 150, 0)));
        widget.setHeaderHidden(true);
        widget.resize(260, 160);
        // The helper lives only until SetUp ends, so its pointers are copied into the fixture; the
        // nodes themselves stay in the tree.
        const TableTreeNodes made(nodes);
        db = made.db;
        table = made.table;
        f1 = made.f1;
        f2 = made.f2;
        // Rows under a collapsed parent have no rectangle, and the hit tests need those of the
        // fields.
        db->SetExpanded(true);
        table->SetExpanded(true);
    }

    static QTreeWidgetItem* Item(TreeNode* node) { return TreeWidgetNodes::ItemOf(node); }

    // Reads one state from each place that holds it: the node, the item's two roles and the icon.
    // Icons are compared by cacheKey, which copies of one icon share, so no pixels have to be
    // compared.
    void ExpectShows(TreeNode* node, const QString& image, bool checked)
    {
        EXPECT_EQ(node->Image(), image);
        EXPECT_EQ(Item(node)->data(0, TreeWidgetNodes::ImageRole).toString(), image);
        EXPECT_EQ(Item(node)->data(0, TreeWidgetNodes::CheckedRole).toBool(), checked);
        EXPECT_EQ(node->Checked(), checked);
        EXPECT_EQ(Item(node)->icon(0).cacheKey(), images.Icon(image).cacheKey()) << image.toStdString();
        EXPECT_FALSE(Item(node)->flags() & Qt::ItemIsUserCheckable);
        // Qt draws a check box of its own once this role holds a value, and it would stand beside
        // the one painted into the picture.
        EXPECT_FALSE(Item(node)->data(0, Qt::CheckStateRole).isValid()) << "no native check box";
    }

    TreeImageList images;
    QTreeWidget widget;
    TreeWidgetNodes nodes{&widget, &images};
    RecordingTransfer lists;
    TreeNode* db = nullptr;
    TreeNode* table = nullptr;
    TreeNode* f1 = nullptr;
    TreeNode* f2 = nullptr;
};

} // namespace

TEST_F(WidgetTree, ChecksWorkOnTheWidgetsItems)
{
    ExpectShows(f1, "Field-UnChecked", false);
    ToggleNodeCheck(*f1, lists);
    ExpectShows(f1, "Field-Checked", true);
    ExpectShows(table, "Table-UnderChecked", false);
    ToggleNodeCheck(*f2, lists);
    ExpectShows(table, "Table-Checked", true);
    table->SetForeColor(0x800000);
    // Both fields are checked by now, so the table's flag is true and this toggle gives everything
    // back. The colour set just before has to end at 0.
    ToggleNodeCheck(*table, lists);
    ExpectShows(table, "Table-UnChecked", false);
    ExpectShows(f1, "Field-UnChecked", false);
    ExpectShows(f2, "Field-UnChecked", false);
    EXPECT_EQ(table->ForeColor(), 0u);
    EXPECT_EQ(lists.calls,
              (Calls{{"Move", "DB1.T.F1"}, {"Move", "DB1.T.F2"}, {"Remove", "DB1.T.F1"}, {"Remove", "DB1.T.F2"}}));
    ExpectShows(db, "DB", false);
}

// The numbers hold blue in the high byte and red in the low one. 8388608 is 0x800000, so it paints
// as QColor(0, 0, 128), and 128 paints as QColor(128, 0, 0). WindowText is different from 0: it
// removes the item's brush so that the palette decides, whereas 0 paints black whatever the
// palette says.
TEST_F(WidgetTree, ColoursAreWindowsValuesPaintedAsTheirColour)
{
    EXPECT_EQ(f1->ForeColor(), SystemColor::WindowText);
    EXPECT_FALSE(Item(f1)->data(0, Qt::ForegroundRole).isValid()) << "the palette's text";
    f1->SetForeColor(8388608); // navy, the inputs list's colour
    EXPECT_EQ(f1->ForeColor(), 8388608u);
    EXPECT_EQ(Item(f1)->foreground(0).color(), QColor(0, 0, 128));
    f1->SetForeColor(128);
    EXPECT_EQ(Item(f1)->foreground(0).color(), QColor(128, 0, 0));
    f1->SetForeColor(0);
    EXPECT_EQ(Item(f1)->foreground(0).color(), QColor(0, 0, 0));
    f1->SetForeColor(SystemColor::WindowText);
    EXPECT_FALSE(Item(f1)->data(0, Qt::ForegroundRole).isValid());
}

TEST_F(WidgetTree, NodesKeepKeysTextsTagsAndTheirPlace)
{
    f1->SetTag(6);
    f1->SetText("ID");
    EXPECT_EQ(f1->Tag(), 6);
    EXPECT_EQ(Item(f1)->text(0), "ID");
    EXPECT_EQ(f1->Key(), "DB1.T.F1");
    EXPECT_EQ(f1->Parent(), table);
    EXPECT_TRUE(db->IsFixed());
    EXPECT_TRUE(db->Expanded());
    EXPECT_FALSE(f1->Expanded());
    ASSERT_EQ(table->ChildCount(), 2);
    EXPECT_EQ(table->Child(1), f2);
    EXPECT_EQ(nodes.Find("DB1.T.F2"), f2);
    EXPECT_EQ(nodes.Find("db1.t.f2"), nullptr) << "keys compare as written";
    EXPECT_EQ(TreeWidgetNodes::NodeOf(widget.topLevelItem(0)), db);
    EXPECT_EQ(TreeWidgetNodes::NodeOf(nullptr), nullptr);
    // An item that did not come from the nodes has to give null, so that a caller can test the
    // result.
    QTreeWidgetItem foreign;
    EXPECT_EQ(TreeWidgetNodes::NodeOf(&foreign), nullptr);
    EXPECT_THROW(nodes.Add(table, "DB1.T.F1", "F1", "Field-UnChecked"), ModelError);
    EXPECT_EQ(nodes.Count(), 4);

    TreeNode* db2 = nodes.Add(nullptr, "DB2", "DB2", "DB");
    nodes.Add(db2, "DB2.U", "U", "Table-UnChecked");
    EXPECT_EQ(nodes.RootCount(), 2);
    EXPECT_EQ(nodes.Root(1), db2);
    // Six nodes at this point: the four of the fixture, DB2 and DB2.U. The table goes with its two
    // fields, which leaves 3.
    nodes.Remove(table);
    EXPECT_EQ(nodes.Find("DB1.T"), nullptr);
    EXPECT_EQ(nodes.Find("DB1.T.F1"), nullptr);
    EXPECT_EQ(db->ChildCount(), 0);
    EXPECT_EQ(nodes.Count(), 3);
    nodes.Clear();
    EXPECT_EQ(widget.topLevelItemCount(), 0);
    EXPECT_EQ(nodes.Count(), 0);
    EXPECT_EQ(nodes.Find("DB2"), nullptr);
    // Would throw if Clear had emptied the widget but kept the keys.
    nodes.Add(nullptr, "DB2", "DB2", "DB");
}

TEST_F(WidgetTree, OnlyTheLeftOfThePictureIsTheCheckBox)
{
    ToggleNodeCheck(*f1, lists);
    widget.show();
    // Lets the widget lay itself out, so that the rectangles read below are those of the shown
    // rows.
    QApplication::processEvents();

    // Each picture is two squares side by side: 14 pixels of check box, then 14 of the family's
    // mark.
    EXPECT_EQ(widget.iconSize(), QSize(28, 14));
    const QRect picture = nodes.PictureRect(f1);
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_EQ(picture.size(), QSize(28, 14));
    const QRect row = widget.visualItemRect(Item(f1));
    EXPECT_TRUE(row.contains(picture.center()));

    const int y = picture.center().y();
    EXPECT_EQ(nodes.CheckBoxAt({picture.left() + 1, y}), f1);
    EXPECT_EQ(nodes.CheckBoxAt({picture.left() + 14, y}), f1);
    EXPECT_EQ(nodes.CheckBoxAt({picture.left() + 16, y}), nullptr) << "the family's mark";
    EXPECT_EQ(nodes.CheckBoxAt({picture.right() + 8, y}), nullptr) << "the text";
    const QRect tablePicture = nodes.PictureRect(table);
    EXPECT_LT(tablePicture.left(), picture.left()) << "indented one level less";
    EXPECT_EQ(nodes.CheckBoxAt({tablePicture.left() + 4, tablePicture.center().y()}), table);
    // The column of F1's box on the table's row, which lies to the right of the table's own box.
    EXPECT_EQ(nodes.CheckBoxAt({picture.left() + 4, tablePicture.center().y()}), nullptr);
    EXPECT_EQ(nodes.CheckBoxAt({picture.left() + 4, widget.viewport()->height() - 2}), nullptr);

    // The picture shows the state: F1's box is ticked (dark pixels inside),
    // F2's is empty (white inside).
    const QImage shot = widget.viewport()->grab().toImage();
    widget.grab().save(ShotPath("tree_checks.png"));
    // Counts pixels darker than 160 inside the box. The rectangle loses 3 pixels on each side for
    // the frame and 14 more on the right for the mark, so 28 by 14 shrinks to 8 by 8.
    const auto darkInside = [&](TreeNode* node) {
        const QRect box = nodes.PictureRect(node).adjusted(3, 3, -(28 - 14) - 3, -3);
        int dark = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            for (int yy = box.top(); yy <= box.bottom(); ++yy)
                dark += qGray(shot.pixel(x, yy)) < 160;
        return dark;
    };
    EXPECT_GT(darkInside(f1), 3);
    EXPECT_EQ(darkInside(f2), 0);
    EXPECT_GT(darkInside(table), 0) << "half filled";
}

TEST(TreeImageList, EveryFamilyHasItsThreeStates)
{
    TreeImageList images;
    images.AddFamily("Activity-Out", Mark(Qt::blue));
    images.Add("Graph", Mark(Qt::black));
    QStringList keys = images.Keys();
    // Sorted here, so the test does not depend on the order in which Keys gives them.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"Activity-Out-Checked", "Activity-Out-UnChecked", "Activity-Out-UnderChecked", "Graph"}));
    EXPECT_EQ(images.Icon("Activity-Out-Checked").availableSizes().value(0), QSize(28, 14));
    // Activity begins the name Activity-Out but was never added; keys match whole, and an unknown
    // one gives a null icon.
    EXPECT_TRUE(images.Icon("Activity-Checked").isNull());
}
