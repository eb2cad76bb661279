#include "year/ComputerHouses.h"

#include "year/Campaign.h"
#include "year/Intel.h"
#include "year/Orders.h"
#include "year/Spending.h"
#include "year/Vassals.h"

namespace seneschal {

void playComputerHouse(Year& year, int house) {
    HouseView& view = year.work.view;
    // What the house sees is what its vassals see as its turn begins: its
    // recruits add nothing until next year, as in the orders phase.
    surveyHouse(year.game, house, view);
    Campaign campaign;
    chooseCampaign(year.game, view, levelPlay[year.work.level[house]], campaign);
    markFront(year.game, campaign.enemy, view);
    buildForHouse(year, house);
    convertForSiege(year, house, view);
    coverHeir(year, house, view);
    const int nobleCommands = elevateForHouse(year, house, view);
    recruitForHouse(year, house, view, campaign, nobleCommands);
    spendOnSiegeEngines(year, house);
    orderHouse(year, house, view, campaign);
}

void playComputerHouses(Year& year) {
    year.work.aimedAt.fill(0);
    // Each plays in turn from a house that changes year by year, as the
    // rounds of movement do: a house that plays later sees the recruits of
    // those before it, and no house should always be the one that does.
    const int houses = housesInPlay(year.game);
    for (int i = 0; i < houses; ++i) {
        const int h = (year.work.gameYear + i) % houses + 1;
        if (computerHouse(year.game, h)) playComputerHouse(year, h);
    }
}

}  // namespace seneschal
