// A held window's menus: every item is off and does nothing, but the few
// that touch no held window. The canvas and the zoom, each held every way the
// program holds it; the items found by walking the menus as they stand, so an
// item added later is covered without being named here.

#include "HeldWindowFixture.h"

#include "repositorywindows/ViewScenarios.h"
#include "shell/AboutForm.h"

#include <QMenu>
#include <QPointer>
#include <QTest>

#include <functional>
#include <string>

namespace {

// The menus of the window and their submenus, as the menu bar shows them.
QList<QMenu*> MenusOf(const DrawingWindow& window)
{
    QList<QMenu*> menus = window.MenuBarMenus();
    for (qsizetype i = 0; i < menus.size(); ++i)
        for (QAction* entry : menus[i]->actions())
            if (entry->menu())
                menus << entry->menu();
    return menus;
}

bool OnWhileHeld(const QMenu& menu, const QAction& item)
{
    const QStringList& on = DrawingWindow::ItemsOnWhileHeld();
    return on.contains(item.objectName()) || on.contains(menu.objectName());
}

class HeldWindowMenus : public HeldWindowFixture, public ::testing::WithParamInterface<HoldCase> {
protected:
    // Runs the item one way, the windows an item on the list opens closed
    // again; nothing the windows hold may change.
    void ExpectNothingChangesBy(const QString& what, QAction& item, const std::function<void()>& press)
    {
        const std::string before = DescribeAll();
        // The one item on the list that asks something first: no name given.
        if (item.isEnabled() && item.objectName() == s("NewScenarioM"))
            prompts.answerInput(QString());
        press();
        if (ViewScenarios* dialog = ViewScenarios::Loaded())
            dialog->CancelButton().click();
        AboutForm::Unload();
        ProcessDeletes();
        EXPECT_EQ(DescribeAll(), before) << what.toStdString();
    }
};

// Each item of the held window's menus, found by walking them as they open
// (the Window menu lists its entries then), is off unless the list names it;
// neither its trigger nor a click on it in the open menu changes any node,
// member or relationship of the windows.
TEST_P(HeldWindowMenus, EveryItemIsOffButTheStatedFewAndNoneChangesTheWindows)
{
    const HoldCase& c = GetParam();
    WhileHeld(c, [&](DrawingWindow& held, QWidget&) {
        ASSERT_TRUE(held.IsHeld());
        int items = 0;
        for (QMenu* menu : MenusOf(held)) {
            for (qsizetype i = 0;; ++i) {
                menu->popup(QPoint(20, 20)); // fills the Window list as the user's opening does
                const QList<QAction*> entries = menu->actions();
                if (i >= entries.size()) {
                    menu->hide();
                    break;
                }
                QAction* item = entries[i];
                if (item->isSeparator() || item->menu()) {
                    menu->hide();
                    continue;
                }
                ++items;
                const QString what = menu->title() + s(" > ") + item->text();
                if (!OnWhileHeld(*menu, *item)) {
                    EXPECT_FALSE(item->isEnabled()) << what.toStdString() << " is off";
                }
                const QPoint at = menu->actionGeometry(item).center();
                ExpectNothingChangesBy(what + s(", clicked"), *item,
                                       [&] { QTest::mouseClick(menu, Qt::LeftButton, {}, at); });
                menu->hide();
                if (QPointer<QAction> still = item)
                    ExpectNothingChangesBy(what + s(", triggered"), *still, [&] { still->trigger(); });
                ASSERT_TRUE(held.IsHeld()) << "still held after " << what.toStdString();
            }
        }
        EXPECT_GT(items, 20) << "the walk found the window's items";
    });
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldWindowMenus, ::testing::ValuesIn(EveryHold()), HoldCaseName);

// The items the list names are items of both windows' menus: the list
// names nothing that is not there.
TEST_F(HeldWindowMenus, TheItemsLeftOnAreItemsOfBothWindows)
{
    ZoomForm& zoom = Zoom(*a1);
    for (const DrawingWindow* window : {static_cast<DrawingWindow*>(canvas), static_cast<DrawingWindow*>(&zoom)})
        for (const QString& name : DrawingWindow::ItemsOnWhileHeld())
            EXPECT_TRUE(window->MenuItem(name) || window->Menu(name)) << name.toStdString();
    prompts.answer(MsgResult::No);
    EXPECT_TRUE(zoom.CloseWindow());
    ProcessDeletes();
}

} // namespace
