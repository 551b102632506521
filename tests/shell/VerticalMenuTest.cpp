/*
 * Checks a vertical menu of captioned groups, one open at a time, by driving the real widget with
 * calls and simulated mouse input. A fixture builds the main window's menu in a small window of
 * its own, and a table of the expected captions and keys drives the content, layout and click
 * checks. Groups and items are numbered from 1, so 0 stands for none, both as a current item and
 * as the answer for a number outside the menu. One last test builds a bare menu without the
 * fixture to see how it behaves before and after its first group.
 */
#include "shell/MainVerticalMenu.h"
#include "shell/VerticalMenu.h"

#include "ShellShots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One expected item, addressed by the group and item numbers the menu's own calls take. The group
// caption is repeated in each row, so a row can be checked without a second table.
struct DesignedItem {
    int group;
    const char* groupCaption;
    int item;
    const char* caption;
    const char* key;
};

const DesignedItem kDesign[] = {
    {1, "General", 1, "Nodes", "Nodes"},
    {1, "General", 2, "Edges", "Edges"},
    {1, "General", 3, "Login", "Login"},
    {1, "General", 4, "Options", "Options"},
    {2, "Drawing", 1, "Activity Zoom", "ActivityZoom"},
    {2, "Drawing", 2, "Zoom In", "ZoomIn"},
    {2, "Drawing", 3, "Zoom Out", "ZoomOut"},
    {3, "Metrics", 1, "Consistency", "CheckCons"},
    {3, "Metrics", 2, "Metrics", "Metrics"},
    {3, "Metrics", 3, "Create LDL", "LDL"},
};

// Lets the checks compare with the table's C strings by content, and gives readable text when one
// fails.
std::string Str(const QString& s) { return s.toStdString(); }

// The main window's menu in a window of its own, at its designed size, with
// a text box beside it that holds the keyboard focus.
class MainVerticalMenuTest : public ::testing::Test {
protected:
    // The window is made as tall as the menu's size hint and 120 pixels wider. The editor takes
    // the spare width through its stretch of 1, leaving the menu at its hint, which the size
    // checks rely on. A failed wait here is fatal, so the test body does not run on a window that
    // was not exposed.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        menu = CreateMainVerticalMenu(window.get());
        layout->addWidget(menu);
        editor = new QLineEdit(window.get());
        layout->addWidget(editor, 1, Qt::AlignTop);
        window->resize(menu->sizeHint().width() + 120, menu->sizeHint().height());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Brings widgets with different parents into the menu's coordinates so their positions can be
    // compared. The widget must be a descendant of the menu, as mapTo requires.
    QRect GeometryInMenu(QWidget* w) const { return QRect(w->mapTo(menu, QPoint(0, 0)), w->size()); }

    // Owns the menu and the editor as child widgets; the two raw pointers below are valid only
    // while it lives.
    std::unique_ptr<QWidget> window;
    VerticalMenu* menu = nullptr;
    QLineEdit* editor = nullptr;
};

} // namespace

TEST_F(MainVerticalMenuTest, HoldsTheDesignedGroupsItemsAndKeys)
{
    ASSERT_EQ(menu->groupCount(), 3);
    EXPECT_EQ(menu->itemCount(1), 4);
    EXPECT_EQ(menu->itemCount(2), 3);
    EXPECT_EQ(menu->itemCount(3), 3);
    for (const DesignedItem& d : kDesign) {
        SCOPED_TRACE(d.key);
        EXPECT_EQ(Str(menu->groupCaption(d.group)), d.groupCaption);
        EXPECT_EQ(Str(menu->itemCaption(d.group, d.item)), d.caption);
        EXPECT_EQ(Str(menu->itemKey(d.group, d.item)), d.key);
        ASSERT_NE(menu->itemButton(d.group, d.item), nullptr);
        EXPECT_FALSE(menu->itemButton(d.group, d.item)->icon().isNull());
    }
    for (int g = 1; g <= 3; ++g)
        EXPECT_FALSE(menu->groupButton(g)->icon().isNull());
    EXPECT_EQ(menu->currentGroup(), 1);
    EXPECT_EQ(menu->currentItem(), 0);

    // Numbers outside the menu answer nothing.
    EXPECT_EQ(menu->itemCount(0), 0);
    EXPECT_EQ(menu->itemCount(4), 0);
    EXPECT_TRUE(menu->groupCaption(4).isEmpty());
    EXPECT_TRUE(menu->itemKey(1, 5).isEmpty());
    EXPECT_TRUE(menu->itemKey(2, 0).isEmpty());
    EXPECT_EQ(menu->itemButton(3, 4), nullptr);
    EXPECT_EQ(menu->groupButton(0), nullptr);
    // Group 4 does not exist, so nothing is added; 0 cannot be mistaken for an item number, since
    // those begin at 1.
    EXPECT_EQ(menu->addItem(4, "Lost", "Lost", QIcon()), 0);
}

TEST_F(MainVerticalMenuTest, TheCurrentGroupShowsItsItemsBetweenItsHeaderAndTheNext)
{
    QSignalSpy changed(menu, &VerticalMenu::currentGroupChanged);
    // Each number differs from the group open before it, starting from group 1, so each call must
    // raise exactly one signal.
    for (int g : {2, 3, 1, 3}) {
        SCOPED_TRACE(g);
        const int before = int(changed.count());
        menu->setCurrentGroup(g);
        ASSERT_EQ(changed.count(), before + 1);
        EXPECT_EQ(changed.last().at(0).toInt(), g);
        EXPECT_EQ(menu->currentGroup(), g);

        const QRect header = GeometryInMenu(menu->groupButton(g));
        // The last group has no header after it, so the menu's bottom edge is its limit.
        const int nextHeaderTop = g < 3 ? GeometryInMenu(menu->groupButton(g + 1)).top() : menu->height();
        for (const DesignedItem& d : kDesign) {
            QAbstractButton* b = menu->itemButton(d.group, d.item);
            EXPECT_EQ(b->isVisibleTo(menu), d.group == g) << d.key;
            if (d.group != g)
                continue;
            const QRect r = GeometryInMenu(b);
            // QRect's bottom is top + height - 1, so an item may begin on the header's last pixel
            // row but no higher.
            EXPECT_GE(r.top(), header.bottom()) << d.key;
            EXPECT_LE(r.bottom(), nextHeaderTop) << d.key;
        }
        // Headers keep group order whatever is open.
        EXPECT_LT(GeometryInMenu(menu->groupButton(1)).top(), GeometryInMenu(menu->groupButton(2)).top());
        EXPECT_LT(GeometryInMenu(menu->groupButton(2)).top(), GeometryInMenu(menu->groupButton(3)).top());
    }

    const int raised = int(changed.count());
    // Neither a number outside 1 to 3 nor the group already open may raise the signal or change
    // the current group.
    for (int wrong : {0, -1, 4})
        menu->setCurrentGroup(wrong);
    menu->setCurrentGroup(3); // already open
    EXPECT_EQ(changed.count(), raised);
    EXPECT_EQ(menu->currentGroup(), 3);
}

TEST_F(MainVerticalMenuTest, ClickingAHeaderOpensItsGroupWithoutRaisingAnItemClick)
{
    QSignalSpy clicked(menu, &VerticalMenu::itemClicked);
    QTest::mouseClick(menu->groupButton(3), Qt::LeftButton);
    EXPECT_EQ(menu->currentGroup(), 3);
    EXPECT_TRUE(menu->itemButton(3, 1)->isVisible());
    EXPECT_FALSE(menu->itemButton(1, 1)->isVisible());
    QTest::mouseClick(menu->groupButton(2), Qt::LeftButton);
    EXPECT_EQ(menu->currentGroup(), 2);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(MainVerticalMenuTest, ClickingAnItemRaisesItsGroupAndItemWithItsKeyCurrent)
{
    QString keyWhenRaised;
    // Records the key during the signal, which proves the current item is set before listeners are
    // told; reading it after the click would not show that order.
    QObject::connect(menu, &VerticalMenu::itemClicked, menu, [&] { keyWhenRaised = menu->currentItemKey(); });
    QSignalSpy clicked(menu, &VerticalMenu::itemClicked);
    for (const DesignedItem& d : kDesign) {
        SCOPED_TRACE(d.key);
        // An item can be clicked only while its group is open. The key and the spy are then
        // cleared, so neither the header click nor the previous row can satisfy the checks.
        QTest::mouseClick(menu->groupButton(d.group), Qt::LeftButton);
        keyWhenRaised.clear();
        clicked.clear();
        QAbstractButton* b = menu->itemButton(d.group, d.item);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked.at(0).at(0).toInt(), d.group);
        EXPECT_EQ(clicked.at(0).at(1).toInt(), d.item);
        EXPECT_EQ(Str(keyWhenRaised), d.key);
        EXPECT_EQ(menu->currentItem(), d.item);
    }
    // A right click is no command.
    clicked.clear();
    QTest::mouseClick(menu->itemButton(3, 2), Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(MainVerticalMenuTest, TheCurrentItemBelongsToTheCurrentGroup)
{
    menu->setCurrentItem(2);
    EXPECT_EQ(Str(menu->currentItemKey()), "Edges");
    menu->setCurrentItem(7); // no such item: kept
    EXPECT_EQ(menu->currentItem(), 2);
    // Changing group drops the current item: item 2 of General does not become item 2 of Drawing.
    menu->setCurrentGroup(2);
    EXPECT_EQ(menu->currentItem(), 0);
    EXPECT_TRUE(menu->currentItemKey().isEmpty());
    menu->setCurrentItem(3);
    EXPECT_EQ(Str(menu->currentItemKey()), "ZoomOut");
    menu->setCurrentItem(0);
    EXPECT_TRUE(menu->currentItemKey().isEmpty());
}

TEST_F(MainVerticalMenuTest, ClickingLeavesTheKeyboardFocusWhereItWas)
{
    // hasFocus is true only in the active window, so the window must be active before the clicks
    // can show anything about focus.
    QApplication::setActiveWindow(window.get());
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(editor->hasFocus());
    QTest::mouseClick(menu->groupButton(2), Qt::LeftButton);
    QTest::mouseClick(menu->itemButton(2, 2), Qt::LeftButton);
    EXPECT_TRUE(editor->hasFocus());
}

TEST_F(MainVerticalMenuTest, EveryGroupFitsTheDesignedColumnWithWholeWords)
{
    // 1005 x 5775 twips at 15 twips a pixel, widened only as far as the
    // longest caption word needs.
    EXPECT_GE(menu->sizeHint().width(), 67);
    EXPECT_LE(menu->sizeHint().width(), 96);
    EXPECT_EQ(menu->sizeHint().height(), 385);
    ASSERT_EQ(menu->size(), menu->sizeHint());

    for (int g = 1; g <= 3; ++g) {
        SCOPED_TRACE(g);
        menu->setCurrentGroup(g);
        // Lets pending layout work finish before scroll bars and positions are read.
        QApplication::processEvents();
        for (QScrollArea* page : menu->findChildren<QScrollArea*>())
            EXPECT_FALSE(page->verticalScrollBar()->isVisible()) << "items must fit without scrolling";
        for (int i = 1; i <= menu->itemCount(g); ++i) {
            QAbstractButton* b = menu->itemButton(g, i);
            EXPECT_TRUE(menu->rect().contains(GeometryInMenu(b))) << Str(b->text());
            const QFontMetrics fm(b->font());
            // Captions are measured word by word: "Activity Zoom" may break into two lines, but
            // "Activity" alone must fit the button's width less 6 pixels.
            for (const QString& word : b->text().split(' '))
                EXPECT_LE(fm.horizontalAdvance(word), b->width() - 6) << Str(word);
        }
        EXPECT_TRUE(menu->grab().save(ShotPath(QStringLiteral("vertical-menu-group%1.png").arg(g))));
    }
    // The header in the pressed-looking state, hovered item and all: one more
    // picture, where the hovered item stands out of the plain one and the
    // pressed one is darker still.
    menu->setCurrentGroup(2);
    QTest::mouseMove(menu->itemButton(2, 1));
    // Pressed without a release, so the button is still down when the picture is taken.
    QTest::mousePress(menu->itemButton(2, 2), Qt::LeftButton);
    const QImage pressed = menu->grab().toImage();
    EXPECT_TRUE(pressed.save(ShotPath(QStringLiteral("vertical-menu-pressed.png"))));
    const auto background = [&](int item) {
        // Samples a point near the button's corner, away from its centre, and reduces it to a grey
        // level where lower means darker.
        return qGray(pressed.pixel(menu->itemButton(2, item)->mapTo(menu, QPoint(4, 4))));
    };
    EXPECT_LT(background(1), background(3)) << "Activity Zoom hovered, Zoom Out plain";
    EXPECT_LT(background(2), background(1)) << "Zoom In pressed";
    QTest::mouseRelease(menu->itemButton(2, 2), Qt::LeftButton);
}

TEST(VerticalMenu, AnEmptyMenuHasNoCurrentGroupUntilOneIsAdded)
{
    VerticalMenu menu;
    EXPECT_EQ(menu.groupCount(), 0);
    EXPECT_EQ(menu.currentGroup(), 0);
    EXPECT_TRUE(menu.currentItemKey().isEmpty());
    menu.setCurrentGroup(1);
    EXPECT_EQ(menu.currentGroup(), 0);
    EXPECT_EQ(menu.addItem(1, "Orphan", "Orphan", QIcon()), 0);

    EXPECT_EQ(menu.addGroup("One"), 1);
    EXPECT_EQ(menu.addGroup("Two"), 2);
    // The first group added becomes current by itself; adding the second does not move it.
    EXPECT_EQ(menu.currentGroup(), 1);
    // Items can be added to a group that is not open, and their numbering is separate for each
    // group.
    EXPECT_EQ(menu.addItem(2, "First", "K1", QIcon()), 1);
    EXPECT_EQ(menu.addItem(2, "Second", "K2", QIcon()), 2);
    EXPECT_EQ(menu.itemCount(1), 0);
    EXPECT_EQ(Str(menu.itemKey(2, 2)), "K2");
}
