#include "app/LostNews.h"

#include "platform/TextDisplay.h"
#include "state/DispatchReader.h"

namespace seneschal {

int newsRowsLost(std::span<const uint8_t> news, const GameState& game, int house) {
    if (game.dispatchCount <= 0 || house < 1 || house > kMaxHouses) return 0;
    DispatchReader reader(news);
    int rows = 0;
    bool concerned = false;
    for (int i = 0; i < game.dispatchCount; ++i) {
        DispatchRecord r;
        if (reader.next(r) != DispatchStatus::ok) {
            rows += concerned ? 1 : 0;  // the line that says why the news stops short
            break;
        }
        if (r.firstHouse != house && r.secondHouse != house) continue;
        concerned = true;
        if (r.dispatchKind >= 1 && r.dispatchKind <= 3) rows += 1;
        if (r.dispatchKind == 4) rows += 2;
    }
    if (!concerned) return 0;
    // The heading, with its line end; a long name takes a second row.
    const int heading = static_cast<int>(game.houseName[house].view().size()) + 28;
    rows += (heading + kScreenCols - 1) / kScreenCols;
    // After its last row the page has scrolled by each row beyond the 24th.
    return rows > kScreenRows - 1 ? rows - (kScreenRows - 1) : 0;
}

std::string lostNewsNote(int rows) {
    if (rows <= 0) return {};
    return std::to_string(rows) + (rows == 1 ? " row" : " rows") +
           " of news scrolled off: F6 shows them";
}

}  // namespace seneschal
