// A year on a small hand-made world: build the world with the harness's
// helpers, seed the generator, run one rule or the whole year, then read the
// state and the news.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "state/MapCell.h"
#include "support/Harness.h"
#include "year/Soundness.h"
#include "year/Year.h"

namespace seneschal {

// A dispatch as msg.dat holds it, in failure messages.
inline void PrintTo(const DispatchRecord& d, std::ostream* out) {
    *out << d.dispatchKind << ',' << d.firstHouse << ',' << d.firstValue << ',' << d.secondHouse
         << ',' << d.secondValue << ',' << d.eventRow << ',' << d.eventCol;
}

}  // namespace seneschal

namespace seneschal::test {

struct YearRig {
    explicit YearRig(GameState initial = makeGame(10, 10, 2), uint32_t seed = 1)
        : game(std::make_unique<GameState>(std::move(initial))) {
        random.seed(seed);
    }

    // Gives vassal s a move order to the cell.
    void order(int s, int row, int col) {
        game->vassals.orderRow[s] = static_cast<int16_t>(row);
        game->vassals.orderCol[s] = static_cast<int16_t>(col);
    }
    [[nodiscard]] MapCell at(int s) const { return {game->vassals.row[s], game->vassals.col[s]}; }
    [[nodiscard]] int owner(int row, int col) const { return ownerOf(game->occupantAt(row, col)); }
    [[nodiscard]] std::vector<DispatchRecord> dispatches(int kind = 0) const {
        std::vector<DispatchRecord> found;
        for (int i = 0; i < news->count; ++i) {
            if (kind == 0 || news->items[i].dispatchKind == kind) found.push_back(news->items[i]);
        }
        return found;
    }
    [[nodiscard]] std::string problems() const { return unsoundness(*game); }

    std::unique_ptr<GameState> game;
    std::unique_ptr<YearWork> work = std::make_unique<YearWork>();
    std::unique_ptr<News> news = std::make_unique<News>();
    Random random;
    Year year{*game, *work, *news, random};
};

}  // namespace seneschal::test
