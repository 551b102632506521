/*
 * Keeps a member's name and type in the data of its list item and its name in a MemberTypes
 * collection, and changes the two together. Items are added here, read back by MemberItemName and
 * MemberItemType, and removed along with their name once no list that shares the collection shows
 * it. The rest draws the button pictures and converts a text box's line breaks.
 */
#include "catalog/CatalogMembers.h"

#include "model/TypePositionRemap.h"

#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kNameRole = Qt::UserRole;
constexpr int kTypeRole = Qt::UserRole + 1;

bool AnyItemNamed(const QListWidget& list, const QString& name)
{
    for (int row = 0; row < list.count(); ++row)
        if (SameKey(MemberItemName(*list.item(row)), name))
            return true;
    return false;
}

QPixmap PlusPicture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 128, 0));
    painter.drawRect(6, 2, 4, 12);
    painter.drawRect(2, 6, 12, 4);
    return picture;
}

QPixmap DelPicture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(192, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return picture;
}

} // namespace

void AddMemberItem(QListWidget& list, const QString& name, int type, const QString& typeName)
{
    auto* item = new QListWidgetItem(name + u'(' + typeName + u')');
    item->setData(kNameRole, name);
    item->setData(kTypeRole, type);
    list.addItem(item);
}

QString MemberItemName(const QListWidgetItem& item) { return item.data(kNameRole).toString(); }
int MemberItemType(const QListWidgetItem& item) { return item.data(kTypeRole).toInt(); }

void RemapMemberItemTypes(QListWidget& list, const TypePositionRemap& remap)
{
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem& item = *list.item(row);
        item.setData(kTypeRole, remap.Map(MemberItemType(item)));
    }
}

bool RemoveSelectedMember(QListWidget& list, MemberTypes& types, std::initializer_list<const QListWidget*> sharing)
{
    QListWidgetItem* selected = list.currentItem();
    // A list can have a current item that is not selected; that one is left alone.
    if (!selected || !selected->isSelected())
        return false;
    const QString name = MemberItemName(*selected);
    // takeItem hands the item over to the caller, so it is deleted here, and its name had to be
    // read first.
    delete list.takeItem(list.row(selected));
    // Asked after the removal, so the item itself does not count. With "ID" shown both as a
    // parameter and as a function, removing one keeps the name for the other.
    bool stillShown = AnyItemNamed(list, name);
    for (const QListWidget* other : sharing)
        stillShown = stillShown || (other != &list && AnyItemNamed(*other, name));
    if (!stillShown)
        types.TryTake(name);
    return true;
}

void ShowStoredMember(QListWidget& list, MemberTypes& types, const QString& name, int type, const QString& typeName)
{
    AddMemberItem(list, name, type, typeName);
    if (!types.Contains(name))
        types.Add(type, name);
}

QIcon MemberButtonPicture(const QString& key)
{
    if (key == QLatin1String("Plus"))
        return QIcon(PlusPicture());
    if (key == QLatin1String("Del"))
        return QIcon(DelPicture());
    return QIcon();
}

// QPlainTextEdit gives LF breaks, and they become CR LF: "a" and "b" on two lines come back as
// four characters.
QString CrLfTextBox::Text() const { return toPlainText().replace(u'\n', QLatin1String("\r\n")); }

void CrLfTextBox::SetText(const QString& text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(plain);
}
