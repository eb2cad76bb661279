/*
 * Gives the rest of the program short calls for writing text, clearing areas and sounding the
 * speaker, all passed on to the devices in phase.io. Text goes to the current print position in
 * the colours in force, so callers set colours and position first. writeMessage builds on the
 * smaller calls: it locates, prints each part and blanks what remains of the message area.
 */
#include "screen/Text.h"

#include <cstdlib>

namespace seneschal {

void setColours(Phase& phase, int foreground, int background) {
    phase.io.display.setColours(foreground, background);
}

void locate(Phase& phase, int row, int col) {
    phase.io.display.locate(row, col);
}

void print(Phase& phase, std::string_view text) {
    phase.io.display.print(text);
}

void printChar(Phase& phase, uint8_t ch) {
    phase.io.display.print(ch);
}

// Digits come out lowest first and are printed in reverse, between a sign place and a closing
// blank: 42 becomes " 42 " and -7 becomes "-7 ". Negating as unsigned keeps the smallest int from
// overflowing.
void printNumber(Phase& phase, int value) {
    char digits[12];
    int n = 0;
    unsigned magnitude =
        value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    printChar(phase, value < 0 ? '-' : ' ');
    while (n > 0) printChar(phase, static_cast<uint8_t>(digits[--n]));
    printChar(phase, ' ');
}

void printPart(Phase& phase, const MessagePart& part) {
    switch (part.type) {
        case MessagePart::Type::text:
            print(phase, part.text);
            break;
        case MessagePart::Type::number:
            printNumber(phase, part.number);
            break;
        case MessagePart::Type::character:
            printChar(phase, static_cast<uint8_t>(part.number));
            break;
    }
}

// The row test ends the loop if printing moves on to the next row, where a low column would
// otherwise keep it going.
void blankToMessageEnd(Phase& phase) {
    TextDisplay& d = phase.io.display;
    const int row = d.printRow();
    while (d.printRow() == row && d.printCol() <= kMessageEnd) d.print(' ');
}

void writeMessage(Phase& phase, int row, std::initializer_list<MessagePart> parts) {
    locate(phase, row, 1);
    for (const MessagePart& part : parts) printPart(phase, part);
    blankToMessageEnd(phase);
}

void clearScreen(Phase& phase) {
    phase.io.display.clear();
}

// Works on the shown page, not the active one, and ignores the colours in force.
void clearWindow(Phase& phase, Rect area) {
    TextDisplay& d = phase.io.display;
    d.fill(d.shownPage(), area, ' ', attribute(kLightGrey, kBlack));
}

// Row 25 is left as it is.
void clearRowsFrom(Phase& phase, int row) {
    clearWindow(phase, Rect::rows(row, 24));
}

void pause(Phase& phase) {
    phase.io.speaker.tone(32000, 18);
    phase.io.speaker.tone(32000, 1);
}

void shortPause(Phase& phase) {
    phase.io.speaker.tone(32000, 10);
    phase.io.speaker.tone(32000, 1);
}

void errorBuzz(Phase& phase) {
    phase.io.speaker.tone(600, 2);
    phase.io.speaker.tone(200, 1);
}

}  // namespace seneschal
