#pragma once

#include <QMdiArea>

#include <array>
#include <memory>

// The main window's client area: an MDI area whose scroll bars, shown as
// needed, always settle. Qt lays the bars out again, on a posted event, after
// every layout that showed or hid one; a child whose geometry follows the
// workspace (a maximised one, the icons of minimised ones) can make each
// showing of a bar call for its hiding and the other way round, and then the
// layouts never end, each posting more than it handles, and the program takes
// no input. A bar that keeps coming and going while nothing else changes is
// held shown, until the workspace changes size or a window comes or goes.
class MDIClientArea final : public QMdiArea {
    Q_OBJECT
public:
    explicit MDIClientArea(QWidget* parent = nullptr);
    ~MDIClientArea() override;

    // Whether the bar of that orientation is held shown.
    bool BarHeld(Qt::Orientation orientation) const;

    // How often one bar may come or go in the area's own layouts, with nothing
    // else changing, before it is held: a layout that settles shows or hides
    // each bar twice at most.
    static constexpr int BarChangesBeforeHold = 6;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static int Index(Qt::Orientation orientation) { return orientation == Qt::Horizontal ? 0 : 1; }
    QWidget* BarContainer(Qt::Orientation orientation) const;
    void SetBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy);
    void HoldBarsThatKeepChanging();
    // Something outside the area's own layout changed: the count starts again
    // and, for changes of the workspace or its windows, the held bars go back
    // to showing as needed.
    void SomethingElseChanged(bool releaseBars);

    // Set while the area handles a layout it posted to itself.
    bool m_layingOut = false;
    std::array<int, 2> m_barChanges{};
    std::array<bool, 2> m_held{};
    // Gone before the bars, which the area's base class destroys.
    std::array<std::unique_ptr<QObject>, 2> m_barWatchers;
};
