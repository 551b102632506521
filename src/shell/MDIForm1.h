#pragma once

#include "shell/MainFunctions.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <array>

class DrawForm;
class DrawingWindow;
class QAction;
class QMdiArea;
class QMdiSubWindow;

// The main window: the MDI parent of the canvas windows and the zoom window,
// the holder of the canvas slots, of the current tool and of the state of a
// tool-bar band being dragged out into a palette. One instance, created on
// first use.
class MDIForm1 final : public QMainWindow {
    Q_OBJECT
public:
    static MDIForm1& Instance();
    // The instance when there is one; creates nothing.
    static MDIForm1* Loaded();
    // Deletes the instance and its windows without asking anything: the end
    // of the program, or of a test.
    static void Destroy();

    // The key of the current tool: "None", "Move", "Resize", "Crop",
    // "RecordSet", "Activity", "Comment", "Log", "Function", "Constant",
    // "Attribute", "Parameter", "Provider", "Description", "Regulator",
    // "PartOf"; empty until a tool is chosen.
    QString DrawMode;
    // The band being dragged out; its object name is its key ("Edge", "Node").
    QPointer<QWidget> MoveBand;
    // A band is being dragged out to float as a palette.
    bool ToolChange = false;
    // The edge or node tools float as their palette.
    bool EdgeFormActive = false;
    bool NodeFormActive = false;

    // The pictures at the ends of edges: "ArrowD", "ArrowR", "ArrowL",
    // "ArrowU", "PartOfStart", 8 x 8 pixels; null for any other key.
    QPixmap EdgeImages(const QString& key) const;

    QMdiArea& MdiArea() const { return *m_mdiArea; }
    // The active MDI child (also while the program is not the active one);
    // null when no child is open.
    DrawingWindow* ActiveForm() const;
    // Puts the window in a sub-window of its own, hidden; the sub-window
    // goes when the window closes.
    QMdiSubWindow* AddChildWindow(DrawingWindow* window);

    // The buttons of the tool bar MenuBar by key: "New", "Load", "Save",
    // "Print", "Undo"; null for any other key.
    QAction* MenuBarButton(const QString& key) const { return m_menuBarButtons.value(key); }

    // Ends a band drag-out with the pointer at that screen position, when
    // one is under way: the band "Edge" or "Node" floats as its palette.
    void EndBandDrag(QPoint screenPos);

    // The canvas slots (MainFunctions.h reaches them).
    DrawForm& DrawFormOfSlot(int slot);
    DrawForm* LoadedDrawFormOfSlot(int slot) const;
    bool& SlotUsed(int slot);

protected:
    // The exit: the zoom window, then every canvas in slot order, then what
    // is left; any child that refuses to close keeps the program running.
    void closeEvent(QCloseEvent* event) override;

private:
    MDIForm1();
    void buildMenus();
    // Shows the floating palette of the band key ("Edge", "Node") at that
    // screen position; there are no palettes yet.
    void ShowPalette(const QString& key, QPoint screenPos);
    static void checkSlot(int slot);

    QMdiArea* m_mdiArea = nullptr;
    QHash<QString, QAction*> m_menuBarButtons;
    std::array<QPointer<DrawForm>, ScenarioSlotCount> m_drawForms;
    std::array<bool, ScenarioSlotCount> m_slotUsed{};
};
