#pragma once

#include "canvas/DrawForm.h"
#include "zoomview/ZoomLayout.h"
#include "zoomview/ZoomRules.h"

#include <QPointer>

#include <memory>
#include <vector>

class Act_Outputs;
class DrawingWindowHost;
class LabelsD;
class MemberRecord;
struct DeletedNode;
class New2OldIndexCollection;
class QAction;
class QMenu;

// The zoom window: one activity of a canvas with the recordsets and
// activities joined to it by provider edges, whose members can be shown as
// nodes of their own and related attribute by attribute. There is one at a
// time, created on first use (ZoomActivity opens it); it works on copies of
// the canvas's records and writes them back when its changes are applied.
//
// While a zoom is open its canvas is held (DrawingWindow::Hold). Every
// close asks whether to apply the changes to the canvas first (Yes applies,
// No drops them, Cancel keeps the zoom open), after the activity editor open
// on the zoom has asked its own question; either way the canvas is released.
class ZoomForm final : public DrawingWindow {
    Q_OBJECT
public:
    // The zoom window, created (hidden, in the main window) when there is none.
    static ZoomForm& Instance();
    // The zoom window when there is one; creates nothing.
    static ZoomForm* Loaded();
    ~ZoomForm() override;

    // The canvas it was opened from; null while it has none.
    DrawForm* ParForm() const { return m_parForm; }
    // The zoom keeps a deleted-node list of its own: what is deleted here
    // waits until the changes are applied.
    void SetParForm(DrawForm* canvas);

    // Zoom node index to canvas node index, one pair per copied node in the
    // order of copying: the zoomed activity first.
    New2OldIndexCollection& New2OldIndex() const { return *m_new2OldIndex; }
    // The node index of the zoomed activity.
    int CentralActivityNo = 0;
    // Twips: the lowest bottom edge reserved so far for nodes.
    double BiggestHeight = 0;

    bool IsZoomWindow() const override { return true; }

    // Empty collections, the surface of 17000 x 13000 twips and the data-type
    // names read: the state of every new zoom.
    void Form_Load();

    // ---- Applying and saving -----------------------------------------------------
    // Writes deep copies of the copies' records back into their canvas nodes
    // (collapsing them first), mirrors their relationships on the canvas, and
    // hands the deletions made here to the canvas's list; with reExpand the
    // copies show their members again afterwards.
    void ApplyZoomChanges(bool reExpand);
    // Whether a node of the canvas other than the one the zoom node of that
    // index stands for holds the name, as names compare: a copy renamed so
    // could not take its name back to the canvas. The name that node bears
    // already is no new clash.
    bool CanvasHoldsNameElsewhere(int labelIndex, const QString& name) const;
    // Before a save of the canvas, which may give its rows new ids: each
    // deletion pending here notes the member of the canvas that holds the row
    // it names (its node and key), which the zoom has since taken out of its
    // copy; a deletion that names no row, a member of the canvas never stored
    // that the copy no longer holds, which the save would store.
    void NotePendingDeletions();
    // After a save of the canvas: each copy takes the repository ids its
    // canvas node now holds (the node's, and its members', functions' and
    // function parameters' by key), whatever it held before; so does each
    // pending deletion noted before the save, from the member it noted.
    void UpdateZoomSubNodeIDs();
    // "Save Changes": applies with re-expansion, saves the canvas, takes its ids.
    void SaveChanges();

    // ---- Relationships drawn on the zoom (the rules: ZoomRules.h) ------------------
    // The node of that name; null when there is none.
    std::shared_ptr<LabelsD> NodeNamed(const QString& name) const;
    // Judges an edge just completed or re-attached: records the relationship
    // it stands for on both its ends, leaves it unrecorded, or removes it with
    // a message. The edge may be reversed under a new index or be gone after.
    void RegisterRelationship(int lineIndex);
    // Undoes what the edge stands for in the records before it is deleted or
    // one of its ends moves; may remove the edge itself.
    void RemoveRelationship(int lineIndex) override;
    // Takes the function of functionNode out of the activity of activityNode:
    // its relationships go on both ends, the activity's copy goes, its row is
    // pending deletion in this window and its ids become 0. The node stays, as
    // a free function. A null activityNode changes nothing.
    void DetachFunctionFromActivity(LabelsD& functionNode, LabelsD* activityNode);

    // The steps the rules take. True, after removing the edge and saying
    // so, when another edge of its type already joins its start to its end.
    bool CheckDuplicateLine(int lineIndex, DrawingWindow& window);
    // "This Relationship Is Not Valid!", then the edge goes.
    void RejectRelationship(int lineIndex);
    // Whether the nodes' data types fit, a "[DEFINED BY SOURCE]" target taking
    // the source's; when they do not, the edge goes with the message.
    bool CheckDataTypes(LabelsD& sourceNode, LabelsD& targetNode, int lineIndex);
    // Replaces the edge by one the other way round; answers its new index.
    int ReverseLine(int lineIndex);
    // Makes the function part of the activity, with a part-of edge when
    // drawEdge; an activity that holds the function's key keeps its copy.
    void AttachFunctionToActivity(LabelsD& functionNode, LabelsD& activityNode, bool drawEdge);

    // ---- Member expansion and collapse ----------------------------------------------
    // Show one member set of the node with that index as nodes of their own,
    // or give them back to its record. Each does nothing for a node of
    // another type or a set already in that state; a missing node raises.
    void ExpandActivityInputs(int labelIndex);
    void ExpandActivityOutputs(int labelIndex);
    void ExpandActivityParameters(int labelIndex);
    void ExpandActivityFunctions(int labelIndex);
    void CollapseActivityFunctions(int labelIndex);
    void CollapseActivityParameters(int labelIndex);
    void CollapseActivityOutputs(int labelIndex);
    void CollapseActivityInputs(int labelIndex);
    void ExpandFunctionInputs(int labelIndex);
    void ExpandFunctionOutputs(int labelIndex);
    void CollapseFunctionInputs(int labelIndex);
    void CollapseFunctionOutputs(int labelIndex);
    void ExpandRecordSetOutputs(int labelIndex);
    void CollapseRecordSetOutputs(int labelIndex);

    // Every member set of the node, keeping its Expanded: an activity is
    // marked before its members are laid out, a function or recordset after.
    void ExpandActivity(int labelIndex);
    void CollapseActivity(int labelIndex);
    void ExpandFunction(int labelIndex);
    void CollapseFunction(int labelIndex);
    void ExpandRecordSet(int labelIndex);
    void CollapseRecordSet(int labelIndex);
    // The outputs the activity of that node will hold once its outputs are
    // given back to its record: while they are shown, copies of those of the
    // output nodes its part-of edges reach, leftOut not among them, in the
    // order the collapse gives; else its record's own. Null for a node that
    // is no activity.
    std::shared_ptr<Act_Outputs> OutputsGivenBack(const LabelsD& activity, const LabelsD* leftOut = nullptr) const;
    // Whether naming the attribute node so would give an activity it is an
    // output of (one its part-of edges come from) two outputs of one name. A
    // name it bears already, as names compare, is no new clash, so outputs
    // a stored scenario holds under one name keep any other change.
    bool OutputNameTaken(const LabelsD& attribute, const QString& name) const;
    // The recordset node whose attribute the node shows; null for any other node.
    std::shared_ptr<LabelsD> RecordSetOfAttribute(const LabelsD& attribute) const;
    // Renames the attribute of a recordset shown here as the recordset
    // editor renames it (RecordSetProperties::RenameRecordSetOutPut): its key
    // and its column entry, the entries that name it on this window following
    // the new key; the node shows the renamed record under its new key name.
    // False, after the rename's box, when it refuses the name; nothing has
    // changed then. The canvas follows when the zoom is applied.
    bool RenameRecordSetAttribute(LabelsD& attribute, const QString& name);

    // The member sets the activity's place in the zoom shows (ZoomPosition):
    // the zoomed one all of them, one that feeds it its outputs, one it feeds
    // its inputs; an activity at no place none.
    void ExpandActivityAt(int labelIndex, int zoomPosition);

    // A node reaching BiggestHeight or below it moves it three big heights
    // below the node's bottom.
    void ReserveRowsBelow(const LabelsD& node) override;

    // ---- Menus ------------------------------------------------------------------------
    // File, Nodes, Edges, View, Zoom, Types, Window, Help. Menu and MenuItem
    // know them by name ("FileM", "NodesM", "ActivityM", "SaveChangesM",
    // "ActivityExpandedM", "EdgeAngleStraightM"...).
    //
    // The Nodes submenus double as the nodes' popups; the Edges menu as the
    // popup of the edges' boxes. A node kind's popup and the command of its
    // "Properties" item, which a double click runs too; none for a data
    // type, a function type, a log or a comment.
    struct NodePopupChoice {
        QString menu;     // empty: no popup
        QString boldItem; // its default item
    };
    static NodePopupChoice NodePopupOf(int nodeType);
    using Command = void (DrawingWindowHost::*)(DrawingWindow& window);
    static Command PropertiesCommand(int nodeType);
    // Runs a kind's properties command on this window. Tests put a runner of
    // their own in place to see which dialog would open; an empty one brings
    // the default back. Answers the runner it replaces.
    using PropertiesRunner = std::function<void(Command)>;
    static PropertiesRunner SetPropertiesRunner(PropertiesRunner runner);
    void RunProperties(Command properties);

    static constexpr double SurfaceWidth = 17000;
    static constexpr double SurfaceHeight = 13000;
    // The window's client area as designed, in twips.
    static constexpr double DesignWidth = 7380;
    static constexpr double DesignHeight = 5295;

protected:
    void ControlGotFocus() override;
    void FormLabels_DblClick(int index) override;
    // Hand-made constants, attributes, functions and parameters, numbered by
    // counters of their own that restart with every zoom and never go down.
    void PlaceNode(DrawTool tool, double x, double y) override;
    // "Provider", "Regulator" and "PartOf" edges, judged by the zoom's rules.
    bool IsEdgeToolHere(DrawTool tool) const override;
    int EdgeTypeStartedOn(DrawTool tool, int nodeType) const override;
    void EdgeCompleted(int lineNo) override;
    void EdgeReattached(int lineNo) override;
    void EdgeEndLeaving(int lineNo) override;
    void NodeMoved(LabelsD& node) override;
    void ShowNodePopup(int index, double x, double y) override;
    int& PressedEdge() override { return ActiveEdge; }
    int& HoveredEdge() override { return HighlightedEdge; }
    // The closing question and what its answer does; false when the close
    // is cancelled.
    bool Form_QueryUnload() override;
    double LargestScrollMaximum() const override;

private:
    explicit ZoomForm(QWidget* parent = nullptr);
    // The canvas is enabled again and the zoom is over.
    void ReleaseCanvas();

    // ---- Expansion (ZoomExpansion.cpp) ----------------------------------------------
    std::shared_ptr<LabelsD> OwnerNode(int labelIndex) const;
    bool MembersShown(const LabelsD& owner, MemberSetCode set, bool collectionFlag) const;
    // The member nodes whose records the collapse of the set gives back to
    // the owner, its last part-of edge first.
    std::vector<std::shared_ptr<LabelsD>> MemberNodesGivenBack(const LabelsD& owner, MemberSetCode set) const;
    void ExpandMembers(int labelIndex, MemberSetCode set);
    void CollapseMembers(int labelIndex, MemberSetCode set);
    // A node for each constant of that kind that regulates the member and
    // has none yet.
    void MakeConstantNodes(const LabelsD& memberNode, MemberRecord& member, int constantKind);
    // A function node below the activity, expanded; answers the next free row.
    int PlaceFunction(const LabelsD& activity, const std::shared_ptr<class FunctionProperties>& function,
                      bool typeFunction, int row);
    void GrowSurface(const LabelsD& node, bool acrossToo);

    // ---- Relationships (ZoomRelationships.cpp) ---------------------------------------
    ZoomEndView EndView(const LabelsD& node) const;
    // member: the attribute node a part-of edge would file under memberKey,
    // whose name is looked for among the activity's other outputs.
    ZoomActivityView ActivityView(const QString& activityName, const QString& memberKey, const QString& functionKey,
                                  const LabelsD* member = nullptr) const;
    // The edge goes, and with it what the window knows of it.
    void DropEdge(int lineIndex);
    void RecordRelationship(int lineIndex, const ZoomDecision& decision, LabelsD& start, LabelsD& end, int edgeType);
    void RecordPartOf(int lineIndex, const ZoomDecision& decision, LabelsD& start, LabelsD& end);
    // A node beside the member's for the record given, named so, on which
    // the edge (its index) now ends.
    std::shared_ptr<LabelsD> NodeOfItsOwn(int lineIndex, const LabelsD& member, std::shared_ptr<NodeRecord> record,
                                          const QString& caption, const QString& keyName);
    // Replaces the edge by one of its type, angle and colour between the
    // nodes and grab points given; answers its new index.
    int RedrawLine(int lineIndex, int from, int fromPoint, int to, int toPoint);
    // The message, then the edge goes.
    void RefuseEdge(int lineIndex, const QString& message);

    // ---- Menus (ZoomFormMenus.cpp) ---------------------------------------------------
    void buildMenus();
    // The "Expanded" items; wasTicked is the check mark before the click.
    void ActivityExpandedM_Click(bool wasTicked);
    void RecordSetExpandedM_Click(bool wasTicked);
    void FunctionExpandedM_Click(bool wasTicked);

    QPointer<DrawForm> m_parForm;
    std::shared_ptr<New2OldIndexCollection> m_new2OldIndex;
    // A pending deletion and the canvas member whose row it names.
    struct NotedDeletion {
        std::shared_ptr<DeletedNode> entry;
        int canvasNode = 0;
        QString functionKey; // the member's function, for a function's parameter
        QString key;         // the member's key, or the function's
    };
    std::vector<NotedDeletion> m_notedDeletions;
    // Hand-made nodes of each kind since the zoom opened.
    int ConstantCounter = 0;
    int AttributeCounter = 0;
    int FunctionCounter = 0;
    int ParameterCounter = 0;
    int HighlightedEdge = 0; // the edge whose box the pointer last passed over
};

// The canvas whose scenario the window shows: the canvas itself, or the one
// the zoom window was opened from; null for no window.
DrawForm* ScenarioCanvasOf(DrawingWindow* window);
