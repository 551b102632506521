#pragma once

#include "canvas/DrawForm.h"

#include <QPointer>

#include <memory>

class LabelsD;
class New2OldIndexCollection;

// The zoom window: one activity of a canvas with its neighbours, on the same
// members and controls as a canvas. There is one at a time, created on first
// use.
class ZoomForm final : public DrawingWindow {
    Q_OBJECT
public:
    // The zoom window, created (hidden, in the main window) when there is none.
    static ZoomForm& Instance();
    // The zoom window when there is one; creates nothing.
    static ZoomForm* Loaded();

    // The canvas it was opened from; null while it has none.
    DrawForm* ParForm() const { return m_parForm; }
    // Also makes the canvas's deleted-node list this window's.
    void SetParForm(DrawForm* canvas);

    // Zoom node index to canvas node index.
    New2OldIndexCollection& New2OldIndex() const { return *m_new2OldIndex; }
    // The node index of the zoomed activity.
    int CentralActivityNo = 0;
    // Twips: the lowest bottom edge reserved so far for nodes.
    double BiggestHeight = 0;

    bool IsZoomWindow() const override { return true; }

    // ---- The zoom view's work on its nodes ---------------------------------------
    // The zoom view is not built yet: each of these does nothing for now.

    // Writes the zoom window's records back to its canvas; with reExpand the
    // nodes that were expanded are expanded again.
    void ApplyZoomChanges(bool reExpand);
    // After a save: the ids the canvas's records now hold, into the member nodes.
    void UpdateZoomSubNodeIDs();
    // Undoes what the edge stands for in the records before it is deleted;
    // may remove the edge itself.
    void RemoveRelationship(int lineIndex);
    // Takes the function of functionNode out of the activity of activityNode;
    // a null activityNode changes nothing.
    void DetachFunctionFromActivity(LabelsD& functionNode, LabelsD* activityNode);

    // Show the members of the node with that index as nodes of their own, or
    // give them back to its record.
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

protected:
    void ControlGotFocus() override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit ZoomForm(QWidget* parent = nullptr);
    void Form_Load();

    QPointer<DrawForm> m_parForm;
    std::shared_ptr<New2OldIndexCollection> m_new2OldIndex;
};
