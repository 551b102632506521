#pragma once

#include "canvas/DrawTools.h"

#include <QPixmap>
#include <QPoint>
#include <QString>

#include <memory>

class ActivityProperties;
class DrawForm;
class DrawingWindow;
class QMdiArea;
class QMdiSubWindow;

// What the drawing windows, and the windows that work with them, ask of the
// program around them: its commands, its windows and its state. The main
// window gives its own when it is made; a test may give a fake one.
class DrawingWindowHost {
public:
    virtual ~DrawingWindowHost() = default;

    // Puts the host in place (null: none) and answers the one it replaces.
    static DrawingWindowHost* Use(DrawingWindowHost* host);
    // The host in place; null while there is none.
    static DrawingWindowHost* Installed();
    // The host in place; raises (ModelError) while there is none.
    static DrawingWindowHost& Get();

    // ---- The main window ---------------------------------------------------------
    // The active child window; null when none is open.
    virtual DrawingWindow* ActiveForm() const = 0;
    // The area the drawing windows live in.
    virtual QMdiArea& MdiArea() = 0;
    // Puts the window in a sub-window of its own, hidden; the sub-window
    // goes when the window closes.
    virtual QMdiSubWindow* AddChildWindow(DrawingWindow* window) = 0;
    // A dialog that holds the program while it is open turns its input off,
    // the keys it gets going to the dialog, and on again when it closes.
    virtual void DisableMainWindowFor(QWidget& dialog) = 0;
    virtual void EnableMainWindow() = 0;
    // A user logged in: the program shows itself ready for work.
    virtual void ShowAfterLogin() = 0;

    // ---- Tools ---------------------------------------------------------------------
    // The tool chosen now.
    virtual DrawTool CurrentDrawTool() const = 0;
    // The tools set for a canvas, for the zoom window, or for no window.
    virtual void EnableDrawTools() = 0;
    virtual void EnableZoomTools() = 0;
    virtual void DisableAllTools() = 0;
    // Whether a deletion can be undone.
    virtual void SetUndoEnabled(bool enabled) = 0;
    // The pictures at the ends of edges: "ArrowD", "ArrowR", "ArrowL",
    // "ArrowU", "PartOfStart"; null for any other key.
    virtual QPixmap EdgeImages(const QString& key) const = 0;
    // The pointer moved over a drawing window, at that screen position: a
    // tool band being dragged out ends there.
    virtual void EndBandDrag(QPoint screenPos) = 0;
    // The ratio to zoom "IN" or "OUT" by, asked of the user; 1 when none is given.
    virtual double GetRatio(const QString& inOut) = 0;
    // Scales the active child's drawing by the ratio.
    virtual void Zoom(bool zoomIn, double by) = 0;

    // ---- The canvas slots (reached through DrawForms and the rest below) -----------
    virtual DrawForm& DrawFormOfSlot(int slot) = 0;
    virtual DrawForm* LoadedDrawFormOfSlot(int slot) = 0;
    virtual bool& SlotUsed(int slot) = 0;

    // ---- Scenario commands ------------------------------------------------------------
    // A new canvas; the slot it took, or -1.
    virtual int NewScenario(const QString& name) = 0;
    virtual void ChooseScenarioToLoad() = 0;
    virtual void CloseScenario() = 0;
    virtual void SaveActiveScenario() = 0;
    virtual void SaveScenarioAs() = 0;
    // Saves the canvas's scenario (a new one when saveAs); whether it completed.
    virtual bool SaveCanvasScenario(DrawForm& canvas, bool saveAs) = 0;
    virtual void PrintScenario() = 0;
    // Writes the canvas's scenario as text.
    virtual void ExportScenarioText(DrawForm& canvas) = 0;

    // ---- Nodes -------------------------------------------------------------------------
    // Open the editor or dialog of the window's ActiveLabel, of the kind each
    // names; one already open is brought forward.
    virtual void ShowActivityProperties(DrawingWindow& window) = 0;
    virtual void ShowRecordSetProperties(DrawingWindow& window) = 0;
    virtual void ShowFunctionProperties(DrawingWindow& window) = 0;
    virtual void ShowConstantProperties(DrawingWindow& window) = 0;
    virtual void ShowAttributeProperties(DrawingWindow& window) = 0;
    virtual void ShowParameterProperties(DrawingWindow& window) = 0;
    // Deletes the window's selected nodes of that node type (0: of every type).
    virtual void DeleteSelectedNodes(DrawingWindow& window, int nodeType) = 0;
    // Opens the zoom on the activity with that index on the canvas of that slot.
    virtual void ZoomActivity(int formIndex, int labelIndex) = 0;
    // The zoom window, opened hidden when none is open.
    virtual DrawingWindow& ZoomWindow() = 0;
    // Before a drawing window closes, whatever starts its close: the windows
    // that work on it go first, each through its own question (the activity
    // editor on one of its nodes, then, for a canvas, the zoom opened from
    // it). False when one of them stays open, and the window with it.
    virtual bool CloseWindowsWorkingOn(DrawingWindow& window) = 0;
    // Opens the LDL wizard on the activity.
    virtual void LDLCreate(const std::shared_ptr<ActivityProperties>& activity) = 0;

    // ---- Other windows ----------------------------------------------------------------
    virtual void ShowAboutForm() = 0;
    virtual void OpenDataTypesWindow() = 0;
    virtual void OpenFunctionTypesWindow() = 0;
    virtual void OpenActivityTypesWindow() = 0;
};

// ---- The canvas slots: the fixed array of the program's canvas windows ------------------

inline constexpr int ScenarioSlotCount = 11;

// The canvas window of the slot, 0 to 10; a slot without an open window gets
// a new one, opened and hidden, in the main window. A slot outside 0 to 10
// raises.
DrawForm& DrawForms(int slot);
// The slot's open window, or null; creates nothing.
DrawForm* LoadedDrawForm(int slot);
// Whether the slot holds a user's scenario. A slot outside 0 to 10 raises.
bool& ScenarioSlotUsed(int slot);
bool AnyScenarioSlotUsed();
// The first slot holding no user's scenario, or -1 when all do.
int FirstFreeSlot();
