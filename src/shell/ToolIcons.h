#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// Sizes, in pixels, each kind of picture is drawn for.
inline constexpr QSize MenuBarIconSize{20, 20};      // "New" ... "Undo"
inline constexpr QSize ToolBarIconSize{35, 20};      // arrow, node and edge tools
inline constexpr QSize VerticalMenuIconSize{32, 32}; // vertical-menu items
inline constexpr QSize MenuGroupIconSize{16, 16};    // vertical-menu group headers
inline constexpr QSize EdgeImageSize{8, 8};

// The picture of a tool-bar button or vertical-menu item, by the button's or
// item's key ("New", "RecordSet", "PartOf", "ZoomIn" ...); the group headers
// of the vertical menu are "GeneralGroup", "DrawingGroup" and "MetricsGroup",
// the program's own picture "VelkorII". The disabled look is the icon's
// QIcon::Disabled mode. Null for an unknown key; keys are case-sensitive,
// like the tool keys.
QIcon ToolIcon(const QString& key);
QStringList ToolIconKeys();

// The pictures at the ends of canvas edges: "ArrowD", "ArrowR", "ArrowL" and
// "ArrowU" point down, right, left and up; "PartOfStart" marks the start of a
// part-of edge. 8 x 8 pixels, transparent around the mark; null for any other
// key (an empty arrow key included).
QPixmap EdgeImage(const QString& key);
QStringList EdgeImageKeys();
