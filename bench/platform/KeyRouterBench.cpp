// Letters typed at machine speed into the field that has the keyboard,
// through a real X server as a keyboard types them: the time from the first
// key to the last one landed, with the key router, next to its floor, the
// program without the router. Only on X: scripts/bench.sh runs it on an X
// server of its own under a window manager.

#include "platform/KeyRouter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// The keys of the letters a to z, as the keyboard has them.
std::vector<xcb_keycode_t> LetterKeys(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::vector<xcb_keycode_t> letters;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr);
    if (!mapping)
        return letters;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
    for (xcb_keysym_t letter = 'a'; letter <= 'z'; ++letter)
        for (int key = 0; key < count; ++key)
            if (syms[key * mapping->keysyms_per_keycode] == letter) {
                letters.push_back(xcb_keycode_t(setup->min_keycode + key));
                break;
            }
    free(mapping);
    return letters;
}

// A typist with a connection of its own, who types as fast as the server
// takes the keys.
void Type(int letters)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const std::vector<xcb_keycode_t> keys = LetterKeys(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    for (int i = 0; i < letters && !keys.empty(); ++i)
        for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE})
            xcb_test_fake_input(connection, type, keys[std::size_t(i) % keys.size()], XCB_CURRENT_TIME, root, 0, 0, 0);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

void Typing(benchmark::State& state, bool routed)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("keys go through an X server only on X (scripts/bench.sh runs this on an X server of its own)");
        return;
    }
    if (routed)
        StartKeyRouting();
    else
        StopKeyRouting();
    const int letters = int(state.range(0));
    QLineEdit field;
    field.setMaxLength(letters + 1);
    field.resize(400, 30);
    field.show();
    field.activateWindow();
    if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == field.windowHandle() && field.hasFocus(); },
                         5000)) {
        state.SkipWithError("the field got no keyboard");
        return;
    }
    for (auto _ : state) {
        field.clear();
        const auto start = std::chrono::steady_clock::now();
        std::thread typist(Type, letters);
        const bool landed = QTest::qWaitFor([&] { return field.text().size() >= letters; }, 60000);
        const auto end = std::chrono::steady_clock::now();
        typist.join();
        if (!landed) {
            state.SkipWithError("not every letter landed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BM_TypedAtMachineSpeed(benchmark::State& state) { Typing(state, true); }
void BM_TypedAtMachineSpeedFloor(benchmark::State& state) { Typing(state, false); }

BENCHMARK(BM_TypedAtMachineSpeedFloor)
    ->Name("TypedAtMachineSpeedFloor")
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedAtMachineSpeed)
    ->Name("TypedAtMachineSpeed")
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
