#include "year/Orders.h"

#include <algorithm>

#include "rules/HoldingRules.h"
#include "rules/MoveRules.h"
#include "state/RuleTables.h"
#include "year/CellColumns.h"
#include "year/CellSquare.h"
#include "year/Odds.h"
#include "year/Vassals.h"

namespace seneschal {

namespace {

constexpr int kHold = 5;
constexpr int kLongestLine = 9;  // key 0's longest distance
static_assert(kArcherRange <= kLongestLine);
constexpr int kNoScore = -1000000;
// An attack in which the attacker's chance is at least this is not followed up.
constexpr float kSureAttack = 0.9F;

struct Houses {
    Year& year;
    GameState& game;
    const HouseView& view;
    const Campaign& campaign;
    const LevelPlay& play;
    int house;
    bool hasChateau;
    MapCell chateau;
    // The house's lords, whose loss would end it, to be guarded first.
    std::array<MapCell, kLordsGuarded> lords{};
    int lordCount = 0;
    // What lies round each cell, looked over once for the house's turn (see
    // lookRound): the cells within each number of steps of an enemy seen (0:
    // the enemies' own), beside a noble enemy seen, beside another house's
    // walls seen that it is at war with, and beside (or on) a noble of the
    // house that enemies threaten; and the cells of those nobles.
    std::array<CellColumns, kLongestLine + 1> enemyWithin{};
    CellColumns nobleBeside{};
    CellColumns wallsBeside{};
    CellColumns guardBeside{};
    CellColumns threatenedNobles{};
};

// A place along one of a vassal's lines that it could be ordered to.
struct Place {
    int digit = kHold;
    int distance = 0;
    int score = kNoScore;
};

bool planned(const Houses& h, MapCell cell) {
    return h.year.work.aimedAt[cellIndex(cell.row, cell.col)] == h.house;
}

bool ownVassalOn(const Houses& h, MapCell cell) {
    const int code = h.game.occupantAt(cell.row, cell.col);
    return kindOf(code) != kNoVassal && ownerOf(code) == h.house;
}

bool isNoble(int kind) {
    return nobleKind(kind);
}

int captureValue(const SeenVassal& e) {
    return e.worth + (isNoble(e.kind) ? kValueNoble : 0);
}

// Whether the enemy stands within reach of a lord of the house: an archer's
// shot, or a step away from it.
bool nearOwnLord(const Houses& h, const SeenVassal& e) {
    for (int i = 0; i < h.lordCount; ++i) {
        if (mapDistance(h.game, h.lords[i], {e.row, e.col}) <= kLordGuardRange) return true;
    }
    return false;
}

// What taking the enemy is worth to the house: more when it threatens a lord.
int strikeValue(const Houses& h, const SeenVassal& e) {
    return captureValue(e) + (nearOwnLord(h, e) ? kValueLordThreat : 0);
}

// The defender's count of the enemy on its ground, walls counting for nothing
// against a siege engine or a vassal beside one.
float defenceOf(const Houses& h, int v, const SeenVassal& e) {
    const MapCell cell{e.row, e.col};
    const int terrain = h.game.terrainAt(cell.row, cell.col);
    const bool siege = h.game.vassals.kind[v] == kSiege || siegeBeside(h.game, h.house, cell);
    const int percent = walledTerrain(terrain) && siege ? 100 : groundDefence[terrain];
    return static_cast<float>(e.worth * percent) / 100.0F;
}

// The worth of the house's vassals beside the cell, v itself not counted.
int supportBeside(const Houses& h, MapCell cell, int v) {
    const VassalTable& t = h.game.vassals;
    int support = 0;
    forEachInSquare(h.game, cell, 1, [&](MapCell w) {
        if (w.row == cell.row && w.col == cell.col) return;
        if (w.row == t.row[v] && w.col == t.col[v]) return;
        const int code = h.game.occupantAt(w.row, w.col);
        if (ownerOf(code) == h.house && kindOf(code) != kNoVassal)
            support += worthOf(h.game, kindOf(code));
    });
    return support;
}

// What standing on the cell risks: the chance that the strongest enemy seen
// beside it would win an attack on v there, times part of v's worth.
int dangerAt(const Houses& h, int v, MapCell cell) {
    if (!h.play.answersThreats || !hasCell(h.enemyWithin[1], cell)) return 0;
    const int worth = worthOf(h.game, h.game.vassals.kind[v]);
    const int terrain = h.game.terrainAt(cell.row, cell.col);
    const float defence = static_cast<float>(worth * groundDefence[terrain]) / 100.0F;
    float worst = 0.0F;
    forEachInSquare(h.game, cell, 1, [&](MapCell w) {
        const SeenVassal* e = enemyOn(h.view, w);
        if (e != nullptr) worst = std::max(worst, winChance(static_cast<float>(e->worth), defence));
    });
    return static_cast<int>(worst * static_cast<float>(worth * kDangerPercent) / 100.0F);
}

bool besideEnemyWalls(const Houses& h, MapCell cell) {
    return hasCell(h.wallsBeside, cell);
}

bool besideEnemyNoble(const Houses& h, MapCell cell) {
    return hasCell(h.nobleBeside, cell);
}

// Whether a noble of the house on the cell is one that enemies threaten.
bool threatenedNoble(const Houses& h, MapCell cell) {
    const int code = h.game.occupantAt(cell.row, cell.col);
    return ownerOf(code) == h.house && isNoble(kindOf(code)) &&
           h.view.threat[cellIndex(cell.row, cell.col)] > 0;
}

// A noble of the house beside the cell that enemies threaten. Such a noble on
// the cell itself does not count: then the square is looked over for another.
bool besideThreatenedNoble(const Houses& h, MapCell cell) {
    if (!hasCell(h.guardBeside, cell)) return false;
    if (!hasCell(h.threatenedNobles, cell)) return true;
    return findInSquare(h.game, cell, 1, [&](MapCell w) {
        return (w.row != cell.row || w.col != cell.col) && threatenedNoble(h, w);
    });
}

// The best shot an archer would have from the cell.
int shotFrom(const Houses& h, MapCell cell) {
    if (!hasCell(h.enemyWithin[kArcherRange], cell)) return 0;
    int best = 0;
    forEachInSquare(h.game, cell, kArcherRange, [&](MapCell w) {
        const SeenVassal* e = enemyOn(h.view, w);
        if (e == nullptr) return;
        const int value = captureValue(*e) * shotChance[h.game.terrainAt(w.row, w.col)] / 100;
        best = std::max(best, value);
    });
    return best;
}

// What vassal v finds at the end of its order on the cell (an empty one).
int endValue(const Houses& h, int v, MapCell cell) {
    const GameState& game = h.game;
    const int kind = game.vassals.kind[v];
    const KindAim& aim = kindAim[kind];
    const int terrain = game.terrainAt(cell.row, cell.col);
    const int owner = seenOwner(game, h.view, cell);
    int value = 0;
    if (aim.takesHoldings && owner > 0 && owner != h.house && enemyOf(game, h.house, owner)) {
        if (terrain == kVillage) value += kValueVillage;
        if (walledTerrain(terrain)) value += kValueWalls;
    }
    switch (kind) {
        case kDuke:
            if (h.hasChateau && cell.row == h.chateau.row && cell.col == h.chateau.col)
                value += kValueHome;
            break;
        case kBaron:
            // An heir keeps out of the fighting, under cover from archers.
            value += kValueCover * (shotChance[kClear] - shotChance[terrain]) / shotChance[kClear] -
                     h.view.threat[cellIndex(cell.row, cell.col)] * kLordThreatPercent / 100;
            break;
        case kArcher:
            value += shotFrom(h, cell);
            break;
        case kSiege:
            if (besideEnemyWalls(h, cell)) value += kValueSiegePost;
            break;
        default:
            break;
    }
    if ((kind == kKnight || kind == kYeoman) && h.play.gathers &&
        (besideEnemyNoble(h, cell) || besideEnemyWalls(h, cell))) {
        value += kValueGather;
    }
    if ((kind == kKnight || kind == kYeoman || kind == kBaron || kind == kArcher) &&
        h.play.answersThreats && besideThreatenedNoble(h, cell)) {
        value += kValueGuard;
    }
    return value;
}

// How much nearer the place brings v to where it marches: knights and siege
// engines to the campaign's enemy when there is one, everyone else (and they
// too without a campaign) to the nearest land to take.
int marchValue(const Houses& h, int v, MapCell here, MapCell cell) {
    const int kind = h.game.vassals.kind[v];
    if (!kindAim[kind].marches || (kind == kArcher && !h.play.archersMarch)) return 0;
    const auto& field =
        h.campaign.enemy != 0 && (kind == kKnight || kind == kSiege || kind == kArcher)
            ? h.view.front
            : h.view.frontier;
    const int from = field[cellIndex(here.row, here.col)];
    const int to = field[cellIndex(cell.row, cell.col)];
    if (from >= kFar || to >= kFar) return 0;
    return kMarchPerCell * (from - to);
}

// Land claimed by stepping onto the cell.
int claimValue(const Houses& h, MapCell cell) {
    if (planned(h, cell)) return 0;
    const int owner = seenOwner(h.game, h.view, cell);
    if (owner < 0) return kValueUnseenCell;
    if (owner == 0) return kValueFreeCell;
    return owner == h.house ? 0 : h.play.enemyCell;
}

// How far along a line vassal v looks.
int lineReach(const Houses& h, int v) {
    const int reach = kindAim[h.game.vassals.kind[v]].reach;
    return std::clamp(reach * h.play.lookPercent / 100, reach > 0 ? 1 : 0, kLongestLine);
}

// Walks vassal v's line of the digit: calls place(cell, distance, claims) for
// every cell it could be ordered to, and strike(enemy, distance) for the enemy
// that ends the line, as far as what the house sees and v's points allow.
template <typename PlaceFn, typename StrikeFn>
void walkLine(const Houses& h, int v, int digit, PlaceFn place, StrikeFn strike) {
    const GameState& game = h.game;
    const VassalTable& t = game.vassals;
    const MapCell here{t.row[v], t.col[v]};
    const int budget = kWayCostPerPoint * moveAllowance[t.kind[v]];
    const int reach = lineReach(h, v);
    int cost = 0;
    int claims = 0;
    MapCell cell = here;
    for (int k = 1; k <= reach; ++k) {
        cell = neighbourOf(game, cell, dirRowStep[digit], dirColStep[digit]);
        if (cell.row == here.row && cell.col == here.col) return;  // round a small map
        const bool isSeen = seen(h.view, cell);
        const int terrain = isSeen ? game.terrainAt(cell.row, cell.col) : int{kClear};
        if (terrainMoveChance[terrain] <= 0) return;
        cost += wayCost[terrain];
        if (cost > budget) return;
        const int owner = isSeen ? ownerOf(game.occupantAt(cell.row, cell.col)) : 0;
        if (isSeen && owner != 0 && owner != h.house && allied(game, h.house, owner)) return;
        if (seenStranger(game, h.view, cell)) {
            const int e = h.view.enemyAt[cellIndex(cell.row, cell.col)];
            if (e != 0) strike(e - 1, k);
            return;
        }
        if (isSeen && owner > 0 && owner != h.house && walledTerrain(terrain) &&
            t.kind[v] != kSiege && !siegeBeside(game, h.house, cell)) {
            return;
        }
        claims += claimValue(h, cell);
        if (!ownVassalOn(h, cell)) place(cell, k, claims);
    }
}

void markLine(const Houses& h, int v, int digit, int distance) {
    const VassalTable& t = h.game.vassals;
    MapCell cell{t.row[v], t.col[v]};
    for (int k = 1; k <= distance; ++k) {
        cell = neighbourOf(h.game, cell, dirRowStep[digit], dirColStep[digit]);
        h.year.work.aimedAt[cellIndex(cell.row, cell.col)] = static_cast<uint8_t>(h.house);
    }
}

// The best place for v among its lines, against holding where it stands.
Place bestPlace(const Houses& h, int v) {
    const VassalTable& t = h.game.vassals;
    const MapCell here{t.row[v], t.col[v]};
    const bool claims = kindAim[t.kind[v]].claims;
    Place best{kHold, 0, endValue(h, v, here) - dangerAt(h, v, here)};
    for (int digit = 1; digit <= 9; ++digit) {
        if (digit == kHold) continue;
        walkLine(
            h, v, digit,
            [&](MapCell cell, int distance, int claimed) {
                const int score = (claims ? claimed : 0) + endValue(h, v, cell) +
                                  marchValue(h, v, here, cell) - dangerAt(h, v, cell);
                if (score > best.score) best = {digit, distance, score};
            },
            [](int, int) {});
    }
    return best;
}

// Gathers the strikes the house's vassals could make this year.
int gatherStrikes(const Houses& h, std::span<int16_t> vassals,
                  std::array<Strike, 8 * kRecords>& out) {
    int n = 0;
    const VassalTable& t = h.game.vassals;
    for (const int16_t v : vassals) {
        if (!kindAim[t.kind[v]].attacks) continue;
        // No line reaches an enemy that is not within its reach.
        if (!hasCell(h.enemyWithin[lineReach(h, v)], {t.row[v], t.col[v]})) continue;
        for (int digit = 1; digit <= 9; ++digit) {
            if (digit == kHold) continue;
            walkLine(
                h, v, digit, [](MapCell, int, int) {},
                [&](int enemy, int distance) {
                    out[n++] = {v, static_cast<int16_t>(enemy), static_cast<int8_t>(digit),
                                static_cast<int8_t>(distance)};
                });
        }
    }
    return n;
}

// Whether the house would send v against the enemy, and what it expects of it.
bool weighStrike(const Houses& h, const Strike& s, int support, float& chance, int& value) {
    const SeenVassal& e = h.view.enemies[s.enemy];
    const int worth = worthOf(h.game, h.game.vassals.kind[s.vassal]);
    const float defence = defenceOf(h, s.vassal, e);
    const float attack = static_cast<float>(worth + support);
    chance = winChance(attack, defence);
    value = static_cast<int>(chance * static_cast<float>(strikeValue(h, e)) -
                             (1.0F - chance) * static_cast<float>(worth));
    if (!h.play.judgesOdds) return attack > defence;
    return value > 0 && chance * 100.0F >= static_cast<float>(h.play.attackOdds);
}

// The supporters of an attack on the cell stay where they are.
void holdSupporters(Houses& h, MapCell cell, std::array<uint8_t, kRecords>& ordered) {
    const VassalTable& t = h.game.vassals;
    forEachInSquare(h.game, cell, 1, [&](MapCell w) {
        if (!ownVassalOn(h, w)) return;
        const int s = vassalAt(h.game, w);
        if (s == 0 || ordered[s] != 0 || t.kind[s] == kWizard) return;
        giveKeyOrder(h.game, s, kHold, 0);
        ordered[s] = 1;
    });
}

void planAttacks(Houses& h, std::span<int16_t> vassals, std::array<uint8_t, kRecords>& ordered) {
    auto& strikes = h.year.work.strikes;
    const int n = gatherStrikes(h, vassals, strikes);
    // Orders move no one, so each strike's support, chance and value stay as
    // they are while the attacks are planned: weighed once.
    for (int i = 0; i < n; ++i) {
        Strike& s = strikes[i];
        const SeenVassal& e = h.view.enemies[s.enemy];
        const int support = supportBeside(h, {e.row, e.col}, s.vassal);
        int value = 0;
        s.worthMaking = weighStrike(h, s, support, s.chance, value);
        s.value = value;
    }
    // Each enemy once, the most worthwhile first: the best strike on it, then a
    // second to follow it up when the first is not sure to win.
    for (int round = 0; round < 2 * n; ++round) {
        int best = -1;
        int bestValue = 0;
        float bestChance = 0.0F;
        for (int i = 0; i < n; ++i) {
            const Strike& s = strikes[i];
            if (ordered[s.vassal] != 0 || h.year.work.struck[s.enemy] >= 2) continue;
            if (!s.worthMaking) continue;
            if (h.year.work.struck[s.enemy] == 1 &&
                h.year.work.strikeChance[s.enemy] >= kSureAttack)
                continue;
            if (best < 0 || s.value > bestValue) {
                best = i;
                bestValue = s.value;
                bestChance = s.chance;
            }
        }
        if (best < 0) return;
        const Strike& s = strikes[best];
        const SeenVassal& e = h.view.enemies[s.enemy];
        giveKeyOrder(h.game, s.vassal, s.digit, s.distance);
        ordered[s.vassal] = 1;
        ++h.year.work.struck[s.enemy];
        h.year.work.strikeChance[s.enemy] = bestChance;
        if (h.play.judgesOdds) holdSupporters(h, {e.row, e.col}, ordered);
    }
}

// Looks over the map once for the house's turn: what lies round each cell
// (Houses), as the square of cells round it would show it.
void lookRound(Houses& h) {
    const GameState& game = h.game;
    const HouseView& view = h.view;
    std::array<bool, kHouseSlots> atWar{};
    for (int other = 1; other <= kMaxHouses; ++other) atWar[other] = enemyOf(game, h.house, other);
    CellColumns& enemies = h.enemyWithin[0];
    CellColumns nobles{};
    for (int i = 0; i < view.enemyCount; ++i) {
        const SeenVassal& e = view.enemies[i];
        addCell(enemies, {e.row, e.col});
        if (isNoble(e.kind)) addCell(nobles, {e.row, e.col});
    }
    CellColumns walls{};
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) {
            const int i = cellIndex(r, c);
            if (view.sight[i] != 0 && walledTerrain(game.terrain[i])) {
                const int owner = ownerOf(game.occupant[i]);
                const bool war = owner >= 0 && owner < kHouseSlots ? atWar[owner]
                                                                   : enemyOf(game, h.house, owner);
                if (owner > 0 && war) addCell(walls, {r, c});
            }
            if (view.threat[i] > 0 && threatenedNoble(h, {r, c})) {
                addCell(h.threatenedNobles, {r, c});
            }
        }
    }
    for (int steps = 1; steps <= kLongestLine; ++steps) {
        cellsBeside(game, h.enemyWithin[steps - 1], h.enemyWithin[steps]);
    }
    cellsBeside(game, nobles, h.nobleBeside);
    cellsBeside(game, walls, h.wallsBeside);
    cellsBeside(game, h.threatenedNobles, h.guardBeside);
}

}  // namespace

void giveKeyOrder(GameState& game, int v, int digit, int distance) {
    setMoveOrder(game, v, orderTarget(game, v, digit, distance), digit);
}

void orderHouse(Year& year, int house, const HouseView& view, const Campaign& campaign) {
    GameState& game = year.game;
    Houses h{year, game, view, campaign, levelPlay[year.work.level[house]], house, false, {0, 0}};
    h.hasChateau = findChateau(game, house, h.chateau);
    lookRound(h);
    const VassalTable& t = game.vassals;
    forEachVassal(game, house, [&](int v) {
        if (lordKind(t.kind[v]) && h.lordCount < kLordsGuarded)
            h.lords[h.lordCount++] = {t.row[v], t.col[v]};
    });
    // The vassals in list order, taken before any order is given.
    const int n = takeVassals(game, house, year.work.movers, [](int) { return true; });
    const std::span<int16_t> vassals(year.work.movers.data(), static_cast<size_t>(n));
    auto& ordered = year.work.ordered;
    for (const int16_t v : vassals) ordered[v] = 0;
    std::fill_n(year.work.struck.begin(), view.enemyCount, 0);
    planAttacks(h, vassals, ordered);
    for (const int16_t v : vassals) {
        if (ordered[v] != 0) continue;
        const int kind = t.kind[v];
        if (kind == kWizard) {
            // Key 0 on a wizard: it draws its own move, once.
            if (t.orderRow[v] < 0) orderWizard(game, year.random, v);
            continue;
        }
        const Place place = bestPlace(h, v);
        giveKeyOrder(game, v, place.digit, place.distance);
        if (place.digit != kHold) markLine(h, v, place.digit, place.distance);
    }
}

}  // namespace seneschal
