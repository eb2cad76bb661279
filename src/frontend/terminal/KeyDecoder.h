// Turns the bytes a terminal sends into the one-byte keys the game reads. It
// knows nothing of the terminal itself: the caller feeds it bytes and tells it
// when the short delay after a lone ESC has passed.
//
// Plain characters are their own key. The cursor keys, Home, End, Page Up,
// Page Down and the numeric keypad (in either of its modes) give the keypad
// digits the game moves by: 8 2 4 6 up, down, left, right; 7 1 9 3 Home, End,
// Page Up, Page Down; 5 for the keypad's centre. F12 asks for a screenshot,
// F5, F6 and F9 for the views (keys the game never reads: the last year, the
// chronicle, a pact taken).
// A press of the left mouse button, reported the SGR way (ESC [ < b ; x ; y M)
// or the older X10 way (ESC [ M and three bytes), is a click on a terminal
// cell. Every other special key, other buttons, releases, the wheel and Alt
// with a key give nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace seneschal {

inline constexpr uint8_t kEscapeKey = 27;

struct DecodedKey {
    enum class Kind : uint8_t { key, screenshot, click, view };
    Kind kind = Kind::key;
    uint8_t byte = 0;  // the key's code page 437 byte (Kind::key), the function key's number (view)
    // The terminal cell clicked, 0-based (for Kind::click).
    uint16_t row = 0;
    uint16_t col = 0;

    friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

class KeyDecoder {
  public:
    // utf8: the terminal sends UTF-8; otherwise a byte above 127 is taken as
    // the Latin-1 character of that number.
    explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

    // One byte from the terminal; a key when it completes one.
    std::optional<DecodedKey> feed(uint8_t byte);
    // The delay after the last byte has passed with nothing more: a lone ESC is
    // the ESC key; the start of a sequence that never ended is dropped.
    std::optional<DecodedKey> timeOut();
    // True while the bytes fed so far may be the start of a longer key.
    [[nodiscard]] bool pending() const { return state_ != State::ground; }

  private:
    enum class State : uint8_t { ground, escape, csi, ss3, consoleFunction, utf8, x10Mouse };

    std::optional<DecodedKey> feedGround(uint8_t byte);
    std::optional<DecodedKey> feedEscape(uint8_t byte);
    std::optional<DecodedKey> feedSequence(uint8_t byte);
    std::optional<DecodedKey> feedUtf8(uint8_t byte);
    std::optional<DecodedKey> feedX10Mouse(uint8_t byte);
    std::optional<DecodedKey> finishCsi(uint8_t final);
    [[nodiscard]] std::optional<DecodedKey> sgrMouse(uint8_t final) const;
    std::optional<DecodedKey> finishSs3(uint8_t final);
    [[nodiscard]] int firstParameter() const;
    void reset();

    bool utf8_;
    State state_ = State::ground;
    // Parameter bytes of the sequence under way; an overlong one is dropped.
    std::array<uint8_t, 16> parameters_{};
    int parameterCount_ = 0;
    bool overlong_ = false;
    char32_t codePoint_ = 0;
    int utf8Missing_ = 0;
    // The button, column and row bytes of an X10 mouse report read so far.
    std::array<uint8_t, 3> x10_{};
    int x10Count_ = 0;
};

}  // namespace seneschal
