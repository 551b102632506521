/*
 * Fills the global tables of key separators and of source and target captions, and builds member
 * keys from the separators. The two Init functions copy the constant rows into the arrays.
 * KeySeparator reads one array with a range check, and FullMemberKey joins the pieces through it,
 * so InitKeySeparators has to run before the first key is built, or owner and own key run
 * together.
 */
#include "model/MemberKinds.h"

#include "model/ModelError.h"

std::array<QString, 8> KeySeparators;
std::array<QString, 16> SourceKindNames;
std::array<QString, 16> TargetKindNames;

namespace {

struct SeparatorRow {
    NodeKindCode kind;
    const char* separator;
};

// Functions (7) are keyed without a separator and constants (8) are nodes of
// their own, so only kinds 1 to 6 get one.
constexpr SeparatorRow kSeparators[] = {
    {NodeKindActivityInput, ".IN."},     {NodeKindActivityOutput, ".OUT."},
    {NodeKindActivityParameter, ".PARAM."}, {NodeKindRecordSetOutput, "."},
    {NodeKindFunctionOutput, ".OUT."},   {NodeKindFunctionInput, ".IN."},
};

struct KindNameRow {
    SourceKindCode kind;
    const char* source;
    const char* target;
};

// Kinds 12 to 15 have no captions.
constexpr KindNameRow kKindNames[] = {
    {SourceKindDefault, "Activity Output", "Activity Input"},
    {SourceKindRecordSet, "RecordSet", "RecordSet"},
    {SourceKindActivityOutput, "Activity Output", "Activity Input"},
    {SourceKindInputFromRecordSet, "Input", "Parameter"},
    {SourceKindInputFromActivity, "Input", "Parameter"},
    {SourceKindFunction, "Function", "Function"},
    {SourceKindConstant, "Constant", "Parameter"},
    {SourceKindTypeOutput, "Activity Type Output", "Activity Type Output"},
    {SourceKindTypeParameter, "Activity Type Parameter", "Activity Type Parameter"},
    {SourceKindTypeFunction, "Activity Type Function", "Activity Type Function"},
    {SourceKindParameter, "Parameter", "Output"},
    {SourceKindFunctionOutput, "Function Output", "Output"},
};

} // namespace

void InitKeySeparators()
{
    // Each row carries its own index and the store is unchecked, so a new row's kind must fit the
    // array's 8 entries.
    for (const SeparatorRow& row : kSeparators)
        KeySeparators[row.kind] = QString::fromLatin1(row.separator);
}

void InitKindNames()
{
    // Row order is free, since the kind picks the slot in both arrays.
    for (const KindNameRow& row : kKindNames) {
        SourceKindNames[row.kind] = QString::fromLatin1(row.source);
        TargetKindNames[row.kind] = QString::fromLatin1(row.target);
    }
}

const QString& KeySeparator(int nodeKind)
{
    // Tested while still signed: a negative kind cast to size_t would become a huge index. Kind 7
    // passes with an empty text, kind 8 raises.
    if (nodeKind < 0 || nodeKind >= int(KeySeparators.size()))
        throw ModelError(ModelError::Kind::OutOfBounds,
                         QStringLiteral("The member kind %1 has no key separator.").arg(nodeKind));
    return KeySeparators[std::size_t(nodeKind)];
}

// Kind 3 with owner "Activity2" and key "P1" gives "Activity2.PARAM.P1". A kind out of range
// raises through KeySeparator.
QString FullMemberKey(const QString& parentKeyName, int nodeKind, const QString& key)
{
    return parentKeyName + KeySeparator(nodeKind) + key;
}
