/*
 * Free functions that reach the canvas slots through the main window's single instance, so even a
 * lookup creates that window when none exists.
 */
#include "shell/MainFunctions.h"

#include "canvas/DrawForm.h"
#include "shell/MDIForm1.h"
#include "shell/MenuHandlers.h"

DrawForm& DrawForms(int slot) { return MDIForm1::Instance().DrawFormOfSlot(slot); }

DrawForm* LoadedDrawForm(int slot) { return MDIForm1::Instance().LoadedDrawFormOfSlot(slot); }

bool CloseSlotWindow(int slot)
{
    DrawForm* open = LoadedDrawForm(slot);
    // The order matters: an editor that stays open leaves the canvas untouched.
    return !open || (CloseActivityEditorOf(open) && open->CloseWindow());
}

bool& ScenarioSlotUsed(int slot) { return MDIForm1::Instance().SlotUsed(slot); }

bool AnyScenarioSlotUsed()
{
    for (int slot = 0; slot < ScenarioSlotCount; ++slot)
        if (ScenarioSlotUsed(slot))
            return true;
    return false;
}
