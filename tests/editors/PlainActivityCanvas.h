#pragma once

#include "FakeDrawingWindow.h"

#include "editors/ActivityEditor.h"
#include "editors/RecordSetEditor.h"
#include "model/CanvasBookkeeping.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"
#include "sync/MirrorRules.h"
#include "sync/SyncWindow.h"

// A canvas of plain records holding the node an editor edits (an activity or
// a recordset): the nodes of a FakeDrawingWindow, reached by the
// synchronization by name, its deleted-node list, and the edited node's
// caption, record and readiness.
class PlainActivityCanvas final : public ActivityNodeWindow, public RecordSetNodeWindow, public SyncWindow {
public:
    explicit PlainActivityCanvas(bool zoom = false) : window(zoom) { window.SetCaption(QStringLiteral("Scenario1")); }

    // A node of the canvas under its name, which is also its caption.
    template <typename Record>
    std::shared_ptr<Record> Add(const QString& name, int nodeType)
    {
        auto record = std::make_shared<Record>();
        window.AddNode(name, record, nodeType);
        return record;
    }
    std::shared_ptr<ActivityProperties> AddActivity(const QString& name)
    {
        return Add<ActivityProperties>(name, NodeTypes::Activity);
    }
    std::shared_ptr<RecordSetProperties> AddRecordSet(const QString& name)
    {
        auto record = Add<RecordSetProperties>(name, NodeTypes::Recordset);
        record->RecordSet_Name = name;
        return record;
    }
    // The edited node: the activity of that name.
    std::shared_ptr<ActivityProperties> Edit(const QString& name)
    {
        node = window.NamesColl().Item(name);
        return Record();
    }
    std::shared_ptr<ActivityProperties> Record() const
    {
        return std::dynamic_pointer_cast<ActivityProperties>(window.NodeProperties(node));
    }

    // The edited node: the recordset of that name.
    std::shared_ptr<RecordSetProperties> EditRecordSet(const QString& name)
    {
        node = window.NamesColl().Item(name);
        return RecordSetRecord();
    }

    // ---- RecordSetNodeWindow ----------------------------------------------------------
    std::shared_ptr<RecordSetProperties> RecordSetRecord() override
    {
        return std::dynamic_pointer_cast<RecordSetProperties>(window.NodeProperties(node));
    }
    void SetRecordSetRecord(std::shared_ptr<RecordSetProperties> record) override
    {
        window.SetProperties(node, record);
    }

    // ---- ActivityNodeWindow ---------------------------------------------------------
    DrawingWindowContract& Window() override { return window; }
    SyncWindow& Sync() override { return *this; }
    DeletedNodesCollection& DeletedNodes() override { return deleted; }
    std::shared_ptr<ActivityProperties> NodeRecord() override { return Record(); }
    void SetNodeRecord(std::shared_ptr<ActivityProperties> record) override { window.SetProperties(node, record); }
    QString NodeCaption() override { return window.NodeCaption(node); }
    bool SetNodeCaption(const QString& caption) override { return window.Rename(node, caption); }
    void SetNodeReady(bool isReady) override { ready = isReady; }
    bool WindowGone() override { return gone; }

    // ---- SyncWindow -----------------------------------------------------------------
    std::optional<SyncNode> NodeNamed(const QString& name) override
    {
        const int index = window.NamesColl().Item(name);
        if (index == -1)
            return std::nullopt;
        return SyncNode{index, window.NodeType(index).value_or(0), window.NodeCaption(index), false,
                        window.NodeProperties(index)};
    }
    bool HasEdge(int lineIndex) override { return window.HasEdge(lineIndex); }
    int DrawRelationshipEdge(int fromLabel, int toLabel, int edgeType) override
    {
        return window.AddEdge(fromLabel, toLabel, edgeType);
    }
    void RemoveEdge(int lineIndex) override
    {
        if (window.HasEdge(lineIndex))
            window.RemoveFull(lineIndex);
    }

    FakeDrawingWindow window;
    DeletedNodesCollection deleted;
    int node = 0;
    bool ready = true;
    // The canvas closed under the editor.
    bool gone = false;
};

// Opens the editor on the canvas's activity of that name, as the window's
// load does.
inline void OpenEditor(ActivityEditor& editor, PlainActivityCanvas& canvas, const QString& name)
{
    canvas.Edit(name);
    editor.InitActivityEditor(canvas, canvas.node);
    editor.ResetLists();
    editor.LoadActivityIntoForm();
}

// Each entry of a deleted-node list as (id, kind).
inline std::vector<std::pair<int, int>> Entries(const DeletedNodesCollection& deleted)
{
    std::vector<std::pair<int, int>> entries;
    for (const auto& entry : deleted)
        entries.emplace_back(entry->NodeID, entry->NodeKind);
    return entries;
}
