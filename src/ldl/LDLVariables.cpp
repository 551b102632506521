/*
 * Creates variables and input sources and files them under their names in insertion order.
 */
#include "ldl/LDLVariables.h"

#include "model/ModelError.h"

LDLVariableCollection::Pointer LDLVariableCollection::Add(const QString& variableName)
{
    if (variableName.isEmpty())
        throw ModelError(ModelError::Kind::InvalidArgument, QStringLiteral("A variable needs a name."));
    // A repeated name keeps its first record and Index.
    if (const Pointer held = Find(variableName))
        return held;
    auto variable = std::make_shared<LDLVariable>();
    // Counted before the append, so the first Index is 1.
    variable->Index = Count() + 1;
    variable->VariableName = variableName;
    return Append(variable, variableName);
}

LDLsourceColl::Pointer LDLsourceColl::Add(const QString& source)
{
    auto added = std::make_shared<LDLSource>();
    added->Source = source;
    return Append(added, source);
}
