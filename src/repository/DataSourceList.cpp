/*
 * Rebuilds a combo box from DataSourceEntries, in their order.
 */
#include "repository/DataSourceList.h"

#include "repository/OdbcDataSources.h"

#include <QComboBox>
#include <QStandardItemModel>

void FillDataSourceList(QComboBox& list)
{
    list.clear();
    // Null for another kind of model; every entry then stays enabled.
    auto* model = qobject_cast<QStandardItemModel*>(list.model());
    for (const DataSourceEntry& entry : DataSourceEntries()) {
        list.addItem(entry.text);
        if (!entry.offered && model)
            model->item(list.count() - 1)->setEnabled(false);
    }
}
