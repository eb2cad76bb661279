// The bytes the terminal's screen writer sends for the game's screens, against
// an estimate of the fewest that could bring the terminal there (FewestBytes),
// on each kind of terminal the tests play on. The demo game is played on the
// headless machine and drawn, at every wait for a key, as the terminal front
// end draws it in an 80 x 30 terminal with UTF-8, in cells one column wide,
// or in an 84 x 30 one in cells two columns wide (cells:1), both with the
// frame. The locale is UTF-8 as the pty benchmark's (TerminalBench), so that
// the glyphs and so the bytes counted here are those the program sends there.
//
// Counters: bytes_per_key, fewest_per_key and their ratio (ratio_to_fewest,
// held to a budget) for a cursor walk, a vertical and a horizontal scroll, a
// report and back, and a full repaint of the play screen (the screen drawn afresh after each
// key of the walk, against clearing and drawing it the shortest way).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Budget.h"
#include "FewestBytes.h"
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
// The most bytes the writer may send for a screen, as a share of the fewest.
constexpr double kRatioBudget = 1.05;

// The terminal's columns for narrow and wide cells: the page in its frame.
struct Cells {
    CellWidth width;
    int cols;
};
constexpr Cells kCells[] = {{CellWidth::narrow, 80}, {CellWidth::wide, 84}};

// The terminal kinds of the tests: what tmux is told it plays on.
constexpr const char* kKinds[] = {"xterm-256color", "xterm", "linux", "vt100"};

// The demo's dispatch file, for the first house's news.
class DemoDirectory {
  public:
    DemoDirectory() {
        char pattern[] = "/tmp/seneschal-bench-screen-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return;
        path_ = pattern;
        std::ofstream(path_ + "/msg.dat") << demoDispatchText();
    }
    ~DemoDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    std::string path_;
};

struct Tally {
    double bytes = 0;
    double fewest = 0;
    double keys = 0;
};

// Draws the shown page at every wait for a key, as the front end does, and
// counts the screens after the first `setup` keys.
class DrawingKeyboard final : public Keyboard {
  public:
    DrawingKeyboard(Keyboard& inner, const TextDisplay& display, TerminalScreen& screen,
                    const PreparedCodes& codes, const Looks& looks, int cols, size_t setup,
                    bool afresh)
        : inner_(inner),
          display_(display),
          screen_(screen),
          codes_(codes),
          looks_(looks),
          cols_(cols),
          setup_(setup),
          afresh_(afresh) {}

    uint8_t readKey() override {
        observe();
        ++read_;
        return inner_.readKey();
    }
    std::optional<uint8_t> pollKey() override { return inner_.pollKey(); }
    [[nodiscard]] const Tally& tally() const { return tally_; }

  private:
    void observe() {
        const bool counted = read_ > setup_;
        if (counted && afresh_) screen_.setSize(kRows, cols_);
        const size_t bytes = screen_.draw(display_).size();
        const TerminalPicture now{screen_.picture(), screen_.cursor()};
        if (counted) {
            tally_.bytes += static_cast<double>(bytes);
            tally_.fewest += static_cast<double>(
                afresh_ ? fewestBytesAfresh(codes_, looks_, true, kRows, cols_, now)
                        : fewestBytes(codes_, looks_, true, kRows, cols_,
                                      TerminalPicture{before_, beforeCursor_}, now));
            tally_.keys += 1;
        }
        before_.assign(now.cells.begin(), now.cells.end());
        beforeCursor_ = now.cursor;
    }

    Keyboard& inner_;
    const TextDisplay& display_;
    TerminalScreen& screen_;
    const PreparedCodes& codes_;
    const Looks& looks_;
    int cols_;
    size_t setup_;
    bool afresh_;
    size_t read_ = 0;
    std::vector<TerminalCell> before_;
    CursorPlace beforeCursor_;
    Tally tally_;
};

// Plays the first house's dispatches and greeting, then setup, then the
// measured keys, on a terminal of the given kind.
std::optional<Tally> play(const char* kind, Cells cells, std::string_view setup,
                          std::string_view measured, bool afresh) {
    const std::optional<TerminalCodes> codes = terminalCodesForType(kind);
    if (!codes) return std::nullopt;
    const ColourTier tier =
        chooseColourTier(codes->colours > 0 && !codes->foreground.empty(), codes->colours);
    PreparedCodes prepared(*codes);
    prepared.setSize(kRows, cells.cols);
    const Looks looks = looksFor(tier);
    const Utf8Locale utf8;  // the glyphs as the game draws them on a UTF-8 terminal
    TerminalScreen screen(tier, true, false, *codes, cells.width);
    screen.setSize(kRows, cells.cols);

    static const DemoDirectory directory;
    // The dispatches' key, the greeting's key (5 leaves the cursor where it
    // is), the setup, and a last key for the screen after the measured ones.
    const std::string keys = " 5" + std::string(setup) + std::string(measured) + "5";
    const std::span<const uint8_t> script(reinterpret_cast<const uint8_t*>(keys.data()),
                                          keys.size());
    HeadlessGame run(makeDemoGame(), script, directory.path());
    DrawingKeyboard keyboard(run.machine.keyboard, run.machine.display, screen, prepared, looks,
                             cells.cols, 2 + setup.size(), afresh);
    Platform io = run.machine.with(keyboard, run.machine.speaker);
    Phase phase{*run.game, *run.turn, io};
    try {
        (void)runOrdersPhase(phase);
    } catch (const KeysExhausted&) {
    }
    Tally tally = keyboard.tally();
    // The screen after the last key is the extra key's wait.
    if (tally.keys > static_cast<double>(measured.size())) tally.keys -= 1;
    return tally;
}

void measure(benchmark::State& state, std::string_view setup, std::string_view measured,
             bool afresh = false) {
    const char* kind = kKinds[state.range(0)];
    const Cells cells = kCells[state.range(1)];
    state.SetLabel(kind);
    std::optional<Tally> tally;
    for (auto _ : state) tally = play(kind, cells, setup, measured, afresh);
    if (!tally || tally->keys == 0) {
        state.SkipWithError("no terminfo entry for the terminal kind");
        return;
    }
    state.counters["bytes_per_key"] = tally->bytes / tally->keys;
    state.counters["fewest_per_key"] = tally->fewest / tally->keys;
    const double ratio = tally->fewest > 0 ? tally->bytes / tally->fewest : 0;
    state.counters["ratio_to_fewest"] = ratio;
    holdToBudget(state, "ratio_to_fewest", ratio, kRatioBudget);
}

void kinds(benchmark::internal::Benchmark* b) {
    b->ArgNames({"kind", "cells"})
        ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kKinds) - 1, 1), {0, 1}})
        ->Unit(benchmark::kMillisecond);
}

const std::string kWalk = "6666222244448888";

void BM_screenBytesCursorMove(benchmark::State& state) {
    measure(state, "", kWalk);
}
BENCHMARK(BM_screenBytesCursorMove)->Apply(kinds);

void BM_screenBytesVerticalScroll(benchmark::State& state) {
    measure(state, std::string(20, '2'), std::string(8, '2'));
}
BENCHMARK(BM_screenBytesVerticalScroll)->Apply(kinds);

void BM_screenBytesHorizontalScroll(benchmark::State& state) {
    measure(state, std::string(40, '6'), std::string(8, '6'));
}
BENCHMARK(BM_screenBytesHorizontalScroll)->Apply(kinds);

void BM_screenBytesReportAndBack(benchmark::State& state) {
    measure(state, "", "U U U ");
}
BENCHMARK(BM_screenBytesReportAndBack)->Apply(kinds);

void BM_screenBytesFullRepaint(benchmark::State& state) {
    measure(state, "", kWalk, true);
}
BENCHMARK(BM_screenBytesFullRepaint)->Apply(kinds);

}  // namespace
}  // namespace seneschal::bench
