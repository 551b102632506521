#pragma once

#include "canvas/DrawTools.h"
#include "canvas/DrawingWindow.h"
#include "canvas/MenuTree.h"
#include "canvas/Point.h"


#include <functional>

class LabelsD;
class LinesD;
class QAction;

// The window of one scenario, held in one of the main window's canvas slots;
// its Tag holds the slot number, its caption is the scenario's name.
//
// Its mouse tools follow the main window's current tool, read at every
// event: the node tools place nodes on the surface, "Move" drags nodes to
// the grid, "Resize" drags their borders, "Crop" selects with a rubber band
// and every tool selects what it presses; the Delete key deletes the
// selection and a double click opens a node's editor. "Provider" and
// "Description" draw edges by hand: pressed on a node that can start one, the
// edge's free end follows the pointer until the button comes up, and the next
// move completes it over another node (refused when the kinds do not fit) or
// drops it anywhere else. An edge's boxes re-attach its ends or move and
// straighten its middle when dragged onto a node or the surface.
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

    bool IsZoomWindow() const override { return false; }
    void NodeRemoved(int index, const QList<int>& edges) override;

    // The state of drawing an edge by hand: none, the button held on its
    // start node, or released and waiting for the next move.
    enum class EdgeDrawingState { Idle, Drawing, Pending };
    EdgeDrawingState EdgeState() const;
    // The number of the edge being drawn; 0 while none is.
    int EdgeBeingDrawn() const;

    // ---- Menus ----------------------------------------------------------------
    QList<QMenu*> MenuBarMenus() const override;
    // A menu or submenu ("FileM", "NodesM", "RecordSetM", "ActivityM",
    // "CommentM", "LogM", "EdgesM", "EdgeAngleM", "ZoomM", "TypesM",
    // "WindowM", "HelpM") or an item ("NewScenarioM", "EdgeAngleNoneM"...)
    // by its name; null for any other name.
    QMenu* Menu(const QString& name) const;
    QAction* MenuItem(const QString& name) const;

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
    // The key code of the Delete key.
    static constexpr int DeleteKey = 46;

protected:
    void ControlGotFocus() override;
    void PicForm_MouseDown(int button, int shift, double x, double y) override;
    void PicForm_MouseMove(int button, int shift, double x, double y) override;
    void PicForm_MouseUp(int button, int shift, double x, double y) override;
    void PicForm_DragDrop(const DragSource& source, double x, double y) override;
    void FormLabels_MouseDown(int index, int button, int shift, double x, double y) override;
    void FormLabels_MouseMove(int index, int button, int shift, double x, double y) override;
    void FormLabels_MouseUp(int index, int button, int shift, double x, double y) override;
    void FormLabels_DblClick(int index) override;
    void FormLabels_KeyUp(int index, int keyCode, int shift) override;
    void FormLabels_TextChange(int index) override;
    void FormLabels_DragOver(int index, const DragSource& source, double x, double y, int state) override;
    void FormLabels_DragDrop(int index, const DragSource& source, double x, double y) override;
    void LineEnds_MouseDown(int index, int button, int shift, double x, double y) override;
    void LineEnds_MouseMove(int index, int button, int shift, double x, double y) override;
    void FocusDummy_KeyUp(int keyCode, int shift) override;
    // The close question and, when the user confirms, the freeing of the
    // slot; false when the close is cancelled.
    bool Form_QueryUnload() override;

private:
    void Form_Load();

    // The node of the index; null once it is gone.
    std::shared_ptr<LabelsD> NodeAt(int index) const;
    // A node of the tool's kind centred on the point, named by its kind's
    // counter; the editor of a recordset or an activity follows.
    void PlaceNode(DrawTool tool, double x, double y);
    // The pointer went from a node to the surface or an edge box: the grab
    // marker goes and the node's pointer is the default again.
    void PointerLeftNode();
    // A press selects the node: alone, or toggled with exactly Ctrl.
    void SelectPressedNode(int index, int shift);
    // The command of a node kind's menu: it runs only while CurrentNode
    // names a node of that type.
    void NodeCommand(int nodeType, const std::function<void()>& command);
    // Shows the popup at the screen point, its default item in bold.
    void PopupMenu(const PopupChoice& popup, QPoint screenPos);

    // ---- Menus (DrawFormMenus.cpp) ----------------------------------------------
    void buildMenus();
    void ActivityZoomM_Click();
    void CreateFromLDLM_Click();
    // The edge commands run only while CurrentEdge is above 0.
    void EdgeAngle_Click(int angle);
    void EdgeDeleteM_Click();
    void ZoomM_Click(bool zoomIn);
    // The Window menu lists the open children as it opens.
    void WindowM_AboutToShow();

    // ---- Drawing edges by hand (the "Provider" and "Description" tools) ----
    // The steps the edge tools take in the pointer handlers; an edge left
    // drawing or pending while another tool is chosen waits for them.
    void EdgeToolNodePress(int index, double x, double y);
    void EdgeToolNodeMove(int index, int button, double x, double y);
    void EdgeToolNodeRelease(int index, int button, double x, double y);
    void EdgeToolSurfaceMove(int button, double x, double y);
    // A right press on a node while an edge is drawn: its middle point.
    void EdgeMiddlePoint(int index, double x, double y);
    // An edge box dropped on the surface or on a node.
    void BoxDroppedOnSurface(int box, double x, double y);
    void BoxDroppedOnNode(int index, int box, double x, double y);
    // A new edge from the point, of that type, starting at EdgeStartNode.
    void StartEdge(double x, double y, int edgeType);
    // The free end follows the pointer.
    void DragEdgeEnd(double x, double y);
    // The end at the point; the edge is no longer drawn.
    void SetEdgeEnd(double x, double y);
    // The pending edge ends over the node: completed and validated, or
    // dropped when that is its start node.
    void CompleteEdge(int index);
    // Removes a completed edge whose kinds of node do not fit, and says so.
    void ValidateEdge(int lineNo);
    // The edge being drawn; null, and the drawing over, once it is gone.
    std::shared_ptr<LinesD> EdgeUnderConstruction();
    // Drops the edge under construction, which is on no node's lists yet.
    void CancelEdge();

    int ActivityCount = 0;  // activities placed since opening; numbers their names
    int RecordSetCount = 0; // the same for recordsets
    int EdgeStartNode = 0;  // node the edge being drawn starts at
    bool EdgeDrawing = false; // an edge is being drawn
    bool EdgePending = false; // released while drawing: the next move ends it
    Point GrabPos;            // the grab point last found under the pointer
    double PressX = 0;        // where "Move" pressed the node it drags
    double PressY = 0;
    bool PointerOnNode = false;   // the pointer was last over a node
    bool EdgeHighlighted = false; // an edge shows the hover look
    // The edge being drawn. LinesNo names it as well, until another edge is
    // made meanwhile.
    int m_edgeBeingDrawn = 0;

    MenuTree m_menuTree;
};
