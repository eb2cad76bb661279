// What the window's tests share: SDL's offscreen video driver, a known page,
// PNG files read back, and a player who types a key script through SDL's
// events, one key each time the game waits.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/sdl/SdlLibrary.h"
#include "frontend/window/WindowFrontEnd.h"
#include "platform/TextDisplay.h"

namespace seneschal::test {

// Windows open on SDL's offscreen driver: no display is needed.
void useOffscreenVideo();

// A page that shows every kind of cell: text, the sixteen colours as
// foregrounds and backgrounds (bright ones through the attribute's high bit),
// the pictures of bytes 1..31, box drawing and blocks, a green border, and the
// cursor shown on row 20, column 10 (light cyan on red).
void drawKnownPage(TextDisplay& display);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

// A PNG file as pixels; empty when it cannot be read.
Picture readPng(const std::string& path);
// Writes pixels as a PNG file (to refresh a reference image).
bool writePng(const std::string& path, const Picture& picture);

// The first pixel where two pictures differ, as words; empty when equal.
std::string firstDifference(const Picture& a, const Picture& b);

// Types a key script into the window through SDL's events as a player at a
// keyboard does: each key when the game waits for one, digits in turn from
// the keypad (with Num Lock, so that its text follows), the top row and the
// arrow keys, letters as text, ESC and Enter as keys. After the script, a
// closing window when closeAfter says so. Clicks may come before any key.
class SdlPlayer {
  public:
    SdlPlayer(WindowFrontEnd& window, std::string_view keys, bool closeAfter = false);
    [[nodiscard]] size_t typed() const { return next_; }
    // A click on the page's cell (row, col) as the game waits for key keyIndex.
    void clickBefore(size_t keyIndex, int row, int col);

  private:
    void typeNext();
    void push(SDL_Event event);

    struct Click {
        size_t keyIndex;
        int row;
        int col;
        bool done = false;
    };

    const SdlLibrary& sdl_;
    WindowFrontEnd& window_;
    std::vector<Click> clicks_;
    std::string keys_;
    bool closeAfter_;
    size_t next_ = 0;
    int digitWay_ = 0;
};

}  // namespace seneschal::test
