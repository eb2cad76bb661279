/*
 * Runs one year as a fixed sequence of phases over a shared Year, emptying the news and events
 * first. The record of captors is cleared before the houses act, since captureVassal fills it
 * during the year.
 */
#include "year/Year.h"

#include "year/Alliances.h"
#include "year/ComputerHouses.h"
#include "year/Downfall.h"
#include "year/Land.h"
#include "year/Meetings.h"
#include "year/Movement.h"
#include "year/Treasury.h"

namespace seneschal {

bool chance(Year& year, int percent) {
    return year.random.draw() * 100.0F < static_cast<float>(percent);
}

void playYear(Year& year) {
    year.news.count = 0;
    year.work.events.clear();
    honourAnswers(year);
    year.work.lordTakenBy.fill(0);
    playComputerHouses(year);
    moveVassals(year);
    shootArrows(year);
    bringDownHouses(year);
    tendLand(year);
    settleTreasuries(year);
    weighAlliances(year);
}

}  // namespace seneschal
