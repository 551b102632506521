#include "shell/MainFunctions.h"

#include "canvas/DrawForm.h"
#include "model/OptionsData.h"
#include "platform/Prompts.h"
#include "shell/MDIForm1.h"
#include "shell/MenuHandlers.h"

#include <QDir>
#include <QUrl>
#include <QWidget>

void LockRedraw(QWidget& form, bool lock)
{
    form.setUpdatesEnabled(!lock);
    if (!lock)
        form.repaint();
}

void ShowHelp()
{
    // Where nothing opens HTML pages the user can still open it by its path.
    if (!prompts().openUrl(QUrl::fromLocalFile(HelpFilePath).toString()))
        prompts().message(QStringLiteral("THE HELP PAGE COULD NOT BE OPENED!\r\n"
                                         "You Can Open It In A Web Browser From:\r\n") +
                              QDir::toNativeSeparators(HelpFilePath),
                          QStringLiteral("Help"), MsgIcon::Information, MsgButtons::OK);
}

void SetTopMost(QWidget& window)
{
    // Changing a window's flags hides it; it comes back where it was.
    const bool shown = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown)
        window.show();
}

DrawForm& DrawForms(int slot) { return MDIForm1::Instance().DrawFormOfSlot(slot); }

DrawForm* LoadedDrawForm(int slot) { return MDIForm1::Instance().LoadedDrawFormOfSlot(slot); }

bool CloseSlotWindow(int slot)
{
    DrawForm* open = LoadedDrawForm(slot);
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
