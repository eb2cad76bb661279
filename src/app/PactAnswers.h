// The pacts computer houses offer the players' houses (the year's pactOffer)
// and the players' answers (pactAnswer), as the orders phase takes them: F9,
// a key the game never reads, takes every offer made to the house whose turn
// it is; the answers go out with the handed-over state, and only the year
// makes a pact of them (docs/year.md).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/GameState.h"
#include "state/YearFields.h"

namespace seneschal {

class PactAnswers {
  public:
    // The offers and the answers given so far (by houses that played before
    // this sitting, in a game played by house) from the state's year fields.
    void begin(const GameState& game, const YearRecord& year);

    // The houses that offer house a pact, by name, for the frame: "Belmont
    // offers a pact: F9 to take it" (empty for none, or once taken).
    [[nodiscard]] std::string offerNote(int house) const;

    // F9 in house's turn: its offers taken. What to tell the player.
    std::string take(int house);

    [[nodiscard]] bool changed() const { return changed_; }
    [[nodiscard]] const std::array<int16_t, kAllianceCells>& answers() const { return answers_; }

  private:
    [[nodiscard]] bool offered(int from, int to) const {
        return offers_[kHouseSlots * from + to] == 1;
    }
    [[nodiscard]] bool taken(int from, int to) const {
        return answers_[kHouseSlots * to + from] == 1;
    }

    const GameState* game_ = nullptr;
    std::array<int16_t, kAllianceCells> offers_{};
    std::array<int16_t, kAllianceCells> answers_{};
    bool changed_ = false;
};

}  // namespace seneschal
