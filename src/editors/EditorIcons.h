#pragma once

#include <QPixmap>
#include <QString>

// The editors' own pictures, drawn here.

// The small icons of member rows (AttListIcons): "AttIn", "AttOut", "Param",
// "Const", "Func"; 16 x 16 pixels, null for any other key.
QPixmap MemberIcon(const QString& key);
// The pictures of the tab strip's first three tabs (TabIcons 1 to 3: inputs,
// outputs, parameters) and of the buttons: "Top", "Up", "Down", "Bottom",
// "Refresh", "Folder"; 16 x 16 pixels, null for any other key.
QPixmap TabIcon(int tab);
QPixmap ButtonIcon(const QString& key);
