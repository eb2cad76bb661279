/*
 * Lays out every game of a tournament up front and then plays them on several threads. Seats,
 * seeds and sizes are worked out from the plan and the game's index before any thread starts. Each
 * worker takes the next free index from a shared counter and writes its result to that index,
 * which keeps the results in game order.
 */
#include "tournament/Tournament.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace seneschal::tournament {

namespace {

constexpr uint32_t kHousesPart = 0x686f7573U;

}  // namespace

std::vector<GameSetup> planGames(const TournamentPlan& plan) {
    std::vector<GameSetup> games;
    const int players = static_cast<int>(plan.players.size());
    if (players == 0 || plan.sizes.empty()) return games;
    const int fewest = plan.fewestHouses > 0 ? plan.fewestHouses : std::max(2, players);
    const int most = plan.mostHouses > 0 ? plan.mostHouses : fewest;
    int houses = fewest;
    for (int g = 0; g < plan.games; ++g) {
        const int round = g / players;
        if (g % players == 0) {
            const uint32_t draw = mixSeed(mixSeed(plan.seed, kHousesPart), round);
            // Fewest 2 and most 4 give 2 + draw % 3, so 2, 3 or 4 houses, held for the whole
            // round.
            houses = fewest + static_cast<int>(draw % static_cast<uint32_t>(most - fewest + 1));
        }
        GameSetup s;
        s.index = g;
        s.seed = mixSeed(plan.seed, static_cast<uint32_t>(g));
        s.houses = std::min(houses, kMaxHouses);
        const WorldSize& size = plan.sizes[round % plan.sizes.size()];
        s.rows = size.rows;
        s.cols = size.cols;
        s.difficulty = plan.difficulty;
        s.yearLimit = plan.yearLimit;
        s.yearCap = plan.yearCap;
        // Players A and B over four houses sit A B A B in game 0 and B A B A in game 1.
        for (int h = 1; h <= s.houses; ++h) s.seats[h] = plan.players[(h - 1 + g) % players];
        games.push_back(s);
    }
    return games;
}

std::vector<GameResult> playGames(const std::vector<GameSetup>& games, int jobs,
                                  const std::function<void(int, int)>& progress) {
    std::vector<GameResult> results(games.size());
    std::atomic<size_t> next{0};
    std::mutex reporting;
    int done = 0;
    const int total = static_cast<int>(games.size());
    auto work = [&] {
        for (size_t i = next++; i < games.size(); i = next++) {
            results[i] = playGame(games[i]);
            // Guards done and the callback; the game itself is played outside the lock.
            const std::lock_guard<std::mutex> lock(reporting);
            ++done;
            if (progress) progress(done, total);
        }
    };
    const int threads = std::max(1, std::min(jobs, total));
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too; one job starts no thread.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return results;
}

}  // namespace seneschal::tournament
