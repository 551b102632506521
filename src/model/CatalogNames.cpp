/*
 * Resolves a type index against two lists: loaded names counted from 0 and kept names counted from
 * FirstKeptPosition. Element reads and writes pass through check, which raises for an index
 * outside the loaded names, while nameOrEmpty consults both lists and answers an empty string
 * instead of raising.
 */
#include "model/CatalogNames.h"

#include "model/ModelError.h"

#include <algorithm>

CatalogNames DataTypeNames;
CatalogNames FunctionTypeNames;
CatalogNames ActTypeNames;
CatalogNames ActTypeLDLs;

void CatalogNames::check(int index) const
{
    if (isLoaded(index))
        return;
    // A kept position is refused as well, but its message can still give the name.
    if (isKept(index))
        throw ModelError(ModelError::Kind::OutOfBounds,
                         QStringLiteral("The type \"%1\" is no longer in the catalog.").arg(nameOrEmpty(index)));
    throw ModelError(
        ModelError::Kind::OutOfBounds,
        m_names.isEmpty()
            ? QStringLiteral("The catalog names are not loaded (index %1).").arg(index)
            : QStringLiteral("The index %1 is outside the catalog names (0 to %2).").arg(index).arg(size() - 1));
}

const QString& CatalogNames::at(int index) const
{
    check(index);
    return m_names.at(index);
}

QString CatalogNames::nameOrEmpty(int index) const
{
    if (isLoaded(index))
        return m_names.at(index);
    if (isKept(index))
        return m_kept.at(index - FirstKeptPosition);
    return QString();
}

void CatalogNames::set(int index, const QString& name)
{
    check(index);
    m_names[index] = name;
}

void CatalogNames::resize(int size) { m_names.resize(std::max(size, 0)); }

int CatalogNames::indexOf(const QString& name) const { return int(m_names.indexOf(name)); }

bool CatalogNames::isKept(int index) const
{
    return index >= FirstKeptPosition && index - FirstKeptPosition < m_kept.size();
}

// Keeping a name again answers its first position; with two names kept, a new third one gets
// 16777216 + 2 = 16777218.
int CatalogNames::keep(const QString& name)
{
    qsizetype kept = m_kept.indexOf(name);
    if (kept < 0) {
        m_kept.append(name);
        kept = m_kept.size() - 1;
    }
    return FirstKeptPosition + int(kept);
}
