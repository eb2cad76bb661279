/*
 * Loads the machine from the year's record, plays the year, judges the game and writes the result
 * back, so that the record carries pacts and year number from one call to the next.
 */
#include "year/YearRun.h"

namespace seneschal {

Outcome runYear(YearMachine& m, YearRecord& record, uint32_t seed) {
    m.random.seed(seed);
    m.work->gameYear = record.gameYear;
    m.work->yearLimit = record.yearLimit;
    for (int h = 0; h < kHouseSlots; ++h) {
        m.work->level[h] = static_cast<int16_t>(levelOf(record, h));
    }
    m.work->pactOffer = record.pactOffer;
    m.work->pactAnswer = record.pactAnswer;
    Year context{*m.game, *m.work, *m.news, m.random};
    playYear(context);
    record.pactOffer = m.work->pactOffer;
    record.pactAnswer.fill(0);  // each answer is taken once

    const Outcome outcome = judgeGame(*m.game, record);
    m.game->dispatchCount = static_cast<int16_t>(m.news->count);
    if (outcome != Outcome::goesOn) {
        record.phaseDue = PhaseDue::ended;
    } else {
        record.phaseDue = PhaseDue::orders;
        // The number stops at 32767, the top of int16_t: 12 becomes 13, 32767 stays. An ended game
        // keeps its last year.
        record.gameYear =
            static_cast<int16_t>(record.gameYear < 32767 ? record.gameYear + 1 : 32767);
    }
    record.present = true;
    return outcome;
}

}  // namespace seneschal
