#include "app/HouseTurns.h"

#include <ctime>

#include "app/Installation.h"
#include "app/YearGate.h"
#include "platform/Cp437.h"

namespace seneschal {

std::string utcTimeText(int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    char text[40] = {};
    if (::gmtime_r(&t, &parts) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts) == 0) {
        return "a time beyond the calendar";
    }
    return text;
}

std::string houseNameText(const GameState& game, int house) {
    if (house < 1 || house > kMaxHouses) return {};
    return utf8OfCp437(game.houseName[house].view());
}

namespace {

// "Alpha's turn (house 1)"
std::string whoseTurn(const GameState& game, int house) {
    return houseNameText(game, house) + "'s turn (house " + std::to_string(house) + ")";
}

}  // namespace

std::optional<TurnPlan> planTurns(const GameState& game, const StateFileLayout& layout,
                                  std::optional<int> alone, const std::string& statePath,
                                  std::string& refusal) {
    TurnPlan plan;
    plan.turns = readTurnRecord(layout);
    const int due = dueHouse(game, plan.turns);
    if (!alone) {
        // Every house still due, at one sitting: the houses that gave their
        // orders alone this year are not asked again.
        plan.houses.first = plan.turns.houseDue >= 1 ? plan.turns.houseDue : 1;
        return plan;
    }
    const int n = *alone;
    if (due == 0) {
        refusal = "no house of a player is left to give orders in " + statePath;
        return std::nullopt;
    }
    if (!takesOrdersTurn(game, n)) {
        refusal = "house " + std::to_string(n) + " of " + statePath +
                  " gives no orders (no player leads it, or it has fallen); it is " +
                  whoseTurn(game, due);
        return std::nullopt;
    }
    if (n != due) {
        refusal = "it is " + whoseTurn(game, due) + " in " + statePath + ", not " +
                  houseNameText(game, n) + "'s";
        return std::nullopt;
    }
    plan.house = n;
    plan.houses = {n, n};
    return plan;
}

void prepareTurnFields(StateFileLayout& layout, const TurnPlan& plan) {
    if (plan.house == 0 && !plan.turns.present) return;
    writeTurnRecord(layout, plan.turns);
}

int64_t timeNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

int markTurnsGiven(const GameState& game, StateFileLayout& layout, const TurnPlan& plan,
                   int64_t now) {
    TurnRecord turns = plan.turns;
    turns.turnSince = now;
    // A turn alone makes the game one played by house, from now on.
    if (plan.house != 0) turns.byHouse = true;
    const int next = plan.house != 0 ? nextOrdersHouse(game, plan.house) : 0;
    if (next != 0) {
        turns.houseDue = static_cast<int16_t>(next);
    } else {
        // Every house has given its orders: next year begins with the first.
        turns.houseDue = static_cast<int16_t>(nextOrdersHouse(game, 0));
        markOrdersGiven(layout);
    }
    // A state that never had the fields goes out as it came from a sitting.
    if (plan.house != 0 || turns.present) writeTurnRecord(layout, turns);
    return next;
}

std::string turnComesMessage(const GameState& game, int house, const std::string& statePath) {
    return whoseTurn(game, house) + " comes next in " + statePath + ": " + commandFor("seneschal") +
           " --house " + std::to_string(house) + " " + shellWord(statePath);
}

}  // namespace seneschal
