#pragma once

#include "editors/MemberRows.h"

#include <QStringList>

// The keys of a member list's rows, in order.
inline QStringList RowKeys(const MemberRows& rows)
{
    QStringList keys;
    for (const auto& row : rows)
        keys << row->Key();
    return keys;
}
