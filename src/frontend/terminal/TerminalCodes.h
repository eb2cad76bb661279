// The control strings of the terminal that the screen writer sends, as its
// terminfo entry gives them (the terminfo name beside each); empty where the
// terminal has none. Only the cursor address is needed: without the motions,
// scrolling, inserting, deleting and erasing the writer takes longer ways,
// and without colours or attributes it draws without them.
#pragma once

#include <optional>
#include <string>

namespace seneschal {

struct TerminalCodes {
    // Cursor motion.
    std::string moveTo;    // cup (row, column)
    std::string toColumn;  // hpa
    std::string toRow;     // vpa
    std::string right;     // cuf (count)
    std::string left;      // cub (count)
    std::string rightOne;  // cuf1
    std::string leftOne;   // cub1
    // Attributes and colours.
    std::string plain;         // sgr0: every attribute off
    std::string plainColours;  // op: the terminal's own colours
    std::string foreground;    // setaf
    std::string background;    // setab
    std::string bold;          // bold
    std::string dim;           // dim
    std::string reverse;       // rev
    // The cursor's visibility.
    std::string hideCursor;    // civis
    std::string showCursor;    // cnorm
    std::string brightCursor;  // cvvis
    // Clearing, scrolling, inserting and deleting.
    std::string clear;          // clear: the whole screen, cursor home
    std::string scrollRegion;   // csr (top row, bottom row)
    std::string scrollForward;  // ind: at the region's bottom, its lines move up
    std::string scrollReverse;  // ri: at the region's top, its lines move down
    std::string insertChars;    // ich (count)
    std::string deleteChars;    // dch (count)
    std::string deleteChar;     // dch1
    std::string eraseChars;     // ech (count): blanks without moving the cursor
    std::string repeat;         // rep (character, count): the character count times
    bool autoMargins = false;   // am: writing the last column wraps
    bool lateWrap = false;      // xenl: ... only with the next character
    bool colourErase = false;   // bce: erased cells take the background in force
    int colours = 0;            // colors
};

// The codes of the terminal curses has set up (call after newterm).
[[nodiscard]] TerminalCodes terminalCodesFromTerminfo();
// The codes of a terminal of the given type (a TERM value) from the terminfo
// database, without taking over any terminal; none when the type is unknown.
[[nodiscard]] std::optional<TerminalCodes> terminalCodesForType(const std::string& type);

// Colours given as red, green and blue packed in one number (0xRRGGBB), in
// the ISO 8613-6 form that terminals of direct colour take: for a terminal
// that COLORTERM says takes any colour while its terminfo entry numbers a
// palette.
void useDirectColourCodes(TerminalCodes& codes);

// Appends code with its parameters filled in and its padding left out
// (padding matters to hardware terminals of long ago alone).
void appendCode(std::string& out, const std::string& code);
void appendCode(std::string& out, const std::string& code, int p1);
void appendCode(std::string& out, const std::string& code, int p1, int p2);

}  // namespace seneschal
