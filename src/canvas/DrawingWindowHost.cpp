/*
 * Holds one program-wide pointer to the host and sends the free slot functions through Get, so
 * each of them raises ModelError while no host is in place.
 */
#include "canvas/DrawingWindowHost.h"

#include "model/ModelError.h"

#include <utility>

namespace {

DrawingWindowHost* g_host = nullptr;

// With slots 0 and 1 used and the rest free, asking for true gives 0 and asking for false gives 2.
int FirstUsedSlot(bool used)
{
    for (int slot = 0; slot < ScenarioSlotCount; ++slot)
        if (ScenarioSlotUsed(slot) == used)
            return slot;
    return -1;
}

} // namespace

DrawingWindowHost* DrawingWindowHost::Use(DrawingWindowHost* host) { return std::exchange(g_host, host); }

DrawingWindowHost* DrawingWindowHost::Installed() { return g_host; }

DrawingWindowHost& DrawingWindowHost::Get()
{
    if (!g_host)
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("There is no main window."));
    return *g_host;
}

DrawForm& DrawForms(int slot) { return DrawingWindowHost::Get().DrawFormOfSlot(slot); }

DrawForm* LoadedDrawForm(int slot) { return DrawingWindowHost::Get().LoadedDrawFormOfSlot(slot); }

bool& ScenarioSlotUsed(int slot) { return DrawingWindowHost::Get().SlotUsed(slot); }

bool AnyScenarioSlotUsed() { return FirstUsedSlot(true) != -1; }

int FirstFreeSlot() { return FirstUsedSlot(false); }
