#pragma once

#include "model/KeyedCollection.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QString>

#include <initializer_list>

class QIcon;
class TypePositionRemap;

// The members of a catalog entry as its editor shows them: one list item a
// member, captioned name(type name), with the member's name and type kept
// beside the caption, so a name holding "(" is read back whole.

// The type of each member under its name, letter case ignored, so a name is
// held once: an index into DataTypeNames, or FunctionTypeNames for a used
// function. Lists that share one collection share their names.
using MemberTypes = KeyedCollection<int>;

// Appends the member's item to the list.
void AddMemberItem(QListWidget& list, const QString& name, int type, const QString& typeName);
QString MemberItemName(const QListWidgetItem& item);
int MemberItemType(const QListWidgetItem& item);

// The types the list's items hold follow a reload of their catalog; the
// captions, which name them, stay.
void RemapMemberItemTypes(QListWidget& list, const TypePositionRemap& remap);

// Removes the list's selected item and its name from types; a name another
// item of the sharing lists still shows (a stored entry may repeat one) stays.
// False, with nothing changed, when no item is selected.
bool RemoveSelectedMember(QListWidget& list, MemberTypes& types, std::initializer_list<const QListWidget*> sharing);

// Appends a record's member for each item of the list, in its order, under
// the member's name (a catalog record's collection: AddUnderName).
template <typename Members>
void AddListMembers(Members& members, const QListWidget& list)
{
    for (int row = 0; row < list.count(); ++row)
        members.AddUnderName(MemberItemName(*list.item(row)), MemberItemType(*list.item(row)));
}

// Shows a stored member: its item, and its name in types unless the name is
// held already (a stored entry that repeats a name is shown whole).
void ShowStoredMember(QListWidget& list, MemberTypes& types, const QString& name, int type, const QString& typeName);

// The pictures of the add and remove buttons, "Plus" and "Del", 16 x 16;
// null for any other key.
QIcon MemberButtonPicture(const QString& key);

// A multi-line text box whose text has CR LF line breaks, as every text the
// program keeps; it takes either kind.
class CrLfTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

    QString Text() const;
    void SetText(const QString& text);
};
