#pragma once

#include <span>

// The tool state of the program: which kind of drawing window the tool
// buttons are set for. Both false: none; never both true.
extern bool CanvasToolsOn;
extern bool ZoomToolsOn;

// Each acts only on a change of state, and never changes the current tool.
// The node and edge buttons are set alike on the main window's bar and on
// the palette's (which is created, hidden, when there is none).

// The canvas state: scenario nodes and edges and the arrows; Save and Print
// as the active window's own commands; Undo when the active window's
// deleted-node list is not empty.
void EnableDrawTools();
// The zoom state: an activity's sub-nodes and relationships; Save and Print
// as the active window's own commands; Undo disabled when the active
// window's deleted-node list is not empty.
void EnableZoomTools();
// From the canvas state only: no node, edge or arrow tool, no Undo; Save and
// Print as the active window's own commands (the last canvas has closed:
// there is none).
void DisableAllTools();
// The buttons that follow the active window's own commands (Save and Print,
// in every state) look at them again; nothing else changes. The main
// window calls it whenever the active window or its hold may have changed.
void ToolsFollowActiveWindow();

// ---- The table the three follow --------------------------------------------------

enum class ToolState { None, Canvas, Zoom };
enum class ToolBarKind { Node, Edge, Arrow, Menu };

// What entering a tool state does to one button. Enabling never presses.
enum class ButtonSetting {
    Kept,
    Enabled,
    Disabled, // the pressed state is kept
    DisabledReleased,
    EnabledWhenUndoable, // when the active window's deleted-node list is not empty; kept otherwise
    DisabledWhenUndoable,
    // Enabled exactly while the active window's own command the row names
    // is: off while that window is held (DrawingWindow::Hold), and
    // with no window open.
    AsActiveWindowCommand,
};

struct ToolEnabling {
    ToolBarKind bar;
    const char* key;
    ButtonSetting none, canvas, zoom;
    // The menu items of a canvas and of the zoom window that the button
    // stands for (AsActiveWindowCommand).
    const char* canvasCommand = nullptr;
    const char* zoomCommand = nullptr;

    ButtonSetting In(ToolState state) const
    {
        return state == ToolState::None ? none : state == ToolState::Canvas ? canvas : zoom;
    }
};

// Every button the tool states set, bar by bar (node, edge, arrow, menu) in
// the bars' button order.
std::span<const ToolEnabling> ToolEnablingTable();
