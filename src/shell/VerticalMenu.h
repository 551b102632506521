#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// A column of command groups: each group has a header button, and the items
// of the current group fill the space between the headers as large icons
// with captions under them. Groups and items are numbered from 1; 0 means
// none. The buttons never take the keyboard focus, so clicking an item leaves
// the focus on the window it is meant to act on.
class VerticalMenu : public QWidget {
    Q_OBJECT
public:
    explicit VerticalMenu(QWidget* parent = nullptr);
    ~VerticalMenu() override;

    // Both return the new number. The first group added becomes current.
    int addGroup(const QString& caption, const QIcon& icon = QIcon());
    // 0 (nothing added) for a group that does not exist.
    int addItem(int group, const QString& caption, const QString& key, const QIcon& icon);

    int groupCount() const;
    int itemCount(int group) const;
    // Empty for numbers out of range.
    QString groupCaption(int group) const;
    QString itemCaption(int group, int item) const;
    QString itemKey(int group, int item) const;

    int currentGroup() const;
    // Opens the group; a number out of range changes nothing. Opening another
    // group clears the current item.
    void setCurrentGroup(int group);
    // An item of the current group; 0 clears it, other numbers out of range
    // change nothing.
    int currentItem() const;
    void setCurrentItem(int item);
    // Empty while there is no current item.
    QString currentItemKey() const;

    // An item turned off is greyed and raises no click; numbers out of range
    // change nothing, and are off.
    void setItemEnabled(int group, int item, bool enabled);
    bool isItemEnabled(int group, int item) const;

    // The buttons themselves, for automation; null for numbers out of range.
    QAbstractButton* groupButton(int group) const;
    QAbstractButton* itemButton(int group, int item) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click on an item: its group and item are current when this is raised.
    void itemClicked(int group, int item);
    void currentGroupChanged(int group);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Item {
        QString key;
        QAbstractButton* button = nullptr;
    };
    struct Group {
        QAbstractButton* header = nullptr;
        QScrollArea* page = nullptr;
        QWidget* itemsBox = nullptr;
        QVBoxLayout* itemsLayout = nullptr;
        std::vector<Item> items;
    };

    bool validGroup(int group) const;
    bool validItem(int group, int item) const;
    void placeItemsBelowCurrentHeader();
    void onItemButtonClicked(int group, int item);
    // The width the widest caption word needs, so no word is ever cut.
    int widthForCaptions() const;

    QVBoxLayout* layout_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::vector<Group> groups_;
    int currentGroup_ = 0;
    int currentItem_ = 0;
};
