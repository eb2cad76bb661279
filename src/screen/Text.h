// The screen conventions: text in the colours in force, the number format,
// messages blanked to column 38, the fast clears, and the shared tones and pauses.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "state/Phase.h"

namespace seneschal {

inline constexpr int kDucatsRow = 22;
inline constexpr int kMessageRow = 23;
inline constexpr int kStatusRow = 24;
inline constexpr int kMessageEnd = 38;  // messages are blanked up to and including this column

// One piece of a message: a text, a number in the number format, or one character.
struct MessagePart {
    enum class Type { text, number, character };
    // NOLINTBEGIN(google-explicit-constructor): messages read like the rules
    MessagePart(std::string_view t) : type(Type::text), text(t) {}
    MessagePart(const char* t) : type(Type::text), text(t) {}
    MessagePart(int n) : type(Type::number), number(n) {}
    // NOLINTEND(google-explicit-constructor)
    static MessagePart character(uint8_t c) {
        MessagePart p{std::string_view{}};
        p.type = Type::character;
        p.number = c;
        return p;
    }

    Type type;
    std::string_view text;
    int number = 0;
};

void setColours(Phase& phase, int foreground, int background);
void locate(Phase& phase, int row, int col);
void print(Phase& phase, std::string_view text);
void printChar(Phase& phase, uint8_t ch);
// The number format: a blank or "-", the digits, one trailing blank.
void printNumber(Phase& phase, int value);
void printPart(Phase& phase, const MessagePart& part);
// Blanks in the colours in force until the print position stands on column 39.
void blankToMessageEnd(Phase& phase);
// The parts from column 1 of the row in the colours in force, then blanks to column 38.
void writeMessage(Phase& phase, int row, std::initializer_list<MessagePart> parts);

// Every cell of the active page a blank in the colours in force; print position 1, 1.
void clearScreen(Phase& phase);
// Blanks with attribute 7 over the rectangle of the shown page; colours and
// print position unchanged.
void clearWindow(Phase& phase, Rect area);
void clearRowsFrom(Phase& phase, int row);

// Silent waits made as inaudible tones: 18 ticks (about a second), and 10 ticks.
void pause(Phase& phase);
void shortPause(Phase& phase);
void errorBuzz(Phase& phase);

}  // namespace seneschal
