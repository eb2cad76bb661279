/*
 * Settles turns by house whose deadline has passed, by computer play or by a skip, and reports
 * them. settleDeadlinesOf works on a state file: it takes the lock, reads the state, lets
 * settleLateTurns change it in memory, then writes, prints and notifies, in that order. The
 * settling also marks the late house in the turn record, and takeLateTurnsNews later turns those
 * marks back into the same kind of lines and clears them.
 */
#include "app/LateTurns.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/HouseTurns.h"
#include "app/Notify.h"
#include "app/StateLock.h"
#include "app/YearGate.h"
#include "platform/FileIo.h"
#include "state/TurnFields.h"
#include "state/YearFields.h"
#include "year/ComputerHouses.h"
#include "year/Soundness.h"
#include "year/YearRun.h"

namespace seneschal {

namespace {

// The house's orders as a computer house of its level would give them, through
// the same rules as the keys. False when the state is not sound enough for the
// computer's rules to walk it.
bool playByComputer(GameState& game, const YearRecord& year, int house, uint32_t seed) {
    if (!unsoundness(game).empty()) return false;
    // The orders are worked out on a copy in a machine of its own; the caller's game changes only
    // by the final assignment, so a refusal above leaves it untouched.
    YearMachine m;
    *m.game = game;
    m.random.seed(seed);
    m.work->gameYear = year.gameYear;
    m.work->level[house] = static_cast<int16_t>(levelOf(year, house));
    Year context{*m.game, *m.work, *m.news, m.random};
    playComputerHouse(context, house);
    game = *m.game;
    return true;
}

// Any value of what other than computer reads as a skipped turn, and level is then unused.
std::string lateLine(const GameState& game, int house, LateTurn what, int level) {
    const std::string turn = houseNameText(game, house) + "'s turn (house " +
                             std::to_string(house) + ") was not taken in time: ";
    if (what == LateTurn::computer) {
        return turn + "the computer gave its orders, at level " + std::to_string(level) + ".";
    }
    return turn + "it gives no orders this year.";
}

}  // namespace

LateTurnsSettled settleLateTurns(GameState& game, StateFileLayout& layout, int64_t now,
                                 uint32_t seed) {
    LateTurnsSettled done;
    const YearRecord year = readYearRecord(layout);
    TurnRecord turns = readTurnRecord(layout);
    // At most one pass for each house: a deadline passes once.
    for (int pass = 0; pass < kMaxHouses; ++pass) {
        if (gateOf(layout) != Gate::orders) break;
        const int64_t deadline = turnDeadline(turns);
        const int due = dueHouse(game, turns);
        // A turn is late from the very second of its deadline: with a deadline of 500, now 499
        // stops here and 500 goes on.
        if (deadline == 0 || due == 0 || now < deadline) break;
        LateTurn what = turns.lateTurn;
        // Adding pass gives successive houses different seeds: from 1000, the third pass draws
        // with 1002.
        if (what == LateTurn::computer && !playByComputer(game, year, due, seed + pass)) {
            what = LateTurn::skipped;
        }
        // The mark must be set before plan copies turns, since turns is read afresh from the
        // layout at the end of the pass.
        turns.lateTurns[due] = static_cast<int16_t>(what);
        done.news.push_back(lateLine(game, due, what, levelOf(year, due)));
        ++done.passed;
        // The next turn runs from now: its player is told now.
        TurnPlan plan;
        plan.house = due;
        plan.turns = turns;
        done.turnCame = markTurnsGiven(game, layout, plan, now);
        turns = readTurnRecord(layout);
    }
    return done;
}

bool settleDeadlinesOf(const std::string& statePath, std::string& error) {
    // The lock is taken on the resolved path, so that a game opened through a link meets the same
    // lock.
    const std::string gameState = resolveLinks(statePath, error);
    if (gameState.empty()) return false;
    std::string busy;
    const std::optional<StateLock> lock = StateLock::take(gameState, busy);
    if (!lock) return true;  // someone plays: their turn is not late, and they settle it
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    if (!readStateFile(statePath, *game, layout, error)) {
        error = statePath + ": " + error;
        return false;
    }
    if (!readTurnRecord(layout).byHouse) return true;
    const int64_t now = timeNow();
    const LateTurnsSettled done = settleLateTurns(*game, layout, now, static_cast<uint32_t>(now));
    if (done.passed == 0) return true;
    // The news is told after the write succeeds, so no turn is announced that the file does not
    // hold.
    if (!writeStateFile(statePath, *game, layout, error)) {
        error = statePath + ": " + error;
        return false;
    }
    for (const std::string& line : done.news) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    // A failed notice is only reported: the turn is already settled on disk, so the result stays
    // true.
    if (done.turnCame != 0 && !notifyTurn(gameState, done.turnCame, error)) {
        std::fprintf(stderr, "seneschal: %s\n", error.c_str());
    }
    return true;
}

std::vector<std::string> takeLateTurnsNews(const GameState& game, StateFileLayout& layout) {
    std::vector<std::string> news;
    TurnRecord turns = readTurnRecord(layout);
    if (!turns.present) return news;
    const YearRecord year = readYearRecord(layout);
    bool any = false;
    for (int h = 1; h <= kMaxHouses; ++h) {
        const auto what = static_cast<LateTurn>(turns.lateTurns[h]);
        if (what != LateTurn::computer && what != LateTurn::skipped) continue;
        news.push_back(lateLine(game, h, what, levelOf(year, h)));
        turns.lateTurns[h] = 0;
        any = true;
    }
    // This changes the layout in memory; the caller has to write the state for the clearing to
    // last.
    if (any) writeTurnRecord(layout, turns);
    return news;
}

}  // namespace seneschal
