#pragma once

class QWidget;
class VerticalMenu;

// Group numbers of the main window's vertical menu.
namespace MainMenuGroup {
inline constexpr int General = 1;
inline constexpr int Drawing = 2;
inline constexpr int Metrics = 3;
} // namespace MainMenuGroup

// The main window's vertical menu with its three groups and their items, each
// with its picture; the group "General" is current.
VerticalMenu* CreateMainVerticalMenu(QWidget* parent = nullptr);
