#include "frontend/terminal/KeyDecoder.h"

#include <algorithm>

#include "platform/Cp437.h"

namespace seneschal {

namespace {

constexpr uint8_t kDelete = 127;
constexpr uint8_t kBackspace = 8;

constexpr DecodedKey key(uint8_t byte) {
    return {DecodedKey::Kind::key, byte};
}
constexpr DecodedKey screenshot() {
    return {DecodedKey::Kind::screenshot, 0};
}
constexpr DecodedKey view(uint8_t functionKey) {
    return {DecodedKey::Kind::view, functionKey};
}
constexpr DecodedKey click(int row, int col) {
    return {DecodedKey::Kind::click, 0, static_cast<uint16_t>(row), static_cast<uint16_t>(col)};
}
// A mouse report's button number: the left button pressed, whatever the
// Shift, Alt or Ctrl with it; not a release, a drag, another button or the wheel.
constexpr bool leftButtonPressed(int button) {
    constexpr int kModifiers = 4 | 8 | 16;
    return (button & ~kModifiers) == 0;
}
constexpr std::optional<DecodedKey> keyOf(std::optional<uint8_t> byte) {
    if (!byte) return std::nullopt;
    return key(*byte);
}

// clang-format off
// The final byte of a cursor or editing key sent as ESC [ x or ESC O x,
// whatever modifiers came with it: its keypad digit, or 0 for none.
constexpr uint8_t keypadDigitOfFinal(uint8_t final) {
    switch (final) {
        case 'A': return '8';  // up
        case 'B': return '2';  // down
        case 'C': return '6';  // right
        case 'D': return '4';  // left
        case 'H': return '7';  // Home
        case 'F': return '1';  // End
        case 'E': return '5';  // keypad centre (xterm)
        case 'G': return '5';  // keypad centre (Linux console)
        default:  return 0;
    }
}

// ESC [ n ~ : the editing keys by n, F5, F6, F9 and F12.
constexpr std::optional<DecodedKey> tildeKey(int n) {
    switch (n) {
        case 1: case 7: return key('7');       // Home
        case 4: case 8: return key('1');       // End
        case 5:         return key('9');       // Page Up
        case 6:         return key('3');       // Page Down
        case 15:        return view(5);        // F5
        case 17:        return view(6);        // F6
        case 20:        return view(9);        // F9
        case 24:        return screenshot();   // F12
        default:        return std::nullopt;   // Insert, Delete, the other function keys
    }
}

// The keypad in application mode: ESC O p .. y are its digits, and a few more.
constexpr uint8_t applicationKeypadByte(uint8_t final) {
    if (final >= 'p' && final <= 'y') return static_cast<uint8_t>('0' + (final - 'p'));
    switch (final) {
        case 'M': return 13;  // Enter
        case 'j': return '*';
        case 'k': return '+';
        case 'l': return ',';
        case 'm': return '-';
        case 'n': return '.';
        case 'o': return '/';
        case 'X': return '=';
        default:  return 0;
    }
}
// clang-format on

constexpr bool isParameterByte(uint8_t b) {
    return b >= 0x30 && b <= 0x3F;
}
// rxvt ends its shifted function keys with '$', which would otherwise be an
// intermediate byte; no key sends a real intermediate.
constexpr bool isIntermediateByte(uint8_t b) {
    return b >= 0x20 && b <= 0x2F && b != '$';
}
constexpr bool isFinalByte(uint8_t b) {
    return (b >= 0x40 && b <= 0x7E) || b == '$';
}

}  // namespace

void KeyDecoder::reset() {
    state_ = State::ground;
    parameterCount_ = 0;
    overlong_ = false;
    utf8Missing_ = 0;
    codePoint_ = 0;
    x10Count_ = 0;
}

std::optional<DecodedKey> KeyDecoder::feed(uint8_t byte) {
    switch (state_) {
        case State::ground:
            return feedGround(byte);
        case State::escape:
            return feedEscape(byte);
        case State::csi:
        case State::ss3:
        case State::consoleFunction:
            return feedSequence(byte);
        case State::utf8:
            return feedUtf8(byte);
        case State::x10Mouse:
            return feedX10Mouse(byte);
    }
    return std::nullopt;
}

std::optional<DecodedKey> KeyDecoder::timeOut() {
    const bool loneEscape = state_ == State::escape;
    reset();
    if (loneEscape) return key(kEscapeKey);
    return std::nullopt;
}

std::optional<DecodedKey> KeyDecoder::feedGround(uint8_t byte) {
    if (byte == kEscapeKey) {
        state_ = State::escape;
        return std::nullopt;
    }
    if (byte == 0) return std::nullopt;           // Ctrl-Space: no key of the game
    if (byte == kDelete) return key(kBackspace);  // the Backspace key of most terminals
    if (byte < 0x80) return key(byte);
    if (!utf8_) return keyOf(typedCp437Byte(byte));
    // A UTF-8 lead byte: how many continuation bytes follow.
    if (byte >= 0xC2 && byte <= 0xDF) {
        codePoint_ = byte & 0x1F;
        utf8Missing_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        codePoint_ = byte & 0x0F;
        utf8Missing_ = 2;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        codePoint_ = byte & 0x07;
        utf8Missing_ = 3;
    } else {
        return std::nullopt;  // a stray continuation byte or no UTF-8 at all
    }
    state_ = State::utf8;
    return std::nullopt;
}

std::optional<DecodedKey> KeyDecoder::feedUtf8(uint8_t byte) {
    if ((byte & 0xC0) != 0x80) {
        // The character broke off: drop it and read this byte afresh.
        reset();
        return feedGround(byte);
    }
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    if (--utf8Missing_ > 0) return std::nullopt;
    const char32_t cp = codePoint_;
    reset();
    return keyOf(typedCp437Byte(cp));
}

std::optional<DecodedKey> KeyDecoder::feedEscape(uint8_t byte) {
    switch (byte) {
        case kEscapeKey:
            // ESC pressed twice: the first is a key, the second may still begin a sequence.
            return key(kEscapeKey);
        case '[':
            state_ = State::csi;
            return std::nullopt;
        case 'O':
            state_ = State::ss3;
            return std::nullopt;
        default:
            // Alt with a key: no key of the game.
            reset();
            return std::nullopt;
    }
}

std::optional<DecodedKey> KeyDecoder::feedSequence(uint8_t byte) {
    if (byte == kEscapeKey) {
        // A new sequence began before this one ended: this one is lost.
        reset();
        state_ = State::escape;
        return std::nullopt;
    }
    if (byte < 0x20 || byte >= 0x7F) {
        reset();
        return feedGround(byte);
    }
    if (state_ == State::consoleFunction) {
        // The Linux console's F1..F5, ESC [ [ A..E: nothing.
        reset();
        return std::nullopt;
    }
    if (state_ == State::csi && byte == '[' && parameterCount_ == 0) {
        state_ = State::consoleFunction;
        return std::nullopt;
    }
    if (isParameterByte(byte) || isIntermediateByte(byte)) {
        if (parameterCount_ < static_cast<int>(parameters_.size())) {
            parameters_[parameterCount_++] = byte;
        } else {
            overlong_ = true;
        }
        return std::nullopt;
    }
    if (!isFinalByte(byte)) return std::nullopt;
    if (overlong_) {
        reset();
        return std::nullopt;
    }
    const bool csi = state_ == State::csi;
    if (csi && byte == 'M' && parameterCount_ == 0) {
        // An X10 mouse report: three raw bytes follow, whatever they are.
        state_ = State::x10Mouse;
        return std::nullopt;
    }
    std::optional<DecodedKey> result = csi ? finishCsi(byte) : finishSs3(byte);
    reset();
    return result;
}

std::optional<DecodedKey> KeyDecoder::feedX10Mouse(uint8_t byte) {
    x10_[x10Count_++] = byte;
    if (x10Count_ < static_cast<int>(x10_.size())) return std::nullopt;
    // Each byte is 32 more than its number, the cells counted from 1.
    const int button = x10_[0] - 32;
    const int col = x10_[1] - 33;
    const int row = x10_[2] - 33;
    reset();
    if (!leftButtonPressed(button) || row < 0 || col < 0) return std::nullopt;
    return click(row, col);
}

// ESC [ < button ; column ; row, then M for a press or m for a release.
std::optional<DecodedKey> KeyDecoder::sgrMouse(uint8_t final) const {
    if (final != 'M') return std::nullopt;
    int numbers[3] = {0, 0, 0};
    int index = 0;
    for (int i = 1; i < parameterCount_; ++i) {
        const uint8_t b = parameters_[i];
        if (b == ';') {
            if (++index == 3) return std::nullopt;
        } else if (b >= '0' && b <= '9') {
            numbers[index] = std::min(numbers[index] * 10 + (b - '0'), 9999);
        } else {
            return std::nullopt;
        }
    }
    if (index != 2 || numbers[1] < 1 || numbers[2] < 1) return std::nullopt;
    if (!leftButtonPressed(numbers[0])) return std::nullopt;
    return click(numbers[2] - 1, numbers[1] - 1);
}

int KeyDecoder::firstParameter() const {
    // No key has a number of five digits: a longer one stays at the limit
    // rather than overflow into the number of a key.
    constexpr int kLimit = 9999;
    int n = 0;
    for (int i = 0; i < parameterCount_; ++i) {
        const uint8_t b = parameters_[i];
        if (b < '0' || b > '9') break;
        n = std::min(n * 10 + (b - '0'), kLimit);
    }
    return n;
}

std::optional<DecodedKey> KeyDecoder::finishCsi(uint8_t final) {
    if (parameterCount_ > 0 && parameters_[0] == '<') return sgrMouse(final);
    if (final == '~') return tildeKey(firstParameter());
    // Modified keys carry "1;m" (or just the modifier after a legacy "O");
    // the cursor keys move whatever the modifier.
    if (const uint8_t digit = keypadDigitOfFinal(final)) return key(digit);
    return std::nullopt;
}

std::optional<DecodedKey> KeyDecoder::finishSs3(uint8_t final) {
    if (const uint8_t digit = keypadDigitOfFinal(final)) return key(digit);
    if (const uint8_t b = applicationKeypadByte(final)) return key(b);
    return std::nullopt;  // F1..F4 (ESC O P .. S) and the rest
}

}  // namespace seneschal
