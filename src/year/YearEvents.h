// The year's record of what happened, in the order it happened, for a replay
// and a chronicle: every step tried, fight, shot, holding taken, fire, stump
// grown back, house fallen and pact made or broken. Fixed in size; the events
// beyond its room are counted, not kept.
#pragma once

#include <array>
#include <cstdint>

namespace seneschal {

enum class YearEventKind : uint8_t {
    step = 1,      // a vassal stepped from (fromRow, fromCol) onto (row, col) and claimed it
    heldUp,        // a vassal's step onto (row, col) failed: the ground held it up
    fight,         // house/kind attacked other/otherKind on (row, col); won: the attacker
    shot,          // house's archer on (fromRow, fromCol) shot other/otherKind on (row, col)
    holdingTaken,  // house/kind took other's holding of terrain (value) on (row, col)
    fireSpread,    // the forest on (row, col) caught fire
    burntOut,      // the fire on (row, col) burnt out, leaving clear land
    regrown,       // the stumps on (row, col) grew back into forest
    fall,          // house fell; other took its land (0: nobody)
    pactMade,      // house and other made a pact
    pactBroken,    // house broke its pact with other
    upkeep,        // house bought value cells of fief its urban areas lacked
};

struct YearEvent {
    YearEventKind kind = YearEventKind::step;
    uint8_t round = 0;  // the round of movement (from 1); 0 before the rounds, 255 after
    int8_t house = 0;
    int8_t vassalKind = 0;
    int8_t other = 0;
    int8_t otherKind = 0;
    int8_t won = 0;
    int16_t row = 0;
    int16_t col = 0;
    int16_t fromRow = 0;
    int16_t fromCol = 0;
    int16_t value = 0;
};

inline constexpr int kYearEvents = 8192;
inline constexpr uint8_t kAfterTheRounds = 255;

struct YearEvents {
    std::array<YearEvent, kYearEvents> items{};
    int count = 0;
    int dropped = 0;    // events that found no room
    uint8_t round = 0;  // the round events are being recorded in

    void add(YearEvent e) {
        e.round = round;
        if (count < kYearEvents) {
            items[count++] = e;
        } else {
            ++dropped;
        }
    }
    void clear() {
        count = 0;
        dropped = 0;
        round = 0;
    }
};

}  // namespace seneschal
