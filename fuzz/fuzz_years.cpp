// The record of the years on any bytes: a record that reads is written back
// as the same text, and its last year put on a map, walked by a house's sight
// and told in words stays inside the map and the name tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ChroniclePage.h"
#include "app/YearBook.h"
#include "rules/SightRules.h"
#include "support/FuzzPhase.h"
#include "year/Chronicle.h"
#include "year/YearStory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace seneschal;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    YearBook book;
    std::string error;
    if (!parseYearBook(text, book, error)) return 0;
    const std::string written = formatYearBook(book);
    YearBook again;
    if (!parseYearBook(written, again, error) || formatYearBook(again) != written) std::abort();

    auto before = std::make_unique<GameState>(fuzz::smallGame());
    if (book.lastYear != 0 && book.mapRows == before->mapRows && book.mapCols == before->mapCols) {
        before->terrain = book.terrainBefore;
        before->occupant = book.occupantBefore;
        auto after = std::make_unique<GameState>(*before);
        applyYearEvents(*after, *book.events, kAfterTheRounds);
        std::array<int16_t, kAllianceCells> offers{};
        std::vector<std::string> lines;
        for (int h = 1; h <= 2; ++h) {
            relistHouse(*after, h);
            tellYear(*before, *after, *book.events, offers, book.lastYear, h, 50, lines);
        }
    }
    ChroniclePage page;
    page.prepare(book, *before);
    return 0;
}
