/*
 * Stands in for the main window behind the drawing windows, so a test can see which commands they
 * issue. Constructing one installs it through DrawingWindowHost::Use, and destroying it passes
 * back what that call returned. Recorded commands go through note or noteFor into asked, in call
 * order, while queries give fixed answers or the values held in tool and the slot flags. Where a
 * window or canvas is due by reference the call throws std::logic_error; where it is due by
 * pointer the answer is null.
 */
#pragma once

#include "canvas/DrawingWindowHost.h"

#include <QStringList>

#include <array>
#include <stdexcept>

// A host that answers the tool it is given and writes down each command the
// windows ask of it, by name; it owns no windows, so whatever would hand one
// out raises.
class FakeDrawingWindowHost final : public DrawingWindowHost {
public:
    // The initializer installs this host and keeps the one it replaces, so nested fakes must go in
    // reverse order: if A is made and then B, B puts A back, and A must still exist.
    FakeDrawingWindowHost() : m_previous(DrawingWindowHost::Use(this)) {}
    ~FakeDrawingWindowHost() override { DrawingWindowHost::Use(m_previous); }
    FakeDrawingWindowHost(const FakeDrawingWindowHost&) = delete;
    FakeDrawingWindowHost& operator=(const FakeDrawingWindowHost&) = delete;

    DrawTool tool = DrawTool::None;
    // Nothing here empties the list, so a test interested in a later step clears it first.
    QStringList asked;
    // The window each node command was asked for.
    const DrawingWindow* askedFor = nullptr;

    DrawingWindow* ActiveForm() const override { return nullptr; }
    QMdiArea& MdiArea() override { throw std::logic_error("the fake host has no main window"); }
    QMdiSubWindow* AddChildWindow(DrawingWindow*) override { return nullptr; }
    void DisableMainWindowFor(QWidget&) override { note("Disable"); }
    void EnableMainWindow() override { note("Enable"); }
    void ShowAfterLogin() override { note("ShowAfterLogin"); }

    DrawTool CurrentDrawTool() const override { return tool; }
    // The tools' state is no command: not written down.
    void EnableDrawTools() override {}
    void EnableZoomTools() override {}
    void DisableAllTools() override {}
    void SetUndoEnabled(bool) override {}
    QPixmap EdgeImages(const QString&) const override { return {}; }
    void EndBandDrag(QPoint) override {}
    double GetRatio(const QString&) override { return 1; }
    void Zoom(bool, double) override { note("Zoom"); }

    DrawForm& DrawFormOfSlot(int) override { throw std::logic_error("the fake host has no canvas slots"); }
    DrawForm* LoadedDrawFormOfSlot(int) override { return nullptr; }
    // Hands out the flag itself, so what a caller assigns is there on the next call. The flags
    // start false, and at() throws std::out_of_range for a slot outside 0 to ScenarioSlotCount -
    // 1.
    bool& SlotUsed(int slot) override { return m_slotUsed.at(slot); }

    // The comma operator records the command, then yields -1 as the answer; SaveCanvasScenario
    // does the same with false.
    int NewScenario(const QString&) override { return note("NewScenario"), -1; }
    void ChooseScenarioToLoad() override { note("ChooseScenarioToLoad"); }
    void CloseScenario() override { note("CloseScenario"); }
    void SaveActiveScenario() override { note("SaveActiveScenario"); }
    void SaveScenarioAs() override { note("SaveScenarioAs"); }
    bool SaveCanvasScenario(DrawForm&, bool) override { return note("SaveCanvasScenario"), false; }
    void PrintScenario() override { note("PrintScenario"); }
    void ExportScenarioText(DrawForm&) override { note("ExportScenarioText"); }

    void ShowActivityProperties(DrawingWindow& w) override { noteFor("ShowActivityProperties", w); }
    void ShowRecordSetProperties(DrawingWindow& w) override { noteFor("ShowRecordSetProperties", w); }
    void ShowFunctionProperties(DrawingWindow& w) override { noteFor("ShowFunctionProperties", w); }
    void ShowConstantProperties(DrawingWindow& w) override { noteFor("ShowConstantProperties", w); }
    void ShowAttributeProperties(DrawingWindow& w) override { noteFor("ShowAttributeProperties", w); }
    void ShowParameterProperties(DrawingWindow& w) override { noteFor("ShowParameterProperties", w); }
    void DeleteSelectedNodes(DrawingWindow& w, int) override { noteFor("DeleteSelectedNodes", w); }
    void ZoomActivity(int, int) override { note("ZoomActivity"); }
    DrawingWindow& ZoomWindow() override { throw std::logic_error("the fake host has no zoom window"); }
    // No window works on another here.
    bool CloseWindowsWorkingOn(DrawingWindow&) override { return true; }
    void LDLCreate(const std::shared_ptr<ActivityProperties>&) override { note("LDLCreate"); }

    void ShowAboutForm() override { note("ShowAboutForm"); }
    void OpenDataTypesWindow() override { note("OpenDataTypesWindow"); }
    void OpenFunctionTypesWindow() override { note("OpenFunctionTypesWindow"); }
    void OpenActivityTypesWindow() override { note("OpenActivityTypesWindow"); }

private:
    void note(const char* command) { asked << QLatin1String(command); }
    void noteFor(const char* command, DrawingWindow& window)
    {
        // A plain note leaves askedFor alone: after ShowActivityProperties and then Zoom, it still
        // points at the window of the first.
        note(command);
        askedFor = &window;
    }

    DrawingWindowHost* m_previous;
    std::array<bool, ScenarioSlotCount> m_slotUsed{};
};
