/*
 * Feeds one byte string through the template parser and the engine's passes, against a context
 * built anew for each run, so nothing one input leaves in it reaches the next. The input is split
 * at its first line feed into variable definitions and template text. Parsing comes first because
 * it fills the collection that the definitions then look variables up in. The three engine calls
 * share that one context, and each result is measured against the cap. A trap ends the process,
 * which is how the fuzzer learns that an input failed.
 */
#include "LDLFuzzInput.h"

#include "ldl/LDLContext.h"
#include "ldl/LDLPassText.h"
#include "ldl/LDLTemplateEngine.h"
#include "ldl/LDLTemplateParser.h"
#include "ldl/LDLVariables.h"
#include "model/MemberCollections.h"
#include "model/NodeRecords.h"

#include <QString>

#include <algorithm>
#include <memory>

namespace {

constexpr std::size_t MaxDefinitionBytes = 24;

std::shared_ptr<AttributeProperties> Attribute(const char* name)
{
    auto attribute = std::make_shared<AttributeProperties>();
    attribute->Attribute_Name = QString::fromLatin1(name);
    attribute->Key = attribute->Attribute_Name;
    return attribute;
}

// The recordset Orders has the same fields as the input source Orders, and the lookup ignores
// letter case. The lambda holds its own shared pointer to the record, which keeps it alive after
// this function returns.
LDLContext FixedContext()
{
    LDLContext context;
    context.ActName = QStringLiteral("Join1");
    context.InputSources = std::make_shared<LDLsourceColl>();
    const auto orders = context.InputSources->Add(QStringLiteral("Orders"));
    orders->SourceType = 1;
    orders->Add(Attribute("id"));
    orders->Add(Attribute("cust_id"));
    const auto join = context.InputSources->Add(QStringLiteral("Join0"));
    join->SourceType = 2;
    join->Add(Attribute("total"));
    context.OutputsCopy = std::make_shared<Act_Outputs>();
    context.OutputsCopy->Add(QStringLiteral("o1"), 0, 0, QStringLiteral("o1"));
    context.OutputsCopy->Add(QStringLiteral("o2"), 0, 0, QStringLiteral("o2"));
    auto recordSet = std::make_shared<RecordSetProperties>();
    recordSet->RecordSet_Name = QStringLiteral("Orders");
    recordSet->RecordSet_Outputs()->Add(QStringLiteral("id"), 0, QStringLiteral("id"));
    recordSet->RecordSet_Outputs()->Add(QStringLiteral("cust_id"), 0, QStringLiteral("cust_id"));
    context.RecordSetNamed = [recordSet](const QString& name) {
        return name.compare(recordSet->RecordSet_Name, Qt::CaseInsensitive) == 0 ? recordSet : nullptr;
    };
    return context;
}

// Bytes below "0" give negative numbers and bytes above "9" give numbers past 9, so callers get
// anything from -48 to 207.
int Digit(std::uint8_t byte) { return byte - '0'; }

// A value of the source for the n-th variable or element: a position, a
// node, a constant or another variable, some of them missing on purpose.
void Define(LDLVariable& variable, int source, int n, const LDLVariableCollection& variables)
{
    variable.RegulatorType = source;
    // Cycles through -1, 0 and 1 as n grows.
    variable.RegulatedFrom = n % 3 - 1;
    switch (source) {
    case ValueSourceInput: variable.RegulatorName = QString::number(n % 3); break;
    // FixedContext knows Orders but not Nowhere, so even n exercises the failed lookup.
    case ValueSourceRecordSetField: variable.RegulatorName = n % 2 ? QStringLiteral("Orders") : QStringLiteral("Nowhere"); break;
    case ValueSourceConstant: variable.RegulatorName = n % 2 ? QStringLiteral("10") : QStringLiteral("@c[1]A_OUT"); break;
    default:
        // Item counts from 1 and the remainder wraps n round: with three variables, n = 4 gives 4
        // % 3 + 1 = 2. The max keeps an empty collection from dividing by zero. Source numbers
        // outside the named kinds end up here too.
        if (const auto other = variables.Item(n % std::max(1, variables.Count()) + 1))
            variable.RegulatorName = other->VariableName;
        break;
    }
    variable.Defined = true;
}

// A result of exactly LDLTextCap characters still passes.
void Check(const QString& result)
{
    if (result.size() > LDLTextCap)
        __builtin_trap();
}

} // namespace

int RunLDLFuzzInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* end = data + size;
    // One byte more than the definitions may fill is searched, so that a line feed right after 24
    // bytes, or eight variables, is still found. Without one in that range the whole input is the
    // template and no variable is defined here.
    const std::uint8_t* lineFeed = std::find(data, data + std::min(size, MaxDefinitionBytes + 1), '\n');
    const bool defined = lineFeed != data + std::min(size, MaxDefinitionBytes + 1);
    const std::uint8_t* templateStart = defined ? lineFeed + 1 : data;
    const QString templateText =
        QString::fromLatin1(reinterpret_cast<const char*>(templateStart), end - templateStart);

    try {
        LDLContext context = FixedContext();
        context.TemplateVariables = std::make_shared<LDLVariableCollection>();
        ParseTemplate(*context.TemplateVariables, templateText);
        if (defined) {
            int n = 0;
            // One or two bytes left over before the line feed are ignored, and definitions beyond
            // the template's last variable are dropped.
            for (const std::uint8_t* d = data; lineFeed - d >= 3; d += 3, ++n) {
                const auto variable = context.TemplateVariables->Item(n + 1);
                if (!variable)
                    break;
                variable->VariableType = Digit(d[0]);
                Define(*variable, Digit(d[1]), n, *context.TemplateVariables);
                if (variable->IsArray())
                    for (int e = 0; e < Digit(d[2]) % 8; ++e)
                        Define(*variable->SubVariables->Add(QString::number(e + 1)), (Digit(d[1]) + e) % 5, n + e,
                               *context.TemplateVariables);
            }
        }
        // Passes 2 and 3 also on the raw text, which pass 1 would shape.
        Check(SubstituteVariables(context, templateText));
        Check(ReplaceActivityPlaceholders(context, templateText));
        Check(GenerateLDLText(context, templateText));
    } catch (...) {
        __builtin_trap();
    }
    return 0;
}
