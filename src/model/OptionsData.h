#pragma once

#include "platform/HelpFile.h"

#include <QString>
#include <QtGlobal>

// The program's settings, loaded once at start-up from the settings store.

// Repository connection values and the user last logged in.
extern QString ReposConnStr;
extern QString ReposUser;
extern QString ReposPassword; // clear in memory only
extern QString CurrentUser;

// Default sizes of new canvas nodes, in twips.
extern double ActivityHeight;
extern double ActivityWidth;
extern double RecordSetHeight;
extern double RecordSetWidth;
extern double CommentHeight;
extern double CommentWidth;
extern double LogHeight;
extern double LogWidth;

// Layout of the zoom view, in twips.
extern double ZoomWDist;
extern double ZoomHDist;
extern double ZoomNodeWidth;
extern double ZoomNodeHeight;
extern double ZoomBigDist;
extern double ZoomBigHeight;

// Combined by exclusive or with a node's colour while it is selected.
extern qint32 SelectedNodeColor;
extern QString SQLScriptPath;

// Derived from the program folder at load, never stored; so is HelpFilePath
// (platform/HelpFile.h).
extern QString DefaultSQLPath;

void LoadOptions();
void RestoreDefaultOptions();

// The settings text of a size: a number of twips.
QString SizeToSettingText(double twips);

// What a size setting may hold: a finite number of twips, at most 32000 (the
// drawing surface's bound); a node's size above 0, a distance of the zoom
// layout 0 or more. A stored value outside keeps its default; the options
// dialog refuses it.
enum class SizeKind { NodeSize, Distance };
inline constexpr double MaximumSizeTwips = 32000;
bool UsableSize(double twips, SizeKind kind);
