/*
 * Builds the heading that names the house in turn, and wraps a keyboard so that this heading is
 * brought up to date before each blocking read. The heading is made again only when the house
 * changes or headingHouse_ has been reset to -1.
 */
#include "app/FrameHints.h"

namespace seneschal {

// A house out of range appends nothing, which leaves the heading empty before the first turn.
void appendTurnHeading(std::string& out, const GameState& game, int house, std::string_view year) {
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

void FrameHintsKeyboard::setHouseNote(int house, std::string note) {
    if (house < 1 || house >= kHouseSlots) return;
    notes_[house] = std::move(note);
    // Room is taken here, ahead of play, so that adding the note later needs no memory; the 5 is
    // the separator's length.
    heading_.reserve(kLongestHeading + year_.size() + 5 + notes_[house].size());
    // No house has this number, so the next updateHeading builds the text anew.
    headingHouse_ = -1;
}

void FrameHintsKeyboard::updateHeading() {
    if (turn_.currentHouse != headingHouse_) {
        headingHouse_ = turn_.currentHouse;
        heading_.clear();
        appendTurnHeading(heading_, game_, headingHouse_, year_);
        if (headingHouse_ >= 1 && headingHouse_ < kHouseSlots && !notes_[headingHouse_].empty()) {
            heading_ += "  -  ";
            heading_ += notes_[headingHouse_];
        }
        screen_.setHeading(heading_);
    }
}

uint8_t FrameHintsKeyboard::readKey() {
    updateHeading();
    const uint8_t key = inner_.readKey();
    // The key is returned as typed; only the hint reacts to it.
    if (lowerCaseCommand(key)) screen_.setHint(kCapsLockHint);
    return key;
}

}  // namespace seneschal
