#include "app/FrameHints.h"

namespace seneschal {

std::string turnHeading(const GameState& game, int house, std::string_view year) {
    if (house < 1 || house >= static_cast<int>(game.houseName.size())) return {};
    std::string heading;
    // The frame draws plain characters; the name's other bytes are code page 437.
    for (const char c : game.houseName[house].view()) {
        const auto b = static_cast<unsigned char>(c);
        heading += b >= 32 && b < 127 ? c : '?';
    }
    heading += "'s turn";
    if (!year.empty()) {
        heading += "  -  ";
        heading += year;
    }
    return heading;
}

bool lowerCaseCommand(uint8_t key) {
    constexpr std::string_view kCommands = "qhecvasftpwundor";
    return kCommands.find(static_cast<char>(key)) != std::string_view::npos;
}

uint8_t FrameHintsKeyboard::readKey() {
    if (turn_.currentHouse != headingHouse_) {
        headingHouse_ = turn_.currentHouse;
        screen_.setHeading(turnHeading(game_, headingHouse_, year_));
    }
    const uint8_t key = inner_.readKey();
    if (lowerCaseCommand(key)) screen_.setHint(kCapsLockHint);
    return key;
}

}  // namespace seneschal
