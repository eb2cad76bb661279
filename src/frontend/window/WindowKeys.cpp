/*
 * Turns SDL key presses and typed text into key bytes and window commands. A press goes to
 * keyDown, which answers for the keys that need no text; other characters arrive through text,
 * decoded from UTF-8 and mapped to code page 437. The two share keypadDigit_, so that a keypad
 * digit arriving both ways counts once, which needs the press handled before its text.
 */
#include "frontend/window/WindowKeys.h"

#include <optional>

#include "platform/Cp437.h"

namespace seneschal {

namespace {

// Right Alt is left out because many keyboard layouts type characters with it (AltGr).
constexpr uint16_t kHeldAside = KMOD_CTRL | KMOD_LALT | KMOD_GUI;

WindowInput key(uint8_t byte) {
    return {WindowInput::Kind::key, byte};
}

// The digit of a keypad key, 0 for none: the same digits in both of its modes.
uint8_t keypadDigitOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_KP_0:
            return '0';
        case SDL_SCANCODE_KP_1:
            return '1';
        case SDL_SCANCODE_KP_2:
            return '2';
        case SDL_SCANCODE_KP_3:
            return '3';
        case SDL_SCANCODE_KP_4:
            return '4';
        case SDL_SCANCODE_KP_5:
            return '5';
        case SDL_SCANCODE_KP_6:
            return '6';
        case SDL_SCANCODE_KP_7:
            return '7';
        case SDL_SCANCODE_KP_8:
            return '8';
        case SDL_SCANCODE_KP_9:
            return '9';
        default:
            return 0;
    }
}

// The keys that make no text of their own.
std::optional<uint8_t> controlKeyOf(SDL_Keycode code) {
    // Arrows and paging keys give the digit at their place on the keypad, so Home is '7' as keypad
    // 7 is.
    switch (code) {
        case SDLK_UP:
            return '8';
        case SDLK_DOWN:
            return '2';
        case SDLK_LEFT:
            return '4';
        case SDLK_RIGHT:
            return '6';
        case SDLK_HOME:
            return '7';
        case SDLK_END:
            return '1';
        case SDLK_PAGEUP:
            return '9';
        case SDLK_PAGEDOWN:
            return '3';
        case SDLK_ESCAPE:
            return 27;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_TAB:
            return 9;
        case SDLK_BACKSPACE:
            return 8;
        default:
            return std::nullopt;
    }
}

// The next character of UTF-8 text, advancing text; U+FFFD for a broken one.
char32_t nextCharacter(const char*& text) {
    // Steps past the lead byte unconditionally, so text must not be at its terminator.
    const auto lead = static_cast<unsigned char>(*text++);
    int missing = 0;
    char32_t cp = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        cp = lead & 0x1F;
        missing = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        cp = lead & 0x0F;
        missing = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        cp = lead & 0x07;
        missing = 3;
    } else if (lead >= 0x80) {
        return 0xFFFD;
    }
    for (; missing > 0; --missing) {
        const auto next = static_cast<unsigned char>(*text);
        // The terminating NUL fails this test too, so a cut-off sequence never reads past the end.
        // The offending byte is not consumed and starts the next character.
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        // Six bits a byte: E2 82 AC goes 0x02, 0x82, 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
        ++text;
    }
    return cp;
}

}  // namespace

WindowInput WindowKeys::keyDown(const SDL_Keysym& pressed) {
    // With Num Lock off a keypad digit brings no text; forgetting it here keeps it from swallowing
    // the same digit typed later on the main row.
    keypadDigit_ = 0;
    const bool alt = (pressed.mod & KMOD_ALT) != 0;
    // Tested before kHeldAside, which would drop left Alt-Enter.
    if (pressed.sym == SDLK_F11 ||
        (alt && (pressed.sym == SDLK_RETURN || pressed.sym == SDLK_KP_ENTER))) {
        return {WindowInput::Kind::fullScreen, 0};
    }
    if (pressed.sym == SDLK_F12) return {WindowInput::Kind::picture, 0};
    if (pressed.sym == SDLK_F5) return {WindowInput::Kind::view, 5};
    if (pressed.sym == SDLK_F6) return {WindowInput::Kind::view, 6};
    if (pressed.sym == SDLK_F9) return {WindowInput::Kind::view, 9};
    if ((pressed.mod & kHeldAside) != 0) return {};
    if (const uint8_t digit = keypadDigitOf(pressed.scancode)) {
        keypadDigit_ = digit;
        return key(digit);
    }
    if (const std::optional<uint8_t> control = controlKeyOf(pressed.sym)) return key(*control);
    return {};
}

size_t WindowKeys::text(const char* utf8, uint16_t modifiers, std::span<uint8_t> keys) {
    const uint8_t keypadDigit = keypadDigit_;
    keypadDigit_ = 0;
    if ((modifiers & kHeldAside) != 0 || utf8 == nullptr) return 0;
    // The press already delivered this digit.
    if (keypadDigit != 0 && utf8[0] == static_cast<char>(keypadDigit) && utf8[1] == '\0') return 0;
    size_t count = 0;
    while (*utf8 != '\0' && count < keys.size()) {
        const char32_t cp = nextCharacter(utf8);
        // Control characters come as keys of their own, never as text.
        if (cp < 0x20 || cp == 0x7F) continue;
        // A character without a byte is skipped and takes no place in keys.
        if (const std::optional<uint8_t> byte = typedCp437Byte(cp)) keys[count++] = *byte;
    }
    return count;
}

}  // namespace seneschal
