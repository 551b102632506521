/*
 * Turns a constant table into the vertical menu: each row becomes a group, its items added under
 * the number addGroup returned.
 */
#include "shell/MainVerticalMenu.h"

#include "shell/ToolIcons.h"
#include "shell/VerticalMenu.h"

namespace {

struct MenuGroupDesign {
    const char* caption;
    const char* iconKey;
    struct {
        const char* caption;
        // Also names the icon, and must match a command key in the main window's click handler
        // exactly.
        const char* key;
    } items[4];
};

// Items are listed in menu order; a null caption ends a group's list.
constexpr MenuGroupDesign kMainMenu[] = {
    {"General", "GeneralGroup", {{"Nodes", "Nodes"}, {"Edges", "Edges"}, {"Login", "Login"}, {"Options", "Options"}}},
    {"Drawing", "DrawingGroup", {{"Activity Zoom", "ActivityZoom"}, {"Zoom In", "ZoomIn"}, {"Zoom Out", "ZoomOut"}, {}}},
    {"Metrics", "MetricsGroup", {{"Consistency", "CheckCons"}, {"Metrics", "Metrics"}, {"Create LDL", "LDL"}, {}}},
};

} // namespace

VerticalMenu* CreateMainVerticalMenu(QWidget* parent)
{
    auto* menu = new VerticalMenu(parent);
    menu->setObjectName(QStringLiteral("VerticalMenu"));
    // Row order must agree with the MainMenuGroup numbers, which count from 1.
    for (const MenuGroupDesign& g : kMainMenu) {
        const int group = menu->addGroup(QLatin1String(g.caption), ToolIcon(QLatin1String(g.iconKey)));
        for (const auto& item : g.items) {
            // Drawing stops at its empty fourth entry; General fills all four.
            if (!item.caption)
                break;
            const QString key = QLatin1String(item.key);
            menu->addItem(group, QLatin1String(item.caption), key, ToolIcon(key));
        }
    }
    return menu;
}
