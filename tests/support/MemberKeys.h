#pragma once

#include <QStringList>

// The own keys of a member collection's members, in order.
template <typename Coll>
QStringList keysOf(const Coll& c)
{
    QStringList keys;
    for (const auto& m : c)
        keys << MemberOwnKey(*m);
    return keys;
}
