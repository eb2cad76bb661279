/*
 * Checks how WindowKeys turns SDL key presses and typed text into what the game reads. A press
 * goes to keyDown(), which answers with a key byte, a window action or an empty WindowInput; text
 * goes to text(), which fills a buffer with bytes. The parameterised cases each use a fresh
 * WindowKeys, while the later tests keep one object across calls, since a keypad press can affect
 * the text that follows it. Calls there must keep SDL's order: the key down, then its text.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "frontend/window/WindowKeys.h"
#include "support/CaseName.h"

namespace seneschal::test {
namespace {

SDL_Keysym keysym(SDL_Keycode sym, uint16_t mod = KMOD_NONE,
                  SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
    // Zeroes the fields that are not set below.
    SDL_Keysym k{};
    k.sym = sym;
    k.mod = mod;
    k.scancode = code;
    return k;
}

WindowInput key(uint8_t byte) {
    return {WindowInput::Kind::key, byte};
}

struct KeyCase {
    const char* what;
    SDL_Keysym pressed;
    WindowInput input;
};

class KeysPressed : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysPressed, GiveTheKeysTheTerminalGives) {
    WindowKeys keys;
    EXPECT_EQ(keys.keyDown(GetParam().pressed), GetParam().input) << GetParam().what;
}

// Arrows and paging keys give the digit in their place on the keypad, so up is '8' and home is
// '7'. Without Num Lock the keycode may be unknown or Insert, and the scancode alone tells which
// keypad key it was. An empty WindowInput means the press itself gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Window, KeysPressed,
    ::testing::Values(
        KeyCase{"up", keysym(SDLK_UP), key('8')}, KeyCase{"down", keysym(SDLK_DOWN), key('2')},
        KeyCase{"left", keysym(SDLK_LEFT), key('4')},
        KeyCase{"right", keysym(SDLK_RIGHT), key('6')},
        KeyCase{"home", keysym(SDLK_HOME), key('7')}, KeyCase{"end", keysym(SDLK_END), key('1')},
        KeyCase{"page up", keysym(SDLK_PAGEUP), key('9')},
        KeyCase{"page down", keysym(SDLK_PAGEDOWN), key('3')},
        KeyCase{"escape", keysym(SDLK_ESCAPE), key(27)},
        KeyCase{"enter", keysym(SDLK_RETURN), key(13)},
        KeyCase{"keypad enter", keysym(SDLK_KP_ENTER), key(13)},
        KeyCase{"keypad 7 with Num Lock", keysym(SDLK_KP_7, KMOD_NUM, SDL_SCANCODE_KP_7), key('7')},
        KeyCase{"keypad 5 without Num Lock", keysym(SDLK_UNKNOWN, KMOD_NONE, SDL_SCANCODE_KP_5),
                key('5')},
        KeyCase{"keypad 0 without Num Lock", keysym(SDLK_INSERT, KMOD_NONE, SDL_SCANCODE_KP_0),
                key('0')},
        KeyCase{"a letter makes its key as text", keysym(SDLK_q), WindowInput{}},
        KeyCase{"F12", keysym(SDLK_F12), WindowInput{WindowInput::Kind::picture, 0}},
        KeyCase{"F5", keysym(SDLK_F5), WindowInput{WindowInput::Kind::view, 5}},
        KeyCase{"F6", keysym(SDLK_F6), WindowInput{WindowInput::Kind::view, 6}},
        KeyCase{"F9", keysym(SDLK_F9), WindowInput{WindowInput::Kind::view, 9}},
        KeyCase{"F11", keysym(SDLK_F11), WindowInput{WindowInput::Kind::fullScreen, 0}},
        KeyCase{"Alt-Enter", keysym(SDLK_RETURN, KMOD_LALT),
                WindowInput{WindowInput::Kind::fullScreen, 0}},
        KeyCase{"Ctrl with an arrow", keysym(SDLK_UP, KMOD_LCTRL), WindowInput{}},
        KeyCase{"Alt with a keypad key", keysym(SDLK_KP_8, KMOD_LALT, SDL_SCANCODE_KP_8),
                WindowInput{}},
        KeyCase{"F1", keysym(SDLK_F1), WindowInput{}},
        KeyCase{"delete", keysym(SDLK_DELETE), WindowInput{}}),
    CaseName());

// Returns just the bytes written, so "" means the text was dropped. The count from text() must not
// exceed the 32 bytes of the buffer.
std::string typed(WindowKeys& keys, const char* text, uint16_t mod = KMOD_NONE) {
    std::array<uint8_t, 32> out{};
    const size_t n = keys.text(text, mod, out);
    return {out.begin(), out.begin() + static_cast<ptrdiff_t>(n)};
}

TEST(WindowText, LettersComeExactlyAsTyped) {
    WindowKeys keys;
    EXPECT_EQ(typed(keys, "Q"), "Q");
    EXPECT_EQ(typed(keys, "q"), "q") << "lower case is not a command, and stays so";
    EXPECT_EQ(typed(keys, " 0"), " 0");
    EXPECT_EQ(typed(keys, "\xC3\xA9"), "\x82") << "an e with acute accent is its code page byte";
    EXPECT_EQ(typed(keys, "\xE2\x99\xA0"), "") << "a spade, the picture of a control byte";
    EXPECT_EQ(typed(keys, "\xE2\x86\x90"), "") << "a left arrow, the picture of ESC, is no ESC";
    EXPECT_EQ(typed(keys, "\xE2\x82\xAC"), "") << "the display has no euro sign";
    // The A is written \x41 because a plain A after \xFF would be read as one more hex digit.
    EXPECT_EQ(typed(keys, "\xFF\x41"), "A") << "a broken byte is dropped, the rest kept";
    EXPECT_EQ(typed(keys, "a", KMOD_LALT), "") << "Alt with a key gives nothing";
    // Left and right Alt must be told apart: a test against KMOD_ALT, which covers both, would
    // lose this character.
    EXPECT_EQ(typed(keys, "@", KMOD_RALT), "@") << "AltGr makes characters on many layouts";
}

TEST(WindowText, TheKeypadDigitIsNotTypedTwice) {
    WindowKeys keys;
    // Num Lock on: the key, then its text.
    EXPECT_EQ(keys.keyDown(keysym(SDLK_KP_4, KMOD_NUM, SDL_SCANCODE_KP_4)), key('4'));
    // keyDown() has already given '4', so passing this text on would enter the digit twice.
    EXPECT_EQ(typed(keys, "4"), "");
    // The top row's 4 after it is a key of its own.
    EXPECT_EQ(keys.keyDown(keysym(SDLK_4)), WindowInput{});
    EXPECT_EQ(typed(keys, "4"), "4");
    // Num Lock off: no text follows, and the next text is its own.
    EXPECT_EQ(keys.keyDown(keysym(SDLK_UNKNOWN, KMOD_NONE, SDL_SCANCODE_KP_6)), key('6'));
    EXPECT_EQ(keys.keyDown(keysym(SDLK_6)), WindowInput{});
    // A drop still pending from the keypad press would swallow this 6.
    EXPECT_EQ(typed(keys, "6"), "6");
}

}  // namespace
}  // namespace seneschal::test
