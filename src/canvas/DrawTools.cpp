/*
 * Turns the program's tool key into a DrawTool through a table, and asks the installed host for
 * the tool in use.
 */
#include "canvas/DrawTools.h"

#include "canvas/DrawingWindowHost.h"

#include <array>
#include <utility>

namespace {

// A new tool needs a row here and a larger array size; without the row its key would read as None.
const std::array<std::pair<const char*, DrawTool>, 16> ToolKeys{{
    {"None", DrawTool::None},
    {"Move", DrawTool::Move},
    {"Resize", DrawTool::Resize},
    {"Crop", DrawTool::Crop},
    {"RecordSet", DrawTool::RecordSet},
    {"Activity", DrawTool::Activity},
    {"Comment", DrawTool::Comment},
    {"Log", DrawTool::Log},
    {"Function", DrawTool::Function},
    {"Constant", DrawTool::Constant},
    {"Attribute", DrawTool::Attribute},
    {"Parameter", DrawTool::Parameter},
    {"Provider", DrawTool::Provider},
    {"Description", DrawTool::Description},
    {"Regulator", DrawTool::Regulator},
    {"PartOf", DrawTool::PartOf},
}};

} // namespace

DrawTool DrawToolOf(const QString& key)
{
    // The comparison is case-sensitive: "Crop" gives Crop, "crop" falls through to None.
    for (const auto& [name, tool] : ToolKeys)
        if (key == QLatin1String(name))
            return tool;
    return DrawTool::None;
}

DrawTool CurrentDrawTool()
{
    const DrawingWindowHost* host = DrawingWindowHost::Installed();
    return host ? host->CurrentDrawTool() : DrawTool::None;
}
