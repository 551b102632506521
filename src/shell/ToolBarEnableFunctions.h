#pragma once

// The tool state of the program: which kind of drawing window the tool
// buttons are set for. Both false: none; never both true.
extern bool CanvasToolsOn;
extern bool ZoomToolsOn;

// Each acts only on a change of state. The bars' buttons are set by the tool
// bars and palettes once they exist; Save, Print and Undo are set here.

// The canvas state: Save and Print enabled, Undo when the active window's
// deleted-node list is not empty.
void EnableDrawTools();
// The zoom state: Undo disabled when the active window's deleted-node list
// is not empty.
void EnableZoomTools();
// From the canvas state only: none; Save, Print and Undo disabled.
void DisableAllTools();
