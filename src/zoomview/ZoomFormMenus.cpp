// The zoom window's menus and the commands behind them.

#include "zoomview/ZoomForm.h"

#include "canvas/DrawingWindowHost.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesD.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "zoomview/RelationshipViews.h"

#include "TMark.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

// Turns static tables into the window's menus and holds the handlers of the three "Expanded"
// items. Each table row or node kind becomes an entry of m_menuTree, and a click travels from
// QAction::triggered through CatchModelErrors to the row's command. The node commands act on
// CurrentNode or the selection at the time of the click, so one set of items serves both the menu
// bar and the popups. The calls that add menus run in the order the menu bar shows them: File,
// Nodes, Edges, View, then the shared rest.
void ZoomForm::buildMenus()
{
    using Run = void (*)(ZoomForm&, bool checked);
    // The menu tree in display order: a menu (no command) under its parent
    // menu, or the menu bar when it has none; an item with its command; a
    // separator without a name. A checkable item's command gets its state
    // after the click; ticked items carry their mark when the window loads.
    struct Entry {
        const char* parent;
        const char* name;
        const char* caption;
        Run run;
        bool checkable = false;
        // Has an effect only together with checkable, since QAction ignores setChecked on an item
        // that is not checkable.
        bool ticked = false;
    };
    // A null command on a named entry is what marks it as a menu; the name keeps the tables
    // readable.
    static constexpr Run OpensMenu = nullptr;
    static const Entry Tree[] = {
        {nullptr, "FileM", "File", OpensMenu},
        {"FileM", "NewScenarioM", "New Scenario", [](ZoomForm&, bool) { DrawingWindowHost::Get().NewScenario(QString()); }},
        {"FileM", "LoadScenarioM", "Load Scenario", [](ZoomForm&, bool) { DrawingWindowHost::Get().ChooseScenarioToLoad(); }},
        {"FileM", nullptr, nullptr, nullptr},
        {"FileM", "SaveChangesM", "Save Changes", [](ZoomForm& f, bool) { f.SaveChanges(); }},
        {"FileM", "PrintZoomM", "Print", [](ZoomForm&, bool) { DrawingWindowHost::Get().PrintScenario(); }},
        {"FileM", "CloseZoomingM", "Close Zooming", [](ZoomForm& f, bool) { f.CloseWindow(); }},
    };
    const auto addEntries = [this](const auto& entries) {
        for (const Entry& entry : entries) {
            // The fourth argument says "this is a menu": true for "FileM" (a name, no command),
            // false for "SaveChangesM" (both) and for a separator (neither).
            QAction* item = m_menuTree.Add(entry.parent, entry.name, entry.caption, entry.name && !entry.run,
                                           entry.checkable);
            // A null run must not be connected, because the click would call through it; entries
            // for which Add answers no action stop here.
            if (!item)
                continue;
            // setChecked emits toggled but not triggered, so setting the initial mark runs no
            // command.
            item->setChecked(entry.ticked);
            connect(item, &QAction::triggered, this,
                    [this, run = entry.run](bool checked) { CatchModelErrors([&] { run(*this, checked); }); });
        }
    };
    addEntries(Tree);

    // The node kinds' menus, each also the popup of its nodes, their items
    // named after them ("RecordSetM": "RecordSetExpandedM", "RecordSetNotReadyM"...).
    // "Mark As Not Ready" and "Properties" act on CurrentNode when it has the
    // kind; "Delete" on the selected nodes of the kind.
    using Expand = void (ZoomForm::*)(bool wasTicked);
    // The stem serves three times: "Constant" captions the submenu, names it "ConstantM" and
    // begins its items' names, as in "ConstantNotReadyM". Menu and MenuItem look these names up,
    // so a changed stem breaks those lookups.
    struct Kind {
        const char* stem;
        int nodeType;
        Expand expanded; // null: no "Expanded" item
        bool deletable;
    };
    static const Kind Kinds[] = {
        {"RecordSet", TMark::Recordset, &ZoomForm::RecordSetExpandedM_Click, false},
        {"Activity", TMark::Activity, &ZoomForm::ActivityExpandedM_Click, false},
        {"Function", TMark::Function_, &ZoomForm::FunctionExpandedM_Click, true},
        {"Constant", TMark::Constant, nullptr, true},
        {"Attribute", TMark::Attribute_, nullptr, true},
        {"Parameter", TMark::Parameter, nullptr, true},
    };
    m_menuTree.Add(nullptr, "NodesM", "Nodes", true);
    for (const Kind& kind : Kinds) {
        const QByteArray menu = QByteArray(kind.stem) + "M";
        const auto add = [&](const char* suffix, const char* caption, bool checkable, auto run) {
            const QByteArray name = QByteArray(kind.stem) + suffix;
            QAction* item = m_menuTree.Add(menu.constData(), name.constData(), caption, false, checkable);
            connect(item, &QAction::triggered, this,
                    [this, run](bool checked) { CatchModelErrors([&] { run(checked); }); });
        };
        const int type = kind.nodeType;
        m_menuTree.Add("NodesM", menu.constData(), kind.stem, true);
        // Qt has already toggled the item when triggered arrives, so the state before the click is
        // the opposite: a ticked item arrives as checked false and the handler gets wasTicked
        // true, which collapses.
        if (kind.expanded)
            add("ExpandedM", "Expanded", true,
                [this, click = kind.expanded](bool checked) { (this->*click)(!checked); });
        add("NotReadyM", "Mark As Not Ready", false,
            [this, type](bool) { NodeCommand(type, [this] { SetNodeNotReady(*this, CurrentNode); }); });
        if (kind.deletable)
            add("DeleteM", "Delete", false, [this, type](bool) { DrawingWindowHost::Get().DeleteSelectedNodes(*this, type); });
        add("PropertiesM", "Properties", false,
            [this, type](bool) { NodeCommand(type, [this, type] { RunProperties(PropertiesCommand(type)); }); });
    }

    AddSharedMenus(SharedMenus::Edges);
    static const Entry ViewTree[] = {
        {nullptr, "ViewM", "View", OpensMenu},
        {"ViewM", "ViewRelationshipsM", "Relationships", OpensMenu},
        {"ViewRelationshipsM", "ViewPartOfM", "Part Of",
         [](ZoomForm& f, bool on) { ShowRelationships(f, EdgeTypePartOf, on); }, true, true},
        {"ViewRelationshipsM", "ViewInstanceOfM", "Instance Of",
         [](ZoomForm& f, bool on) { ShowRelationships(f, EdgeTypeInstanceOf, on); }, true},
        {"ViewRelationshipsM", "ViewRegulatorM", "Regulator",
         [](ZoomForm& f, bool on) { ShowRelationships(f, EdgeTypeRegulator, on); }, true, true},
        {"ViewRelationshipsM", "ViewProviderM", "Provider",
         [](ZoomForm& f, bool on) { ShowRelationships(f, EdgeTypeProvider, on); }, true, true},
        {"ViewRelationshipsM", "ViewDerivedM", "Derived Provider",
         [](ZoomForm& f, bool on) { ShowRelationships(f, EdgeTypeDerived, on); }, true},
        {"ViewM", "ViewAttributesM", "Show Only Attributes",
         [](ZoomForm& f, bool on) { SetNonAttributeNodesVisible(f, !on); }, true},
    };
    // Part Of, Regulator and Provider start ticked, Instance Of and Derived Provider unticked.
    // "Show Only Attributes" passes the inverse of its mark: ticking it calls
    // SetNonAttributeNodesVisible with false.
    addEntries(ViewTree);
    AddSharedMenus(SharedMenus::ZoomTypesWindowHelp);
}

namespace {

// The node an "Expanded" item acts on: CurrentNode when it has the item's
// node type. The click itself changes no check mark; the command sets it.
std::shared_ptr<LabelsD> ExpandedItemNode(const ZoomForm& zoom, QAction& item, bool wasTicked, int nodeType)
{
    // Undoes Qt's own toggle first, so that a click with no fitting node leaves the mark as it
    // was.
    item.setChecked(wasTicked);
    if (zoom.CurrentNode <= 0)
        return nullptr;
    // The index may no longer belong to a node, hence the null check before the type is compared.
    std::shared_ptr<LabelsD> node = zoom.Labels().Item(QString::number(zoom.CurrentNode));
    return node && node->NodeType() == nodeType ? node : nullptr;
}

} // namespace

// Restores the mark, finds the node, then collapses or expands it according to the mark before the
// click. What an expansion shows depends on the record's ZoomPosition; a node without an activity
// record counts as being at no place.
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
            // The item is still ticked here, so answering Cancel to the closing question leaves
            // both the mark and the expanded activity as they were.
            CloseWindow();
            return;
        }
        item->setChecked(false);
        CollapseActivity(node->Index());
        return;
    }
    item->setChecked(true);
    ExpandActivityAt(node->Index(), zoomPosition);
    // Showing just the inputs or outputs does not mark the node, so it is marked here. An activity
    // at no place is marked too, although no members appear.
    node->setExpanded(true);
}

// Unlike the activity's handler, this one leaves the node's Expanded to ExpandRecordSet and
// CollapseRecordSet, which set it themselves.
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
    // Brings a maximized or minimized sub-window back to its normal size before the attribute
    // nodes are laid out.
    if (QMdiSubWindow* sub = SubWindow())
        sub->showNormal();
    ExpandRecordSet(node->Index());
}

// Collapsing gives the shown inputs and outputs back to the function's record; expanding lays them
// out as nodes again. Both calls also update the node's Expanded.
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
