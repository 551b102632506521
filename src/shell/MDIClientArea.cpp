#include "shell/MDIClientArea.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <functional>

namespace {

// Reports every show and hide of one widget. The area sees every event of
// the program as well, through the filter Qt installs for its keys, so it
// cannot tell there whether it counted a change already.
class ShowHideWatcher final : public QObject {
public:
    ShowHideWatcher(QWidget& watched, std::function<void()> changed) : m_changed(std::move(changed))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

MDIClientArea::MDIClientArea(QWidget* parent) : QMdiArea(parent)
{
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        // Windows beyond the workspace's edges are reached by scrolling.
        SetBarPolicy(orientation, Qt::ScrollBarAsNeeded);
        m_barWatchers[size_t(Index(orientation))] =
            std::make_unique<ShowHideWatcher>(*BarContainer(orientation), [this, orientation] {
                if (m_layingOut)
                    ++m_barChanges[size_t(Index(orientation))];
            });
    }
}

MDIClientArea::~MDIClientArea() = default;

bool MDIClientArea::BarHeld(Qt::Orientation orientation) const { return m_held[size_t(Index(orientation))]; }

QWidget* MDIClientArea::BarContainer(Qt::Orientation orientation) const
{
    // Qt shows and hides the frame it keeps each bar in, not the bar.
    const QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    return bar->parentWidget();
}

void MDIClientArea::SetBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy)
{
    if (orientation == Qt::Horizontal)
        setHorizontalScrollBarPolicy(policy);
    else
        setVerticalScrollBarPolicy(policy);
}

bool MDIClientArea::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::MetaCall: {
        // The layouts the area posts to itself: one after every bar it showed
        // or hid, one after every change of a bar's range.
        if (m_layingOut)
            return QMdiArea::event(event);
        m_layingOut = true;
        const bool handled = QMdiArea::event(event);
        m_layingOut = false;
        HoldBarsThatKeepChanging();
        return handled;
    }
    case QEvent::Resize: {
        const bool handled = QMdiArea::event(event);
        SomethingElseChanged(true);
        return handled;
    }
    default:
        return QMdiArea::event(event);
    }
}

bool MDIClientArea::viewportEvent(QEvent* event)
{
    const bool handled = QMdiArea::viewportEvent(event);
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        SomethingElseChanged(true);
    return handled;
}

bool MDIClientArea::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A window moved, sized, shown or hidden by anything but the area's own
    // layout is a new arrangement, which settles on its own.
    if (!m_layingOut && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide))
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(watched); sub && sub->mdiArea() == this)
            SomethingElseChanged(false);
    return QMdiArea::eventFilter(watched, event);
}

void MDIClientArea::HoldBarsThatKeepChanging()
{
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const size_t i = size_t(Index(orientation));
        if (m_held[i] || m_barChanges[i] < BarChangesBeforeHold)
            continue;
        m_held[i] = true;
        m_barChanges[i] = 0;
        // Shown for good, the bar leaves the workspace the same size whatever
        // its range: the cycle has nothing left to turn on.
        SetBarPolicy(orientation, Qt::ScrollBarAlwaysOn);
    }
}

void MDIClientArea::SomethingElseChanged(bool releaseBars)
{
    m_barChanges = {};
    if (!releaseBars)
        return;
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const size_t i = size_t(Index(orientation));
        if (!m_held[i])
            continue;
        m_held[i] = false;
        SetBarPolicy(orientation, Qt::ScrollBarAsNeeded);
    }
}
