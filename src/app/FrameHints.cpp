/*
 * Builds the heading for the house whose turn it is and keeps it current from the keyboard's
 * blocking read, which also raises the Caps Lock hint when a lower-case command letter comes in.
 */
#include "app/FrameHints.h"

namespace seneschal {

void appendTurnHeading(std::string& out, const GameState& game, int house, std::string_view year) {
    // A house number outside the table appends nothing, not even the year.
    if (house < 1 || house >= static_cast<int>(game.houseName.size())) return;
    // The frame draws plain characters; the name's other bytes are code page 437.
    for (const char c : game.houseName[house].view()) {
        const auto b = static_cast<unsigned char>(c);
        out += b >= 32 && b < 127 ? c : '?';
    }
    out += "'s turn";
    if (!year.empty()) {
        out += "  -  ";
        out += year;
    }
}

std::string turnHeading(const GameState& game, int house, std::string_view year) {
    std::string heading;
    appendTurnHeading(heading, game, house, year);
    return heading;
}

bool lowerCaseCommand(uint8_t key) {
    constexpr std::string_view kCommands = "qhecvasftpwundor";
    return kCommands.find(static_cast<char>(key)) != std::string_view::npos;
}

uint8_t FrameHintsKeyboard::readKey() {
    // This comes before the read, which may wait long, so that the new player sees the right
    // heading before pressing a key.
    if (turn_.currentHouse != headingHouse_) {
        headingHouse_ = turn_.currentHouse;
        heading_.clear();
        appendTurnHeading(heading_, game_, headingHouse_, year_);
        screen_.setHeading(heading_);
    }
    const uint8_t key = inner_.readKey();
    if (lowerCaseCommand(key)) screen_.setHint(kCapsLockHint);
    return key;
}

}  // namespace seneschal
