#pragma once

#include <QString>

// The tool the user has chosen, as the program's tool key names it. The
// mouse handlers read it afresh at every event.
enum class DrawTool {
    None, // selection only; also every key the table does not know
    Move,
    Resize,
    Crop,
    RecordSet,
    Activity,
    Comment,
    Log,
    Function,
    Constant,
    Attribute,
    Parameter,
    Provider,
    Description,
    Regulator,
    PartOf,
};

// The tool of a DrawMode key, compared exactly; None for any other key.
DrawTool DrawToolOf(const QString& key);
// The tool chosen now, as the host answers it; None while there is no host.
DrawTool CurrentDrawTool();

// The tools that draw edges by hand on a canvas.
inline bool IsEdgeTool(DrawTool tool) { return tool == DrawTool::Provider || tool == DrawTool::Description; }
// The tools that draw edges by hand on the zoom window.
inline bool IsZoomEdgeTool(DrawTool tool)
{
    return tool == DrawTool::Provider || tool == DrawTool::Regulator || tool == DrawTool::PartOf;
}
