/*
 * Prepares the common ground of the zoom tests: it fills a repository and opens a canvas, builds
 * nodes and members with known names and types, and prints records as text lines that can be
 * compared. SetUp must have run before the node helpers are called, because they work on the
 * canvas it stores. A node comes first and its members after it, since Input, Output, Parameter,
 * Attribute and TypeFunction write into the record the node already holds. Zoom then opens the
 * zoom on such a node, and ZoomNode and EdgeCount look at what a window shows.
 */
#include "ZoomFixture.h"

#include "model/OptionsData.h"
#include "repository/ReposConnection.h"
#include "repository/TypesLoadFunctions.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>

namespace {

// Puts the holder and the name of the list in front of each entry, so equal entries of two members
// still give different lines. LineIndex is printed too: relationships that hang on different edges
// compare unequal.
template <typename List>
void DescribeEntries(QStringList& lines, const QString& holder, const char* list, const List& entries)
{
    for (const auto& e : entries) {
        // Provider and regulator entries name their fields differently. The branch is chosen at
        // compile time by whether Provider_Name exists; as the entry's type depends on the
        // template, the other branch is not instantiated and may name fields the type lacks.
        if constexpr (requires { e->Provider_Name; })
            lines << QStringLiteral("%1 %2: %3|%4|%5|line %6")
                         .arg(holder, QLatin1String(list), e->Provider_Name)
                         .arg(e->Provider_Type)
                         .arg(e->Provider_Key)
                         .arg(e->LineIndex);
        else
            lines << QStringLiteral("%1 %2: %3|%4|%5|line %6")
                         .arg(holder, QLatin1String(list), e->Regulator_name)
                         .arg(e->Regulator_type)
                         .arg(e->Regulator_Key)
                         .arg(e->LineIndex);
    }
}

// Prints the fields common to members first and then what the actual class adds. A member that is
// neither attribute nor parameter still gets its first line and its regulator lists.
void DescribeMember(QStringList& lines, const QString& set, MemberRecord& m)
{
    const QString holder = set + QLatin1Char(' ') + m.Key;
    lines << QStringLiteral("%1: id %2 kind %3 tag %4 parent %5 label %6 changed %7")
                 .arg(holder)
                 .arg(m.SubNode_ID)
                 .arg(m.NodeKind)
                 .arg(m.Tag)
                 .arg(m.ParentKeyName)
                 .arg(m.LabelIndex)
                 .arg(m.Changed);
    if (auto* a = dynamic_cast<AttributeProperties*>(&m)) {
        lines << QStringLiteral("%1: attribute %2 type %3").arg(holder, a->Attribute_Name).arg(a->Attribute_Type);
        DescribeEntries(lines, holder, "ProvidedFrom", *a->ProvidedFrom());
        DescribeEntries(lines, holder, "ProviderFor", *a->ProviderFor());
    } else if (auto* p = dynamic_cast<ParameterProperties*>(&m)) {
        lines << QStringLiteral("%1: parameter %2 type %3 of %4")
                     .arg(holder, p->Parameter_Name)
                     .arg(p->Parameter_Type)
                     .arg(p->ParentFunctionActivity);
    }
    DescribeEntries(lines, holder, "RegulatedFrom", *m.RegulatedFrom());
    DescribeEntries(lines, holder, "RegulatorFor", *m.RegulatorFor());
}

// The lines follow the order of the collection, so the same members in another order describe
// differently.
template <typename Collection>
void DescribeSet(QStringList& lines, const QString& set, const Collection& members)
{
    for (const auto& m : members)
        DescribeMember(lines, set, *m);
}

} // namespace

QString ShotPath(const QString& name)
{
    // The folder lies beside the one the test program runs from. mkpath also makes missing parents
    // and succeeds when the folder exists, so it can run on each call; saving a picture would not
    // create the folder.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/zoomview");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

QStringList DescribeRecord(NodeRecord* record)
{
    QStringList lines;
    // A null record fails each cast and ends in the last branch, so the caller still gets a line
    // to compare.
    if (auto* A = dynamic_cast<ActivityProperties*>(record)) {
        lines << QStringLiteral("activity %1 type %2 schema %3 id %4 zoom %5 changed %6")
                     .arg(A->Act_Name)
                     .arg(A->Act_Type)
                     .arg(A->Act_SchemaNo)
                     .arg(A->NodeID)
                     .arg(A->ZoomPosition)
                     .arg(A->Changed)
              << QStringLiteral("texts %1|%2|%3|%4|%5")
                     .arg(A->Act_Description, A->Act_Log, A->Act_SQL, A->Act_LDL);
        // The expansion flags belong to the description, so two records with the same members
        // differ when one has a set expanded and the other has not.
        lines << QStringLiteral("shown %1 %2 %3 %4 inputs changed %5")
                     .arg(A->Act_Inputs()->Expanded())
                     .arg(A->Act_Outputs()->Expanded())
                     .arg(A->Act_Parameters()->Expanded())
                     .arg(A->Act_Functions()->Expanded())
                     .arg(A->Act_Inputs()->Changed());
        DescribeSet(lines, QStringLiteral("IN"), *A->Act_Inputs());
        DescribeSet(lines, QStringLiteral("OUT"), *A->Act_Outputs());
        DescribeSet(lines, QStringLiteral("PARAM"), *A->Act_Parameters());
        for (const auto& f : *A->Act_Functions()) {
            lines << QStringLiteral("function %1 named %2 type %3 source %4 id %5 kind %6 of %7 changed %8")
                         .arg(f->Function_Key, f->Function_Name)
                         .arg(f->Function_Type)
                         .arg(f->Function_Source)
                         .arg(f->FunctionID)
                         .arg(f->NodeKind)
                         .arg(f->ParentKeyName())
                         .arg(f->Changed);
            // With a function keyed A1.F and an input keyed In1 the lines begin "A1.F IN In1", so
            // the members of two functions stay apart.
            DescribeSet(lines, f->Function_Key + QStringLiteral(" IN"), *f->Function_Inputs());
            DescribeSet(lines, f->Function_Key + QStringLiteral(" OUT"), *f->Function_Outputs());
        }
    } else if (auto* R = dynamic_cast<RecordSetProperties*>(record)) {
        lines << QStringLiteral("recordset %1 id %2 zoom %3 changed %4 sql %5")
                     .arg(R->RecordSet_Name)
                     .arg(R->NodeID)
                     .arg(R->ZoomPosition)
                     .arg(R->Changed)
                     .arg(R->RecordSet_SQL);
        DescribeSet(lines, QStringLiteral("ATTR"), *R->RecordSet_Outputs());
    } else if (auto* m = dynamic_cast<MemberRecord*>(record)) {
        // A member described on its own has no set to name, so the word "member" takes that place
        // in the prefix.
        DescribeMember(lines, QStringLiteral("member"), *m);
    } else {
        lines << QStringLiteral("no record described");
    }
    return lines;
}

QStringList DescribeDeletedNodes(const DeletedNodesCollection& deleted)
{
    QStringList lines;
    for (const auto& entry : deleted)
        lines << QStringLiteral("%1 of kind %2").arg(entry->NodeID).arg(entry->NodeKind);
    return lines;
}

// GoogleTest prints the two sides of a failed comparison through this operator: {1075, 1675, 450,
// 450} reads "1075, 1675 450 x 450".
std::ostream& operator<<(std::ostream& out, const ZoomRect& p)
{
    return out << p.left << ", " << p.top << " " << p.width << " x " << p.height;
}

Place PlaceOf(const LabelsD& node) { return {node.Left(), node.Top(), node.Width(), node.Height()}; }

void ZoomFixture::SetUp()
{
    // The base is set up first, since the repository used from here on is not made in this
    // function.
    MainWindowFixture::SetUp();
    RestoreDefaultOptions();
    CurrentUser = QStringLiteral("u");
    ReposConnection c = repository->connect();
    for (const char* type : {"Integer", "Varchar", "[DEFINED BY SOURCE]"})
        c.exec(QStringLiteral("INSERT INTO DataTypes VALUES (?)"), {QString::fromLatin1(type)});
    c.exec(QStringLiteral("INSERT INTO FunctionTypes VALUES (?,?)"), {QStringLiteral("Upper"), QString()});
    c.exec(QStringLiteral("INSERT INTO ActivityTypes VALUES (?,?,?,?,?,?,?)"),
           {QStringLiteral("Filter"), QString(), QString(), 1, 0, 0, QString()});
    // The type rows must be in the tables before their names are loaded, so these calls stay below
    // the inserts.
    LoadFunctionTypeNames();
    LoadActivityTypeNames();
    InitKeySeparators();
    // Slot 0 is required, because the next line and Zoom both address the canvas by it. A failed
    // assertion leaves only this function: canvas stays null, and a derived SetUp goes on after
    // its call.
    ASSERT_EQ(NewScenario(QStringLiteral("Scenario1")), 0);
    canvas = LoadedDrawForm(0);
}

void ZoomFixture::TearDown()
{
    // The flag is checked after the base teardown, when the windows are expected to be gone.
    // Checked earlier, it would still be set by a zoom that a test left open.
    MainWindowFixture::TearDown();
    EXPECT_FALSE(Zooming) << "the zoom ends with its window";
}

std::shared_ptr<LabelsD> ZoomFixture::Activity(const QString& name, double left, double top)
{
    // Add takes left, width, top and height in this order, not left and top together.
    auto node = canvas->Labels().Add(left, 1050, top, 450, name, TMark::Activity);
    node->setReady(true);
    // Type 0 is the "Filter" row that SetUp inserted.
    ActivityOf(*node).Act_Type = 0;
    return node;
}

std::shared_ptr<LabelsD> ZoomFixture::RecordSet(const QString& name, double left, double top)
{
    auto node = canvas->Labels().Add(left, 1050, top, 450, name, TMark::Recordset);
    node->setReady(true);
    return node;
}

void ZoomFixture::Feed(const LabelsD& from, const LabelsD& to)
{
    // ASSERT_NE needs a function that returns void. On failure it returns to the test, which is
    // marked failed but runs on.
    ASSERT_NE(canvas->Lines().addFullLine(from.Index(), 3, to.Index(), 1, EdgeTypeProvider, AngleStraight), nullptr);
}

ActivityProperties& ZoomFixture::ActivityOf(const LabelsD& node)
{
    // The cast is to a reference, so a node of another kind throws std::bad_cast instead of giving
    // a null to check.
    return dynamic_cast<ActivityProperties&>(*node.Properties());
}

RecordSetProperties& ZoomFixture::RecordSetOf(const LabelsD& node)
{
    return dynamic_cast<RecordSetProperties&>(*node.Properties());
}

std::shared_ptr<AttributeProperties> ZoomFixture::Input(const LabelsD& activity, const QString& key, int type)
{
    // The key serves as name and key alike. Nothing passed to Add names the activity, so the
    // parent is filled in on the next line.
    auto input = ActivityOf(activity).Act_Inputs()->Add(key, type, 0, key);
    input->ParentKeyName = activity.KeyName();
    return input;
}

std::shared_ptr<AttributeProperties> ZoomFixture::Output(const LabelsD& activity, const QString& key, int type)
{
    auto output = ActivityOf(activity).Act_Outputs()->Add(key, type, 0, key);
    output->ParentKeyName = activity.KeyName();
    return output;
}

std::shared_ptr<ParameterProperties> ZoomFixture::Parameter(const LabelsD& activity, const QString& key, int type)
{
    auto parameter = ActivityOf(activity).Act_Parameters()->Add(key, type, SourceKindTypeParameter, key);
    parameter->ParentKeyName = activity.KeyName();
    return parameter;
}

std::shared_ptr<AttributeProperties> ZoomFixture::Attribute(const LabelsD& recordSet, const QString& key, int type)
{
    auto attribute = RecordSetOf(recordSet).RecordSet_Outputs()->Add(key, type, key);
    attribute->ParentKeyName = recordSet.KeyName();
    return attribute;
}

std::shared_ptr<FunctionProperties> ZoomFixture::TypeFunction(const LabelsD& activity, const QString& name,
                                                              int inputs, int outputs)
{
    // For an activity whose key name is A1 and the name F the key becomes A1.F.
    const QString key = activity.KeyName() + QLatin1Char('.') + name;
    auto function = ActivityOf(activity).Act_Functions()->Add(name, 0, std::make_shared<Function_Inputs>(),
                                                             std::make_shared<Function_Outputs>(), key);
    function->Function_Key = key;
    function->Function_Source = SourceKindTypeFunction;
    // Numbering starts at 1: two inputs give In1 and In2, and a count of 0 leaves the set empty.
    for (int i = 1; i <= inputs; ++i)
        function->Function_Inputs()->Add(QStringLiteral("In%1").arg(i), 0, QStringLiteral("In%1").arg(i));
    for (int i = 1; i <= outputs; ++i)
        function->Function_Outputs()->Add(QStringLiteral("Out%1").arg(i), 0, QStringLiteral("Out%1").arg(i));
    function->SetParentKeyName(activity.KeyName());
    return function;
}

ZoomForm& ZoomFixture::Zoom(const LabelsD& activity)
{
    ZoomActivity(0, activity.Index());
    ZoomForm* zoom = ZoomForm::Loaded();
    // The function returns a reference, so it cannot use a fatal assertion; throwing fails the
    // test before a missing window is used.
    if (!zoom)
        throw std::runtime_error("the zoom did not open");
    return *zoom;
}

std::shared_ptr<LabelsD> ZoomFixture::ZoomNode(const QString& name)
{
    ZoomForm* zoom = ZoomForm::Loaded();
    if (!zoom)
        return nullptr;
    // The lookup takes two steps: the name gives the node's number, and that number as text is the
    // key in Labels().
    return zoom->Labels().Item(QString::number(zoom->NamesColl().Item(name)));
}

int ZoomFixture::EdgeCount(const DrawingWindow& window, int edgeType)
{
    int count = 0;
    // The comparison is a bool and adds 1 or 0, so edges of other types leave the count as it is.
    for (const auto& edge : window.Lines())
        count += edge->EdgeType() == edgeType;
    return count;
}

bool ZoomFixture::CanvasEnabled() const
{
    // A canvas without a subwindow is judged by its own state alone; with one, both must be
    // enabled.
    QMdiSubWindow* sub = canvas->SubWindow();
    return canvas->isEnabled() && (!sub || sub->isEnabled());
}
