/*
 * Flattens a scenario into an ordered list of place and value texts, then compares two such lists
 * to find the first point where they part. ScenarioImage::Of has an ImageWriter append facts for
 * the scenario, then the nodes, then the edges; a node's record adds its own facts, which go down
 * through functions and members to their relationship lists. FirstDifference walks both lists by
 * index, so the order in which facts are appended is part of the result: both images must come
 * from the same walk for equal indexes to mean the same place.
 */
#include "ScenarioComparison.h"

#include "model/CatalogNames.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "repository/ScenarioCanvas.h"

#include <algorithm>

namespace {

// An index without a name still gives a text that tells it apart from others: a nameless 7 becomes
// "#7", so two different unknown types do not compare as equal.
QString typeName(const CatalogNames& names, int index)
{
    const QString name = names.nameOrEmpty(index);
    return name.isEmpty() ? QStringLiteral("#%1").arg(index) : name;
}

QString dataType(int index) { return typeName(DataTypeNames, index); }

// The entries of a list, in its order; sorted for a list no row stores,
// which a load makes from the entries of the other ends in their order.
template <typename List>
QString entries(const List& list, bool stored)
{
    QStringList texts;
    for (const auto& entry : list) {
        // Which fields are read is settled at compile time by the entry's type: one with a
        // Provider_Key gives its Provider fields, any other its Regulator fields.
        if constexpr (requires { entry->Provider_Key; })
            texts << QStringLiteral("%1|%2|%3").arg(entry->Provider_Name).arg(entry->Provider_Type).arg(entry->Provider_Key);
        else
            texts << QStringLiteral("%1|%2|%3")
                         .arg(entry->Regulator_name)
                         .arg(entry->Regulator_type)
                         .arg(entry->Regulator_Key);
    }
    // Sorting the finished texts makes the order in memory irrelevant: "b|1|2" before "a|1|3"
    // gives "a|1|3, b|1|2" either way round. The order is that of text, not of numbers, which
    // suffices because both images sort alike.
    if (!stored)
        texts.sort();
    return texts.join(QStringLiteral(", "));
}

} // namespace

// Stays outside the unnamed namespace, since the friend declaration in ScenarioImage names a class
// of the global namespace; one inside would be another class, without access to m_facts.
class ImageWriter {
public:
    // Keeps a reference to the image's own vector, so the image must outlive the writer.
    explicit ImageWriter(ScenarioImage& image) : m_facts(image.m_facts) {}

    void fact(const QString& where, const QString& value) { m_facts.push_back({where, value, false}); }
    // Marks the fact as an id, which lets FirstDifference pass over a saved "0"; an id written
    // through fact() would be compared strictly.
    void id(const QString& where, int id) { m_facts.push_back({where + QStringLiteral(" id"), QString::number(id), true}); }

    void node(const ScenarioNode& node, int position)
    {
        // The caption is part of the place, and every fact below the node repeats it. A changed
        // caption therefore shows up as two differing places, not as two values at one place.
        const QString where = QStringLiteral("node %1 \"%2\"").arg(position).arg(node.Caption);
        fact(where, QStringLiteral("type %1 at %2,%3 size %4x%5")
                        .arg(node.NodeType)
                        .arg(node.Left)
                        .arg(node.Top)
                        .arg(node.Width)
                        .arg(node.Height));
        // A node with no record, or with one of another type than these four, fails every cast and
        // leaves only its geometry fact.
        NodeRecord* record = node.Properties.get();
        if (auto* A = dynamic_cast<ActivityProperties*>(record))
            activity(where, *A);
        else if (auto* R = dynamic_cast<RecordSetProperties*>(record))
            recordSet(where, *R);
        else if (auto* C = dynamic_cast<CommentProperties*>(record)) {
            fact(where + QStringLiteral(" comment"), C->Comment);
            id(where, C->NodeID);
        } else if (auto* L = dynamic_cast<LogRecord*>(record)) {
            id(where, L->NodeID);
        }
    }

    void edge(const ScenarioEdge& edge, int position)
    {
        fact(QStringLiteral("edge %1").arg(position),
             QStringLiteral("%1(%2) -> %3(%4) type %5 angle %6")
                 .arg(edge.FromLabel.value_or(QStringLiteral("<none>")))
                 .arg(edge.FromGrabbingPoint)
                 .arg(edge.ToLabel.value_or(QStringLiteral("<none>")))
                 .arg(edge.ToGrabbingPoint)
                 .arg(edge.EdgeType)
                 .arg(edge.Angle));
    }

private:
    void activity(const QString& where, ActivityProperties& A)
    {
        fact(where + QStringLiteral(" activity"),
             QStringLiteral("name \"%1\" type %2 schema %3").arg(A.Act_Name, typeName(ActTypeNames, A.Act_Type)).arg(A.Act_SchemaNo));
        fact(where + QStringLiteral(" description"), A.Act_Description);
        fact(where + QStringLiteral(" log"), A.Act_Log);
        fact(where + QStringLiteral(" SQL"), A.Act_SQL);
        fact(where + QStringLiteral(" LDL"), A.Act_LDL);
        id(where, A.NodeID);
        members(where + QStringLiteral(" IN"), *A.Act_Inputs());
        members(where + QStringLiteral(" OUT"), *A.Act_Outputs());
        members(where + QStringLiteral(" PARAM"), *A.Act_Parameters());
        int position = 0;
        for (const auto& function : *A.Act_Functions()) {
            const QString at = where + QStringLiteral(" FUNCTION %1").arg(++position);
            fact(at, QStringLiteral("key \"%1\" name \"%2\" type %3 source %4 owner \"%5\"")
                         .arg(function->Function_Key, function->Function_Name,
                              typeName(FunctionTypeNames, function->Function_Type))
                         .arg(function->Function_Source)
                         .arg(function->ParentKeyName()));
            id(at, function->FunctionID);
            members(at + QStringLiteral(" IN"), *function->Function_Inputs());
            members(at + QStringLiteral(" OUT"), *function->Function_Outputs());
        }
    }

    void recordSet(const QString& where, RecordSetProperties& R)
    {
        fact(where + QStringLiteral(" recordset"), QStringLiteral("name \"%1\"").arg(R.RecordSet_Name));
        fact(where + QStringLiteral(" SQL"), R.RecordSet_SQL);
        id(where, R.NodeID);
        members(where + QStringLiteral(" ATTR"), *R.RecordSet_Outputs());
        QStringList columns;
        for (const auto& attribute : *R.RecordSet_Outputs()) {
            const QString* column = R.DB2Key()->Find(attribute->Key);
            columns << attribute->Key + QStringLiteral("=") + (column ? *column : QStringLiteral("<none>"));
        }
        fact(where + QStringLiteral(" DB2Key"), columns.join(QStringLiteral(", ")));
    }

    template <typename Members>
    void members(const QString& where, Members& list)
    {
        int position = 0;
        for (const auto& member : list) {
            // Places nest by appending: the second input of the first function is at "... FUNCTION
            // 1 IN 2", and its lists add their own name after that.
            const QString at = where + QStringLiteral(" %1").arg(++position);
            QString value = QStringLiteral("key \"%1\"").arg(member->Key);
            if constexpr (requires { member->Attribute_Name; }) {
                value += QStringLiteral(" name \"%1\" type %2")
                             .arg(member->Attribute_Name, dataType(member->Attribute_Type));
            } else {
                value += QStringLiteral(" name \"%1\" type %2").arg(member->Parameter_Name, dataType(member->Parameter_Type));
                // Written only when set; if just one side has it, the values differ in length and
                // still compare as unequal.
                if (!member->ParentFunctionActivity.isEmpty())
                    value += QStringLiteral(" activity \"%1\"").arg(member->ParentFunctionActivity);
            }
            const bool functionParameter =
                member->NodeKind == NodeKindFunctionInput || member->NodeKind == NodeKindFunctionOutput;
            if (!functionParameter)
                value += QStringLiteral(" tag %1").arg(member->Tag);
            value += QStringLiteral(" kind %1 owner \"%2\"").arg(member->NodeKind).arg(member->ParentKeyName);
            fact(at, value);
            id(at, member->SubNode_ID);
            // The lists whose entries have rows: an output's three, a
            // recordset attribute's ProviderFor, and the RegulatedFrom of a
            // parameter and of a function's input.
            const int kind = member->NodeKind;
            const bool output = kind == NodeKindActivityOutput;
            if constexpr (requires { member->ProvidedFrom(); }) {
                fact(at + QStringLiteral(" ProvidedFrom"), entries(*member->ProvidedFrom(), output));
                fact(at + QStringLiteral(" ProviderFor"),
                     entries(*member->ProviderFor(), output || kind == NodeKindRecordSetOutput));
            }
            // An empty list still writes its fact, with an empty value. The number of facts per
            // member thus depends on its type alone, and a lost entry is reported at its own list
            // instead of shifting all later facts.
            fact(at + QStringLiteral(" RegulatedFrom"),
                 entries(*member->RegulatedFrom(),
                         output || kind == NodeKindActivityParameter || kind == NodeKindFunctionInput));
            fact(at + QStringLiteral(" RegulatorFor"), entries(*member->RegulatorFor(), false));
        }
    }

    std::vector<ScenarioImage::Fact>& m_facts;
};

ScenarioImage ScenarioImage::Of(const ScenarioCanvas& canvas)
{
    return Of(canvas.Caption(), canvas.ScenarioID(), canvas.Nodes(), canvas.Edges());
}

ScenarioImage ScenarioImage::Of(const QString& caption, int scenarioId, const std::vector<ScenarioNode>& nodes,
                                const std::vector<ScenarioEdge>& edges)
{
    ScenarioImage image;
    ImageWriter writer(image);
    writer.fact(QStringLiteral("scenario"), caption);
    writer.id(QStringLiteral("scenario"), scenarioId);
    int position = 0;
    for (const ScenarioNode& node : nodes)
        writer.node(node, ++position);
    // Edges count from 1 again, independently of the nodes.
    position = 0;
    for (const ScenarioEdge& edge : edges)
        writer.edge(edge, ++position);
    return image;
}

QStringList ScenarioImage::Lines() const
{
    QStringList lines;
    for (const Fact& fact : m_facts)
        lines << fact.where + QStringLiteral(": ") + fact.value;
    return lines;
}

QString FirstDifference(const ScenarioImage& saved, const ScenarioImage& loaded)
{
    const auto& a = saved.Facts();
    const auto& b = loaded.Facts();
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Differing places mean one side has something the other lacks or names differently, so
        // values at this index are not comparable and both facts are shown whole. Passing all
        // texts to one arg() call keeps a "%2" inside a value from being replaced.
        if (a[i].where != b[i].where)
            return QStringLiteral("saved \"%1: %2\" where loaded \"%3: %4\"")
                .arg(a[i].where, a[i].value, b[i].where, b[i].value);
        // The exemption works one way: saved id 0 against loaded 12 passes, but saved 5 against
        // loaded 0 or 7 is a difference. A plain value of "0" gets no such pass.
        if (a[i].value == b[i].value || (a[i].isId && a[i].value == QLatin1String("0")))
            continue;
        return QStringLiteral("%1: saved \"%2\", loaded \"%3\"").arg(a[i].where, a[i].value, b[i].value);
    }
    // Reached only when the shared stretch agrees, so the fact at index common is the first
    // surplus one: with 10 saved and 8 loaded facts, it is a[8].
    if (a.size() > common)
        return QStringLiteral("saved \"%1: %2\", which loaded lacks").arg(a[common].where, a[common].value);
    if (b.size() > common)
        return QStringLiteral("loaded \"%1: %2\", which saved lacks").arg(b[common].where, b[common].value);
    return QString();
}
