/*
 * Builds a column of group headers with the current group's items opened between them, out of
 * three self-painted widgets and the layout code that joins them. Each group has a header in the
 * outer layout and a scrolling page in one shared stack. Changing the group moves the stack to
 * just below the new header and turns it to that group's page. Clicks carry the 1-based numbers
 * captured when the button was made; groups and items are only appended, so those numbers stay
 * valid. Callers' numbers pass validGroup or validItem before they index a vector.
 */
#include "shell/VerticalMenu.h"

#include "platform/Twips.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The menu's designed size in twips, converted at the screen's scale.
constexpr double kDesignWidthTwips = 1005;
// At 96 dpi, 15 twips to the pixel, the design comes to 67 by 385 pixels.
constexpr double kDesignHeightTwips = 5775;

constexpr QSize kItemIconSize{32, 32};
constexpr QSize kHeaderIconSize{16, 16};
constexpr int kItemPadding = 6;       // above the icon and below the caption
constexpr int kItemTextMargin = 3;    // left and right of the caption
constexpr int kItemIconGap = 3;       // between the icon and the caption
constexpr int kHeaderPadding = 5;
constexpr int kPanelMargin = 3;
// The border that VerticalMenu::paintEvent draws; the outer layout's margins keep the children off
// it.
constexpr int kFrame = 1;

// Mixes two colours channel by channel: t = 0 gives a, t = 1 gives b, and 0.6 is 40% a and 60% b.
// Alpha is not carried over, so the result is opaque.
QColor Blend(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QColor WithAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// The light panel the items stand on.
QColor PanelColor(const QPalette& pal)
{
    return Blend(pal.color(QPalette::Window), pal.color(QPalette::Base), 0.6);
}

// Shared by captionLines, which measures, and paintEvent, which draws. If the two differed, a
// caption could wrap into more lines than its item has height for.
int CaptionFlags() { return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap; }

// An item of a group. Its height depends on its width, because a narrower column wraps the caption
// into more lines.
class MenuItemButton : public QAbstractButton {
public:
    MenuItemButton(const QString& caption, const QIcon& icon, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(caption);
        setIcon(icon);
        setIconSize(kItemIconSize);
        setToolTip(caption);
        setFocusPolicy(Qt::NoFocus);
        // Brings a repaint when the mouse enters or leaves, which the highlight in paintEvent
        // depends on.
        setAttribute(Qt::WA_Hover);
        // Fixed vertically, so an item keeps the height heightForWidth gives it and the spare room
        // goes to the panel's stretch.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // The width the caption's longest word needs.
    int minimumWidthForCaption() const
    {
        const QFontMetrics fm(font());
        int widest = 0;
        for (const QString& word : text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        // The icon sets the floor: with no word wider than 32 pixels the result is 32 + 6 + 2 =
        // 40.
        return std::max(widest, kItemIconSize.width()) + 2 * kItemTextMargin + 2;
    }

    // The number of lines the caption wraps into at that item width. The 10000 only leaves the
    // height unbounded, and the text width is kept at 1 or more for very narrow items.
    int captionLines(int width) const
    {
        const QFontMetrics fm(font());
        const QRect text = fm.boundingRect(QRect(0, 0, std::max(1, width - 2 * kItemTextMargin), 10000),
                                           CaptionFlags(), this->text());
        // Rounds up to whole lines: at a line spacing of 15, a text 31 high gives (31 + 14) / 15 =
        // 3 lines. An empty caption still counts as one.
        return std::max(1, (text.height() + fm.lineSpacing() - 1) / fm.lineSpacing());
    }

    bool hasHeightForWidth() const override { return true; }

    // Every item of a group is as tall as its tallest caption needs, so the
    // icons of a group stand evenly spaced.
    int heightForWidth(int width) const override
    {
        int lines = captionLines(width);
        if (parentWidget()) {
            // The panel's children include its layout as well as the items, so the cast picks out
            // the items. All are measured at the same width, which makes each of them arrive at
            // the same line count.
            for (QObject* sibling : parentWidget()->children())
                if (auto* item = dynamic_cast<MenuItemButton*>(sibling))
                    lines = std::max(lines, item->captionLines(width));
        }
        const QFontMetrics fm(font());
        return kItemPadding + kItemIconSize.height() + kItemIconGap + lines * fm.lineSpacing() + kItemPadding;
    }

    QSize sizeHint() const override
    {
        // The narrowest width that breaks no word, with the height that belongs to it; a wider
        // column may need fewer lines.
        const int w = minimumWidthForCaption();
        return QSize(w, heightForWidth(w));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        const bool down = isDown();
        const bool hot = underMouse() && isEnabled();
        if (down || hot) {
            // With a pen one pixel wide, the half pixel puts the straight edges on pixel centres,
            // so antialiasing does not blur them over two rows.
            const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
            const QColor accent = pal.color(QPalette::Highlight);
            p.setPen(QPen(WithAlpha(accent, down ? 200 : 140), 1));
            p.setBrush(WithAlpha(accent, down ? 70 : 35));
            p.drawRoundedRect(box, 4, 4);
        }
        // A pressed item sinks by a pixel, as buttons do.
        const int shift = down ? 1 : 0;
        const QRect iconRect(QPoint((width() - kItemIconSize.width()) / 2 + shift, kItemPadding + shift), kItemIconSize);
        icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

        // Text starts at 37 + 1 + 3 = 41 when not pressed, the same 6 + 32 + 3 that heightForWidth
        // reserves above the caption. The rectangle runs past the widget's bottom, but the text is
        // aligned to the top and so stays within the reserved lines.
        const QRect textRect(kItemTextMargin + shift, iconRect.bottom() + 1 + kItemIconGap,
                             width() - 2 * kItemTextMargin, height());
        // Names the palette group outright, so captions keep their active colour when the window
        // is inactive.
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(textRect, CaptionFlags(), text());
    }
};

// The header of a group. It keeps only whether its group is open; VerticalMenu decides that and
// tells it through setCurrent.
class GroupHeaderButton : public QAbstractButton {
public:
    GroupHeaderButton(const QString& caption, const QIcon& icon, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(caption);
        setIcon(icon);
        setIconSize(kHeaderIconSize);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // Called for each header whenever the items are placed, so only a header whose state changes
    // repaints.
    void setCurrent(bool current)
    {
        if (current_ == current)
            return;
        current_ = current;
        update();
    }

    // Both sizeHint and paintEvent measure with this bold font; measuring with the plain one would
    // make the header too narrow for its caption.
    QFont captionFont() const
    {
        QFont f = font();
        f.setBold(true);
        return f;
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(captionFont());
        const int iconWidth = icon().isNull() ? 0 : kHeaderIconSize.width() + kHeaderPadding;
        return QSize(kHeaderPadding + iconWidth + fm.horizontalAdvance(text()) + kHeaderPadding + 3,
                     std::max(fm.height(), kHeaderIconSize.height()) + 2 * kHeaderPadding);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPalette& pal = palette();
        const QRect r = rect();
        const bool down = isDown();
        const bool hot = underMouse();

        QColor top = pal.color(QPalette::Button).lighter(hot ? 112 : 106);
        QColor bottom = pal.color(QPalette::Button).darker(down ? 112 : 104);
        // Reversing the gradient makes the pressed header look sunken.
        if (down)
            std::swap(top, bottom);
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, top);
        fill.setColorAt(1, bottom);
        p.fillRect(r, fill);
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        // The open group carries an accent bar, so the column says which
        // group the items below belong to.
        if (current_)
            p.fillRect(QRect(r.left(), r.top(), 3, r.height()), pal.color(QPalette::Highlight));

        const int shift = down ? 1 : 0;
        // Both edges move by the shift, so a pressed header's content moves without changing its
        // width.
        QRect content = r.adjusted(kHeaderPadding + shift, shift, -kHeaderPadding + shift, shift);
        const QFontMetrics fm(captionFont());
        const int iconWidth = icon().isNull() ? 0 : kHeaderIconSize.width() + kHeaderPadding;
        // Icon and caption travel together, centred while there is room.
        const int blockWidth = std::min(content.width(), iconWidth + fm.horizontalAdvance(text()));
        // Half of the spare width goes to the left: content 100 wide and a block of 60 start 20
        // further in. A block as wide as the content does not move.
        content.setLeft(content.left() + (content.width() - blockWidth) / 2);
        if (!icon().isNull()) {
            const QRect iconRect(QPoint(content.left(), r.top() + (r.height() - kHeaderIconSize.height()) / 2 + shift),
                                 kHeaderIconSize);
            icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
            // What is left of the content is the caption's room, and the text is elided to that
            // width.
            content.setLeft(content.left() + iconWidth);
        }
        p.setFont(captionFont());
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(content, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(text(), Qt::ElideRight, content.width()));
    }

private:
    bool current_ = false;
};

// The ground under a group's items. It fills the blank space below the last item too, in the
// colour the menu itself is painted with.
class ItemsPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), PanelColor(palette()));
    }
};

} // namespace

VerticalMenu::VerticalMenu(QWidget* parent)
    : QWidget(parent)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    layout_->setSpacing(0);
    // A child of the menu from the start, but it enters the outer layout only once
    // placeItemsBelowCurrentHeader has a group to show.
    pages_ = new QStackedWidget(this);
    pages_->hide();
    // Keeps the headers at the top while no group has items to show.
    layout_->addStretch(0);
}

VerticalMenu::~VerticalMenu() = default;

int VerticalMenu::addGroup(const QString& caption, const QIcon& icon)
{
    // This number is also the header's place among the headers and, less one, its page's index in
    // the stack. Groups must therefore be added to all three in the same order.
    const int number = int(groups_.size()) + 1;
    Group g;
    auto* header = new GroupHeaderButton(caption, icon, this);
    header->setObjectName(QStringLiteral("group:") + caption);
    g.header = header;
    connect(header, &QAbstractButton::clicked, this, [this, number] { setCurrentGroup(number); });

    g.page = new QScrollArea(pages_);
    g.page->setFrameShape(QFrame::NoFrame);
    g.page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g.page->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g.page->setWidgetResizable(true);
    // A click on an item must not pull the focus into the column.
    g.page->setFocusPolicy(Qt::NoFocus);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    g.itemsBox = new ItemsPanel;
    g.itemsLayout = new QVBoxLayout(g.itemsBox);
    g.itemsLayout->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    g.itemsLayout->setSpacing(1);
    // Stays last in the panel and pushes the items to the top; addItem inserts in front of it.
    g.itemsLayout->addStretch(1);
    g.page->setWidget(g.itemsBox);
    pages_->addWidget(g.page);

    // Headers stay in group order; the items are moved in after the current one.
    layout_->insertWidget(layout_->count() - 1, header);
    // Must come before placeItemsBelowCurrentHeader, which checks the current group against the
    // size of this vector.
    groups_.push_back(std::move(g));
    // The first group opens without currentGroupChanged being raised, since setCurrentGroup is not
    // involved.
    if (currentGroup_ == 0)
        currentGroup_ = number;
    placeItemsBelowCurrentHeader();
    updateGeometry();
    return number;
}

int VerticalMenu::addItem(int group, const QString& caption, const QString& key, const QIcon& icon)
{
    if (!validGroup(group))
        return 0;
    Group& g = groups_[size_t(group - 1)];
    const int number = int(g.items.size()) + 1;
    auto* button = new MenuItemButton(caption, icon, g.itemsBox);
    button->setObjectName(key);
    connect(button, &QAbstractButton::clicked, this, [this, group, number] { onItemButtonClicked(group, number); });
    // The last entry is the stretch, so count() - 1 puts the new item after the earlier ones and
    // before it.
    g.itemsLayout->insertWidget(g.itemsLayout->count() - 1, button);
    g.items.push_back(Item{key, button});
    updateGeometry();
    return number;
}

int VerticalMenu::groupCount() const { return int(groups_.size()); }

int VerticalMenu::itemCount(int group) const
{
    return validGroup(group) ? int(groups_[size_t(group - 1)].items.size()) : 0;
}

QString VerticalMenu::groupCaption(int group) const
{
    return validGroup(group) ? groups_[size_t(group - 1)].header->text() : QString();
}

QString VerticalMenu::itemCaption(int group, int item) const
{
    return validItem(group, item) ? groups_[size_t(group - 1)].items[size_t(item - 1)].button->text() : QString();
}

QString VerticalMenu::itemKey(int group, int item) const
{
    return validItem(group, item) ? groups_[size_t(group - 1)].items[size_t(item - 1)].key : QString();
}

int VerticalMenu::currentGroup() const { return currentGroup_; }

void VerticalMenu::setCurrentGroup(int group)
{
    if (!validGroup(group) || group == currentGroup_)
        return;
    // All state is settled before the signal, so a slot already finds the new group open and no
    // current item.
    currentGroup_ = group;
    currentItem_ = 0;
    placeItemsBelowCurrentHeader();
    emit currentGroupChanged(group);
}

int VerticalMenu::currentItem() const { return currentItem_; }

// Only records the number: nothing is repainted and no signal is raised.
void VerticalMenu::setCurrentItem(int item)
{
    if (item == 0 || validItem(currentGroup_, item))
        currentItem_ = item;
}

// With no current item the number 0 fails validItem, which yields the empty string.
QString VerticalMenu::currentItemKey() const { return itemKey(currentGroup_, currentItem_); }

QAbstractButton* VerticalMenu::groupButton(int group) const
{
    return validGroup(group) ? groups_[size_t(group - 1)].header : nullptr;
}

void VerticalMenu::setItemEnabled(int group, int item, bool enabled)
{
    if (QAbstractButton* button = itemButton(group, item))
        button->setEnabled(enabled);
}

bool VerticalMenu::isItemEnabled(int group, int item) const
{
    const QAbstractButton* button = itemButton(group, item);
    // Asks about the item relative to the menu, so an item keeps its own answer while the menu as
    // a whole is disabled.
    return button && button->isEnabledTo(this);
}

QAbstractButton* VerticalMenu::itemButton(int group, int item) const
{
    return validItem(group, item) ? groups_[size_t(group - 1)].items[size_t(item - 1)].button : nullptr;
}

// The designed width is a minimum: a longer header or caption word widens the column, while the
// height stays as designed.
QSize VerticalMenu::sizeHint() const
{
    const int designWidth = int(std::lround(Twips::ToPixelsX(kDesignWidthTwips)));
    const int designHeight = int(std::lround(Twips::ToPixelsY(kDesignHeightTwips)));
    return QSize(std::max(designWidth, widthForCaptions()), designHeight);
}

// Room for all headers and the tallest item of any group, so opening another group does not change
// the minimum; further items are reached by scrolling. Three headers of 26 and a tallest item of
// 71 need 2 + 78 + 71 + 6 = 157.
QSize VerticalMenu::minimumSizeHint() const
{
    int height = 2 * kFrame;
    int tallestItem = 0;
    for (const Group& g : groups_) {
        height += g.header->sizeHint().height();
        for (const Item& i : g.items)
            tallestItem = std::max(tallestItem, i.button->sizeHint().height());
    }
    return QSize(widthForCaptions(), height + tallestItem + 2 * kPanelMargin);
}

void VerticalMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), PanelColor(palette()));
    p.setPen(palette().color(QPalette::Mid));
    // An outline one pixel wide is drawn one pixel beyond the rectangle's width and height, so
    // without the adjustment its right and bottom sides would be clipped.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void VerticalMenu::changeEvent(QEvent* event)
{
    // Both size hints are computed from font metrics, so the parent's layout has to ask for them
    // again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

bool VerticalMenu::validGroup(int group) const { return group >= 1 && group <= int(groups_.size()); }

bool VerticalMenu::validItem(int group, int item) const
{
    // validGroup goes first, because the vector is indexed only when it holds.
    return validGroup(group) && item >= 1 && item <= int(groups_[size_t(group - 1)].items.size());
}

void VerticalMenu::placeItemsBelowCurrentHeader()
{
    for (size_t i = 0; i < groups_.size(); ++i)
        static_cast<GroupHeaderButton*>(groups_[i].header)->setCurrent(int(i) + 1 == currentGroup_);
    // With the stack out, headers 1 to n sit at indexes 0 to n - 1, so inserting at currentGroup_
    // lands right after the current header: for group 2 that is index 2, behind headers 0 and 1.
    // Left in, the stack would shift the headers below it by one. Removal does not delete the
    // stack, which remains the menu's child.
    layout_->removeWidget(pages_);
    if (!validGroup(currentGroup_)) {
        pages_->hide();
        return;
    }
    // Layout: header 1 ... header current, the items, the remaining headers, the stretch.
    layout_->insertWidget(currentGroup_, pages_, 1);
    pages_->setCurrentIndex(currentGroup_ - 1);
    pages_->show();
}

void VerticalMenu::onItemButtonClicked(int group, int item)
{
    // The group goes first: opening another group clears the current item, and setCurrentItem
    // checks its number against the current group. The signal comes last, so its slots can read
    // currentItemKey.
    setCurrentGroup(group);
    setCurrentItem(item);
    emit itemClicked(group, item);
}

// Headers count with their whole caption, items only with their longest word, since item captions
// wrap. An item that needs 60 pixels asks for 60 + 6 + 2 = 68 of the menu.
int VerticalMenu::widthForCaptions() const
{
    int width = 0;
    for (const Group& g : groups_) {
        width = std::max(width, g.header->sizeHint().width());
        for (const Item& i : g.items)
            width = std::max(width, static_cast<MenuItemButton*>(i.button)->minimumWidthForCaption()
                                        + 2 * kPanelMargin);
    }
    return width + 2 * kFrame;
}
