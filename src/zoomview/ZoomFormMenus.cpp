// The zoom window's menus and the commands behind them.

#include "zoomview/ZoomForm.h"

#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "shell/MenuHandlers.h"

#include "TMark.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

void ZoomForm::buildMenus()
{
    using Run = void (*)(ZoomForm&, bool checked);
    // The menu tree in display order: a menu (no command) under its parent
    // menu, or the menu bar when it has none; an item with its command; a
    // separator without a name. A checkable item's command gets its state
    // after the click.
    struct Entry {
        const char* parent;
        const char* name;
        const char* caption;
        Run run;
        bool checkable = false;
    };
    static constexpr Run OpensMenu = nullptr;
    static const Entry Tree[] = {
        {nullptr, "FileM", "File", OpensMenu},
        {"FileM", "NewScenarioM", "New Scenario", [](ZoomForm&, bool) { NewScenario(QString()); }},
        {"FileM", "LoadScenarioM", "Load Scenario", [](ZoomForm&, bool) { ChooseScenarioToLoad(); }},
        {"FileM", nullptr, nullptr, nullptr},
        {"FileM", "SaveChangesM", "Save Changes", [](ZoomForm& f, bool) { f.SaveChanges(); }},
        {"FileM", "PrintZoomM", "Print", [](ZoomForm&, bool) { PrintScenario(); }},
        {"FileM", "CloseZoomingM", "Close Zooming", [](ZoomForm& f, bool) { f.CloseWindow(); }},

        {nullptr, "NodesM", "Nodes", OpensMenu},
        {"NodesM", "RecordSetM", "RecordSet", OpensMenu},
        {"RecordSetM", "RecordSetExpandedM", "Expanded",
         [](ZoomForm& f, bool checked) { f.RecordSetExpandedM_Click(!checked); }, true},
        {"NodesM", "ActivityM", "Activity", OpensMenu},
        {"ActivityM", "ActivityExpandedM", "Expanded",
         [](ZoomForm& f, bool checked) { f.ActivityExpandedM_Click(!checked); }, true},
        {"NodesM", "FunctionM", "Function", OpensMenu},
        {"FunctionM", "FunctionExpandedM", "Expanded",
         [](ZoomForm& f, bool checked) { f.FunctionExpandedM_Click(!checked); }, true},

        {nullptr, "EdgesM", "Edges", OpensMenu},
        {nullptr, "ViewM", "View", OpensMenu},
        {nullptr, "ZoomM", "Zoom", OpensMenu},
        {nullptr, "TypesM", "Types", OpensMenu},
        {nullptr, "WindowM", "Window", OpensMenu},
        {nullptr, "HelpM", "Help", OpensMenu},
    };

    for (const Entry& entry : Tree) {
        QAction* item =
            m_menuTree.Add(*this, entry.parent, entry.name, entry.caption, entry.name && !entry.run, entry.checkable);
        if (item)
            connect(item, &QAction::triggered, this,
                    [this, run = entry.run](bool checked) { CatchModelErrors([&] { run(*this, checked); }); });
    }
}

namespace {

// The node an "Expanded" item acts on: CurrentNode when it has the item's
// node type. The click itself changes no check mark; the command sets it.
std::shared_ptr<LabelsD> ExpandedItemNode(const ZoomForm& zoom, QAction& item, bool wasTicked, int nodeType)
{
    item.setChecked(wasTicked);
    if (zoom.CurrentNode <= 0)
        return nullptr;
    std::shared_ptr<LabelsD> node = zoom.Labels().Item(QString::number(zoom.CurrentNode));
    return node && node->NodeType() == nodeType ? node : nullptr;
}

} // namespace

void ZoomForm::ActivityExpandedM_Click(bool wasTicked)
{
    QAction* item = MenuItem(QStringLiteral("ActivityExpandedM"));
    const std::shared_ptr<LabelsD> node = ExpandedItemNode(*this, *item, wasTicked, TMark::Activity);
    if (!node)
        return;
    const auto* record = dynamic_cast<const ActivityProperties*>(node->Properties().get());
    const int zoomPosition = record ? record->ZoomPosition : ZoomPositionNone;
    if (wasTicked) {
        // The zoomed activity is never collapsed: the zoom closes instead.
        if (zoomPosition == ZoomPositionZoomed) {
            CloseWindow();
            return;
        }
        item->setChecked(false);
        CollapseActivity(node->Index());
        return;
    }
    item->setChecked(true);
    switch (zoomPosition) {
    case ZoomPositionZoomed: ExpandActivity(node->Index()); break;
    case ZoomPositionFeeding: ExpandActivityOutputs(node->Index()); break;
    case ZoomPositionFed: ExpandActivityInputs(node->Index()); break;
    default: break;
    }
    node->setExpanded(true);
}

void ZoomForm::RecordSetExpandedM_Click(bool wasTicked)
{
    QAction* item = MenuItem(QStringLiteral("RecordSetExpandedM"));
    const std::shared_ptr<LabelsD> node = ExpandedItemNode(*this, *item, wasTicked, TMark::Recordset);
    if (!node)
        return;
    if (wasTicked) {
        item->setChecked(false);
        CollapseRecordSet(node->Index());
        return;
    }
    item->setChecked(true);
    if (QMdiSubWindow* sub = SubWindow())
        sub->showNormal();
    ExpandRecordSet(node->Index());
}

void ZoomForm::FunctionExpandedM_Click(bool wasTicked)
{
    QAction* item = MenuItem(QStringLiteral("FunctionExpandedM"));
    const std::shared_ptr<LabelsD> node = ExpandedItemNode(*this, *item, wasTicked, TMark::Function_);
    if (!node)
        return;
    if (wasTicked) {
        item->setChecked(false);
        CollapseFunction(node->Index());
        return;
    }
    item->setChecked(true);
    ExpandFunction(node->Index());
}
