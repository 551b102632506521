// A window made where a destroyed one stood, in the very memory, is a window
// of its own to the key router: it gets nothing that was meant for the one
// destroyed, and the keys that are its own. The program's memory is reused
// as it is freed; so that the test knows where the new window stands, the
// storage of the destroyed window is kept and given to the next allocation of
// its size (this test program's own allocator; every other allocation goes
// to malloc and free unchanged).

#include "QueuedInput.h"

#include "platform/KeyRouter.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>

namespace {

// The storage to keep as it is freed, the storage kept and its size, and
// whether the next allocation of that size takes it.
const void* keepWhenFreed = nullptr;
void* kept = nullptr;
std::size_t keptSize = 0;
bool reuseNext = false;

void* Allocate(std::size_t size)
{
    if (reuseNext && kept && (size == keptSize || (keptSize == 0 && size <= malloc_usable_size(kept)))) {
        reuseNext = false;
        return std::exchange(kept, nullptr);
    }
    return std::malloc(size ? size : 1);
}

void Free(void* p, std::size_t size)
{
    if (p && p == keepWhenFreed) {
        keepWhenFreed = nullptr;
        kept = p;
        keptSize = size;
        return;
    }
    std::free(p);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p, 0); }
void operator delete(void* p, std::size_t size) noexcept { Free(p, size); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p, 0); }

namespace {

// Counts the key releases a field gets.
class Releases final : public QObject {
public:
    explicit Releases(QWidget& field) { field.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::KeyRelease;
        return false;
    }
};

void Press(QWindow* window) { Wsi::handleExtendedKeyEvent(window, QEvent::KeyPress, Qt::Key_A, {}, 38, 0, 0, "a"); }
void Release(QWindow* window)
{
    Wsi::handleExtendedKeyEvent(window, QEvent::KeyRelease, Qt::Key_A, {}, 38, 0, 0, "a");
}

TEST(KeyRouterWindowMadeWhereOneStood, GetsNothingOfTheDestroyedOnesAndItsOwnKeys)
{
    StartKeyRoutingEverywhere();
    const auto stop = qScopeGuard([] { StopKeyRouting(); });
    Window opener("Opener");
    opener.Shown();
    auto destroyed = std::make_unique<Window>("Destroyed");
    destroyed->window().move(300, 0);
    destroyed->Shown();
    // A key pressed in it, and released once it is destroyed and another
    // made in its place has been used: the release goes where keys go, to the
    // window that has the keyboard.
    Press(destroyed->handle());
    Handled();
    ASSERT_EQ(destroyed->field->text().toStdString(), "a");
    Activate(opener.handle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == opener.handle(); }));
    QWindow* stood = destroyed->handle();
    keepWhenFreed = stood;
    destroyed.reset();
    ASSERT_EQ(kept, stood) << "the destroyed window's storage was kept";
    Window made("Made");
    made.window().move(300, 0);
    reuseNext = true;
    made.window().winId();
    reuseNext = false;
    ASSERT_EQ(made.handle(), stood) << "the new window stands where the destroyed one stood";
    // The user types in it, and goes back to the first window.
    made.Shown();
    Keys(made.handle(), QStringLiteral("cd"));
    Handled();
    EXPECT_EQ(made.field->text().toStdString(), "cd");
    Activate(opener.handle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == opener.handle(); }));

    const Releases inMade(*made.field);
    const Releases inOpener(*opener.field);
    Release(opener.handle());
    Handled();
    EXPECT_EQ(inMade.count, 0) << "the destroyed window's release went to the one made in its place";
    EXPECT_EQ(inOpener.count, 1);
}

} // namespace
