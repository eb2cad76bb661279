#include "year/Spending.h"

#include <algorithm>

#include "rules/ElevationRules.h"
#include "rules/ForestRules.h"
#include "rules/HoldingRules.h"
#include "rules/RecruitRules.h"
#include "rules/SiegeRules.h"
#include "rules/WorkRules.h"
#include "state/MapCell.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"
#include "year/CellSquare.h"
#include "year/Treasury.h"
#include "year/Vassals.h"

namespace seneschal {

namespace {

class QuietListReports final : public ListReports {};

const LevelPlay& playOf(const Year& year, int house) {
    return levelPlay[year.work.level[house]];
}

// The first cell that key C would accept on or next to noble v, the noble's
// own cell first.
bool chateauSiteBeside(const GameState& game, int house, int v, MapCell& site) {
    const VassalTable& t = game.vassals;
    for (int k = 0; k < 9; ++k) {
        // The noble's cell (keypad 5) first, then its neighbours in keypad order.
        const int digit = k == 0 ? 5 : (k <= 4 ? k : k + 1);
        const MapCell cell =
            wrapCell(game, t.row[v] + dirRowStep[digit], t.col[v] + dirColStep[digit]);
        const int terrain = game.terrainAt(cell.row, cell.col);
        if (workRefusal(game, house, kWorkChateau, cell.row, cell.col) == WorkRefusal::none &&
            chateauRefusal(game, house, cell.row, cell.col, terrain) == ChateauRefusal::none) {
            site = cell;
            return true;
        }
    }
    return false;
}

// The first such cell beside a duke or baron of the house, in list order.
bool findChateauSite(const GameState& game, int house, MapCell& site) {
    const VassalTable& t = game.vassals;
    return firstVassal(game, house, [&](int v) {
               return lordKind(t.kind[v]) && chateauSiteBeside(game, house, v, site);
           }) != 0;
}

void foundChateauAt(GameState& game, int house, MapCell site) {
    game.terrainAt(site.row, site.col) = kCastle;
    game.ducats[house] = sat16(game.ducats[house] - workCost[kWorkChateau]);
    addHoldings(game, house, kChateauUnit);
}

// Whether the fief would still feed the urban areas with one more of the plan's kind.
bool fiefFeeds(const GameState& game, int house, const UrbanPlan& plan) {
    const HouseCount n = countHouse(game, house);
    int need = fiefNeeded(n) + holdingUpkeep[plan.building];
    if (plan.building == kTown) need -= holdingUpkeep[kVillage];
    return n.fief >= need;
}

// What the house has and needs when it recruits.
struct Muster {
    int net = 0;  // what next year would bring in, less its pay and its urban areas' upkeep
    int vassals = 0;
    int nobles = 0;
    int knights = 0;
    int archers = 0;
    int sieges = 0;
    int wizards = 0;
    int threatened = 0;  // nobles and holdings with enemies near
    bool wallsNear = false;
    int nobleCommands = 0;
};

// Whether the house sees enemy walls within kSiegeRange of the cell.
bool wallsWithin(const GameState& game, const HouseView& view, MapCell at) {
    return findInSquare(game, at, kSiegeRange, [&](MapCell cell) {
        const int owner = seenOwner(game, view, cell);
        return owner > 0 && walledTerrain(game.terrainAt(cell.row, cell.col)) &&
               enemyOf(game, view.house, owner);
    });
}

Muster musterHouse(const GameState& game, const HouseView& view, const Campaign& campaign) {
    Muster m;
    const HouseCount count = countHouse(game, view.house);
    m.net =
        incomeOf(count) - count.pay - kShortFiefPrice * std::max(0, fiefNeeded(count) - count.fief);
    const VassalTable& t = game.vassals;
    forEachVassal(game, view.house, [&](int v) {
        ++m.vassals;
        const int kind = t.kind[v];
        m.knights += kind == kKnight ? 1 : 0;
        m.archers += kind == kArcher ? 1 : 0;
        m.sieges += kind == kSiege ? 1 : 0;
        m.wizards += kind == kWizard ? 1 : 0;
        if (!nobleKind(kind)) return;
        ++m.nobles;
        const MapCell at{t.row[v], t.col[v]};
        if (view.threat[cellIndex(at.row, at.col)] > 0) ++m.threatened;
        if (!m.wallsNear) m.wallsNear = wallsWithin(game, view, at);
    });
    if (campaign.any && walledTerrain(game.terrainAt(campaign.goal.row, campaign.goal.col)) &&
        campaign.enemy != 0) {
        m.wallsNear = true;
    }
    return m;
}

// The kind the house lacks most (docs/year.md), or 0 when it wants none.
int kindWanted(const Year& year, int house, const Muster& m, const Campaign& campaign) {
    const GameState& game = year.game;
    const LevelPlay& play = playOf(year, house);
    if (play.answersThreats && 2 * m.threatened > m.archers) return kArcher;
    if (m.wallsNear && m.sieges < kSiegeEngines && kindOffered(kSiege, game.difficulty))
        return kSiege;
    // Knights for war, or to have nobles enough to recruit beside; land is
    // taken more cheaply by yeomen.
    const bool atWar = campaign.enemy != 0 || m.nobles < kNoblesToRecruitBeside ||
                       kVassalsPerKnight * m.knights < m.vassals;
    if (atWar && m.nobleCommands < play.knightsPerYear) return kKnight;
    if (play.elevates && m.wizards == 0 && kindOffered(kWizard, game.difficulty) &&
        game.ducats[house] > kWizardTreasury) {
        return kWizard;
    }
    return kYeoman;
}

// Whether the house can keep a recruit of the kind: its price within the
// treasury above the reserve, and its pay within what the house brings in, or
// a treasury that bears the shortfall for five years. A yeoman pays its way
// with the land it takes.
bool canKeep(const GameState& game, int house, const Muster& m, int kind, int reserve,
             bool spendOut) {
    const int price = game.recruitCost[kind];
    const int left = game.ducats[house] - price;
    if (left < reserve) return false;
    if (kind == kYeoman || spendOut) return true;
    const int net = m.net - std::max(0, price / kPayDivisor);
    return net >= 0 || left + kYearsOfShortfall * net >= reserve;
}

void count(const GameState& game, Muster& m, int kind) {
    m.net -= std::max(0, game.recruitCost[kind] / kPayDivisor);
    ++m.vassals;
    if (kind == kKnight) {
        ++m.knights;
        ++m.nobleCommands;
    }
    m.archers += kind == kArcher ? 1 : 0;
    m.sieges += kind == kSiege ? 1 : 0;
    m.wizards += kind == kWizard ? 1 : 0;
}

// The records a house may fill: the vassal records shared among the houses in the game.
int recordShare(const GameState& game) {
    int inPlay = 0;
    for (int h = 1; h <= housesInPlay(game); ++h) inPlay += inGame(game, h) ? 1 : 0;
    return inPlay == 0 ? 0 : (kRecords - 1 - housesInPlay(game)) / inPlay;
}

// Of the cells beside noble v where key A would take a recruit, the one nearest
// where the kind is wanted: an archer by the threat, anyone else toward the
// campaign. False when there is none.
bool recruitCell(const GameState& game, const HouseView& view, const Campaign& campaign, int v,
                 int kind, MapCell& best) {
    const VassalTable& t = game.vassals;
    const MapCell at{t.row[v], t.col[v]};
    int bestScore = -1;
    for (int digit = 1; digit <= 9; ++digit) {
        if (digit == 5) continue;
        const MapCell cell = wrapCell(game, at.row + dirRowStep[digit], at.col + dirColStep[digit]);
        if (recruitRefusal(game, view.house, cell.row, cell.col) != RecruitRefusal::none) continue;
        int score = 100;
        if (kind == kArcher) {
            score += view.threat[cellIndex(cell.row, cell.col)] / 10;
        } else if (campaign.any) {
            score -= mapDistance(game, cell, campaign.goal);
        }
        if (score > bestScore) {
            bestScore = score;
            best = cell;
        }
    }
    return bestScore >= 0;
}

// The house's lords: its duke and barons.
int lordsOf(const GameState& game, int house) {
    const VassalTable& t = game.vassals;
    int lords = 0;
    forEachVassal(game, house, [&](int v) { lords += lordKind(t.kind[v]) ? 1 : 0; });
    return lords;
}

// Whether enemies are seen near one of the house's lords.
bool lordThreatened(const GameState& game, int house, const HouseView& view) {
    const VassalTable& t = game.vassals;
    return firstVassal(game, house, [&](int v) {
               return lordKind(t.kind[v]) && view.threat[cellIndex(t.row[v], t.col[v])] > 0;
           }) != 0;
}

// The game's last years, when what is left in the treasury counts for little.
bool lastYears(const Year& year) {
    return year.work.yearLimit > 0 && year.work.gameYear > year.work.yearLimit - kYearsToSpendOut;
}

// Whether the house sees enemy walls beside the cell, and has no siege engine
// beside them yet.
bool wallsToStorm(const GameState& game, const HouseView& view, MapCell at) {
    return findInSquare(game, at, 1, [&](MapCell walls) {
        const int owner = seenOwner(game, view, walls);
        if (owner <= 0 || !walledTerrain(game.terrainAt(walls.row, walls.col)) ||
            !enemyOf(game, view.house, owner)) {
            return false;
        }
        return !siegeBeside(game, view.house, walls);
    });
}

}  // namespace

void convertForSiege(Year& year, int house, const HouseView& view) {
    GameState& game = year.game;
    const LevelPlay& play = playOf(year, house);
    if (!play.storms || !siegeOpen(game.difficulty)) return;
    const VassalTable& t = game.vassals;
    int sieges = 0;
    forEachVassal(game, house, [&](int v) { sieges += t.kind[v] == kSiege ? 1 : 0; });
    if (sieges >= kSiegeEngines) return;
    SiegePlan plan;
    const int yeoman = firstVassal(game, house, [&](int v) {
        if (t.kind[v] != kYeoman || !wallsToStorm(game, view, {t.row[v], t.col[v]})) return false;
        plan = planSiegeWork(game, house, t.row[v], t.col[v]);
        return plan.allowed() && game.ducats[house] >= plan.price + play.reserve;
    });
    // One a year: the yeoman at the walls becomes the engine that opens them.
    if (yeoman != 0) convertSiege(game, house, plan);
}

void spendOnSiegeEngines(Year& year, int house) {
    GameState& game = year.game;
    const LevelPlay& play = playOf(year, house);
    if (!play.spendsOut || !lastYears(year) || !siegeOpen(game.difficulty)) return;
    // A siege engine is worth 40 in the total and a yeoman 10: each turned
    // for the engine's 40 ducats gains 30, where the ducats kept gain 4.
    const VassalTable& t = game.vassals;
    forEachVassal(game, house, [&](int v) {
        if (t.kind[v] != kYeoman) return;
        const SiegePlan plan = planSiegeWork(game, house, t.row[v], t.col[v]);
        if (plan.allowed() && game.ducats[house] >= plan.price) convertSiege(game, house, plan);
    });
}

void coverHeir(Year& year, int house, const HouseView& view) {
    GameState& game = year.game;
    const LevelPlay& play = playOf(year, house);
    if (!play.elevates) return;
    const VassalTable& t = game.vassals;
    ForestPlan plan;
    const int baron = firstVassal(game, house, [&](int v) {
        const int cell = cellIndex(t.row[v], t.col[v]);
        if (t.kind[v] != kBaron || view.threat[cell] == 0 || game.terrain[cell] != kClear) {
            return false;
        }
        plan = planForestWork(game, house, kWorkPlant, t.row[v], t.col[v]);
        return plan.allowed() && game.ducats[house] >= plan.price + play.reserve;
    });
    // Under trees an archer's shot hits half as often, and from afar the
    // baron is not seen at all.
    if (baron != 0) carryOutForestWork(game, house, plan);
}

int elevateForHouse(Year& year, int house, const HouseView& view) {
    GameState& game = year.game;
    const LevelPlay& play = playOf(year, house);
    if (!play.elevates || lordsOf(game, house) >= kLordsWanted) return 0;
    // Once the land is mostly taken and the fighting is near: until then the
    // ducats do more as yeomen.
    if (game.ducats[house] < game.recruitCost[kBaron] + kHeirReserve) return 0;
    if (!lordThreatened(game, house, view)) return 0;
    // The knight that key E would raise farthest from any threat: an heir
    // kept out of the fighting.
    const VassalTable& t = game.vassals;
    int best = 0;
    int bestThreat = 0;
    forEachVassal(game, house, [&](int v) {
        if (t.kind[v] != kKnight) return;
        const int threat = view.threat[cellIndex(t.row[v], t.col[v])];
        if (best == 0 || threat < bestThreat) {
            best = v;
            bestThreat = threat;
        }
    });
    if (best == 0) return 0;
    const ElevationPlan plan = planElevation(game, house, t.row[best], t.col[best], 0);
    if (plan.refusal != ElevationRefusal::none) return 0;
    elevate(game, house, plan);
    return 1;
}

void buildForHouse(Year& year, int house) {
    GameState& game = year.game;
    // Keys C and V are refused at the first difficulty.
    if (game.difficulty <= 1) return;
    if (!hasChateau(game, house)) {
        MapCell site{};
        if (game.ducats[house] >= workCost[kWorkChateau] + kChateauReserve &&
            findChateauSite(game, house, site)) {
            foundChateauAt(game, house, site);
        }
        return;
    }
    for (int built = 0; built < kUrbanAreasPerYear; ++built) {
        const LevelPlay& play = playOf(year, house);
        const int reserve = play.spendsOut && lastYears(year) ? 0 : play.urbanReserve;
        if (game.ducats[house] < workCost[kWorkTown] + reserve) return;
        const UrbanPlan plan = planUrbanArea(game, house);
        if (plan.refusal != UrbanRefusal::none || !fiefFeeds(game, house, plan)) return;
        buildUrbanArea(game, house, plan);
    }
}

void recruitForHouse(Year& year, int house, const HouseView& view, const Campaign& campaign,
                     int nobleCommandsUsed) {
    GameState& game = year.game;
    LevelPlay play = playOf(year, house);
    if (play.spendsOut && lastYears(year)) {
        // A ducat in the treasury counts a tenth of one spent on a vassal.
        play.reserve = 0;
        play.recruitsPerNoble = kRecruitsPerNobleAtTheEnd;
    }
    const bool spendOut = play.spendsOut && lastYears(year);
    Muster m = musterHouse(game, view, campaign);
    m.nobleCommands = nobleCommandsUsed;
    // The records are kept back for the other houses while they may still
    // recruit; after the last year no house recruits again.
    const int share = spendOut ? kRecords : recordShare(game);
    // The nobles in list order, taken before the recruits join the list.
    const VassalTable& t = game.vassals;
    const int n =
        takeVassals(game, house, year.work.movers, [&](int v) { return nobleKind(t.kind[v]); });
    for (int i = 0; i < n; ++i) {
        for (int recruits = 0; recruits < play.recruitsPerNoble; ++recruits) {
            if (m.vassals >= share) return;
            int kind = kindWanted(year, house, m, campaign);
            // What it cannot keep gives way to a yeoman, the cheapest to keep.
            if (!canKeep(game, house, m, kind, play.reserve, spendOut)) kind = kYeoman;
            if (!canKeep(game, house, m, kind, play.reserve, spendOut)) return;
            MapCell cell{};
            if (!recruitCell(game, view, campaign, year.work.movers[i], kind, cell)) break;
            QuietListReports reports;
            if (enlistVassal(game, house, kind, cell.row, cell.col, reports) == 0) return;
            count(game, m, kind);
        }
    }
}

}  // namespace seneschal
