// The canvas window's menus and the commands behind them.

#include "canvas/DrawForm.h"

#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "platform/Prompts.h"

#include "TMark.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

// Adds the File and Nodes menus row by row from one table, connects each item to its command, then
// appends the menus shared with other drawing windows. The commands are lambdas without captures,
// so they fit a plain function pointer and receive the window when they run. CurrentNode is
// therefore read at the click, not while the menus are built.
void DrawForm::buildMenus()
{
    using Run = void (*)(DrawForm&);
    // The menu tree in display order: a menu (no command) under its parent
    // menu, or the menu bar when it has none; an item with its command; a
    // separator without a name. Captions as the program has always shown them.
    struct Entry {
        // Name of the menu this row belongs to; that menu's own row stands earlier in the table.
        const char* parent;
        const char* name;
        const char* caption;
        // Null for menus and separators alike; the name tells the two apart.
        Run run;
    };
    static constexpr Run OpensMenu = nullptr;
    // Row order is display order. Delete items pass a node type to the host, which works on the
    // selected nodes, while Properties and Mark As Not Ready go through NodeCommand for the
    // current node.
    static const Entry Tree[] = {
        {nullptr, "FileM", "File", OpensMenu},
        {"FileM", "NewScenarioM", "New Scenario", [](DrawForm&) { DrawingWindowHost::Get().NewScenario(QString()); }},
        {"FileM", "LoadScenarioM", "Load Scenario", [](DrawForm&) { DrawingWindowHost::Get().ChooseScenarioToLoad(); }},
        {"FileM", nullptr, nullptr, nullptr},
        {"FileM", "SaveScenarioM", "Save Scenario", [](DrawForm&) { DrawingWindowHost::Get().SaveActiveScenario(); }},
        {"FileM", "SaveScenarioAsM", "Save Scenario As ...", [](DrawForm&) { DrawingWindowHost::Get().SaveScenarioAs(); }},
        {"FileM", "PrintScenarioM", "Print", [](DrawForm&) { DrawingWindowHost::Get().PrintScenario(); }},
        {"FileM", nullptr, nullptr, nullptr},
        {"FileM", "ExportTxtM", "Export To Text", [](DrawForm& f) { DrawingWindowHost::Get().ExportScenarioText(f); }},
        {"FileM", nullptr, nullptr, nullptr},
        {"FileM", "CloseScenarioM", "Close Sceanario", [](DrawForm&) { DrawingWindowHost::Get().CloseScenario(); }},

        {nullptr, "NodesM", "Nodes", OpensMenu},
        {"NodesM", "RecordSetM", "RecordSet", OpensMenu},
        {"RecordSetM", "RecordSetNotReadyM", "Mark As Not Ready",
         [](DrawForm& f) { f.NodeCommand(TMark::Recordset, [&f] { SetNodeNotReady(f, f.CurrentNode); }); }},
        {"RecordSetM", "RecordSetDeleteM", "Delete", [](DrawForm& f) { DrawingWindowHost::Get().DeleteSelectedNodes(f, TMark::Recordset); }},
        {"RecordSetM", "RecordSetPropertiesM", "Properties",
         [](DrawForm& f) { f.NodeCommand(TMark::Recordset, [&f] { DrawingWindowHost::Get().ShowRecordSetProperties(f); }); }},
        {"NodesM", "ActivityM", "Activity", OpensMenu},
        {"ActivityM", "ActivityZoomM", "Activity Zoom", [](DrawForm& f) { f.ActivityZoomM_Click(); }},
        {"ActivityM", "ActivityNotReadyM", "Mark As Not Ready",
         [](DrawForm& f) { f.NodeCommand(TMark::Activity, [&f] { SetNodeNotReady(f, f.CurrentNode); }); }},
        {"ActivityM", "ActivityDeleteM", "Delete", [](DrawForm& f) { DrawingWindowHost::Get().DeleteSelectedNodes(f, TMark::Activity); }},
        {"ActivityM", "CreateFromLDLM", "Generate From LDL", [](DrawForm& f) { f.CreateFromLDLM_Click(); }},
        {"ActivityM", "ActivityPropertiesM", "Properties",
         [](DrawForm& f) { f.NodeCommand(TMark::Activity, [&f] { DrawingWindowHost::Get().ShowActivityProperties(f); }); }},
        {"NodesM", "CommentM", "Comment", OpensMenu},
        {"CommentM", "CommentDeleteM", "Delete", [](DrawForm& f) { DrawingWindowHost::Get().DeleteSelectedNodes(f, TMark::Comment); }},
        {"NodesM", "LogM", "Log", OpensMenu},
        {"LogM", "LogDeleteM", "Delete", [](DrawForm& f) { DrawingWindowHost::Get().DeleteSelectedNodes(f, TMark::Log); }},
    };

    for (const Entry& entry : Tree) {
        // The last argument marks a menu: "FileM" has a name and no command, so it is true;
        // "SaveScenarioM" has both and a separator has neither, so it is false for them.
        QAction* item = m_menuTree.Add(entry.parent, entry.name, entry.caption, entry.name && !entry.run);
        // The command pointer is copied into the slot. CatchModelErrors surrounds the call because
        // commands can throw, as SetNodeNotReady does for a missing node, and the exception must
        // not escape into Qt's event handling.
        if (item)
            connect(item, &QAction::triggered, this, [this, run = entry.run] { CatchModelErrors([&] { run(*this); }); });
    }
    // Added after the table, so Edges follows Nodes, and Zoom, Types, Window and Help come last.
    AddSharedMenus(SharedMenus::Edges);
    AddSharedMenus(SharedMenus::ZoomTypesWindowHelp);
}

// ---- Node commands ----------------------------------------------------------------

void DrawForm::ActivityZoomM_Click()
{
    // Node numbers start above 0; NodeRemoved sets CurrentNode to -1 when the current node goes.
    if (CurrentNode <= 0)
        return;
    const std::shared_ptr<LabelsD> node = NodeAt(CurrentNode);
    if (!node)
        return;
    // Null when the node is no activity, and also when its record is absent or of another class;
    // each of these ends at the message below.
    const auto* activity = node->NodeType() == TMark::Activity
        ? dynamic_cast<const ActivityProperties*>(node->Properties().get())
        : nullptr;
    // Type 0 counts as set; only a negative Act_Type means that none was chosen.
    if (activity && activity->Act_Type >= 0) {
        // The slot number in Tag and the node's index together tell the host which activity of
        // which canvas to zoom.
        DrawingWindowHost::Get().ZoomActivity(Tag.toInt(), CurrentNode);
        return;
    }
    prompts().message(QStringLiteral("Please set the activity's type!!"), QString(), MsgIcon::Information,
                      MsgButtons::OK);
}

void DrawForm::CreateFromLDLM_Click()
{
    NodeCommand(TMark::Activity, [this] {
        // The cast shares ownership of the node's own record and makes no copy, so whatever
        // changes it through this pointer changes the node's data. A missing record, or one of
        // another class, gives null and is reported as an error instead of being handed on.
        const auto record = std::dynamic_pointer_cast<ActivityProperties>(NodeAt(CurrentNode)->Properties());
        if (!record)
            throw ModelError(ModelError::Kind::MissingItem,
                             QStringLiteral("The activity %1 has no record.").arg(CurrentNode));
        DrawingWindowHost::Get().LDLCreate(record);
    });
}
