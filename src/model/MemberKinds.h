#pragma once

#include <QString>

#include <array>

// The kind of a member record, held in its NodeKind; it indexes KeySeparators.
enum NodeKindCode : int {
    NodeKindActivityInput = 1,
    NodeKindActivityOutput = 2,
    NodeKindActivityParameter = 3,
    NodeKindRecordSetOutput = 4,
    NodeKindFunctionOutput = 5,
    NodeKindFunctionInput = 6,
    NodeKindFunction = 7,
    NodeKindConstant = 8,
};

// The kind of a relationship's other end, of a member's origin (Tag) and of a
// function's origin (Function_Source). Both entries of a relationship carry
// the same value.
enum SourceKindCode : int {
    SourceKindDefault = 0,
    SourceKindRecordSet = 1,
    SourceKindActivityOutput = 2,
    SourceKindInputFromRecordSet = 3,
    SourceKindInputFromActivity = 4,
    SourceKindFunction = 5,
    SourceKindConstant = 6,
    SourceKindTypeOutput = 7,
    SourceKindTypeParameter = 8,
    SourceKindTypeFunction = 9,
    SourceKindParameter = 10,
    SourceKindFunctionOutput = 11,
    SourceKindRecordSetToFunction = 12,
    SourceKindInputToFunction = 13,
    SourceKindConstantToFunction = 14,
    SourceKindRemovable = 15,
};

// The separator between owner and own key of each member kind, indexes 0 to 7.
// Empty until InitKeySeparators runs; 0 and 7 stay empty after it.
extern std::array<QString, 8> KeySeparators;
void InitKeySeparators();

// The captions of each SourceKindCode on the source and the target side of a
// relationship, indexes 0 to 15; empty until InitKindNames runs.
extern std::array<QString, 16> SourceKindNames;
extern std::array<QString, 16> TargetKindNames;
void InitKindNames();

// KeySeparators at the member kind; a kind outside 0 to 7 raises OutOfBounds.
const QString& KeySeparator(int nodeKind);

// The full member key: the owner's name, the kind's separator, the own key
// ("Activity2.IN.AU_ID", "RS1.AU_ID").
QString FullMemberKey(const QString& parentKeyName, int nodeKind, const QString& key);
