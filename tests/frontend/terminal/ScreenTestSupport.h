// What the screen tests share: the control strings of an xterm, and what a
// cell looks like to the eye, on the test terminal and as wanted.
#pragma once

#include <utility>

#include "MiniTerminal.h"
#include "frontend/terminal/TerminalCodes.h"
#include "frontend/terminal/TerminalWriter.h"

namespace seneschal::test {

// GCC 12 at -O3 takes some of the assignments below for overlapping copies
// (a known false positive of -Wrestrict on std::string), depending on what
// is inlined around them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// The control strings of xterm-256color's terminfo entry.
inline TerminalCodes xtermCodes() {
    TerminalCodes c;
    c.moveTo = "\x1b[%i%p1%d;%p2%dH";
    c.toColumn = "\x1b[%i%p1%dG";
    c.toRow = "\x1b[%i%p1%dd";
    c.right = "\x1b[%p1%dC";
    c.left = "\x1b[%p1%dD";
    c.rightOne = "\x1b[C";
    c.leftOne = "\b";
    c.plain = "\x1b(B\x1b[m";
    c.plainColours = "\x1b[39;49m";
    c.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.bold = "\x1b[1m";
    c.dim = "\x1b[2m";
    c.reverse = "\x1b[7m";
    c.hideCursor = "\x1b[?25l";
    c.showCursor = "\x1b[?12l\x1b[?25h";
    c.brightCursor = "\x1b[?12;25h";
    c.clear = "\x1b[H\x1b[2J";
    c.scrollRegion = "\x1b[%i%p1%d;%p2%dr";
    c.scrollForward = "\n";
    c.scrollReverse = "\x1bM";
    c.insertChars = "\x1b[%p1%d@";
    c.deleteChars = "\x1b[%p1%dP";
    c.deleteChar = "\x1b[P";
    c.eraseChars = "\x1b[%p1%dX";
    c.repeat = "%p1%c\x1b[%p2%{1}%-%db";
    c.autoMargins = true;
    c.lateWrap = true;
    c.colourErase = true;
    return c;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A terminal with nothing but the cursor address and colours.
inline TerminalCodes bareCodes() {
    const TerminalCodes x = xtermCodes();
    TerminalCodes c;
    c.moveTo = x.moveTo;
    c.plain = x.plain;
    c.foreground = x.foreground;
    c.background = x.background;
    c.bold = x.bold;
    c.dim = x.dim;
    c.reverse = x.reverse;
    c.autoMargins = true;
    return c;
}

// What a cell looks like to the eye: reverse video swaps the colours, and a
// blank shows its background alone.
struct Seen {
    char32_t glyph;
    int foreground;
    int background;
    bool bold;
    bool dim;
    friend bool operator==(const Seen&, const Seen&) = default;
};
inline constexpr int kOwnForeground = -10;
inline constexpr int kOwnBackground = -20;

inline Seen seen(char32_t glyph, int fg, int bg, bool bold, bool reverse, bool dim) {
    fg = fg < 0 ? kOwnForeground : fg;
    bg = bg < 0 ? kOwnBackground : bg;
    if (reverse) std::swap(fg, bg);
    if (glyph == U' ') return {U' ', 0, bg, false, false};
    return {glyph, fg, bg, bold, dim};
}

inline Seen seen(const MiniTerminal::Cell& c) {
    return seen(c.glyph, c.foreground, c.background, c.bold, c.reverse, c.dim);
}

inline Seen seen(const TerminalCell& c, const Looks& looks) {
    const Look& l = looks[c.style];
    return seen(c.glyph, l.foreground, l.background, l.bold, l.reverse, l.dim);
}

}  // namespace seneschal::test
