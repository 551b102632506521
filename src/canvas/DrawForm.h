#pragma once

#include "canvas/DrawTools.h"
#include "canvas/DrawingWindow.h"
#include "canvas/Point.h"

class LabelsD;
class QCloseEvent;

// The window of one scenario, held in one of the main window's canvas slots;
// its Tag holds the slot number, its caption is the scenario's name.
//
// Its mouse tools follow the main window's current tool, read at every
// event: the node tools place nodes on the surface, "Move" drags nodes to
// the grid, "Resize" drags their borders, "Crop" selects with a rubber band
// and every tool selects what it presses; the Delete key deletes the
// selection and a double click opens a node's editor.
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
    void FormLabels_DragDrop(int index, const DragSource& source, double x, double y) override;
    void LineEnds_MouseDown(int index, int button, int shift, double x, double y) override;
    void FocusDummy_KeyUp(int keyCode, int shift) override;
    // Every way of closing asks first.
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    // The close question and, when the user confirms, the freeing of the
    // slot; false when the close is cancelled.
    bool Form_QueryUnload();

    // The node of the index; null once it is gone.
    std::shared_ptr<LabelsD> NodeAt(int index) const;
    // A node of the tool's kind centred on the point, named by its kind's
    // counter; the editor of a recordset or an activity follows.
    void PlaceNode(DrawTool tool, double x, double y);
    // A press selects the node: alone, or toggled with exactly Ctrl.
    void SelectPressedNode(int index, int shift);
    // The command of a node kind's menu: it runs only while CurrentNode
    // names a node of that type.
    void NodeCommand(int nodeType, void (*command)());
    // Shows the popup at the pointer. The canvas menus are not built yet:
    // nothing shows for now.
    void PopupMenu(const PopupChoice& popup);

    // ---- Drawing edges by hand (the "Provider" and "Description" tools) ----
    // The steps the edge tools take in the pointer handlers; an edge left
    // drawing or pending while another tool is chosen waits for them. Not
    // built yet: none draws an edge for now.
    void EdgeToolNodePress(int index, double x, double y);
    void EdgeToolNodeMove(int index, int button, double x, double y);
    void EdgeToolNodeRelease(int index, int button, double x, double y);
    void EdgeToolSurfaceMove(int button, double x, double y);
    // A right press on a node while an edge is drawn: its middle point.
    void EdgeMiddlePoint(int index, double x, double y);
    // An edge box dropped on the surface or on a node.
    void BoxDroppedOnSurface(int box, double x, double y);
    void BoxDroppedOnNode(int index, int box, double x, double y);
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
};
