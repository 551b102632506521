#include "TMark.h"

TMark::TMark(QWidget* parent) : QWidget(parent) {}

QWidget* CreateTilemarkControl(const QString& progId, QWidget* parent)
{
    if (progId.compare(QLatin1String("Tilemark.TMark"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new TMark(parent);
}
