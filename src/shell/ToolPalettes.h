#pragma once

#include "shell/SingleWindow.h"

#include <QWidget>

// Where a tool palette lies: floating, back in the main window's cool bar,
// or along the left, right or bottom edge of the main window's client area.
enum DockCode : int { DockNone = 0, DockUp = 1, DockLeft = 2, DockRight = 3, DockDown = 4 };

// A floating window with a copy of the node or edge tools, shown instead of
// its band of the main window's cool bar. The main window reads Docked and
// runs the dock commands when it changes size; the palettes themselves
// (tools, docking, close step) are still to come, so the commands do nothing.
class ToolPalette : public QWidget {
    Q_OBJECT
public:
    int Docked = DockNone;

    void DockL_Click() {}
    void DockR_Click() {}
    void DockD_Click() {}
    void DockU_Click() {}
    void DockNo_Click() {}

protected:
    ToolPalette() = default;
};

// The node tools' palette.
class NodeForm final : public ToolPalette, public SingleWindow<NodeForm> {
    Q_OBJECT
    friend class SingleWindow<NodeForm>;
    NodeForm() = default;
};

// The edge tools' palette.
class EdgeForm final : public ToolPalette, public SingleWindow<EdgeForm> {
    Q_OBJECT
    friend class SingleWindow<EdgeForm>;
    EdgeForm() = default;
};
