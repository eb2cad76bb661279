// The messages between a game played in a web page and the orders phase that
// the server runs for it, as they go over the wire. The phase's process
// writes its packets to the server, which hands them to the page unchanged;
// the page's packets reach the phase once the server has read and checked
// them (readPagePacket). Each is one packet of a sequenced socket, one
// WebSocket message on the page's side, its first byte its kind:
//
//   from the phase:
//     'S' border, cursor row, cursor column, cursor shown; then runs of
//         changed cells, each row, column, count, attribute and count
//         character bytes (one attribute a run). The first screen has
//         every cell; a screen on which nothing changed is not sent.
//     'H' the heading (whose turn, the year), 'N' a hint until the next
//         key, 'W' a warning until the end: UTF-8 text, empty for none.
//     'T' a tone: its pitch in hertz and its length in milliseconds, two
//         bytes each, low first; pitch 0 is a rest. It starts when the one
//         before it ends.
//   from the page (at most kLongestPagePacket bytes):
//     'A' the house's secret, to the server alone (never to the phase).
//     'K' keys typed, as UTF-8: characters the display has, and the
//         controls ESC, Enter, Tab and Backspace.
//     'C' a click on the page's cell at row, column (one byte each, from 1).
//     'V' a view key: its function key's number, one byte (5 the last year,
//         6 the chronicle, 9 a pact offered taken), from the key or the
//         page's buttons for the keys that the browser keeps (F5, F6).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/TextDisplay.h"

namespace seneschal {

inline constexpr uint8_t kScreenPacket = 'S';
inline constexpr uint8_t kHeadingPacket = 'H';
inline constexpr uint8_t kHintPacket = 'N';
inline constexpr uint8_t kWarningPacket = 'W';
inline constexpr uint8_t kTonePacket = 'T';
inline constexpr uint8_t kSecretPacket = 'A';
inline constexpr uint8_t kKeysPacket = 'K';
inline constexpr uint8_t kClickPacket = 'C';
inline constexpr uint8_t kViewPacket = 'V';

// The longest packet a page may send: longer ones close its connection.
inline constexpr size_t kLongestPagePacket = 64;
// The longest the phase sends: a whole page, one run a cell at worst.
inline constexpr size_t kLongestScreenPacket = 5 + kScreenRows * kScreenCols * 5;

// What a page's screen shows, as the last screen packet left it.
struct ServedScreen {
    std::array<uint8_t, kScreenRows * kScreenCols> chars{};
    std::array<uint8_t, kScreenRows * kScreenCols> attrs{};
    uint8_t border = 0;
    uint8_t cursorRow = 0;
    uint8_t cursorCol = 0;
    bool cursorShown = false;
    bool known = false;  // false until the first screen: then every cell goes
};

// The packet that brings a page showing `shown` up to the display's shown
// page, written into out; shown becomes the display. Empty when nothing changed.
std::span<const uint8_t> encodeScreen(const TextDisplay& display, ServedScreen& shown,
                                      std::span<uint8_t, kLongestScreenPacket> out);

// Applies a screen packet to a screen, as the page does; false for a packet
// that is not a sound screen packet (the screen then as far as it went).
bool applyScreen(std::span<const uint8_t> packet, ServedScreen& screen);

// A packet of the page's, read: what kind it is and what it carries.
struct PagePacket {
    enum class Kind : uint8_t { secret, keys, click, view };
    Kind kind = Kind::keys;
    std::string_view text;  // the secret, or the keys' UTF-8
    int row = 0;            // a click's cell
    int col = 0;
    int functionKey = 0;  // a view key's number
};

// The page's packet, or nothing for one that may not be sent (too long,
// empty, an unknown kind, keys that are not UTF-8, a cell off the page).
[[nodiscard]] std::optional<PagePacket> readPagePacket(std::span<const uint8_t> packet);

// The keys that the keys' text gives, as the window takes typed text: each
// character the display has as its byte, ESC, Enter, Tab and Backspace as
// their control bytes, every other character nothing. How many were written.
size_t keysOfText(std::string_view utf8, std::span<uint8_t> keys);

// A text packet (heading, hint, warning) of at most 255 bytes of text: a
// longer text is cut at a character's start.
std::string textPacket(uint8_t kind, std::string_view utf8);

}  // namespace seneschal
