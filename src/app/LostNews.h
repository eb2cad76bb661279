// The news that scrolls off the dispatch screen: the rules write a house's
// dispatches from the top row down and let the page scroll when they pass the
// bottom, so that with more than 24 rows the heading and the first dispatches
// go before anyone reads them. The frame then says how many rows went, and
// that the chronicle (F6) holds them all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "state/GameState.h"

namespace seneschal {

// The rows of house's news in msg.dat (its bytes, dispatchCount records) that
// scroll off the top of the page before its key is pressed; 0 when all show.
[[nodiscard]] int newsRowsLost(std::span<const uint8_t> news, const GameState& game, int house);

// "12 rows of news scrolled off: F6 shows them", or empty for none.
[[nodiscard]] std::string lostNewsNote(int rows);

}  // namespace seneschal
