/*
 * Loads function types through an installed source and stamps them onto functions.
 * SetFunctionTypeSource has to run before LoadFunctionType can succeed, and ApplyFunctionType
 * builds on LoadFunctionType.
 */
#include "model/TypesLoadFunctions.h"

#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/ModelError.h"
#include "model/TypeCatalogRecords.h"

namespace {

FunctionTypeSource& functionTypeSource()
{
    static FunctionTypeSource source;
    return source;
}

} // namespace

void SetFunctionTypeSource(FunctionTypeSource source) { functionTypeSource() = std::move(source); }

std::shared_ptr<FunctionTypeProperties> LoadFunctionType(int typeIndex)
{
    // An empty source and a source that returns null end in the same OutOfBounds error, so callers
    // get a usable record or an exception.
    const FunctionTypeSource& source = functionTypeSource();
    std::shared_ptr<FunctionTypeProperties> type = source ? source(typeIndex) : nullptr;
    if (!type)
        throw ModelError(ModelError::Kind::OutOfBounds,
                         QStringLiteral("There is no function type at index %1.").arg(typeIndex));
    return type;
}

std::shared_ptr<FunctionProperties> ApplyFunctionType(int typeIndex, FunctionProperties& func)
{
    // Loaded before func is touched: an unknown index raises here and leaves func with its old
    // members and type.
    const std::shared_ptr<FunctionTypeProperties> type = LoadFunctionType(typeIndex);

    const auto inputs = func.Function_Inputs();
    inputs->Clear();
    for (const auto& input : *type->FunctionType_Inputs())
        inputs->Add(input->Input_Name, input->Input_Type, input->Input_Name)->NodeKind = NodeKindFunctionInput;

    const auto outputs = func.Function_Outputs();
    outputs->Clear();
    for (const auto& output : *type->FunctionType_Outputs())
        outputs->Add(output->Output_Name, output->Output_Type, output->Output_Name)->NodeKind = NodeKindFunctionOutput;

    // Set before cloning, so that the copy carries the new type index as well as the new members.
    func.Function_Type = typeIndex;
    return func.Clone();
}
