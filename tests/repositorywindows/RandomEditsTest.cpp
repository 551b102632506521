// Seeded random edits of a stored scenario through the windows' own
// commands: the paths of the editing-paths table, each drawn at random with
// its target chosen at random among what the scenario holds, every window
// closed again after it. Every so many actions the scenario is saved with the
// tool bar's Save, closed and loaded through the scenario dialog, and what is
// loaded must be what was in memory before the Save, LDL program included;
// the loaded canvas carries on.
//
// The pointer's way to a node pressed (to select, edit, resize it or start an
// edge) is drawn too: straight over it, no move at all (as on X after another
// window came forward under a resting pointer), or over another node of the
// window last; whatever opens on a double click must open on the node pressed.
//
// Between the edits the user works the windows' frames: a child's system
// menu items and the buttons a maximised child has in the menu bar, Ctrl+F6
// to the next child and Ctrl+F4 to close one (a second canvas stands beside
// the scenario's for them), and the tool palettes docked; after each, the
// tool bar's commands must agree with the active child's own.
//
// Three fixed seeds run in the suite on both databases, one test each. For
// more, or longer runs:
//   VELKOR_RANDOM_EDITS_SEEDS       seeds to run instead of the fixed ones, "7,8,9"
//   VELKOR_RANDOM_EDITS_ACTIONS     actions per seed (default 300)
//   VELKOR_RANDOM_EDITS_EVERY       actions between two round trips (default 30)
//   VELKOR_RANDOM_EDITS_STEP_LIMIT  seconds one action (or round trip) may take
//                                   before the run is taken for hung (default 120)
// A failure names the seed, the action and every action taken before it; the
// same seed takes the same actions again. An action that does not return
// within the limit ends the process with a failure, naming the same.

#include "ChildFrameInput.h"
#include "EditingWindows.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/MemberListView.h"
#include "editors/RecordSetProp.h"
#include "editors/TreeWidgetNodes.h"
#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/MDIForm1.h"
#include "shell/ToolBarEnableFunctions.h"
#include "shell/ToolPalettes.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// The fixed seeds, and the run's lengths.
const unsigned kFixedSeeds[] = {11, 23, 42};

struct RandomRun {
    std::vector<unsigned> seeds; // from the environment; none: the fixed ones
    int actions = 300;
    int every = 30;
    std::chrono::seconds stepLimit{120};
};

RandomRun RunFromEnvironment()
{
    RandomRun run;
    if (const int limit = qEnvironmentVariableIntValue("VELKOR_RANDOM_EDITS_STEP_LIMIT"); limit > 0)
        run.stepLimit = std::chrono::seconds(limit);
    for (const QString& seed : qEnvironmentVariable("VELKOR_RANDOM_EDITS_SEEDS").split(u',', Qt::SkipEmptyParts))
        run.seeds.push_back(seed.trimmed().toUInt());
    if (const int actions = qEnvironmentVariableIntValue("VELKOR_RANDOM_EDITS_ACTIONS"); actions > 0)
        run.actions = actions;
    if (const int every = qEnvironmentVariableIntValue("VELKOR_RANDOM_EDITS_EVERY"); every > 0)
        run.every = every;
    return run;
}

// Ends the process when a step of the run does not return within the
// limit: a step whose handling never returns (a layout that never settles,
// a loop) fails the run, naming the seed and the steps before it, instead of
// blocking the suite. It waits aside while the steps return.
class StepWatchdog {
public:
    explicit StepWatchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { Watch(); }) {}
    ~StepWatchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    StepWatchdog(const StepWatchdog&) = delete;
    StepWatchdog& operator=(const StepWatchdog&) = delete;

    // The step under way and what tells of it; the steps before it are read
    // only if it hangs, while the run is stuck in it.
    void Begin(std::string step, const QStringList& before)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_step = std::move(step);
            m_before = &before;
            m_deadline = std::chrono::steady_clock::now() + m_limit;
        }
        m_changed.notify_all();
    }
    void End()
    {
        const std::lock_guard lock(m_mutex);
        m_deadline.reset();
    }

private:
    void Watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopped) {
            if (!m_deadline) {
                m_changed.wait(lock);
                continue;
            }
            const auto deadline = *m_deadline;
            if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout && m_deadline == deadline) {
                std::fprintf(stderr, "%s did not return within %lld s; the actions before it:\n%s\n",
                             m_step.c_str(), static_cast<long long>(m_limit.count()),
                             m_before->join(u'\n').toLocal8Bit().constData());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    std::string m_step;
    const QStringList* m_before = nullptr;
    bool m_stopped = false;
    std::thread m_thread; // last: it starts watching once the rest is there
};

// The boxes a user's edit may bring whichever target it chose: the windows
// refusing what does not fit, and telling of inputs left without a provider.
bool RefusalOrNotice(const PromptCall& box)
{
    static const char* const texts[] = {
        "This Relationship Is Not Valid",
        "THERE IS ALLREADY ONE OTHER",
        "Activity Type's Members Cannot Be Deleted",
        "An Input With The Same Name Allready Exists",
        "An Output With The Same Name Allready Exists",
        "A Parameter With The Same Name Allready Exists",
        "THIS LINE ALLREADY EXISTS!!",
        "A NODE WITH THE SAME NAME ALLREADY EXISTS!!",
    };
    for (const char* text : texts)
        if (box.text.startsWith(QLatin1String(text)))
            return true;
    return box.title == QLatin1String("INPUTS WITHOUT PROVIDER");
}

class RandomEdits : public EditingWindowsTest {
protected:
    using Action = std::function<QString()>;
    struct Drawn {
        const char* name;
        int weight;
        Action act; // what it did, or empty when it found nothing to do
    };

    void Run(unsigned seed, int actions, int every, std::chrono::seconds stepLimit);

    // ---- Random choices --------------------------------------------------------------
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    template <typename T>
    const T& PickOf(const std::vector<T>& items)
    {
        return items[std::size_t(Pick(int(items.size())))];
    }
    bool Chance(int percent) { return Pick(100) < percent; }
    QString Fresh(const char* stem) { return s(stem) + QString::number(++m_names); }

    // The canvas's nodes of the type (0: any), by name.
    QStringList Nodes(int nodeType = 0);
    QStringList TypedActivities();
    // A point of the canvas where a node of that size, centred on it, meets none.
    std::optional<QPointF> FreeSpot(DrawingWindow& window, double width, double height, double bottom);

    // ---- The actions -----------------------------------------------------------------
    std::vector<Drawn> Actions();
    QString InActivityEditor(const std::function<QString(ActivityEditorWindow&)>& step);
    QString InRecordSetEditor(const std::function<QString(RecordSetProp&)>& step);
    // Steps on a zoom of a typed activity, applied with "Close Zooming" or
    // "Save Changes"; no steps given: one to three drawn at random.
    QString InZoom(const std::function<QString(ZoomForm&, const QString&)>& steps = {});

    // Editor steps; each answers what it did.
    QString TakeFromTree(ActivityEditorWindow& editor, bool graph);
    QString GiveBackRow(ActivityEditorWindow& editor, bool withDeleteKey);
    QString SendInput(ActivityEditorWindow& editor);
    QString MoveRow(ActivityEditorWindow& editor);
    QString RenameMemberRow(ActivityEditorWindow& editor);
    QString DropOnRow(ActivityEditorWindow& editor);
    // A row of the list the editor shows that stands for a member; null when none.
    MemberRow* RandomRow(ActivityEditorWindow& editor, int list, bool removableOnly);

    // Zoom steps.
    QString ZoomStep(ZoomForm& zoom, const QString& activity);
    QString RenameRecordSetAttribute(ZoomForm& zoom);

    // Canvas steps.
    QString PlaceRandomRecordSet();
    QString PlaceRandomActivity();
    QString MoveRandomNode();
    // A second window of the scenario, edited; the first edited and saved;
    // the second's save refused, storing nothing; the second closed.
    QString InSecondWindow();
    // The scenario renamed in the scenario dialog while its window is open;
    // the window edited and saved, which the rename must not refuse; the
    // stored name put back.
    QString RenameInScenarioDialog();

    // The way is drawn at random, and noted for the action's line.
    void PointerToPress(DrawingWindow& window, const LabelsD& node, QPoint at) override;

    // ---- The windows' frames, the keys between children and the palettes ----------
    // Each leaves the scenario's canvas the child worked on again, normal and
    // where the editing steps want it, as the user brings it back.
    // An item its frame offers as it stands, chosen at random: one of its
    // system menu's (Move and Size with the arrow keys, then Return or
    // Escape) or a button the maximised child has in the menu bar. Answers
    // what it did; empty when none is offered. An item that did not act
    // fails the step, with what the frame showed.
    QString FrameItem(QMdiSubWindow& sub);
    // The item of the child's system menu chosen as the user chooses it; a
    // menu that did not open or an item not taken fails the step, as does a
    // child left in another state than the item gives.
    void Choose(QMdiSubWindow& sub, const char* item);
    // A frame item of the scenario's canvas or of the other canvas.
    QString FrameAction();
    // Ctrl+F6 from child to child until the scenario's canvas is active again.
    QString CycleChildren();
    // Ctrl+F4 on the other canvas, or on the scenario's: its question kept
    // it, or it closed and is loaded again, its last stored state.
    QString CloseChildWithKeys();
    // The activity editor open on an activity of the canvas, maximised or
    // not: the canvas's buttons in the menu bar, its icon and its keys
    // pressed meanwhile reach it no more than its own frame does; the other
    // canvas's frame items work meanwhile.
    QString FramesUnderEditor();
    // A tool palette, floated out of its band where it is not, docked left,
    // right, down or up (back into the bar) from its Docking menu.
    QString DockPalette();
    // The canvas beside the scenario's, opened when first wanted.
    DrawForm& Aside();
    // The canvas made the active child again, as the user chooses it, and
    // shown normal at the place the editing steps expect.
    void BackTo(DrawForm& canvas);
    // Keys typed in the main window, where the active child owns the focus.
    void TypeKeys(QKeyCombination keys);
    // The tool bar's Save and Print are on exactly when the active child's
    // own Save and Print are; the menu bar shows that child's menus; and the
    // active child is the one in sight, no other child above it.
    void ExpectToolBarAgrees(const QString& after);

    std::mt19937 m_random;
    int m_names = 0;
    QStringList m_pointerWays; // of the action's presses, when not straight
    QPointer<DrawForm> m_aside;
};

QStringList RandomEdits::Nodes(int nodeType)
{
    QStringList names;
    for (const auto& node : Canvas().Labels())
        if (nodeType == 0 || node->NodeType() == nodeType)
            names << node->KeyName();
    return names;
}

QStringList RandomEdits::TypedActivities()
{
    QStringList names;
    for (const auto& node : Canvas().Labels())
        if (const auto* activity = dynamic_cast<const ActivityProperties*>(node->Properties().get());
            activity && node->NodeType() == TMark::Activity && activity->Act_Type >= 0)
            names << node->KeyName();
    return names;
}

std::optional<QPointF> RandomEdits::FreeSpot(DrawingWindow& window, double width, double height, double bottom)
{
    constexpr double margin = 300;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const double x = 1500 + 150 * Pick(int((14000 - 1500) / 150));
        const double y = 1000 + 150 * Pick(int((bottom - 1000) / 150));
        const QRectF wanted(x - width / 2 - margin, y - height / 2 - margin, width + 2 * margin, height + 2 * margin);
        bool free = true;
        for (const auto& node : window.Labels())
            if (wanted.intersects(QRectF(node->Left(), node->Top(), node->Width(), node->Height())))
                free = false;
        // Nor over an edge's boxes, which take the click.
        for (const auto& edge : window.Lines())
            for (const QPointF end : {QPointF(edge->X1(), edge->Y1()), QPointF(edge->X2(), edge->Y2())})
                if (wanted.contains(end))
                    free = false;
        if (free)
            return QPointF(x, y);
    }
    return std::nullopt;
}

void RandomEdits::PointerToPress(DrawingWindow& window, const LabelsD& node, QPoint at)
{
    std::vector<std::shared_ptr<LabelsD>> others;
    for (const auto& other : window.Labels())
        if (other.get() != &node && other->Visible())
            others.push_back(other);
    switch (Pick(3)) {
    case 0:
        EditingWindowsTest::PointerToPress(window, node, at);
        return;
    case 1:
        m_pointerWays << s("no move to ") + node.KeyName();
        return;
    default:
        if (others.empty()) {
            EditingWindowsTest::PointerToPress(window, node, at);
            return;
        }
        const std::shared_ptr<LabelsD>& other = PickOf(others);
        PointerOver(window, *other);
        m_pointerWays << s("%1 after %2").arg(node.KeyName(), other->KeyName());
    }
}

// ---- The activity editor --------------------------------------------------------------

QString RandomEdits::InActivityEditor(const std::function<QString(ActivityEditorWindow&)>& step)
{
    const QStringList activities = TypedActivities();
    if (activities.isEmpty())
        return {};
    const QString name = PickOf(std::vector<QString>(activities.begin(), activities.end()));
    QString done;
    EditActivity(name, [&](ActivityEditorWindow& editor) { done = step(editor); });
    return done.isEmpty() ? QString() : name + s(": ") + done;
}

MemberRow* RandomEdits::RandomRow(ActivityEditorWindow& editor, int list, bool removableOnly)
{
    std::vector<MemberRow*> rows;
    for (const auto& row : editor.AttList(list)) {
        if (row->IsPlaceholder())
            continue;
        const int tag = row->Tag();
        if (removableOnly && tag >= SourceKindTypeOutput && tag != SourceKindRemovable)
            continue;
        rows.push_back(row.get());
    }
    return rows.empty() ? nullptr : PickOf(rows);
}

QString RandomEdits::TakeFromTree(ActivityEditorWindow& editor, bool graph)
{
    TreeWidgetNodes& nodes = graph ? editor.ActNodes() : editor.DBNodes();
    std::vector<QString> keys;
    for (int root = 0; root < nodes.RootCount(); ++root) {
        TreeNode& top = *nodes.Root(root);
        for (int i = 0; i < top.ChildCount(); ++i) {
            TreeNode& group = *top.Child(i);
            for (int j = 0; j < group.ChildCount(); ++j)
                keys.push_back(group.Child(j)->Key());
        }
    }
    if (keys.empty())
        return {};
    const QString key = PickOf(keys);
    const bool checked = nodes.Find(key)->Checked();
    ClickTreeNode(editor, key);
    return (checked ? s("gives back ") : s("takes ")) + key;
}

QString RandomEdits::GiveBackRow(ActivityEditorWindow& editor, bool withDeleteKey)
{
    const int list = Pick(3);
    MemberRow* row = RandomRow(editor, list, true);
    if (!row)
        return {};
    const QString key = row->Key();
    if (withDeleteKey)
        DeleteRow(editor, list, key);
    else
        ListButton(editor, list, key, "Move2Tree");
    return s("gives back %1 of list %2%3").arg(key).arg(list).arg(withDeleteKey ? s(" by Delete") : QString());
}

QString RandomEdits::SendInput(ActivityEditorWindow& editor)
{
    MemberRow* row = RandomRow(editor, MemberListInputs, false);
    if (!row)
        return {};
    const QString key = row->Key();
    const bool outputs = Chance(50);
    ListMenu(editor, MemberListInputs, key, outputs ? "ItemSendOutputM" : "ItemSendParamM");
    return s("sends %1 to the %2").arg(key, outputs ? s("outputs") : s("parameters"));
}

QString RandomEdits::MoveRow(ActivityEditorWindow& editor)
{
    const int list = Pick(3);
    MemberRow* row = RandomRow(editor, list, false);
    if (!row)
        return {};
    static const char* const buttons[] = {"MoveTopB", "MoveUPB", "MoveDownB", "MoveBottomB"};
    const char* button = buttons[Pick(4)];
    const QString key = row->Key();
    ListButton(editor, list, key, button);
    return s("moves %1 of list %2 with %3").arg(key).arg(list).arg(s(button));
}

QString RandomEdits::RenameMemberRow(ActivityEditorWindow& editor)
{
    const int list = Pick(3);
    MemberRow* row = RandomRow(editor, list, false);
    if (!row || row->Tag() == SourceKindFunction || row->Tag() == SourceKindTypeFunction)
        return {};
    const QString key = row->Key();
    const QString name = Fresh("m");
    RenameRow(editor, list, key, name);
    return s("renames %1 of list %2 to %3").arg(key).arg(list).arg(name);
}

QString RandomEdits::DropOnRow(ActivityEditorWindow& editor)
{
    ShowTab(editor, MemberListInputs);
    MemberRow* row = RandomRow(editor, MemberListInputs, false);
    if (!row)
        return {};
    std::vector<QString> keys;
    TreeWidgetNodes& nodes = editor.DBNodes();
    for (int root = 0; root < nodes.RootCount(); ++root)
        for (int i = 0; i < nodes.Root(root)->ChildCount(); ++i) {
            TreeNode& group = *nodes.Root(root)->Child(i);
            for (int j = 0; j < group.ChildCount(); ++j)
                if (!group.Child(j)->Checked())
                    keys.push_back(group.Child(j)->Key());
        }
    if (keys.empty())
        return {};
    const QString key = PickOf(keys);
    const QString over = row->Key();
    DragTreeNodeOntoRow(editor, key, over);
    return s("drops %1 on the input %2").arg(key, over);
}

// ---- The recordset editor -------------------------------------------------------------

QString RandomEdits::InRecordSetEditor(const std::function<QString(RecordSetProp&)>& step)
{
    const QStringList recordSets = Nodes(TMark::Recordset);
    if (recordSets.isEmpty())
        return {};
    const QString name = PickOf(std::vector<QString>(recordSets.begin(), recordSets.end()));
    QString done;
    EditRecordSet(name, [&](RecordSetProp& editor) { done = step(editor); });
    return done.isEmpty() ? QString() : name + s(": ") + done;
}

// ---- The zoom ----------------------------------------------------------------------------

QString RandomEdits::InZoom(const std::function<QString(ZoomForm&, const QString&)>& steps)
{
    const QStringList activities = TypedActivities();
    if (activities.isEmpty())
        return {};
    const QString activity = PickOf(std::vector<QString>(activities.begin(), activities.end()));
    ZoomForm& zoom = OpenZoom(activity);
    QStringList done;
    if (steps) {
        if (const QString what = steps(zoom, activity); !what.isEmpty())
            done << what;
    } else {
        const int count = 1 + Pick(3);
        for (int step = 0; step < count && !HasFailure(); ++step) {
            const QString what = ZoomStep(zoom, activity);
            if (!what.isEmpty())
                done << what;
        }
    }
    if (Chance(25)) {
        SaveZoomChanges();
        CloseZoom(false);
        done << s("Save Changes");
    } else {
        CloseZoom(true);
    }
    return s("zoom on ") + activity + s(": ") + done.join(s("; "));
}

QString RandomEdits::ZoomStep(ZoomForm& zoom, const QString& activity)
{
    // The members of the zoomed activity shown, and the attributes of every node.
    std::vector<QString> members;
    std::vector<QString> attributes;
    std::vector<QString> edges;
    for (const auto& node : zoom.Labels()) {
        const QString key = node->KeyName();
        if (key.startsWith(activity + s(".IN.")) || key.startsWith(activity + s(".OUT.")) ||
            key.startsWith(activity + s(".PARAM.")))
            members.push_back(key);
        if (node->NodeType() == TMark::Attribute_)
            attributes.push_back(key);
    }
    for (const auto& edge : zoom.Lines())
        if (edge->EdgeType() == EdgeTypeProvider || edge->EdgeType() == EdgeTypeRegulator)
            edges.push_back(QString::number(edge->Index()));
    const double bottom = 11000;
    switch (Pick(12)) {
    case 0: {
        if (members.empty())
            return {};
        const QString member = PickOf(members);
        DeleteZoomNode(member);
        return s("deletes ") + member;
    }
    case 1: {
        if (edges.empty())
            return {};
        const auto edge = zoom.Lines().Item(PickOf(edges));
        const QString from = zoom.Labels().Item(QString::number(edge->FromLabel()))->KeyName();
        const QString to = zoom.Labels().Item(QString::number(edge->ToLabel()))->KeyName();
        DeleteZoomEdge(from, to);
        return s("deletes the edge %1 -> %2").arg(from, to);
    }
    case 2: {
        std::vector<QString> outputs;
        for (const QString& member : members)
            if (member.startsWith(activity + s(".OUT.")))
                outputs.push_back(member);
        if (outputs.empty())
            return {};
        const QString output = PickOf(outputs);
        const QString name = Fresh("o");
        NameInDialog(output, name);
        return s("renames %1 to %2").arg(output, name);
    }
    case 3: {
        const auto constantSpot = FreeSpot(zoom, 450, 450, bottom);
        const auto parameterSpot = FreeSpot(zoom, 1050, 225, bottom);
        if (!constantSpot || !parameterSpot)
            return {};
        PlaceOnZoom("Constant", constantSpot->x(), constantSpot->y());
        const QString constant = Fresh("k");
        FillDialog(constant, s("INTEGER"));
        const auto parameter = PlaceOnZoom("Parameter", parameterSpot->x(), parameterSpot->y());
        const QString name = Fresh("p");
        FillDialog(name, s("INTEGER"));
        DrawZoomEdge("PartOf", activity, parameter->KeyName());
        DrawZoomEdge("Regulator", constant, parameter->KeyName());
        return s("adds the parameter %1 regulated by the constant %2").arg(name, constant);
    }
    case 4: {
        const auto spot = FreeSpot(zoom, 1050, 450, bottom);
        if (!spot)
            return {};
        PlaceOnZoom("Function", spot->x(), spot->y());
        const QString name = Fresh("F");
        FillDialog(name, Chance(50) ? s("Transform") : s("Combine"));
        DrawZoomEdge("PartOf", activity, name);
        return s("adds the function ") + name;
    }
    case 5: {
        if (attributes.size() < 2)
            return {};
        const QString from = PickOf(attributes);
        const QString to = PickOf(attributes);
        if (from == to)
            return {};
        const char* tool = Chance(70) ? "Provider" : "Regulator";
        DrawZoomEdge(tool, from, to);
        return s("draws a %1 edge %2 -> %3").arg(s(tool), from, to);
    }
    case 6: {
        // A part-of edge to an attribute or parameter, free or another
        // owner's, from the activity's side or its apex.
        std::vector<QString> targets = attributes;
        for (const auto& node : zoom.Labels())
            if (node->NodeType() == TMark::Parameter)
                targets.push_back(node->KeyName());
        if (targets.empty())
            return {};
        const QString member = PickOf(targets);
        const bool apex = Chance(50);
        DrawZoomEdge("PartOf", activity, member, apex);
        return s("draws a part-of edge to %1%2").arg(member, apex ? s(" from the apex") : QString());
    }
    case 7: {
        std::vector<std::pair<QString, const char*>> owners;
        for (const auto& node : zoom.Labels()) {
            if (node->KeyName() == activity)
                continue;
            if (node->NodeType() == TMark::Activity)
                owners.emplace_back(node->KeyName(), "ActivityExpandedM");
            else if (node->NodeType() == TMark::Recordset)
                owners.emplace_back(node->KeyName(), "RecordSetExpandedM");
            else if (node->NodeType() == TMark::Function_)
                owners.emplace_back(node->KeyName(), "FunctionExpandedM");
        }
        if (owners.empty())
            return {};
        const auto& [owner, item] = PickOf(owners);
        const bool expanded = ZoomNode(owner)->Expanded();
        ZoomPopupItem(owner, item);
        return (expanded ? s("collapses ") : s("expands ")) + owner;
    }
    case 8: {
        // The zoomed activity's editor, on the zoom.
        DoubleClickZoomNode(activity);
        ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
        if (!editor)
            return {};
        QString done;
        switch (Pick(4)) {
        case 0: done = TakeFromTree(*editor, Chance(50)); break;
        case 1: done = MoveRow(*editor); break;
        case 2: done = RenameMemberRow(*editor); break;
        default: done = GiveBackRow(*editor, false); break;
        }
        ApplyAndClose(*editor);
        return s("its editor: ") + done;
    }
    case 9: {
        std::vector<QString> recordSets;
        for (const auto& node : zoom.Labels())
            if (node->NodeType() == TMark::Recordset)
                recordSets.push_back(node->KeyName());
        if (recordSets.empty())
            return {};
        const QString recordSet = PickOf(recordSets);
        DoubleClickZoomNode(recordSet);
        RecordSetProp* editor = RecordSetProp::Loaded();
        if (!editor)
            return {};
        ShowSourceDatabase(*editor);
        // The editor on the zoom offers no rename (its list menu has no
        // Edit); the zoom renames in the attribute's dialog (case 10).
        static const char* const columns[] = {"SRC.ORDERS.note", "SRC.CUSTOMERS.city", "SRC.TOTALS.total"};
        const QString column = s(columns[Pick(3)]);
        if (editor->DBView().Find(column)->Checked() && editor->AttList(0).Count() < 2) {
            editor->close();
            return {};
        }
        ClickSourceColumn(*editor, column);
        const QString done = s("toggles ") + column;
        OkRecordSetEditor(*editor);
        return recordSet + s("'s editor: ") + done;
    }
    case 10:
        return RenameRecordSetAttribute(zoom);
    default: {
        const auto spot = FreeSpot(zoom, 1050, 225, bottom);
        if (!spot)
            return {};
        const auto attribute = PlaceOnZoom("Attribute", spot->x(), spot->y());
        const QString name = Fresh("a");
        FillDialog(name, s("INTEGER"));
        DrawZoomEdge("PartOf", activity, attribute->KeyName());
        return s("files the attribute ") + name;
    }
    }
}

// A recordset's attribute named in its dialog.
QString RandomEdits::RenameRecordSetAttribute(ZoomForm& zoom)
{
    std::vector<QString> attributes;
    for (const auto& node : zoom.Labels())
        if (zoom.RecordSetOfAttribute(*node))
            attributes.push_back(node->KeyName());
    if (attributes.empty())
        return {};
    const QString attribute = PickOf(attributes);
    const QString name = Fresh("r");
    NameInDialog(attribute, name);
    return s("renames %1 to %2").arg(attribute, name);
}

// ---- The canvas ----------------------------------------------------------------------------

QString RandomEdits::PlaceRandomRecordSet()
{
    const auto spot = FreeSpot(Canvas(), 1050, 450, 11000);
    if (!spot)
        return {};
    const QString name = Fresh("RS");
    static const char* const tables[] = {"SRC.ORDERS", "SRC.CUSTOMERS", "SRC.TOTALS"};
    const QString table = s(tables[Pick(3)]);
    PlaceRecordSet(name, spot->x(), spot->y(), {table}, Chance(50));
    return s("places the recordset %1 of %2").arg(name, table);
}

QString RandomEdits::PlaceRandomActivity()
{
    const auto spot = FreeSpot(Canvas(), 1050, 450, 11000);
    if (!spot)
        return {};
    Place("Activity", spot->x(), spot->y());
    ActivityEditorWindow& editor = *ActivityEditorWindow::Loaded();
    const QString name = Fresh("A");
    NameActivity(editor, name);
    static const char* const types[] = {"Transformation", "Combination", "Selection"};
    const char* type = types[Pick(3)];
    ChooseType(editor, type);
    QString taken = TakeFromTree(editor, Chance(50));
    if (Chance(50)) {
        RebuildInEditor(editor, Fresh("G"));
        taken += s(", rebuilt");
    }
    ApplyAndClose(editor);
    return s("places the activity %1 of type %2, %3").arg(name, s(type), taken);
}

QString RandomEdits::MoveRandomNode()
{
    const QStringList nodes = Nodes();
    if (nodes.isEmpty())
        return {};
    const QString name = PickOf(std::vector<QString>(nodes.begin(), nodes.end()));
    const auto spot = FreeSpot(Canvas(), 1500, 750, 11000);
    if (!spot)
        return {};
    MoveNode(name, spot->x(), spot->y());
    return s("moves %1 to %2,%3").arg(name).arg(spot->x()).arg(spot->y());
}

QString RandomEdits::RenameInScenarioDialog()
{
    const QString caption = Canvas().Caption();
    const QString name = Fresh("Renamed");
    const auto rename = [&](const QString& from, const QString& to) {
        main->MenuBarButton(s("Load"))->trigger();
        RenameEntry(from, to);
        OpenedDialog().close();
        ProcessDeletes();
    };
    rename(caption, name);
    QString moved = MoveRandomNode();
    if (moved.isEmpty()) {
        const QStringList nodes = Nodes(TMark::Activity) + Nodes(TMark::Recordset);
        if (!nodes.isEmpty()) {
            ResizeNode(nodes.front(), 300);
            moved = s("widens ") + nodes.front();
        }
    }
    ToolBarSave();
    rename(name, caption);
    return s("renamed to %1 in the scenario dialog, %2 and saved").arg(name, moved.isEmpty() ? s("unchanged") : moved);
}

QString RandomEdits::InSecondWindow()
{
    DrawForm& first = Canvas();
    const QString caption = first.Caption();
    DrawForm* second = LoadThroughDialog(caption);
    if (!second || second == &first) {
        ADD_FAILURE() << "no second window of " << caption.toStdString();
        return {};
    }
    second->SubWindow()->setGeometry(0, 0, 1500, 1000);
    const QString secondMoved = MoveRandomNode();

    // The first window's save changes the stored scenario under the second.
    main->MdiArea().setActiveSubWindow(first.SubWindow());
    QString firstMoved = MoveRandomNode();
    if (const QStringList nodes = Nodes(TMark::Activity) + Nodes(TMark::Recordset);
        firstMoved.isEmpty() && !nodes.isEmpty()) {
        ResizeNode(nodes.front(), 300);
        firstMoved = s("widens ") + nodes.front();
    }
    if (firstMoved.isEmpty()) {
        main->MdiArea().setActiveSubWindow(second->SubWindow());
        CloseCanvas();
        return {};
    }
    ToolBarSave();
    const QStringList stored = StoredRows();

    main->MdiArea().setActiveSubWindow(second->SubWindow());
    scripted.clear();
    scripted.answer(MsgResult::OK);
    main->MenuBarButton(s("Save"))->trigger();
    if (scripted.calls().size() != 1 ||
        !scripted.last().text.endsWith(s("\" is no longer stored as this window read it: another window or program "
                                          "has changed or deleted the scenario since.\r\nSave As under another name "
                                          "keeps this window's work.\r\nTHE SCENARIO WAS NOT SAVED!")) ||
        scripted.last().icon != MsgIcon::Critical)
        ADD_FAILURE() << "the second window's save showed \"" << scripted.last().text.toStdString() << "\"";
    EXPECT_EQ(StoredRows(), stored) << "the second window's save stored nothing";
    CloseCanvas();
    main->MdiArea().setActiveSubWindow(first.SubWindow());
    return s("a second window %1; the first %2 and saved")
        .arg(secondMoved.isEmpty() ? s("unchanged") : secondMoved, firstMoved);
}

// ---- The windows' frames -------------------------------------------------------------------

DrawForm& RandomEdits::Aside()
{
    if (!m_aside || m_aside->IsUnloaded())
        m_aside = &NewCanvas(Fresh("Aside"));
    return *m_aside;
}

void RandomEdits::BackTo(DrawForm& canvas)
{
    QMdiSubWindow* sub = canvas.SubWindow();
    main->MdiArea().setActiveSubWindow(sub);
    if (sub->isMinimized() || sub->isMaximized())
        Choose(*sub, "Restore");
    sub->setGeometry(0, 0, 1500, 1000);
    if (main->ActiveForm() != &canvas)
        ADD_FAILURE() << canvas.Caption().toStdString() << " is not the child worked on again";
}

void RandomEdits::TypeKeys(QKeyCombination keys)
{
    ChildFrameInput::ActivateForPress(*main);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : main, keys.key(), keys.keyboardModifiers());
    QCoreApplication::processEvents();
    ProcessDeletes();
}

void RandomEdits::ExpectToolBarAgrees(const QString& after)
{
    const DrawingWindow* active = main->ActiveForm();
    const auto own = [active](const char* canvasItem, const char* zoomItem) {
        const QAction* item = active ? active->MenuItem(s(active->IsZoomWindow() ? zoomItem : canvasItem)) : nullptr;
        return item && item->isEnabled();
    };
    const bool save = main->MenuBarButton(s("Save"))->isEnabled();
    const bool print = main->MenuBarButton(s("Print"))->isEnabled();
    const bool ownSave = own("SaveScenarioM", "SaveChangesM");
    const bool ownPrint = own("PrintScenarioM", "PrintZoomM");
    const std::string whose = active ? active->Caption().toStdString() : "(no child)";
    if (save != ownSave || print != ownPrint)
        ADD_FAILURE() << "after " << after.toStdString() << ": the tool bar's Save is " << (save ? "on" : "off")
                      << " and Print " << (print ? "on" : "off") << ", the Save " << (ownSave ? "on" : "off")
                      << " and Print " << (ownPrint ? "on" : "off") << " of the active child " << whose;
    if (!active)
        return;
    QList<QAction*> menus;
    for (const QMenu* menu : active->MenuBarMenus())
        menus << menu->menuAction();
    if (main->menuBar()->actions() != menus)
        ADD_FAILURE() << "after " << after.toStdString() << ": the menu bar shows the menus of another than " << whose;
    if (const QStringList above = ChildFrameInput::ChildrenAbove(*active->SubWindow()); !above.isEmpty())
        ADD_FAILURE() << "after " << after.toStdString() << ": the active child " << whose << " lies beneath "
                      << above.join(s(", ")).toStdString();
}

void RandomEdits::Choose(QMdiSubWindow& sub, const char* item)
{
    using ChildFrameInput::Choice;
    const Qt::WindowStates before = sub.windowState();
    const Choice choice = ChildFrameInput::ChooseFromSystemMenu(*main, sub, item);
    QCoreApplication::processEvents();
    const auto seen = [&] {
        return s("%1, %2, %3 (it was %4), the active child %5, the active window %6")
            .arg(sub.windowTitle(), sub.isEnabled() ? s("taking input") : s("held"))
            .arg(int(sub.windowState()))
            .arg(int(before))
            .arg(main->ActiveForm() ? main->ActiveForm()->Caption() : s("none"))
            .arg(QApplication::activeWindow()
                     ? QString::fromLatin1(QApplication::activeWindow()->metaObject()->className())
                     : s("none"))
            .toStdString();
    };
    if (choice != Choice::Chosen) {
        ADD_FAILURE() << item << " from the system menu: " << ToString(choice) << "; " << seen();
        return;
    }
    const QString chosen = s(item);
    const bool minimised = sub.isMinimized();
    const bool maximised = sub.isMaximized();
    if ((chosen == s("Restore") && (minimised || maximised)) || (chosen == s("Minimize") && !minimised) ||
        (chosen == s("Maximize") && !maximised))
        ADD_FAILURE() << item << " from the system menu did not act: " << seen();
}

QString RandomEdits::FrameItem(QMdiSubWindow& sub)
{
    using namespace ChildFrameInput;
    std::vector<QString> offered;
    if (sub.isMaximized())
        offered = {s("menu bar Minimize"), s("menu bar Restore")};
    for (const char* text : {"Restore", "Move", "Size", "Minimize", "Maximize"})
        if (const QAction* item = SystemMenuItem(sub, text); item && item->isEnabled())
            offered.emplace_back(s(text));
    if (offered.empty())
        return {};
    const QString chosen = PickOf(offered);
    QString what = chosen;
    if (chosen == s("menu bar Minimize")) {
        ClickMenuBarButton(*main, QStyle::SC_MdiMinButton);
        if (!sub.isMinimized())
            ADD_FAILURE() << "the menu bar's Minimize left " << sub.windowTitle().toStdString() << " in state "
                          << int(sub.windowState());
    } else if (chosen == s("menu bar Restore")) {
        ClickMenuBarButton(*main, QStyle::SC_MdiNormalButton);
        if (sub.isMinimized() || sub.isMaximized())
            ADD_FAILURE() << "the menu bar's Restore left " << sub.windowTitle().toStdString() << " in state "
                          << int(sub.windowState());
    } else {
        Choose(sub, chosen.toLatin1().constData());
        if (chosen == s("Move") || chosen == s("Size")) {
            // The arrow keys of the keyboard's move or size, then Return, or Escape.
            const Qt::Key arrows[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up};
            const int steps = 1 + Pick(3);
            for (int step = 0; step < steps; ++step)
                QTest::keyClick(&sub, arrows[Pick(4)]);
            const bool escape = Chance(30);
            QTest::keyClick(&sub, escape ? Qt::Key_Escape : Qt::Key_Return);
            what += s(", %1 steps, %2").arg(steps).arg(escape ? s("Escape") : s("Return"));
            if (QWidget::mouseGrabber())
                ADD_FAILURE() << "the keyboard's " << chosen.toStdString() << " of " << sub.windowTitle().toStdString()
                              << " is still under way after " << (escape ? "Escape" : "Return");
        }
    }
    QCoreApplication::processEvents();
    ExpectToolBarAgrees(what);
    return what;
}

QString RandomEdits::FrameAction()
{
    DrawForm& worked = Canvas();
    const bool aside = Chance(50);
    QMdiSubWindow* sub = (aside ? Aside() : worked).SubWindow();
    main->MdiArea().setActiveSubWindow(sub);
    const QString done = FrameItem(*sub);
    BackTo(worked);
    return done.isEmpty() ? QString() : (aside ? s("the other canvas's ") : s("the scenario canvas's ")) + done;
}

QString RandomEdits::CycleChildren()
{
    QPointer<DrawForm> worked = &Canvas();
    Aside();
    BackTo(*worked);
    QStringList reached;
    for (int press = 0; press < 4; ++press) {
        TypeKeys(Qt::CTRL | Qt::Key_F6);
        const DrawingWindow* active = main->ActiveForm();
        reached << (active ? active->Caption() : s("(none)"));
        ExpectToolBarAgrees(s("Ctrl+F6 to ") + reached.back());
        if (active == worked)
            break;
    }
    if (main->ActiveForm() != worked)
        ADD_FAILURE() << "Ctrl+F6 did not come back to " << worked->Caption().toStdString() << " but went to "
                      << reached.join(s(", ")).toStdString();
    BackTo(*worked);
    return s("Ctrl+F6 to ") + reached.join(s(", then "));
}

QString RandomEdits::CloseChildWithKeys()
{
    QPointer<DrawForm> worked = &Canvas();
    if (m_aside && !m_aside->IsUnloaded() && Chance(50)) {
        main->MdiArea().setActiveSubWindow(m_aside->SubWindow());
        scripted.answer(MsgResult::OK);
        TypeKeys(Qt::CTRL | Qt::Key_F4);
        if (scripted.pending() > 0)
            ADD_FAILURE() << "Ctrl+F4 did not ask to close the other canvas";
        else if (m_aside && !m_aside->IsUnloaded())
            ADD_FAILURE() << "Ctrl+F4 left the other canvas open";
        ExpectToolBarAgrees(s("Ctrl+F4 on the other canvas"));
        BackTo(*worked);
        return s("Ctrl+F4 on the other canvas, OK");
    }
    const QString caption = worked->Caption();
    const bool keep = Chance(50);
    scripted.answer(keep ? MsgResult::Cancel : MsgResult::OK);
    TypeKeys(Qt::CTRL | Qt::Key_F4);
    if (scripted.pending() > 0) {
        ADD_FAILURE() << "Ctrl+F4 did not ask to close " << caption.toStdString();
        return {};
    }
    if (keep) {
        if (!worked || worked->IsUnloaded())
            ADD_FAILURE() << "Cancel did not keep " << caption.toStdString();
        ExpectToolBarAgrees(s("Ctrl+F4 on the scenario canvas, Cancel"));
        return s("Ctrl+F4 on the scenario canvas, Cancel");
    }
    if (worked && !worked->IsUnloaded())
        ADD_FAILURE() << "Ctrl+F4 and OK left " << caption.toStdString() << " open";
    ExpectToolBarAgrees(s("Ctrl+F4 on the scenario canvas, OK"));
    DrawForm* loaded = LoadThroughDialog(caption);
    if (!loaded) {
        ADD_FAILURE() << caption.toStdString() << " did not load again";
        return {};
    }
    BackTo(*loaded);
    return s("Ctrl+F4 on the scenario canvas, OK, loaded again");
}

QString RandomEdits::FramesUnderEditor()
{
    using namespace ChildFrameInput;
    const QStringList activities = TypedActivities();
    if (activities.isEmpty())
        return {};
    const QString name = PickOf(std::vector<QString>(activities.begin(), activities.end()));
    DrawForm& worked = Canvas();
    QMdiSubWindow* sub = worked.SubWindow();
    QMdiSubWindow* aside = Aside().SubWindow();
    BackTo(worked);
    QStringList done;
    if (Chance(60)) {
        Choose(*sub, "Maximize");
        done << s("maximised");
    }
    const Qt::WindowStates state = sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
    EditActivity(name, [&](ActivityEditorWindow&) {
        const int presses = 1 + Pick(3);
        for (int press = 0; press < presses; ++press) {
            const int choice = Pick(8);
            switch (choice) {
            case 0:
                ClickMenuBarButton(*main, QStyle::SC_MdiCloseButton);
                done << s("the menu bar's Close");
                break;
            case 1:
                ClickMenuBarButton(*main, QStyle::SC_MdiMinButton);
                done << s("the menu bar's Minimize");
                break;
            case 2:
                ClickMenuBarButton(*main, QStyle::SC_MdiNormalButton);
                done << s("the menu bar's Restore");
                break;
            case 3:
                ClickMenuBarIcon(*main, true);
                done << s("a double click on the menu bar's icon");
                break;
            case 4:
                TypeKeys(Qt::CTRL | Qt::Key_F4);
                done << s("Ctrl+F4");
                break;
            case 5:
                TypeKeys(Qt::CTRL | Qt::Key_F6);
                done << s("Ctrl+F6");
                break;
            default: {
                // The user goes to the other canvas and works its frame; the
                // held canvas takes no activation to come back to, and gives
                // its maximised state to the canvas chosen, as the area does.
                main->MdiArea().setActiveSubWindow(aside);
                const QString item = FrameItem(*aside);
                done << s("the other canvas's ") + (item.isEmpty() ? s("nothing") : item);
                break;
            }
            }
            QCoreApplication::processEvents();
            ProcessDeletes();
            const bool chosenAside = choice >= 6;
            if (!ActivityEditorWindow::Loaded() || worked.IsUnloaded() || !worked.IsHeld() ||
                (!chosenAside && (sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != state))
                ADD_FAILURE() << done.back().toStdString() << " reached the canvas under the editor";
            ExpectToolBarAgrees(done.back() + s(" under the editor"));
            if (chosenAside)
                break;
        }
    });
    BackTo(worked);
    return s("%1's editor open: %2").arg(name, done.join(s(", ")));
}

QString RandomEdits::DockPalette()
{
    const bool edges = Chance(50);
    ToolPalette& palette = edges ? static_cast<ToolPalette&>(EdgeForm::Instance()) : NodeForm::Instance();
    const QString name = edges ? s("Edges") : s("Nodes");
    if (!palette.isVisible()) {
        // Dragged out of its band, as the user floats it.
        main->MoveBand = main->MainBarBand(edges ? s("Edge") : s("Node"));
        main->ToolChange = true;
        main->EndBandDrag(main->mapToGlobal(QPoint(300 + Pick(400), 300 + Pick(300))));
    }
    static const std::pair<DockCode, const char*> docks[] = {
        {DockLeft, "left"}, {DockRight, "right"}, {DockDown, "down"}, {DockUp, "up"}};
    const auto& [code, where] = docks[Pick(4)];
    if (QAction* item = palette.DockItem(code))
        item->trigger();
    ProcessDeletes();
    const QString what = s("docks the %1 palette %2").arg(name, s(where));
    ExpectToolBarAgrees(what);
    return what;
}

std::vector<RandomEdits::Drawn> RandomEdits::Actions()
{
    return {
        // The activity editor.
        {"take a field", 6, [this] { return InActivityEditor([this](auto& e) { return TakeFromTree(e, false); }); }},
        {"take an output", 5, [this] { return InActivityEditor([this](auto& e) { return TakeFromTree(e, true); }); }},
        {"give back", 4, [this] { return InActivityEditor([this](auto& e) { return GiveBackRow(e, Chance(30)); }); }},
        {"send", 4, [this] { return InActivityEditor([this](auto& e) { return SendInput(e); }); }},
        {"move", 5, [this] { return InActivityEditor([this](auto& e) { return MoveRow(e); }); }},
        {"rename a member", 4, [this] { return InActivityEditor([this](auto& e) { return RenameMemberRow(e); }); }},
        {"drop a field", 2, [this] { return InActivityEditor([this](auto& e) { return DropOnRow(e); }); }},
        {"rename an activity", 2,
         [this] {
             return InActivityEditor([this](auto& e) {
                 const QString name = Fresh("A");
                 NameActivity(e, name);
                 return s("renamed ") + name;
             });
         }},
        {"change the type", 2,
         [this] {
             return InActivityEditor([this](auto& e) {
                 static const char* const types[] = {"Transformation", "Combination", "Selection"};
                 const char* type = types[Pick(3)];
                 ChooseType(e, type);
                 return s("typed ") + s(type);
             });
         }},
        {"rebuild in the editor", 3,
         [this] {
             return InActivityEditor([this](auto& e) {
                 const QString function = Fresh("G");
                 RebuildInEditor(e, function);
                 return s("rebuilt with ") + function;
             });
         }},
        {"write the LDL", 1,
         [this] {
             return InActivityEditor([this](auto& e) {
                 TypeLdl(e, s(" % ") + Fresh("x"));
                 return s("wrote its LDL");
             });
         }},
        {"apply, then move", 1,
         [this] {
             return InActivityEditor([this](auto& e) {
                 const QString taken = TakeFromTree(e, Chance(50));
                 if (taken.isEmpty())
                     return QString();
                 Apply(e);
                 const QString moved = MoveRow(e);
                 return taken + s(", applied, ") + moved;
             });
         }},
        {"describe", 1,
         [this] {
             return InActivityEditor([this](auto& e) {
                 TypeDescription(e, s(" d"));
                 return s("described");
             });
         }},
        // The recordset editor.
        {"toggle a column", 5,
         [this] {
             return InRecordSetEditor([this](RecordSetProp& e) -> QString {
                 std::vector<QString> keys;
                 TreeNode& db = *e.DBView().Find(s("SRC"));
                 for (int i = 0; i < db.ChildCount(); ++i)
                     for (int j = 0; j < db.Child(i)->ChildCount(); ++j)
                         keys.push_back(db.Child(i)->Child(j)->Key());
                 const QString key = PickOf(keys);
                 // The last attribute stays: a recordset without one is refused.
                 if (e.DBView().Find(key)->Checked() && e.AttList(0).Count() < 2)
                     return {};
                 ClickSourceColumn(e, key);
                 return s("toggles ") + key;
             });
         }},
        {"remove an attribute", 2,
         [this] {
             return InRecordSetEditor([this](RecordSetProp& e) -> QString {
                 if (e.AttList(0).Count() < 2)
                     return {};
                 const QString name = e.AttList(0).Item(1 + Pick(e.AttList(0).Count()))->Text();
                 RemoveAttribute(e, name);
                 return s("removes ") + name;
             });
         }},
        {"rename an attribute", 3,
         [this] {
             return InRecordSetEditor([this](RecordSetProp& e) {
                 const QString name = e.AttList(0).Item(1 + Pick(e.AttList(0).Count()))->Text();
                 const QString newName = Fresh("c");
                 RenameAttribute(e, name, newName);
                 return s("renames %1 to %2").arg(name, newName);
             });
         }},
        {"move an attribute", 3,
         [this] {
             return InRecordSetEditor([this](RecordSetProp& e) {
                 static const char* const buttons[] = {"MoveTopB", "MoveUPB", "MoveDownB", "MoveBottomB"};
                 const char* button = buttons[Pick(4)];
                 const QString name = e.AttList(0).Item(1 + Pick(e.AttList(0).Count()))->Text();
                 MoveAttribute(e, name, button);
                 return s("moves %1 with %2").arg(name, s(button));
             });
         }},
        {"write the sentence", 1,
         [this] {
             return InRecordSetEditor([this](RecordSetProp& e) {
                 CreateSqlSentence(e);
                 return s("writes its sentence");
             });
         }},
        {"rename a recordset", 1,
         [this] {
             return InRecordSetEditor([this](RecordSetProp& e) {
                 const QString name = Fresh("RS");
                 NameRecordSet(e, name);
                 return s("renamed ") + name;
             });
         }},
        // The zoom.
        {"zoom", 10, [this] { return InZoom(); }},
        {"rename a recordset's attribute on the zoom", 2,
         [this] { return InZoom([this](ZoomForm& zoom, const QString&) { return RenameRecordSetAttribute(zoom); }); }},
        // The canvas.
        {"place a recordset", 2, [this] { return PlaceRandomRecordSet(); }},
        {"place an activity", 3, [this] { return PlaceRandomActivity(); }},
        {"move a node", 3, [this] { return MoveRandomNode(); }},
        {"resize a node", 1,
         [this]() -> QString {
             const QStringList nodes = Nodes(TMark::Activity) + Nodes(TMark::Recordset);
             if (nodes.isEmpty())
                 return {};
             const QString name = PickOf(std::vector<QString>(nodes.begin(), nodes.end()));
             ResizeNode(name, 300);
             return s("widens ") + name;
         }},
        {"delete a node", 1,
         [this]() -> QString {
             // Something stays to edit.
             const QStringList nodes = Nodes();
             if (nodes.size() < 6)
                 return {};
             const QString name = PickOf(std::vector<QString>(nodes.begin(), nodes.end()));
             DeleteNode(name);
             return s("deletes ") + name;
         }},
        {"draw an edge", 3,
         [this]() -> QString {
             const QStringList nodes = Nodes();
             if (nodes.size() < 2)
                 return {};
             const std::vector<QString> all(nodes.begin(), nodes.end());
             const QString from = PickOf(all);
             const QString to = PickOf(all);
             if (from == to)
                 return {};
             const int fromType = Node(from)->NodeType();
             const char* tool = fromType == TMark::Comment ? "Description"
                                : fromType == TMark::Log   ? nullptr
                                : Chance(80)               ? "Provider"
                                                           : "Description";
             if (!tool)
                 return {};
             DrawEdge(tool, from, to);
             return s("draws a %1 edge %2 -> %3").arg(s(tool), from, to);
         }},
        {"delete an edge", 2,
         [this]() -> QString {
             DrawForm& canvas = Canvas();
             if (canvas.Lines().Count() == 0)
                 return {};
             std::vector<std::shared_ptr<LinesD>> edges;
             for (const auto& edge : canvas.Lines())
                 edges.push_back(edge);
             const auto edge = PickOf(edges);
             const QString from = canvas.NodeCaption(edge->FromLabel());
             const QString to = canvas.NodeCaption(edge->ToLabel());
             DeleteEdge(from, to);
             return s("deletes the edge %1 -> %2").arg(from, to);
         }},
        {"write a comment", 1,
         [this]() -> QString {
             const QStringList comments = Nodes(TMark::Comment);
             if (comments.isEmpty() || Chance(30)) {
                 const auto spot = FreeSpot(Canvas(), 1500, 750, 11000);
                 if (!spot)
                     return {};
                 const auto comment = Place("Comment", spot->x(), spot->y());
                 WriteComment(comment->KeyName(), Fresh("note "));
                 return s("places the comment ") + comment->KeyName();
             }
             const QString name = PickOf(std::vector<QString>(comments.begin(), comments.end()));
             WriteComment(name, Fresh("note "));
             return s("rewrites ") + name;
         }},
        {"rebuild from the canvas", 3,
         [this]() -> QString {
             const QStringList activities = TypedActivities();
             if (activities.isEmpty())
                 return {};
             const QString name = PickOf(std::vector<QString>(activities.begin(), activities.end()));
             const QString function = Fresh("G");
             RebuildFromCanvas(name, function);
             return s("rebuilds %1 with %2").arg(name, function);
         }},
        {"a second window", 1, [this] { return InSecondWindow(); }},
        {"a rename in the scenario dialog", 1, [this] { return RenameInScenarioDialog(); }},
        // The windows' frames, the keys between children and the palettes.
        {"a frame action", 4, [this] { return FrameAction(); }},
        {"frames under the editor", 2, [this] { return FramesUnderEditor(); }},
        {"Ctrl+F6", 2, [this] { return CycleChildren(); }},
        {"Ctrl+F4", 1, [this] { return CloseChildWithKeys(); }},
        {"dock a palette", 1, [this] { return DockPalette(); }},
    };
}

void RandomEdits::Run(unsigned seed, int actions, int every, std::chrono::seconds stepLimit)
{
    m_random.seed(seed);
    m_names = 0;
    QStringList history;
    StepWatchdog watchdog(stepLimit);
    const auto watched = [&](int action, const char* step) {
        watchdog.Begin("seed " + std::to_string(seed) + ", action " + std::to_string(action) + " of " +
                           std::to_string(actions) + " (" + step + ")",
                       history);
    };
    const auto report = [&](int action) {
        ADD_FAILURE() << "seed " << seed << ", action " << action << " of " << actions << "; the actions:\n"
                      << history.join(u'\n').toStdString();
    };
    const auto roundTrip = [&](int action) {
        Kept before;
        SaveCloseLoad(before);
        const Kept after = Keep();
        const QString difference = FirstDifference(before.image, after.image);
        EXPECT_EQ(difference, QString());
        EXPECT_EQ(after.program, before.program);
        history << s("%1 save, close and load").arg(action);
        return difference.isEmpty() && after.program == before.program;
    };

    m_aside = nullptr;
    StoredBase(s("Seed%1").arg(seed));
    ToolBarSave();
    scripted.passOver(RefusalOrNotice);
    const std::vector<Drawn> drawn = Actions();
    int total = 0;
    for (const Drawn& d : drawn)
        total += d.weight;
    for (int action = 1; action <= actions; ++action) {
        QString done;
        m_pointerWays.clear();
        for (int attempt = 0; attempt < 20 && done.isEmpty() && !HasFailure(); ++attempt) {
            int ticket = Pick(total);
            const Drawn* chosen = &drawn.front();
            for (const Drawn& d : drawn) {
                if (ticket < d.weight) {
                    chosen = &d;
                    break;
                }
                ticket -= d.weight;
            }
            watched(action, chosen->name);
            try {
                done = chosen->act();
            } catch (const std::exception& e) {
                ADD_FAILURE() << chosen->name << ": " << e.what();
            }
            watchdog.End();
        }
        QStringList boxes;
        for (const PromptCall& call : scripted.calls())
            if (RefusalOrNotice(call))
                boxes << call.text.section(u'\r', 0, 0);
        scripted.clear();
        history << s("%1 %2").arg(action).arg(done) + (boxes.isEmpty() ? QString() : s(" [") + boxes.join(s(" | ")) + s("]")) +
                       (m_pointerWays.isEmpty() ? QString() : s(" {pointer: ") + m_pointerWays.join(s(", ")) + s("}"));
        if (ActivityEditorWindow::Loaded() || RecordSetProp::Loaded() || ZoomForm::Loaded())
            ADD_FAILURE() << "a window stayed open";
        ExpectToolBarAgrees(s("action %1").arg(action));
        if (HasFailure()) {
            report(action);
            return;
        }
        if (action % every == 0 || action == actions) {
            watched(action, "save, close and load");
            const bool same = roundTrip(action);
            watchdog.End();
            if (!same || HasFailure()) {
                report(action);
                return;
            }
        }
    }
    if (m_aside && !m_aside->IsUnloaded()) {
        scripted.answer(MsgResult::OK);
        m_aside->CloseWindow();
        ProcessDeletes();
    }
    scripted.passOver({});
}

class RandomEditsOnBothDatabases : public RandomEdits {
protected:
    // The fixed seed of that place, unless the environment gives seeds: then
    // the first place runs them all and the others nothing.
    void RunFixedOrGiven(std::size_t place)
    {
        const RandomRun run = RunFromEnvironment();
        std::vector<unsigned> seeds{kFixedSeeds[place]};
        if (!run.seeds.empty()) {
            if (place != 0)
                GTEST_SKIP() << "the seeds of VELKOR_RANDOM_EDITS_SEEDS run in the first";
            seeds = run.seeds;
        }
        for (const unsigned seed : seeds) {
            SCOPED_TRACE(testing::Message() << "seed " << seed);
            Run(seed, run.actions, run.every, run.stepLimit);
            CloseWhatIsOpen();
            CloseCanvas();
            if (HasFailure())
                return;
        }
    }
};
INSTANTIATE_REPOSITORY_TEST(RandomEditsOnBothDatabases);

TEST_P(RandomEditsOnBothDatabases, FirstSeed) { RunFixedOrGiven(0); }
TEST_P(RandomEditsOnBothDatabases, SecondSeed) { RunFixedOrGiven(1); }
TEST_P(RandomEditsOnBothDatabases, ThirdSeed) { RunFixedOrGiven(2); }

} // namespace
