#pragma once

#include "canvas/DrawingWindow.h"
#include "repository/ScenarioFingerprint.h"

// The window of one scenario, held in one of the main window's canvas slots;
// its Tag holds the slot number, its caption is the scenario's name.
//
// Its mouse tools follow the main window's current tool, read at every
// event, with the gestures every drawing window shares (DrawingWindow.h):
// the node tools place recordsets, activities, comments and logs, and a
// double click opens a node's editor. "Provider" and "Description" draw
// edges by hand, refused when the kinds of node do not fit.
//
// Its menus (File, Nodes, Edges, Zoom, Types, Window, Help) show in the main
// window's menu bar while it is the active child; the node kinds' menus and
// the Edges menu also pop up on a right press.
class DrawForm final : public DrawingWindow {
    Q_OBJECT
public:
    // Opens at once: empty collections, a surface of 17000 x 13000 twips, and
    // the data-type names read. Hidden until shown.
    explicit DrawForm(QWidget* parent = nullptr);

    // Repository id of the scenario; 0 while it was never stored.
    int ScenarioID = 0;
    // The stored scenario as this window read it or last saved it.
    ScenarioFingerprint StoredFingerprint;

    bool IsZoomWindow() const override { return false; }

    // ---- Menus ----------------------------------------------------------------
    // Menu and MenuItem know "FileM", "NodesM", "RecordSetM", "ActivityM",
    // "CommentM", "LogM", "EdgesM", "EdgeAngleM", "ZoomM", "TypesM",
    // "WindowM", "HelpM" and their items.

    // The popup menus of a canvas: the node kinds' submenus and the Edges
    // menu, by their menu names, with the item shown in bold.
    enum class Popup { None, RecordSetM, ActivityM, LogM, CommentM, EdgesM };
    struct PopupChoice {
        Popup menu = Popup::None;
        QString defaultItem; // empty: none in bold
    };
    // The popup a right press at x, in twips from the left of a node of that
    // type and width, shows: a comment's only near its right border.
    static PopupChoice NodePopupAt(int nodeType, double nodeWidth, double x);

    static constexpr double SurfaceWidth = 17000;
    static constexpr double SurfaceHeight = 13000;

protected:
    void ControlGotFocus() override;
    void FormLabels_DblClick(int index) override;
    void FormLabels_TextChange(int index) override;
    // The close question and, when the user confirms, the freeing of the
    // slot; false when the close is cancelled.
    bool Form_QueryUnload() override;

    // Recordsets and activities, comments and logs; "Provider" and
    // "Description" edges, checked by the canvas's edge rules.
    void PlaceNode(DrawTool tool, double x, double y) override;
    bool IsEdgeToolHere(DrawTool tool) const override;
    int EdgeTypeStartedOn(DrawTool tool, int nodeType) const override;
    void EdgeCompleted(int lineNo) override;
    void ShowNodePopup(int index, double x, double y) override;

private:
    void Form_Load();

    // ---- Menus (DrawFormMenus.cpp) ----------------------------------------------
    void buildMenus();
    void ActivityZoomM_Click();
    void CreateFromLDLM_Click();

    // Removes a completed edge whose kinds of node do not fit, and says so.
    void ValidateEdge(int lineNo);

    int ActivityCount = 0;  // activities placed since opening; numbers their names
    int RecordSetCount = 0; // the same for recordsets
};
