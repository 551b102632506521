#include "shell/ChildFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

ChildFrame::ChildFrame(QMdiSubWindow& sub) : QObject(&sub), m_sub(sub)
{
    setObjectName(QStringLiteral("ChildFrame"));
    QMenu* menu = sub.systemMenu();
    // The children stand by their activation: the one worked on is the one
    // in sight, above the others. A child kept on top would hide every other
    // child the user then works on, and Qt's Stay on Top lowers the child
    // beneath the others as it turns off, active as it stays: a child offers
    // no such item.
    for (QAction* item : menu->actions())
        if (item->text() == QMdiSubWindow::tr("Stay on &Top"))
            menu->removeAction(item);
    for (QAction* item : menu->actions())
        if (item->text() == QMdiSubWindow::tr("&Close")) {
            QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_F4)};
            for (const QKeySequence& platform : QKeySequence::keyBindings(QKeySequence::Close))
                if (!keys.contains(platform))
                    keys << platform;
            item->setShortcuts(keys);
        }
    QAction* next = menu->addAction(QStringLiteral("N&ext"));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
    connect(next, &QAction::triggered, this, &ChildFrame::ActivateNext);
    // Its key works where the sub-window's own items' keys do.
    sub.addAction(next);

    // A disabled group turns its items off over the states Qt gives them,
    // and enabled again gives those back.
    m_items = new QActionGroup(this);
    m_items->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (QAction* item : menu->actions())
        if (!item->isSeparator())
            m_items->addAction(item);
}

ChildFrame* ChildFrame::Of(const QMdiSubWindow& sub)
{
    return sub.findChild<ChildFrame*>(QStringLiteral("ChildFrame"), Qt::FindDirectChildrenOnly);
}

void ChildFrame::SetOn(bool on)
{
    m_items->setEnabled(on);
    for (QWidget* shown : {m_sub.maximizedButtonsWidget(), m_sub.maximizedSystemMenuIconWidget()})
        if (shown && !m_inMenuBar.contains(shown))
            m_inMenuBar << shown;
    for (const QPointer<QWidget>& control : m_inMenuBar)
        if (control)
            control->setEnabled(on);
    if (!on)
        m_sub.systemMenu()->hide();
}

void ChildFrame::ActivateNext()
{
    QMdiArea* area = m_sub.mdiArea();
    if (!area)
        return;
    const QList<QMdiSubWindow*> children = area->subWindowList();
    const qsizetype here = children.indexOf(&m_sub);
    for (qsizetype step = 1; step < children.size(); ++step) {
        QMdiSubWindow* next = children[(here + step) % children.size()];
        if (!next->isHidden() && next->isEnabled()) {
            area->setActiveSubWindow(next);
            return;
        }
    }
}
