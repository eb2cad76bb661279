// The time the terminal screen takes to picture the display and work out the
// bytes for it, per key: the screens of a cursor walk on the demo's map
// (xterm-256color, 80 x 30, narrow cells), each drawn after the one before it,
// as the front end draws them while the game runs; and a present that finds
// nothing changed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Utf8Locale.h"
#include "app/DemoGame.h"
#include "frontend/terminal/Palette.h"
#include "frontend/terminal/TerminalCodes.h"
#include "frontend/terminal/TerminalScreen.h"
#include "phase/Driver.h"
#include "support/HeadlessGame.h"

namespace seneschal::bench {
namespace {

constexpr int kRows = 30;
constexpr int kCols = 80;

// Keeps a copy of the display at every wait for a key.
class CopyingKeyboard final : public Keyboard {
  public:
    CopyingKeyboard(Keyboard& inner, const TextDisplay& display)
        : inner_(inner), display_(display) {}
    uint8_t readKey() override {
        shown.push_back(std::make_unique<TextDisplay>(display_));
        return inner_.readKey();
    }
    std::optional<uint8_t> pollKey() override { return inner_.pollKey(); }
    std::vector<std::unique_ptr<TextDisplay>> shown;

  private:
    Keyboard& inner_;
    const TextDisplay& display_;
};

// The displays of the demo's first house walking its cursor in a square.
std::vector<std::unique_ptr<TextDisplay>> walkScreens() {
    char pattern[] = "/tmp/seneschal-bench-draw-XXXXXX";
    const std::string dir = ::mkdtemp(pattern) != nullptr ? pattern : "";
    std::ofstream(dir + "/msg.dat") << demoDispatchText();
    const std::string keys = " 56666222244448888";
    const std::span<const uint8_t> script(reinterpret_cast<const uint8_t*>(keys.data()),
                                          keys.size());
    HeadlessGame run(makeDemoGame(), script, dir);
    CopyingKeyboard keyboard(run.machine.keyboard, run.machine.display);
    Platform io = run.machine.with(keyboard, run.machine.speaker);
    Phase phase{*run.game, *run.turn, io};
    try {
        (void)runOrdersPhase(phase);
    } catch (const KeysExhausted&) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    // The map's screens: after the dispatches and the greeting.
    keyboard.shown.erase(keyboard.shown.begin(), keyboard.shown.begin() + 2);
    return std::move(keyboard.shown);
}

std::optional<TerminalScreen> xtermScreen() {
    const std::optional<TerminalCodes> codes = terminalCodesForType("xterm-256color");
    if (!codes) return std::nullopt;
    const ColourTier tier = chooseColourTier(true, codes->colours);
    const Utf8Locale utf8;  // the glyphs as the game draws them on a UTF-8 terminal
    std::optional<TerminalScreen> screen(std::in_place, tier, true, false, *codes,
                                         CellWidth::narrow);
    screen->setSize(kRows, kCols);
    return screen;
}

void BM_screenDrawPerKey(benchmark::State& state) {
    const auto screens = walkScreens();
    std::optional<TerminalScreen> screen = xtermScreen();
    if (!screen || screens.size() < 2) {
        state.SkipWithError("no terminfo entry for xterm-256color, or no screens");
        return;
    }
    for (const auto& d : screens) (void)screen->draw(*d);
    size_t draws = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& d : screens) bytes += screen->draw(*d).size();
        draws += screens.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(draws));
    state.counters["ns_per_draw"] = benchmark::Counter(
        static_cast<double>(draws), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_draw"] = static_cast<double>(bytes) / static_cast<double>(draws);
}
BENCHMARK(BM_screenDrawPerKey);

void BM_screenPresentUnchanged(benchmark::State& state) {
    const auto screens = walkScreens();
    std::optional<TerminalScreen> screen = xtermScreen();
    if (!screen || screens.empty()) {
        state.SkipWithError("no terminfo entry for xterm-256color, or no screens");
        return;
    }
    (void)screen->draw(*screens.front());
    for (auto _ : state) benchmark::DoNotOptimize(screen->draw(*screens.front()).size());
}
BENCHMARK(BM_screenPresentUnchanged);

}  // namespace
}  // namespace seneschal::bench
