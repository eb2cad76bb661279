// The hints a player gets outside the 40 x 25 page: above it, the house whose
// turn it is and the year; below it, a word when a command letter is typed in
// lower case (in the window, both in its title). The keyboard of live play
// passes every key through unchanged and keeps the frame up to date.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/LiveFrontEnd.h"
#include "platform/Keyboard.h"
#include "state/GameState.h"
#include "state/TurnState.h"

namespace seneschal {

inline constexpr std::string_view kCapsLockHint = "Commands are capital letters: is Caps Lock off?";

// "Arden's turn", then the year ("Year 3 of 60") when there is one; empty
// before the first house's turn.
[[nodiscard]] std::string turnHeading(const GameState& game, int house, std::string_view year);
// The same, appended to out (which takes no memory when it has room).
void appendTurnHeading(std::string& out, const GameState& game, int house, std::string_view year);

// A letter that is a command in upper case, typed in lower case.
[[nodiscard]] bool lowerCaseCommand(uint8_t key);

class FrameHintsKeyboard final : public Keyboard {
  public:
    FrameHintsKeyboard(Keyboard& inner, LiveFrontEnd& screen, const GameState& game,
                       const TurnState& turn, std::string year)
        : inner_(inner), screen_(screen), game_(game), turn_(turn), year_(std::move(year)) {
        // Room for any house's heading: the turns take no memory.
        heading_.reserve(kLongestHeading + year_.size());
    }
    uint8_t readKey() override;
    std::optional<uint8_t> pollKey() override { return inner_.pollKey(); }

    // Words for one house's heading after the year ("Belmont offers a pact:
    // F9 to take it"), set before the phase; empty for none.
    void setHouseNote(int house, std::string note);
    // The heading made again and shown now (a note has changed).
    void refresh() {
        headingHouse_ = -1;
        updateHeading();
    }

  private:
    void updateHeading();

    Keyboard& inner_;
    LiveFrontEnd& screen_;
    const GameState& game_;
    const TurnState& turn_;
    std::string year_;
    int headingHouse_ = -1;  // the house the heading names
    std::string heading_;
    std::array<std::string, kHouseSlots> notes_{};
    // A name of 255 bytes, "'s turn" and the year's separator.
    static constexpr size_t kLongestHeading = 255 + 16;
};

}  // namespace seneschal
