// Seeded random edits of a stored scenario through the windows' own
// commands: the paths of the editing-paths table, each drawn at random with
// its target chosen at random among what the scenario holds, every window
// closed again after it. Every so many actions the scenario is saved with the
// tool bar's Save, closed and loaded through the scenario dialog, and what is
// loaded must be what was in memory before the Save, LDL program included;
// the loaded canvas carries on.
//
// Three fixed seeds run in the suite on both databases, one test each. For
// more, or longer runs:
//   VELKOR_RANDOM_EDITS_SEEDS    seeds to run instead of the fixed ones, "7,8,9"
//   VELKOR_RANDOM_EDITS_ACTIONS  actions per seed (default 300)
//   VELKOR_RANDOM_EDITS_EVERY    actions between two round trips (default 30)
// A failure names the seed, the action and every action taken before it; the
// same seed takes the same actions again.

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
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointF>
#include <QRectF>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// The fixed seeds, and the run's lengths.
const unsigned kFixedSeeds[] = {11, 23, 42};

struct RandomRun {
    std::vector<unsigned> seeds; // from the environment; none: the fixed ones
    int actions = 300;
    int every = 30;
};

RandomRun RunFromEnvironment()
{
    RandomRun run;
    for (const QString& seed : qEnvironmentVariable("VELKOR_RANDOM_EDITS_SEEDS").split(u',', Qt::SkipEmptyParts))
        run.seeds.push_back(seed.trimmed().toUInt());
    if (const int actions = qEnvironmentVariableIntValue("VELKOR_RANDOM_EDITS_ACTIONS"); actions > 0)
        run.actions = actions;
    if (const int every = qEnvironmentVariableIntValue("VELKOR_RANDOM_EDITS_EVERY"); every > 0)
        run.every = every;
    return run;
}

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

    void Run(unsigned seed, int actions, int every);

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

    std::mt19937 m_random;
    int m_names = 0;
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
    };
}

void RandomEdits::Run(unsigned seed, int actions, int every)
{
    m_random.seed(seed);
    m_names = 0;
    QStringList history;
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

    StoredBase(s("Seed%1").arg(seed));
    ToolBarSave();
    scripted.passOver(RefusalOrNotice);
    const std::vector<Drawn> drawn = Actions();
    int total = 0;
    for (const Drawn& d : drawn)
        total += d.weight;
    for (int action = 1; action <= actions; ++action) {
        QString done;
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
            try {
                done = chosen->act();
            } catch (const std::exception& e) {
                ADD_FAILURE() << chosen->name << ": " << e.what();
            }
        }
        QStringList boxes;
        for (const PromptCall& call : scripted.calls())
            if (RefusalOrNotice(call))
                boxes << call.text.section(u'\r', 0, 0);
        scripted.clear();
        history << s("%1 %2").arg(action).arg(done) + (boxes.isEmpty() ? QString() : s(" [") + boxes.join(s(" | ")) + s("]"));
        if (ActivityEditorWindow::Loaded() || RecordSetProp::Loaded() || ZoomForm::Loaded())
            ADD_FAILURE() << "a window stayed open";
        if (HasFailure()) {
            report(action);
            return;
        }
        if ((action % every == 0 || action == actions) && (!roundTrip(action) || HasFailure())) {
            report(action);
            return;
        }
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
            Run(seed, run.actions, run.every);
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
