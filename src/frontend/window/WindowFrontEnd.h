// The game in a window of its own (SDL2 video): shows the display's shown page
// as a colour text screen of 40 columns does, with its border, its blinking
// cursor and its sixteen colours, scaled by whole factors to the window, and
// feeds the keyboard with the keys typed in it and the walks of clicks on the
// map. It is the game's Keyboard and, for the speaker, its Presenter.
//
// F12 saves the picture as a PNG file, F11 and Alt-Enter switch full screen.
// Closing the window is a hang-up: the next wait throws WindowClosed, and the
// caller ends the game as a dropped connection ends it (the journal keeps the
// orders). SDL turns SIGINT and SIGTERM into the same.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/KeyQueue.h"
#include "frontend/LiveFrontEnd.h"
#include "frontend/sdl/SdlLibrary.h"
#include "frontend/window/PageRenderer.h"
#include "frontend/window/WindowKeys.h"
#include "platform/TextDisplay.h"

namespace seneschal {

struct WindowClosed {};

class WindowFrontEnd final : public LiveFrontEnd {
  public:
    // Opens the window showing display. Pictures go to pictureDirectory (empty:
    // the current directory). Null, with error set, when there is no window to
    // be had (no SDL2, no display).
    static std::unique_ptr<WindowFrontEnd> open(const TextDisplay& display,
                                                std::string pictureDirectory, std::string& error);
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Closes the window. Again is harmless.
    void close() override;

    void present() override;
    uint8_t readKey() override;
    // Takes every event that has come, and hands out the first waiting key.
    std::optional<uint8_t> pollKey() override;

    // Shows another display from now on (a page of the program's own, such as
    // a question before the game); it must outlive its showing.
    void show(const TextDisplay& display);
    // The hints, in the window's title after the game's name: the heading,
    // then the hint of the last key (or what became of a picture) or else the
    // warning.
    void setHeading(std::string_view heading) override;
    void setHint(std::string_view hint) override;
    void setWarning(std::string_view text) override;
    void checkStop() override;
    [[nodiscard]] const std::string& title() const { return title_; }
    // The window's size in pixels, and the scale of the picture in it.
    [[nodiscard]] const WindowLayout& layout() const { return layout_; }

    // For tests and benchmarks: the cursor stays lit (or dark) instead of
    // blinking; none blinks again.
    void holdCursorBlink(std::optional<bool> lit) { heldBlink_ = lit; }
    // For tests: called whenever the front end is about to wait for the player
    // with no key waiting, to play the player's part through SDL's events.
    void setBeforeWait(std::function<void()> hook) { beforeWait_ = std::move(hook); }
    // For tests and benchmarks: the window's picture as it stands now
    // (0x00RRGGBB, row by row, layout().width x layout().height).
    [[nodiscard]] std::vector<uint32_t> shownPixels() const;

  private:
    WindowFrontEnd(const SdlLibrary& sdl, const TextDisplay& display, std::string pictureDirectory);
    bool start(std::string& error);
    // A new surface after a resize, or the first one.
    bool takeSurface();
    void checkClosed() const;
    // Waits up to timeoutMs (-1: no limit) for an event, then takes every
    // event that has come.
    void wait(int timeoutMs);
    void handle(const SDL_Event& event);
    void deliver(WindowInput input);
    void click(int x, int y);
    void savePicture();
    void switchFullScreen();
    void updateTitle();
    [[nodiscard]] bool cursorLit() const;
    [[nodiscard]] int millisecondsToBlink() const;

    const SdlLibrary& sdl_;
    const TextDisplay* display_;
    std::string pictureDirectory_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's own, not ours to free
    SDL_Surface* shadow_ = nullptr;   // where the picture is drawn when the window's is not 32-bit
    bool surfaceLost_ = true;
    bool closed_ = false;
    WindowLayout layout_;
    PageRenderer renderer_;
    WindowKeys keys_;
    std::string heading_;
    std::string hint_;  // until the next key
    std::string warning_;
    std::string title_;
    std::chrono::steady_clock::time_point blinkStart_ = std::chrono::steady_clock::now();
    std::optional<bool> heldBlink_;
    std::function<void()> beforeWait_;
    // Keys typed and not yet read, oldest first.
    KeyQueue queue_;
};

}  // namespace seneschal
