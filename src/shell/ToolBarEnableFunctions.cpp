/*
 * Puts the tool buttons into one of three states from a table with a row per button and a column
 * per state. Entering a state walks the main window's bars and the palettes' bars, finds each
 * row's button by its key and applies the setting in that state's column; the two flags are
 * written last. The three functions that change the state test those flags first. When only the
 * active window's commands may have changed, the same walk runs for the rows that follow them, and
 * the flags stay.
 */
#include "shell/ToolBarEnableFunctions.h"

#include "canvas/DrawingWindow.h"
#include "model/CanvasBookkeeping.h"
#include "shell/MDIForm1.h"
#include "shell/ToolPalettes.h"

#include <QAction>
#include <QToolBar>

#include <optional>

bool CanvasToolsOn = false;
bool ZoomToolsOn = false;

namespace {

using enum ButtonSetting;
using enum ToolBarKind;

// Kept in the zoom column makes the arrows depend on the state before: enabled when coming from
// the canvas state, still disabled when the none column was applied last. Description is Disabled
// there, not released, so a pressed one stays pressed while it is off.
constexpr ToolEnabling kToolEnabling[] = {
    //                      none                   canvas                 zoom
    {Node, "RecordSet",     DisabledReleased,      Enabled,               DisabledReleased},
    {Node, "Activity",      DisabledReleased,      Enabled,               DisabledReleased},
    {Node, "Comment",       DisabledReleased,      Enabled,               DisabledReleased},
    {Node, "Log",           DisabledReleased,      Enabled,               DisabledReleased},
    {Node, "Function",      DisabledReleased,      DisabledReleased,      Enabled},
    {Node, "Constant",      DisabledReleased,      DisabledReleased,      Enabled},
    {Node, "Attribute",     DisabledReleased,      DisabledReleased,      Enabled},
    {Node, "Parameter",     DisabledReleased,      DisabledReleased,      Enabled},
    {Edge, "Provider",      DisabledReleased,      Enabled,               Enabled},
    {Edge, "Description",   DisabledReleased,      Enabled,               Disabled},
    {Edge, "Regulator",     DisabledReleased,      DisabledReleased,      Enabled},
    {Edge, "PartOf",        DisabledReleased,      DisabledReleased,      Enabled},
    {Arrow, "None",         DisabledReleased,      Enabled,               Kept},
    {Arrow, "Move",         DisabledReleased,      Enabled,               Kept},
    {Arrow, "Resize",       DisabledReleased,      Enabled,               Kept},
    {Arrow, "Crop",         DisabledReleased,      Enabled,               Kept},
    {Menu, "New",           Kept,                  Kept,                  Kept},
    {Menu, "Load",          Kept,                  Kept,                  Kept},
    {Menu, "Save",          AsActiveWindowCommand, AsActiveWindowCommand, AsActiveWindowCommand, "SaveScenarioM", "SaveChangesM"},
    {Menu, "Print",         AsActiveWindowCommand, AsActiveWindowCommand, AsActiveWindowCommand, "PrintScenarioM", "PrintZoomM"},
    {Menu, "Undo",          Disabled,              EnabledWhenUndoable,   DisabledWhenUndoable},
};

bool ActiveWindowHasDeletedNodes()
{
    const DrawingWindow* active = MDIForm1::Instance().ActiveForm();
    return active && active->DeletedNodes().Count() > 0;
}

// Whether the active window's own command that the row names is on.
bool ActiveWindowCommandOn(const ToolEnabling& row)
{
    const DrawingWindow* active = MDIForm1::Instance().ActiveForm();
    if (!active)
        return false;
    // The two window kinds name the same command differently: Save is SaveScenarioM on a canvas
    // and SaveChangesM on the zoom window. A row without a name, or a window without that item,
    // counts as off.
    const char* name = active->IsZoomWindow() ? row.zoomCommand : row.canvasCommand;
    const QAction* command = name ? active->MenuItem(QLatin1String(name)) : nullptr;
    return command && command->isEnabled();
}

void Apply(QAction& button, const ToolEnabling& row, ButtonSetting setting, bool undoable)
{
    switch (setting) {
    case Kept: break;
    case Enabled: button.setEnabled(true); break;
    case Disabled: button.setEnabled(false); break;
    case DisabledReleased:
        button.setEnabled(false);
        // Disabling a QAction does not clear its checked mark, so the release is a step of its
        // own.
        button.setChecked(false);
        break;
    case EnabledWhenUndoable:
        // With an empty deleted-node list the button keeps what it had: Undo, disabled by the none
        // column, stays disabled when the canvas state follows.
        if (undoable)
            button.setEnabled(true);
        break;
    case DisabledWhenUndoable:
        if (undoable)
            button.setEnabled(false);
        break;
    case AsActiveWindowCommand: button.setEnabled(ActiveWindowCommandOn(row)); break;
    }
}

ToolState CurrentToolState()
{
    return CanvasToolsOn ? ToolState::Canvas : ZoomToolsOn ? ToolState::Zoom : ToolState::None;
}

// The bars in the order they are set; the palettes' bars come to exist here,
// but for a look again at the rows of one setting only (the state's column),
// which leaves the palettes and the state's flags as they are.
void ApplyToolState(ToolState state, std::optional<ButtonSetting> only = std::nullopt)
{
    MDIForm1& main = MDIForm1::Instance();
    // For a partial look Loaded may give null; the bar pointer below is then null too, and the
    // loop passes that bar over.
    ToolPalette* nodeForm = only ? static_cast<ToolPalette*>(NodeForm::Loaded()) : &NodeForm::Instance();
    ToolPalette* edgeForm = only ? static_cast<ToolPalette*>(EdgeForm::Loaded()) : &EdgeForm::Instance();
    const struct {
        ToolBarKind kind;
        const QWidget* bar;
    } bars[] = {
        {Node, &main.NodeBar()},  {Node, nodeForm ? &nodeForm->ToolBar() : nullptr},
        {Edge, &main.EdgeBar()},  {Edge, edgeForm ? &edgeForm->ToolBar() : nullptr},
        {Arrow, &main.ArrowBar()}, {Menu, &main.MenuBar()},
    };
    const bool undoable = ActiveWindowHasDeletedNodes();
    // Node and edge rows are applied twice, to the main window's bar and to the palette's. A key
    // that finds no button on a bar is passed over.
    for (const auto& b : bars)
        for (const ToolEnabling& row : kToolEnabling)
            if (b.bar && row.bar == b.kind && (!only || row.In(state) == *only))
                if (QAction* button = MDIForm1::BarButton(*b.bar, QLatin1String(row.key)))
                    Apply(*button, row, row.In(state), undoable);
    if (only)
        return;
    CanvasToolsOn = state == ToolState::Canvas;
    ZoomToolsOn = state == ToolState::Zoom;
}

} // namespace

std::span<const ToolEnabling> ToolEnablingTable() { return kToolEnabling; }

void EnableDrawTools()
{
    if (!CanvasToolsOn)
        ApplyToolState(ToolState::Canvas);
}

void EnableZoomTools()
{
    if (!ZoomToolsOn)
        ApplyToolState(ToolState::Zoom);
}

void DisableAllTools()
{
    if (CanvasToolsOn)
        ApplyToolState(ToolState::None);
}

// Save and Print have this setting in all three columns, so the filter picks the same two rows
// whatever the current state.
void ToolsFollowActiveWindow() { ApplyToolState(CurrentToolState(), AsActiveWindowCommand); }
