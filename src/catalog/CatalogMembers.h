#pragma once

#include "model/KeyedCollection.h"

#include <QPlainTextEdit>
#include <QString>

#include <initializer_list>

class QIcon;
class QListWidget;
class QListWidgetItem;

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

// Removes the list's selected item and its name from types; a name another
// item of the sharing lists still shows (a stored entry may repeat one) stays.
// False, with nothing changed, when no item is selected.
bool RemoveSelectedMember(QListWidget& list, MemberTypes& types, std::initializer_list<const QListWidget*> sharing);

// Keeps a member's name in types unless one is held already: a stored entry
// that repeats a name is shown whole.
void KeepMemberType(MemberTypes& types, const QString& name, int type);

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
