/*
 * Turns a display into compact screen packets and reads the packets a page sends back.
 * encodeScreen compares the display with a ServedScreen and writes just the differences, recording
 * them in that ServedScreen as it goes, so one must be kept for each page and its packets applied
 * in the order they were made. applyScreen is the reverse and rebuilds the same state from those
 * packets. In the other direction readPagePacket checks a packet's form, and keysOfText then turns
 * its text into display bytes. Both rest on one UTF-8 decoder, which refuses malformed input.
 */
#include "frontend/served/ServedWire.h"

#include <algorithm>

#include "frontend/LiveFrontEnd.h"
#include "platform/Cp437.h"

namespace seneschal {

namespace {

// Unchanged cells of the same attribute up to this many are sent inside a
// run rather than starting a new one, which costs four bytes.
constexpr int kLongestGapInRun = 3;

// Row and column count from 1, the arrays from 0, row after row: with 40 columns, row 2, column 1
// is index 40. A row or column of 0 would fall outside its row, so callers check the range first.
size_t cellIndexOf(int row, int col) {
    return static_cast<size_t>((row - 1) * kScreenCols + (col - 1));
}

// The next character of UTF-8 text from at, advancing it; nothing for a
// broken one (a stray continuation, a cut sequence, an overlong form).
std::optional<char32_t> nextCharacter(std::string_view text, size_t& at) {
    // The caller must ensure at < text.size(). At least this byte is consumed even on failure, so
    // loops over the text always end.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int missing = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        cp = lead & 0x1F;
        missing = 1;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        cp = lead & 0x0F;
        missing = 2;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        cp = lead & 0x07;
        missing = 3;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    for (; missing > 0; --missing) {
        if (at >= text.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(text[at]);
        // The offending byte is left unread, so a caller that carries on after a failure takes it
        // as the start of the next character.
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
        ++at;
    }
    // The lead byte alone can't rule these out: E0 80 80 decodes to 0, below its least of 0x800,
    // and F4 90 80 80 to 0x110000, past the last code point. Surrogates are no characters either.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return cp;
}

bool wellFormedUtf8(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        if (!nextCharacter(text, at)) return false;
    }
    return true;
}

}  // namespace

std::span<const uint8_t> encodeScreen(const TextDisplay& display, ServedScreen& shown,
                                      std::span<uint8_t, kLongestScreenPacket> out) {
    const int page =
        display.shownPage() >= 0 && display.shownPage() < kDisplayPages ? display.shownPage() : 0;
    const bool all = !shown.known;
    const auto border = static_cast<uint8_t>(display.border() & 15);
    // Clamped before the cast, as 256 would otherwise wrap to 0.
    const auto cursorRow = static_cast<uint8_t>(std::clamp(display.printRow(), 0, 255));
    const auto cursorCol = static_cast<uint8_t>(std::clamp(display.printCol(), 0, 255));
    const bool cursorShown = display.cursorShown();
    bool changed = all || border != shown.border || cursorRow != shown.cursorRow ||
                   cursorCol != shown.cursorCol || cursorShown != shown.cursorShown;
    size_t n = 0;
    out[n++] = kScreenPacket;
    out[n++] = border;
    out[n++] = cursorRow;
    out[n++] = cursorCol;
    out[n++] = cursorShown ? 1 : 0;
    for (int row = 1; row <= kScreenRows; ++row) {
        // 0 can mean none because out[0] holds the packet's kind. Declared inside the row loop, so
        // no run crosses into the next row, which applyScreen would refuse.
        size_t runStart = 0;  // where the open run's count stands in out; 0 for none
        int runEnd = 0;       // the run's last column
        uint8_t runAttr = 0;
        for (int col = 1; col <= kScreenCols; ++col) {
            const size_t i = cellIndexOf(row, col);
            const uint8_t ch = display.charAt(page, row, col);
            const uint8_t attr = display.attrAt(page, row, col);
            if (!all && ch == shown.chars[i] && attr == shown.attrs[i]) continue;
            shown.chars[i] = ch;
            shown.attrs[i] = attr;
            changed = true;
            // With a run ending at column 5 and a change at column 8, two cells lie between:
            // sending them costs two bytes, a new run header four.
            bool extend = runStart != 0 && attr == runAttr && col - runEnd - 1 <= kLongestGapInRun;
            for (int gap = runEnd + 1; extend && gap < col; ++gap) {
                // The cells between were skipped as unchanged, so shown already holds their
                // current attributes and characters.
                extend = shown.attrs[cellIndexOf(row, gap)] == attr;
            }
            if (extend) {
                for (int gap = runEnd + 1; gap < col; ++gap)
                    out[n++] = shown.chars[cellIndexOf(row, gap)];
            } else {
                out[n++] = static_cast<uint8_t>(row);
                out[n++] = static_cast<uint8_t>(col);
                runStart = n;
                out[n++] = 0;
                out[n++] = attr;
                runAttr = attr;
                // Makes the new run empty, so that the shared count update below adds exactly 1
                // for its first cell.
                runEnd = col - 1;
            }
            out[n++] = ch;
            // Adds the gap cells and this one together: from column 5 to column 8 the count grows
            // by 3.
            out[runStart] = static_cast<uint8_t>(out[runStart] + (col - runEnd));
            runEnd = col;
        }
    }
    shown.border = border;
    shown.cursorRow = cursorRow;
    shown.cursorCol = cursorCol;
    shown.cursorShown = cursorShown;
    shown.known = true;
    if (!changed) return {};
    return out.first(n);
}

bool applyScreen(std::span<const uint8_t> packet, ServedScreen& screen) {
    if (packet.size() < 5 || packet[0] != kScreenPacket || packet[1] > 15) return false;
    screen.border = packet[1];
    screen.cursorRow = packet[2];
    screen.cursorCol = packet[3];
    screen.cursorShown = packet[4] != 0;
    size_t at = 5;
    while (at < packet.size()) {
        // at never passes the packet's size, so this unsigned subtraction can't wrap.
        if (packet.size() - at < 4) return false;
        const int row = packet[at];
        const int col = packet[at + 1];
        const int count = packet[at + 2];
        const uint8_t attr = packet[at + 3];
        at += 4;
        // Checked before the run's cells are written. A run from column 38 may have 3 cells,
        // ending at column 40, but not 4.
        if (row < 1 || row > kScreenRows || col < 1 || count < 1 || col + count - 1 > kScreenCols ||
            packet.size() - at < static_cast<size_t>(count)) {
            return false;
        }
        for (int k = 0; k < count; ++k) {
            screen.chars[cellIndexOf(row, col + k)] = packet[at++];
            screen.attrs[cellIndexOf(row, col + k)] = attr;
        }
    }
    screen.known = true;
    return true;
}

std::optional<PagePacket> readPagePacket(std::span<const uint8_t> packet) {
    if (packet.size() < 2 || packet.size() > kLongestPagePacket) return std::nullopt;
    // A view into the caller's packet, not a copy: the text of the returned PagePacket is valid
    // only while those bytes are.
    const std::string_view rest(reinterpret_cast<const char*>(packet.data()) + 1,
                                packet.size() - 1);
    switch (packet[0]) {
        case kSecretPacket:
            // The secret is a link's: letters, digits, '-' and '_' alone.
            if (!std::all_of(rest.begin(), rest.end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
                })) {
                return std::nullopt;
            }
            return PagePacket{PagePacket::Kind::secret, rest, 0, 0, 0};
        case kKeysPacket:
            if (!wellFormedUtf8(rest)) return std::nullopt;
            return PagePacket{PagePacket::Kind::keys, rest, 0, 0, 0};
        case kClickPacket:
            if (packet.size() != 3 || packet[1] < 1 || packet[1] > kScreenRows || packet[2] < 1 ||
                packet[2] > kScreenCols) {
                return std::nullopt;
            }
            return PagePacket{PagePacket::Kind::click, {}, packet[1], packet[2], 0};
        case kViewPacket:
            if (packet.size() != 2 || !viewKeyOf(packet[1])) return std::nullopt;
            return PagePacket{PagePacket::Kind::view, {}, 0, 0, packet[1]};
        default:
            return std::nullopt;
    }
}

size_t keysOfText(std::string_view utf8, std::span<uint8_t> keys) {
    size_t count = 0;
    size_t at = 0;
    // Stops when keys is full and drops the remaining text. A character gives at most one byte, so
    // a buffer as long as the text is always enough.
    while (at < utf8.size() && count < keys.size()) {
        const std::optional<char32_t> cp = nextCharacter(utf8, at);
        if (!cp) continue;
        if (*cp == 27 || *cp == 13 || *cp == 9 || *cp == 8) {
            keys[count++] = static_cast<uint8_t>(*cp);
        } else if (const std::optional<uint8_t> byte = typedCp437Byte(*cp)) {
            keys[count++] = *byte;
        }
    }
    return count;
}

std::string textPacket(uint8_t kind, std::string_view utf8) {
    constexpr size_t kLongestText = 255;
    size_t length = std::min(utf8.size(), kLongestText);
    // Not in the middle of a character.
    while (length < utf8.size() && length > 0 &&
           (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) {
        // utf8[length] is the first byte cut off; while it is a continuation byte, the cut would
        // split a character. With 254 ASCII letters and then a two-byte character, length drops
        // from 255 to 254.
        --length;
    }
    std::string packet(1, static_cast<char>(kind));
    packet.append(utf8.substr(0, length));
    return packet;
}

}  // namespace seneschal
