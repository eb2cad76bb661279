// The window: the time to draw a frame of the full page and of a cursor move
// (the renderer at scale 2 in software, and the whole present through SDL on
// its offscreen driver), and the program from its start to the window's
// first picture, with the peak memory of the process.
#include <benchmark/benchmark.h>

#if SENESCHAL_HAVE_WINDOW

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/DemoGame.h"
#include "frontend/window/PageRenderer.h"
#include "frontend/window/WindowFrontEnd.h"
#include "phase/Driver.h"
#include "support/HeadlessGame.h"

namespace seneschal::bench {
namespace {

// The demo's first house on its play screen: the map, the ducats, the status line.
std::unique_ptr<TextDisplay> playScreen() {
    static const std::vector<uint8_t> keys{' ', ' ', '6'};
    HeadlessGame game(makeDemoGame(), keys);
    try {
        (void)runOrdersPhase(game.phase);
    } catch (const KeysExhausted&) {
    }
    return std::make_unique<TextDisplay>(game.machine.display);
}

struct Canvas {
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    int width;
    int height;
    std::vector<uint32_t> pixels;
    [[nodiscard]] PixelTarget target() { return {pixels.data(), width, width, height}; }
};

void BM_windowFullPageScale2(benchmark::State& state) {
    auto display = playScreen();
    Canvas canvas(2 * kPictureWidth, 2 * kPictureHeight);
    PageRenderer renderer;
    renderer.setTarget(canvas.target(), xrgbPalette(), layoutInWindow(canvas.width, canvas.height));
    for (auto _ : state) {
        renderer.invalidate();
        benchmark::DoNotOptimize(renderer.draw(*display, true).size());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(canvas.pixels.size());
}
BENCHMARK(BM_windowFullPageScale2)->Unit(benchmark::kMicrosecond);

void BM_windowCursorMoveScale2(benchmark::State& state) {
    auto display = playScreen();
    Canvas canvas(2 * kPictureWidth, 2 * kPictureHeight);
    PageRenderer renderer;
    renderer.setTarget(canvas.target(), xrgbPalette(), layoutInWindow(canvas.width, canvas.height));
    (void)renderer.draw(*display, true);
    int col = 10;
    size_t rects = 0;
    for (auto _ : state) {
        col = col == 10 ? 11 : 10;
        display->locate(10, col);
        rects = renderer.draw(*display, true).size();
        benchmark::ClobberMemory();
    }
    state.counters["changed_areas"] = static_cast<double>(rects);
}
BENCHMARK(BM_windowCursorMoveScale2)->Unit(benchmark::kMicrosecond);

// Through SDL: drawn into the window's surface and handed to the window
// system: the desktop's where there is one (DISPLAY), else SDL's offscreen driver.
class OffscreenWindow {
  public:
    OffscreenWindow() : display(playScreen()) {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        std::string error;
        window = WindowFrontEnd::open(*display, {}, error);
        if (window) window->holdCursorBlink(true);
    }
    std::unique_ptr<TextDisplay> display;
    std::unique_ptr<WindowFrontEnd> window;
};

void BM_windowPresentFullPage(benchmark::State& state) {
    OffscreenWindow w;
    if (!w.window) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        w.window->show(*w.display);  // everything drawn afresh
        w.window->present();
    }
    state.counters["scale"] = w.window->layout().scale;
}
BENCHMARK(BM_windowPresentFullPage)->Unit(benchmark::kMicrosecond);

void BM_windowPresentCursorMove(benchmark::State& state) {
    OffscreenWindow w;
    if (!w.window) {
        state.SkipWithError("no window");
        return;
    }
    w.window->present();
    int col = 10;
    for (auto _ : state) {
        col = col == 10 ? 11 : 10;
        w.display->locate(10, col);
        w.window->present();
    }
}
BENCHMARK(BM_windowPresentCursorMove)->Unit(benchmark::kMicrosecond);

// `seneschal --demo --window` on SDL's dummy driver, which saves each picture
// the window shows as a file: from the start to the first of them.
void BM_windowStartToFirstPicture(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state) {
        char pattern[] = "/tmp/seneschal-bench-window-XXXXXX";
        const std::string dir = ::mkdtemp(pattern);
        const std::string first = dir + "/SDL_window1-00000001.bmp";
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
            ::setenv("TMPDIR", dir.c_str(), 1);
            ::execl(SENESCHAL_BIN, SENESCHAL_BIN, "--demo", "--window", "--quiet", nullptr);
            ::_exit(127);
        }
        struct stat st {};
        while (::stat(first.c_str(), &st) != 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ::kill(pid, SIGTERM);
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        peak = std::max(peak, usage.ru_maxrss);
        std::filesystem::remove_all(dir);
    }
    state.counters["peak_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_windowStartToFirstPicture)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace seneschal::bench

#endif
