#include "shell/ToolBarEnableFunctions.h"

#include "canvas/DrawingWindow.h"
#include "model/CanvasBookkeeping.h"
#include "shell/MDIForm1.h"
#include "shell/ToolPalettes.h"

#include <QAction>
#include <QToolBar>

bool CanvasToolsOn = false;
bool ZoomToolsOn = false;

namespace {

using enum ButtonSetting;
using enum ToolBarKind;

constexpr ToolEnabling kToolEnabling[] = {
    //                      none              canvas               zoom
    {Node, "RecordSet",     DisabledReleased, Enabled,             DisabledReleased},
    {Node, "Activity",      DisabledReleased, Enabled,             DisabledReleased},
    {Node, "Comment",       DisabledReleased, Enabled,             DisabledReleased},
    {Node, "Log",           DisabledReleased, Enabled,             DisabledReleased},
    {Node, "Function",      DisabledReleased, DisabledReleased,    Enabled},
    {Node, "Constant",      DisabledReleased, DisabledReleased,    Enabled},
    {Node, "Attribute",     DisabledReleased, DisabledReleased,    Enabled},
    {Node, "Parameter",     DisabledReleased, DisabledReleased,    Enabled},
    {Edge, "Provider",      DisabledReleased, Enabled,             Enabled},
    {Edge, "Description",   DisabledReleased, Enabled,             Disabled},
    {Edge, "Regulator",     DisabledReleased, DisabledReleased,    Enabled},
    {Edge, "PartOf",        DisabledReleased, DisabledReleased,    Enabled},
    {Arrow, "None",         DisabledReleased, Enabled,             Kept},
    {Arrow, "Move",         DisabledReleased, Enabled,             Kept},
    {Arrow, "Resize",       DisabledReleased, Enabled,             Kept},
    {Arrow, "Crop",         DisabledReleased, Enabled,             Kept},
    {Menu, "New",           Kept,             Kept,                Kept},
    {Menu, "Load",          Kept,             Kept,                Kept},
    {Menu, "Save",          Disabled,         Enabled,             Kept},
    {Menu, "Print",         Disabled,         Enabled,             Kept},
    {Menu, "Undo",          Disabled,         EnabledWhenUndoable, DisabledWhenUndoable},
};

bool ActiveWindowHasDeletedNodes()
{
    const DrawingWindow* active = MDIForm1::Instance().ActiveForm();
    return active && active->DeletedNodes().Count() > 0;
}

void Apply(QAction& button, ButtonSetting setting, bool undoable)
{
    switch (setting) {
    case Kept: break;
    case Enabled: button.setEnabled(true); break;
    case Disabled: button.setEnabled(false); break;
    case DisabledReleased:
        button.setEnabled(false);
        button.setChecked(false);
        break;
    case EnabledWhenUndoable:
        if (undoable)
            button.setEnabled(true);
        break;
    case DisabledWhenUndoable:
        if (undoable)
            button.setEnabled(false);
        break;
    }
}

// The bars in the order they are set; the palettes' bars come to exist here.
void ApplyToolState(ToolState state)
{
    MDIForm1& main = MDIForm1::Instance();
    const struct {
        ToolBarKind kind;
        const QWidget& bar;
    } bars[] = {
        {Node, main.NodeBar()},  {Node, NodeForm::Instance().ToolBar()},
        {Edge, main.EdgeBar()},  {Edge, EdgeForm::Instance().ToolBar()},
        {Arrow, main.ArrowBar()}, {Menu, main.MenuBar()},
    };
    const bool undoable = ActiveWindowHasDeletedNodes();
    for (const auto& b : bars)
        for (const ToolEnabling& row : kToolEnabling)
            if (row.bar == b.kind)
                if (QAction* button = MDIForm1::BarButton(b.bar, QLatin1String(row.key)))
                    Apply(*button, row.In(state), undoable);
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
