// Turns the window's key events into the one-byte keys the game reads, as the
// terminal gives them: characters exactly as typed (from the text the window
// system makes of a key, so that case, layout and dead keys are the player's),
// the numeric keypad's digits whatever Num Lock says, the cursor keys, Home,
// End, Page Up and Page Down as the keypad digits the game moves by (8 2 4 6,
// 7 1 9 3), ESC, Enter, Tab and Backspace as their control bytes. F12 saves a
// picture, F11 and Alt-Enter switch full screen. Keys with Ctrl, Alt or the
// system key held give nothing, as in the terminal; so does every other key.
//
// It knows no window: it reads SDL's event records and nothing else.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace seneschal {

struct WindowInput {
    enum class Kind : uint8_t { none, key, picture, fullScreen, view };
    Kind kind = Kind::none;
    uint8_t key = 0;  // the key's code page 437 byte (Kind::key), the function key's number (view)

    friend bool operator==(const WindowInput&, const WindowInput&) = default;
};

class WindowKeys {
  public:
    // A key pressed (or repeating).
    WindowInput keyDown(const SDL_Keysym& key);
    // Text the window system made of the keys: its characters that the
    // display has, into keys (at most keys.size()); how many.
    size_t text(const char* utf8, uint16_t modifiers, std::span<uint8_t> keys);

  private:
    // A keypad key gives its digit when pressed; the text that Num Lock may
    // make of the same press right after is that digit again, and is dropped.
    uint8_t keypadDigit_ = 0;
};

}  // namespace seneschal
