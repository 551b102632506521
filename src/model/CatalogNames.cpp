#include "model/CatalogNames.h"

#include "model/ModelError.h"

#include <algorithm>

void CatalogNames::check(int index) const
{
    if (index < 0 || index >= size())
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
    return index >= 0 && index < size() ? m_names.at(index) : QString();
}

void CatalogNames::set(int index, const QString& name)
{
    check(index);
    m_names[index] = name;
}

void CatalogNames::resize(int size) { m_names.resize(std::max(size, 0)); }

int CatalogNames::indexOf(const QString& name) const { return int(m_names.indexOf(name)); }
