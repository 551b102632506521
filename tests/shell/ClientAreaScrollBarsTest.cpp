// The main window's workspace settles whatever its windows do: a window whose
// geometry follows the workspace, so that showing a scroll bar takes away
// the need for it (or for the other bar) and hiding it brings the need back,
// costs a few layouts, never a layout that goes on for ever. Each case runs
// the posted layouts a bounded number of rounds, so a workspace that never
// settles fails the case instead of hanging it.

#include "MainWindowFixture.h"

#include "shell/MDIClientArea.h"

#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <ostream>

namespace {

// Where the window stands for a workspace of that size; full is the
// workspace with no bar shown.
using Follow = std::function<QRect(QSize workspace, QSize full)>;

struct FollowCase {
    const char* name;
    Follow follow;
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

bool Narrowed(QSize workspace, QSize full) { return workspace.width() < full.width(); }
bool Lowered(QSize workspace, QSize full) { return workspace.height() < full.height(); }

const FollowCase kFollowCases[] = {
    // Too wide until the horizontal bar takes height off the workspace.
    {"WidthFollowsHeight",
     [](QSize w, QSize full) {
         return QRect(0, 0, Lowered(w, full) ? full.width() / 2 : full.width() + 40, full.height() / 2);
     }},
    {"HeightFollowsWidth",
     [](QSize w, QSize full) {
         return QRect(0, 0, full.width() / 2, Narrowed(w, full) ? full.height() / 2 : full.height() + 40);
     }},
    // Each bar calls for the other and not for itself: Qt shows the second
    // bar and hides it again within every layout.
    {"EachBarCallsForTheOther",
     [](QSize w, QSize full) {
         if (!Narrowed(w, full) && Lowered(w, full))
             return QRect(0, 0, full.width() / 2, full.height() + 40);
         return QRect(0, 0, full.width() + 40, full.height() / 2);
     }},
    // Beyond both edges until a bar shows.
    {"BothBarsTogether",
     [](QSize w, QSize full) {
         if (Narrowed(w, full) || Lowered(w, full))
             return QRect(0, 0, full.width() / 2, full.height() / 2);
         return QRect(0, 0, full.width() + 40, full.height() + 40);
     }},
    // Above the top edge until a bar shows, as a row of icons kept at the
    // workspace's foot rises out of it when the foot moves.
    {"AboveTheTopUntilABarShows",
     [](QSize w, QSize full) {
         const int top = Narrowed(w, full) || Lowered(w, full) ? 0 : -20;
         return QRect(0, top, full.width() / 2, full.height() / 2);
     }},
};

// Shows and hides of the bars, counted. A layout that never settles posts
// more layouts than it handles, and a round of them then takes longer and
// longer: past Limit the window that follows the workspace lets go, so the
// layouts end and the case fails instead of hanging.
class BarChanges final : public QObject {
public:
    explicit BarChanges(QMdiArea& area)
    {
        for (QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()})
            bar->parentWidget()->installEventFilter(this);
    }
    bool PastLimit() const { return count >= Limit; }

    static constexpr int Limit = 2000;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// A window of the workspace put where follow says at every size the
// workspace takes, as Qt puts a maximised window.
class FollowingWindow final : public QObject {
public:
    FollowingWindow(QMdiArea& area, Follow follow, const BarChanges& changes)
        : m_area(area), m_follow(std::move(follow)), m_changes(changes)
    {
        sub = area.addSubWindow(new QWidget);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        area.viewport()->installEventFilter(this);
    }
    void Place()
    {
        if (!m_changes.PastLimit() && m_following)
            sub->setGeometry(m_follow(m_area.viewport()->size(), m_area.maximumViewportSize()));
    }
    // It no longer follows the workspace: put well inside it, as the user
    // restores a maximised window.
    void StopFollowing()
    {
        m_following = false;
        sub->setGeometry(10, 10, 200, 100);
    }

    QMdiSubWindow* sub = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_area.viewport() && event->type() == QEvent::Resize)
            Place();
        return QObject::eventFilter(watched, event);
    }

private:
    QMdiArea& m_area;
    Follow m_follow;
    const BarChanges& m_changes;
    bool m_following = true;
};

class ClientAreaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = &ShowMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override
    {
        MDIForm1::Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MDIClientArea& Area() const { return static_cast<MDIClientArea&>(main->MdiArea()); }

    // Runs the posted layouts until no bar has come or gone for a few
    // rounds; false when they still come and go after many, or came and went
    // past the limit.
    static bool Settles(const BarChanges& changes)
    {
        const int start = changes.count;
        int quietRounds = 0;
        for (int round = 0; round < 200 && quietRounds < 5; ++round) {
            const int before = changes.count;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            quietRounds = changes.count == before ? quietRounds + 1 : 0;
        }
        return quietRounds >= 5 && changes.count - start < BarChanges::Limit && !changes.PastLimit();
    }

    // Every part of the window can be scrolled into sight.
    static void ExpectReachable(QMdiArea& area, const QMdiSubWindow& sub)
    {
        const QRect workspace(QPoint(0, 0), area.viewport()->size());
        const QRect frame = sub.geometry();
        const bool beyondASide = frame.left() < workspace.left() || frame.right() > workspace.right();
        const bool beyondTopOrFoot = frame.top() < workspace.top() || frame.bottom() > workspace.bottom();
        EXPECT_TRUE(!beyondASide || area.horizontalScrollBar()->isVisible());
        EXPECT_TRUE(!beyondTopOrFoot || area.verticalScrollBar()->isVisible());
    }

    MDIForm1* main = nullptr;
};

class ClientAreaScrollBars : public ClientAreaFixture, public ::testing::WithParamInterface<FollowCase> {};
class ClientAreaBars : public ClientAreaFixture {};

TEST_P(ClientAreaScrollBars, SettlesWithAWindowThatFollowsTheWorkspace)
{
    MDIClientArea& area = Area();
    BarChanges changes(area);
    FollowingWindow window(area, GetParam().follow, changes);
    window.sub->show();
    window.Place();
    ASSERT_TRUE(Settles(changes)) << changes.count << " shows and hides of the bars";
    EXPECT_TRUE(area.BarHeld(Qt::Horizontal) || area.BarHeld(Qt::Vertical));
    ExpectReachable(area, *window.sub);

    // Another size of the workspace is a new start: the bars are shown as
    // needed again, and the workspace settles again.
    main->resize(main->size() + QSize(30, 20));
    EXPECT_TRUE(Settles(changes)) << changes.count << " shows and hides of the bars";
    ExpectReachable(area, *window.sub);
    window.sub->close();
}

INSTANTIATE_TEST_SUITE_P(Follows, ClientAreaScrollBars, ::testing::ValuesIn(kFollowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What lets a held bar go.
enum class Release { WorkspaceResized, WindowComes, WindowGoes };

const char* ToString(Release r)
{
    switch (r) {
    case Release::WorkspaceResized: return "WorkspaceResized";
    case Release::WindowComes: return "WindowComes";
    case Release::WindowGoes: return "WindowGoes";
    }
    return "?";
}
void PrintTo(Release r, std::ostream* os) { *os << ToString(r); }

class HeldBars : public ClientAreaFixture, public ::testing::WithParamInterface<Release> {};

// A bar held shown stays shown while nothing else changes, even once the
// window that kept it coming and going has gone back inside the workspace;
// the workspace changing size, or a window coming or going, lets it go:
// nothing is held any more and neither bar shows, as nothing lies beyond an
// edge.
TEST_P(HeldBars, AreLetGoWhenTheWorkspaceChangesSizeOrAWindowComesOrGoes)
{
    MDIClientArea& area = Area();
    BarChanges changes(area);
    auto* window = new FollowingWindow(area, kFollowCases[0].follow, changes);
    window->sub->show();
    window->Place();
    ASSERT_TRUE(Settles(changes));
    ASSERT_TRUE(area.BarHeld(Qt::Horizontal) || area.BarHeld(Qt::Vertical)) << "a bar is held";

    window->StopFollowing();
    ASSERT_TRUE(Settles(changes));
    EXPECT_TRUE(area.BarHeld(Qt::Horizontal) || area.BarHeld(Qt::Vertical)) << "held while nothing else changed";

    QMdiSubWindow* coming = nullptr;
    switch (GetParam()) {
    case Release::WorkspaceResized: main->resize(main->size() + QSize(30, 20)); break;
    case Release::WindowComes:
        coming = area.addSubWindow(new QWidget);
        coming->setAttribute(Qt::WA_DeleteOnClose);
        coming->setGeometry(20, 20, 150, 80);
        coming->show();
        break;
    case Release::WindowGoes:
        window->sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        break;
    }
    ASSERT_TRUE(Settles(changes));
    EXPECT_FALSE(area.BarHeld(Qt::Horizontal)) << "the horizontal bar is let go";
    EXPECT_FALSE(area.BarHeld(Qt::Vertical)) << "the vertical bar is let go";
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    if (coming)
        coming->close();
    if (GetParam() != Release::WindowGoes)
        window->sub->close();
    delete window;
}

INSTANTIATE_TEST_SUITE_P(, HeldBars,
                         ::testing::Values(Release::WorkspaceResized, Release::WindowComes, Release::WindowGoes),
                         [](const auto& info) { return std::string(ToString(info.param)); });

// A window that does not follow the workspace is left to the bars as
// needed: nothing is held, and the bars go once nothing lies beyond the edge.
TEST_F(ClientAreaBars, ComeAndGoAsNeeded)
{
    MDIClientArea& area = Area();
    BarChanges changes(area);
    QMdiSubWindow* sub = area.addSubWindow(new QWidget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    const QSize full = area.maximumViewportSize();
    sub->setGeometry(full.width() - 50, 10, 200, 100);
    ASSERT_TRUE(Settles(changes));
    EXPECT_TRUE(area.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    sub->setGeometry(10, full.height() - 40, 200, 100);
    ASSERT_TRUE(Settles(changes));
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    sub->setGeometry(10, 10, 200, 100);
    ASSERT_TRUE(Settles(changes));
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    EXPECT_FALSE(area.BarHeld(Qt::Horizontal));
    EXPECT_FALSE(area.BarHeld(Qt::Vertical));
    sub->close();
}

} // namespace
