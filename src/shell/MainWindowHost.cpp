/*
 * Answers the requests of the drawing windows by passing each one on to the main window, to the
 * zoom window or to a free command of the shell. The object behind it keeps no state of its own:
 * every call that concerns the main window looks it up afresh, through Instance() where it must
 * exist and through Loaded() where its absence simply means there is nothing to do. Calls that
 * take a window or canvas work on that one, while the scenario commands without such an argument
 * find their target themselves.
 */
#include "shell/MainWindowHost.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawingWindowHost.h"
#include "editors/ActivityEditorWindow.h"
#include "ldl/LDLForm.h"
#include "metrics/ExportScenarioText.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"
#include "repositorywindows/ScenarioWindows.h"
#include "shell/AboutForm.h"
#include "shell/MDIForm1.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"
#include "shell/ToolBarEnableFunctions.h"
#include "shell/VerticalMenu.h"
#include "zoomview/ZoomActivity.h"
#include "zoomview/ZoomForm.h"

#include <QAction>

namespace {

// Where the windows asked for the main window on demand, it is made when
// there is none; where they asked only of one that is open, nothing is.
class MainWindow final : public DrawingWindowHost {
public:
    // ---- The main window ----
    DrawingWindow* ActiveForm() const override { return MDIForm1::Instance().ActiveForm(); }
    QMdiArea& MdiArea() override { return MDIForm1::Instance().MdiArea(); }
    QMdiSubWindow* AddChildWindow(DrawingWindow* window) override
    {
        return MDIForm1::Instance().AddChildWindow(window);
    }
    // Loaded() rather than Instance(), so that a dialog shown without a main window does not bring
    // one into being just to disable it.
    void DisableMainWindowFor(QWidget& dialog) override
    {
        if (MDIForm1* main = MDIForm1::Loaded())
            DisableFor(*main, dialog);
    }
    void EnableMainWindow() override
    {
        if (MDIForm1* main = MDIForm1::Loaded())
            main->setEnabled(true);
    }
    // Maximised on the vertical menu's General group; a window neither
    // minimised nor maximised grows by 100 twips first, as it always has.
    void ShowAfterLogin() override
    {
        MDIForm1* main = MDIForm1::Loaded();
        if (!main)
            return;
        // Only the width grows. The resize comes before showMaximized, so it changes the size the
        // window returns to when it is restored, not the maximised one.
        if (!main->isMinimized() && !main->isMaximized())
            main->resize(main->width() + TwipsGeometry::PixelX(100), main->height());
        main->VerticalMenu().setCurrentGroup(MainMenuGroup::General);
        main->showMaximized();
        // Logging in anew turned Save and Print off; a canvas kept through it
        // offers them again.
        ::ToolsFollowActiveWindow();
    }

    // ---- Tools ----
    DrawTool CurrentDrawTool() const override
    {
        // Without a main window no tool can have been picked, so the answer is DrawTool::None and
        // nothing is created for the question.
        const MDIForm1* main = MDIForm1::Loaded();
        return main ? DrawToolOf(main->DrawMode) : DrawTool::None;
    }
    // The leading :: is needed here and in the forwarders below: the member hides the free
    // function of the same name, and without it the call would go back to itself without end.
    void EnableDrawTools() override { ::EnableDrawTools(); }
    void EnableZoomTools() override { ::EnableZoomTools(); }
    void DisableAllTools() override { ::DisableAllTools(); }
    void SetUndoEnabled(bool enabled) override
    {
        // The button is looked up by its name and used at once, so the menu bar has to keep a
        // button under exactly "Undo".
        MDIForm1::Instance().MenuBarButton(QStringLiteral("Undo"))->setEnabled(enabled);
    }
    QPixmap EdgeImages(const QString& key) const override { return MDIForm1::Instance().EdgeImages(key); }
    void EndBandDrag(QPoint screenPos) override
    {
        if (MDIForm1* main = MDIForm1::Loaded())
            main->EndBandDrag(screenPos);
    }
    double GetRatio(const QString& inOut) override { return MDIForm1::Instance().GetRatio(inOut); }
    void Zoom(bool zoomIn, double by) override { MDIForm1::Instance().Zoom(zoomIn, by); }

    // ---- The canvas slots ----
    DrawForm& DrawFormOfSlot(int slot) override { return MDIForm1::Instance().DrawFormOfSlot(slot); }
    DrawForm* LoadedDrawFormOfSlot(int slot) override { return MDIForm1::Instance().LoadedDrawFormOfSlot(slot); }
    // Answers a reference, so a caller can set the slot's flag through it as well as read it.
    bool& SlotUsed(int slot) override { return MDIForm1::Instance().SlotUsed(slot); }

    // ---- Scenario commands ----
    int NewScenario(const QString& name) override { return ::NewScenario(name); }
    void ChooseScenarioToLoad() override { ::ChooseScenarioToLoad(); }
    void CloseScenario() override { ::CloseScenario(); }
    void SaveActiveScenario() override { ::SaveActiveScenario(); }
    void SaveScenarioAs() override { ::SaveScenarioAs(); }
    bool SaveCanvasScenario(DrawForm& canvas, bool saveAs) override { return ::SaveCanvasScenario(canvas, saveAs); }
    void PrintScenario() override { ::PrintScenario(); }
    void ExportScenarioText(DrawForm& canvas) override { ::ExportScenarioText(canvas); }

    // ---- Nodes ----
    void ShowActivityProperties(DrawingWindow& window) override { ::ShowActivityProperties(window); }
    void ShowRecordSetProperties(DrawingWindow& window) override { ::ShowRecordSetProperties(window); }
    void ShowFunctionProperties(DrawingWindow& window) override { ::ShowFunctionProperties(window); }
    void ShowConstantProperties(DrawingWindow& window) override { ::ShowConstantProperties(window); }
    void ShowAttributeProperties(DrawingWindow& window) override { ::ShowAttributeProperties(window); }
    void ShowParameterProperties(DrawingWindow& window) override { ::ShowParameterProperties(window); }
    void DeleteSelectedNodes(DrawingWindow& window, int nodeType) override { ::DeleteSelectedNodes(window, nodeType); }
    void ZoomActivity(int formIndex, int labelIndex) override { ::ZoomActivity(formIndex, labelIndex); }
    DrawingWindow& ZoomWindow() override { return ZoomForm::Instance(); }
    // True when nothing working on the window stands in the way any more. The activity editor is
    // asked first; if it stays open, the zoom window is not touched. The zoom window is closed
    // only when its ParForm is this window, so one belonging to another canvas stays open and
    // still counts as success.
    bool CloseWindowsWorkingOn(DrawingWindow& window) override
    {
        if (!CloseActivityEditorOf(&window))
            return false;
        // ZoomWindow() would make a zoom window when there is none; Loaded() only finds one.
        ZoomForm* zoom = ZoomForm::Loaded();
        return !zoom || zoom->ParForm() != &window || zoom->CloseWindow();
    }
    void LDLCreate(const std::shared_ptr<ActivityProperties>& activity) override
    {
        LDLForm::LDLCreate(activity, false);
    }

    // ---- Other windows ----
    void ShowAboutForm() override { ::ShowAboutForm(); }
    void OpenDataTypesWindow() override { ::OpenDataTypesWindow(); }
    void OpenFunctionTypesWindow() override { ::OpenFunctionTypesWindow(); }
    void OpenActivityTypesWindow() override { ::OpenActivityTypesWindow(); }
};

} // namespace

DrawingWindowHost& MainWindowHost()
{
    // Made on the first call and kept until the program ends. As it holds no pointer to the main
    // window, the reference handed out stays good even when that window goes or is made anew.
    static MainWindow host;
    return host;
}
