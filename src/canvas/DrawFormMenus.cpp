// The canvas window's menus and the commands behind them.

#include "canvas/DrawForm.h"

#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "ldl/LDLForm.h"
#include "metrics/ExportScenarioText.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "platform/Prompts.h"
#include "shell/AboutForm.h"
#include "shell/MDIForm1.h"
#include "shell/MainFunctions.h"
#include "shell/MenuHandlers.h"
#include "zoomview/ZoomActivity.h"

#include "TMark.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

void DrawForm::buildMenus()
{
    using Run = void (*)(DrawForm&);
    // The menu tree in display order: a menu (no command) under its parent
    // menu, or the menu bar when it has none; an item with its command; a
    // separator without a name. Captions as the program has always shown them.
    struct Entry {
        const char* parent;
        const char* name;
        const char* caption;
        Run run;
    };
    static constexpr Run OpensMenu = nullptr;
    static const Entry Tree[] = {
        {nullptr, "FileM", "File", OpensMenu},
        {"FileM", "NewScenarioM", "New Scenario", [](DrawForm&) { NewScenario(QString()); }},
        {"FileM", "LoadScenarioM", "Load Scenario", [](DrawForm&) { ChooseScenarioToLoad(); }},
        {"FileM", nullptr, nullptr, nullptr},
        {"FileM", "SaveScenarioM", "Save Scenario", [](DrawForm&) { SaveActiveScenario(); }},
        {"FileM", "SaveScenarioAsM", "Save Scenario As ...", [](DrawForm&) { SaveScenarioAs(); }},
        {"FileM", "PrintScenarioM", "Print", [](DrawForm&) { PrintScenario(); }},
        {"FileM", nullptr, nullptr, nullptr},
        {"FileM", "ExportTxtM", "Export To Text", [](DrawForm& f) { ExportScenarioText(f); }},
        {"FileM", nullptr, nullptr, nullptr},
        {"FileM", "CloseScenarioM", "Close Sceanario", [](DrawForm&) { CloseScenario(); }},

        {nullptr, "NodesM", "Nodes", OpensMenu},
        {"NodesM", "RecordSetM", "RecordSet", OpensMenu},
        {"RecordSetM", "RecordSetNotReadyM", "Mark As Not Ready",
         [](DrawForm& f) { f.NodeCommand(TMark::Recordset, [&f] { SetNodeNotReady(f, f.CurrentNode); }); }},
        {"RecordSetM", "RecordSetDeleteM", "Delete", [](DrawForm& f) { DeleteSelectedNodes(f, TMark::Recordset); }},
        {"RecordSetM", "RecordSetPropertiesM", "Properties",
         [](DrawForm& f) { f.NodeCommand(TMark::Recordset, ShowRecordSetProperties); }},
        {"NodesM", "ActivityM", "Activity", OpensMenu},
        {"ActivityM", "ActivityZoomM", "Activity Zoom", [](DrawForm& f) { f.ActivityZoomM_Click(); }},
        {"ActivityM", "ActivityNotReadyM", "Mark As Not Ready",
         [](DrawForm& f) { f.NodeCommand(TMark::Activity, [&f] { SetNodeNotReady(f, f.CurrentNode); }); }},
        {"ActivityM", "ActivityDeleteM", "Delete", [](DrawForm& f) { DeleteSelectedNodes(f, TMark::Activity); }},
        {"ActivityM", "CreateFromLDLM", "Generate From LDL", [](DrawForm& f) { f.CreateFromLDLM_Click(); }},
        {"ActivityM", "ActivityPropertiesM", "Properties",
         [](DrawForm& f) { f.NodeCommand(TMark::Activity, ShowActivityProperties); }},
        {"NodesM", "CommentM", "Comment", OpensMenu},
        {"CommentM", "CommentDeleteM", "Delete", [](DrawForm& f) { DeleteSelectedNodes(f, TMark::Comment); }},
        {"NodesM", "LogM", "Log", OpensMenu},
        {"LogM", "LogDeleteM", "Delete", [](DrawForm& f) { DeleteSelectedNodes(f, TMark::Log); }},

        {nullptr, "EdgesM", "Edges", OpensMenu},
        {"EdgesM", "EdgeAngleM", "Set Angle", OpensMenu},
        {"EdgeAngleM", "EdgeAngleNoneM", "None", [](DrawForm& f) { f.EdgeAngle_Click(AngleNone); }},
        {"EdgeAngleM", "EdgeAngleStraightM", "Straight", [](DrawForm& f) { f.EdgeAngle_Click(AngleStraight); }},
        {"EdgeAngleM", "EdgeAngleVerticalDownM", "Vertical Down",
         [](DrawForm& f) { f.EdgeAngle_Click(AngleVerticalDown); }},
        {"EdgeAngleM", "EdgeAngleVerticalUpM", "Vertical Up", [](DrawForm& f) { f.EdgeAngle_Click(AngleVerticalUp); }},
        {"EdgesM", "EdgeDeleteM", "Delete", [](DrawForm& f) { f.EdgeDeleteM_Click(); }},

        {nullptr, "ZoomM", "Zoom", OpensMenu},
        {"ZoomM", "ZoomInM", "Zoom In", [](DrawForm& f) { f.ZoomM_Click(true); }},
        {"ZoomM", "ZoomOutM", "Zoom Out", [](DrawForm& f) { f.ZoomM_Click(false); }},

        {nullptr, "TypesM", "Types", OpensMenu},
        {"TypesM", "ShowDataTypesM", "Show Data Types", [](DrawForm&) { OpenDataTypesWindow(); }},
        {"TypesM", "ShowFunctionTypesM", "Show Function Types", [](DrawForm&) { OpenFunctionTypesWindow(); }},
        {"TypesM", "ShowActivityTypesM", "Show Activity Types", [](DrawForm&) { OpenActivityTypesWindow(); }},

        {nullptr, "WindowM", "Window", OpensMenu},

        {nullptr, "HelpM", "Help", OpensMenu},
        {"HelpM", "HelpETLM", "Help In Flowplan", [](DrawForm&) { ShowHelp(); }},
        {"HelpM", "HelpAboutM", "About Flowplan", [](DrawForm&) { ShowAboutForm(); }},
    };

    for (const Entry& entry : Tree) {
        QAction* item = m_menuTree.Add(*this, entry.parent, entry.name, entry.caption, entry.name && !entry.run);
        if (item)
            connect(item, &QAction::triggered, this, [this, run = entry.run] { CatchModelErrors([&] { run(*this); }); });
    }
    QMenu* windows = Menu(QStringLiteral("WindowM"));
    connect(windows, &QMenu::aboutToShow, this, [this] { CatchModelErrors([&] { WindowM_AboutToShow(); }); });
}

QList<QMenu*> DrawForm::MenuBarMenus() const { return m_menuTree.BarMenus(); }

QMenu* DrawForm::Menu(const QString& name) const { return m_menuTree.Menu(name); }

QAction* DrawForm::MenuItem(const QString& name) const { return m_menuTree.Item(name); }

// ---- Node commands ----------------------------------------------------------------

void DrawForm::ActivityZoomM_Click()
{
    if (CurrentNode <= 0)
        return;
    const std::shared_ptr<LabelsD> node = NodeAt(CurrentNode);
    if (!node)
        return;
    const auto* activity = node->NodeType() == TMark::Activity
        ? dynamic_cast<const ActivityProperties*>(node->Properties().get())
        : nullptr;
    if (activity && activity->Act_Type >= 0) {
        ZoomActivity(Tag.toInt(), CurrentNode);
        return;
    }
    prompts().message(QStringLiteral("Please set the activity's type!!"), QString(), MsgIcon::Information,
                      MsgButtons::OK);
}

void DrawForm::CreateFromLDLM_Click()
{
    NodeCommand(TMark::Activity, [this] {
        const auto record = std::dynamic_pointer_cast<ActivityProperties>(NodeAt(CurrentNode)->Properties());
        if (!record)
            throw ModelError(ModelError::Kind::MissingItem,
                             QStringLiteral("The activity %1 has no record.").arg(CurrentNode));
        LDLForm::LDLCreate(record, false);
    });
}

// ---- Edge commands -----------------------------------------------------------------

void DrawForm::EdgeAngle_Click(int angle)
{
    if (CurrentEdge <= 0)
        return;
    if (const std::shared_ptr<LinesD> edge = Lines().Item(QString::number(CurrentEdge)))
        edge->setAngle(angle);
}

void DrawForm::EdgeDeleteM_Click()
{
    // The selected edges go, whichever edge was pressed.
    if (CurrentEdge > 0)
        DeleteSelectedEdges(*this);
}

// ---- Zoom and windows ----------------------------------------------------------------

void DrawForm::ZoomM_Click(bool zoomIn)
{
    MDIForm1& main = MDIForm1::Instance();
    if (!main.ActiveForm())
        return;
    const double ratio = main.GetRatio(zoomIn ? QStringLiteral("IN") : QStringLiteral("OUT"));
    main.Zoom(zoomIn, ratio);
}

void DrawForm::WindowM_AboutToShow()
{
    QMenu* menu = Menu(QStringLiteral("WindowM"));
    menu->clear();
    const QMdiArea& area = MDIForm1::Instance().MdiArea();
    int number = 0;
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (sub->isHidden())
            continue;
        QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(title));
        item->setCheckable(true);
        item->setChecked(sub == area.currentSubWindow());
        connect(item, &QAction::triggered, this, [window = QPointer<QMdiSubWindow>(sub)] {
            if (window && window->mdiArea())
                window->mdiArea()->setActiveSubWindow(window);
        });
    }
}
