/*
 * Turns a command-line name into a player kind and passes a house's orders to the player of that
 * kind. Classic is handed the game directly, while outward and greedy act through a desk made for
 * the one call, so what greedy remembers between years sits in the memory passed in.
 */
#include "tournament/Players.h"

#include "tournament/Desk.h"

namespace seneschal::tournament {

std::optional<PlayerKind> playerNamed(std::string_view name) {
    for (int k = 0; k < kPlayerKinds; ++k) {
        if (kPlayerNames[k] == name) return static_cast<PlayerKind>(k);
    }
    return std::nullopt;
}

void giveOrders(PlayerKind kind, GameState& game, int house, PlayerMemory& memory, Random& random) {
    switch (kind) {
        case PlayerKind::passive:
            return;
        case PlayerKind::classic:
            playClassic(game, house, memory.classic, random);
            return;
        case PlayerKind::outward: {
            Desk desk(game, house, random);
            playOutward(desk);
            return;
        }
        case PlayerKind::greedy: {
            Desk desk(game, house, random);
            playGreedy(desk, memory.greedy);
            return;
        }
        default:
            return;  // the year plays the computer houses itself
    }
}

}  // namespace seneschal::tournament
