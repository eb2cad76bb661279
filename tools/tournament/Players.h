// The players a tournament seats: the year's computer houses at each level,
// and the reference players, houses led by a player whose orders the
// tournament gives before each year.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/Random.h"
#include "state/GameState.h"
#include "tournament/ClassicPlayer.h"

namespace seneschal::tournament {

enum class PlayerKind : uint8_t {
    level1,
    level2,
    level3,
    level4,
    passive,  // gives no order at all: a player who only presses Q
    outward,  // recruits what it can and sends every vassal away from its duke
    greedy,   // a good scripted player (Greedy.h)
    classic,  // the computer house as it stood, frozen (ClassicPlayer.h)
};
inline constexpr int kPlayerKinds = 8;

// The names on the command line, in the order of the kinds.
inline constexpr std::array<std::string_view, kPlayerKinds> kPlayerNames{
    "level1", "level2", "level3", "level4", "passive", "outward", "greedy", "classic"};

[[nodiscard]] constexpr std::string_view playerName(PlayerKind kind) {
    return kPlayerNames[static_cast<int>(kind)];
}
[[nodiscard]] std::optional<PlayerKind> playerNamed(std::string_view name);

// A computer house of the year (houseControl 0) at its level, or a reference player.
[[nodiscard]] constexpr bool playedByTheYear(PlayerKind kind) {
    return kind <= PlayerKind::level4;
}
[[nodiscard]] constexpr int levelOfPlayer(PlayerKind kind) {
    return static_cast<int>(kind) + 1;
}

// What the greedy player remembers of the map: each cell's owner as its house
// last saw it (-1 never seen), as a player remembers the map of earlier years.
struct GreedyMemory {
    std::array<int8_t, kMapCells> owner{};
    bool begun = false;
};

// What a reference player keeps from one year to the next: its own working
// state and what it has seen.
struct PlayerMemory {
    ClassicWork classic;
    GreedyMemory greedy;
};

// The orders of a reference player's house for the coming year, given at its
// turn of the orders phase. Every player but classic gives them at the keys
// (Desk.h); random is the generator its wizards' own moves are drawn from.
void giveOrders(PlayerKind kind, GameState& game, int house, PlayerMemory& memory, Random& random);

// The reference players other than classic, each at its desk.
class Desk;
void playOutward(Desk& desk);
void playGreedy(Desk& desk, GreedyMemory& memory);

}  // namespace seneschal::tournament
