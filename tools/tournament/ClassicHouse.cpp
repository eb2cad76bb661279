// The classic house's building and recruiting: a copy of the year's computer
// houses as they stood when the tournament was first built (ClassicPlayer.h),
// frozen on purpose. Only the context changed: the classic player's own in
// place of the year's.
#include "rules/HoldingRules.h"
#include "rules/RecruitRules.h"
#include "rules/WorkRules.h"
#include "state/MapCell.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"
#include "tournament/ClassicContext.h"
#include "tournament/ClassicRules.h"

namespace seneschal::tournament::classic {

namespace {

class QuietListReports final : public ListReports {};

bool noble(int kind) {
    return kind >= kDuke && kind <= kKnight;
}

// The first cell that key C would accept on or next to a duke or baron of the
// house, the noble's own cell first.
bool findChateauSite(const GameState& game, int house, MapCell& site) {
    const VassalTable& t = game.vassals;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps, v = t.next[v]) {
        if (t.kind[v] != kDuke && t.kind[v] != kBaron) continue;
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
    }
    return false;
}

void foundChateauAt(GameState& game, int house, MapCell site) {
    game.terrainAt(site.row, site.col) = kCastle;
    game.ducats[house] = sat16(game.ducats[house] - workCost[kWorkChateau]);
    addHoldings(game, house, kChateauUnit);
}

// The house's fief and the fief its urban areas need, counted from the map.
struct FiefCount {
    int fief = 0;
    int needed = 0;
};

FiefCount countFief(const GameState& game, int house) {
    FiefCount n;
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) {
            if (ownerOf(game.occupantAt(r, c)) != house) continue;
            ++n.fief;
            n.needed += holdingUpkeep[game.terrainAt(r, c)];
        }
    }
    return n;
}

// Whether the fief would still feed the urban areas with one more of the plan's kind.
bool fiefFeeds(const GameState& game, int house, const UrbanPlan& plan) {
    const FiefCount n = countFief(game, house);
    int need = n.needed + holdingUpkeep[plan.building];
    if (plan.building == kTown) need -= holdingUpkeep[kVillage];
    return n.fief >= need;
}

// What the house has and needs when it recruits.
struct Muster {
    int vassals = 0;
    int nobles = 0;
    int knights = 0;
    int archers = 0;
    int sieges = 0;
    bool threatened = false;  // an enemy vassal near one of its nobles
    bool wallsNear = false;   // an enemy town or castle near one of its nobles
    int nobleCommands = 0;
};

bool enemyWithin(const GameState& game, int house, MapCell at, int range, bool walls) {
    return findInSquare(game, at, range, [&](MapCell cell) {
        const int code = game.occupantAt(cell.row, cell.col);
        const int terrain = game.terrainAt(cell.row, cell.col);
        const bool sought = walls ? walledTerrain(terrain) : kindOf(code) != kNoVassal;
        return sought && enemyOf(game, house, ownerOf(code));
    });
}

Muster musterHouse(const GameState& game, int house) {
    Muster m;
    const VassalTable& t = game.vassals;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps, v = t.next[v]) {
        ++m.vassals;
        const int kind = t.kind[v];
        if (kind == kKnight) ++m.knights;
        if (kind == kArcher) ++m.archers;
        if (kind == kSiege) ++m.sieges;
        if (!noble(kind)) continue;
        ++m.nobles;
        const MapCell at{t.row[v], t.col[v]};
        if (!m.threatened) m.threatened = enemyWithin(game, house, at, kThreatRange, false);
        if (!m.wallsNear) m.wallsNear = enemyWithin(game, house, at, kSiegeRange, true);
    }
    return m;
}

// Whether the house's campaign goes against another house's town or castle.
bool campaignAgainstWalls(const Classic& year, int house) {
    const int row = year.work.campaignRow[house];
    const int col = year.work.campaignCol[house];
    if (row < 0) return false;
    const int terrain = year.game.terrainAt(row, col);
    return walledTerrain(terrain) && ownerOf(year.game.occupantAt(row, col)) != house;
}

// The kind the house lacks most (docs/year.md), or 0 when it wants none it may take.
int kindWanted(const GameState& game, const Muster& m) {
    if (m.threatened && m.archers < m.nobles) return kArcher;
    if (m.wallsNear && m.sieges == 0 && kindOffered(kSiege, game.difficulty)) return kSiege;
    if (4 * m.knights < m.vassals && m.nobleCommands < kNobleCommandsPerYear) return kKnight;
    return kYeoman;
}

void count(Muster& m, int kind) {
    ++m.vassals;
    if (kind == kKnight) {
        ++m.knights;
        ++m.nobleCommands;
    }
    if (kind == kArcher) ++m.archers;
    if (kind == kSiege) ++m.sieges;
}

// The records a house may fill: the vassal records shared among the houses in the game.
int recordShare(const GameState& game) {
    int inPlay = 0;
    for (int h = 1; h <= housesInPlay(game); ++h) inPlay += inGame(game, h) ? 1 : 0;
    return inPlay == 0 ? 0 : (kRecords - 1 - housesInPlay(game)) / inPlay;
}

// Recruits beside noble v; false once the house wants or can afford no more.
bool recruitBeside(Classic& year, int house, int v, Muster& m, int share) {
    GameState& game = year.game;
    const VassalTable& t = game.vassals;
    const MapCell at{t.row[v], t.col[v]};
    int recruits = 0;
    for (int digit = 1; digit <= 9 && recruits < kRecruitsPerNoble; ++digit) {
        if (digit == 5) continue;
        if (m.vassals >= share) return false;
        const MapCell cell = wrapCell(game, at.row + dirRowStep[digit], at.col + dirColStep[digit]);
        if (recruitRefusal(game, house, cell.row, cell.col) != RecruitRefusal::none) continue;
        const int kind = kindWanted(game, m);
        if (game.ducats[house] - game.recruitCost[kind] < kRecruitReserve) return false;
        QuietListReports reports;
        if (enlistVassal(game, house, kind, cell.row, cell.col, reports) == 0) return false;
        count(m, kind);
        ++recruits;
    }
    return true;
}

}  // namespace

void buildForHouse(Classic& year, int house) {
    GameState& game = year.game;
    if (!hasChateau(game, house)) {
        MapCell site{};
        if (game.ducats[house] >= workCost[kWorkChateau] + kChateauReserve &&
            findChateauSite(game, house, site)) {
            foundChateauAt(game, house, site);
        }
        return;
    }
    if (game.ducats[house] < workCost[kWorkTown] + kUrbanReserve) return;
    const UrbanPlan plan = planUrbanArea(game, house);
    if (plan.refusal != UrbanRefusal::none || !fiefFeeds(game, house, plan)) return;
    buildUrbanArea(game, house, plan);
}

void recruitForHouse(Classic& year, int house) {
    GameState& game = year.game;
    Muster m = musterHouse(game, house);
    m.wallsNear = m.wallsNear || campaignAgainstWalls(year, house);
    const int share = recordShare(game);
    // The nobles in list order, taken before the recruits join the list.
    const VassalTable& t = game.vassals;
    int n = 0;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps, v = t.next[v]) {
        if (noble(t.kind[v])) year.work.movers[n++] = static_cast<int16_t>(v);
    }
    for (int i = 0; i < n; ++i) {
        if (!recruitBeside(year, house, year.work.movers[i], m, share)) return;
    }
}

void orderHouse(Classic& year, int house) {
    const VassalTable& t = year.game.vassals;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps, v = t.next[v]) {
        giveClassicOrder(year, v);
    }
}

}  // namespace seneschal::tournament::classic

namespace seneschal::tournament {

void playClassic(GameState& game, int house, ClassicWork& work, Random& random) {
    classic::Classic year{game, work, random};
    work.aimedAt.fill(0);
    classic::buildForHouse(year, house);
    classic::chooseCampaign(year, house);
    classic::recruitForHouse(year, house);
    classic::orderHouse(year, house);
}

}  // namespace seneschal::tournament
