/*
 * Replays a past year for one house by applying its recorded events, round after round, to a
 * private copy of the map from before that year. seeYearIn fills a YearSeen from the kept book,
 * and showView then drives the rest: applyRound changes the map and gathers lines, drawRound
 * paints, and waitRound paces the rounds and notices a key. The game's own state is only read,
 * while the display is shared, so showView puts its page and cursor back at the end.
 */
#include "app/YearReplay.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "rules/SightRules.h"
#include "screen/MapView.h"
#include "state/MapCell.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"
#include "year/YearStory.h"

namespace seneschal {

namespace {

// The three lines of ReplayLines take rows 22 to 24, directly above the key row at 25; a longer
// array would run into that row.
constexpr int kCaptionRow = 21;
constexpr int kFirstLineRow = 22;
constexpr int kKeyRow = 25;

// The row is blanked first so that a shorter text leaves no tail of the old one; text wider than
// the screen is cut.
void writeText(TextDisplay& d, int row, std::string_view text, uint8_t attr) {
    d.fill(kReplayPage, Rect::rows(row, row), ' ', attr);
    for (size_t i = 0; i < text.size() && i < static_cast<size_t>(kScreenCols); ++i) {
        d.putCell(kReplayPage, row, static_cast<int>(i) + 1, static_cast<uint8_t>(text[i]), attr);
    }
}

}  // namespace

YearReplay::YearReplay(const YearSeen& year, const Phase& phase, LiveFrontEnd& screen)
    : year_(year), phase_(phase), screen_(screen) {}

// Lines are not cleared between calls: older ones stay on view until newer ones push them out.
void YearReplay::applyRound(int round, ReplayLines& lines) {
    const YearEvents& events = *year_.events;
    const int house = turn_->currentHouse;
    for (int i = 0; i < events.count; ++i) {
        const YearEvent& e = events.items[i];
        if (e.round != round) continue;
        // What the house saw before the event, or sees of it after.
        const bool before = houseMayKnow(e, house, turn_->visibility, *game_);
        // The event is applied even when the house may not know of it, since later rounds build on
        // the map it leaves.
        applyYearEvent(*game_, e);
        std::array<char, 41> text{};
        if (!before || !eventShortLine(*game_, e, text)) continue;
        // The last lines of the round are kept.
        if (lines.count == static_cast<int>(lines.text.size())) {
            // With a, b, c held and d arriving, the shift gives b, c, c; the count drops to 2 and
            // d lands in the last slot: b, c, d.
            for (size_t k = 1; k < lines.text.size(); ++k) {
                lines.text[k - 1] = lines.text[k];
                lines.colour[k - 1] = lines.colour[k];
            }
            --lines.count;
        }
        lines.text[lines.count] = text;
        lines.colour[lines.count] =
            static_cast<uint8_t>(brightColour(e.house >= 1 && e.house <= kMaxHouses ? e.house : 7));
        ++lines.count;
    }
    // Sight is renewed once, after the whole round, so each event is judged by what the house saw
    // when its round began.
    relistHouse(*game_, house);
    fillHouseSight(*game_, house, turn_->visibility);
}

void YearReplay::drawRound(int round, bool last) {
    TextDisplay& d = phase_.io.display;
    // Pairs the replay's own map and turn with the real display, so the map drawing shows the
    // replay.
    Phase view{*game_, *turn_, phase_.io};
    for (int sr = 1; sr <= kMapViewRows; ++sr) drawMapRowOn(view, kReplayPage, sr);
    const int house = turn_->currentHouse;
    const uint8_t attr = attribute(brightColour(house), kBlack);
    char caption[64];
    const std::string_view name = game_->houseName[house].view();
    if (last) {
        std::snprintf(caption, sizeof caption, "Year %d as %.*s saw it: the end", year_.gameYear,
                      static_cast<int>(std::min<size_t>(name.size(), 12)), name.data());
    } else {
        std::snprintf(caption, sizeof caption, "Year %d as %.*s saw it: round %d", year_.gameYear,
                      static_cast<int>(std::min<size_t>(name.size(), 12)), name.data(), round);
    }
    writeText(d, kCaptionRow, caption, attr);
    writeText(d, kKeyRow, last ? "Any key returns to the game" : "Any key skips to the end",
              attribute(kLightGrey, kBlack));
}

bool seeYearIn(const YearBook& book, const GameState& now, YearSeen& seen) {
    // Cleared first, so that a refusal leaves showView with its hint and not an earlier year.
    seen.events = nullptr;
    if (book.lastYear == 0 || book.mapRows != now.mapRows || book.mapCols != now.mapCols ||
        book.houseCount != now.houseCount)
        return false;
    *seen.before = now;
    seen.before->terrain = book.terrainBefore;
    seen.before->occupant = book.occupantBefore;
    // Borrowed, not copied: the book must keep these events for as long as seen is used.
    seen.events = book.events.get();
    seen.gameYear = book.lastYear;
    return true;
}

bool YearReplay::waitRound() {
    if (atOnce_) return false;
    screen_.present();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplayRoundMs);
    while (std::chrono::steady_clock::now() < end) {
        if (screen_.pollKey()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void YearReplay::showView() {
    if (year_.events == nullptr) {
        screen_.setHint("F5 shows the last year once a year has been played in this game");
        return;
    }
    TextDisplay& d = phase_.io.display;
    const int shownBefore = d.shownPage();
    const bool cursorBefore = d.cursorShown();
    *game_ = *year_.before;
    const int house = phase_.turn.currentHouse >= 1 ? phase_.turn.currentHouse : 1;
    turn_->currentHouse = static_cast<int16_t>(house);
    // The lists as the map before the year has them: a state read again
    // since may list the vassals where the year left them.
    relistHouse(*game_, house);
    // The view the house's turn has, or, before its first command, one round its first vassal.
    if (d.commandWait()) {
        turn_->viewRow = phase_.turn.viewRow;
        turn_->viewCol = phase_.turn.viewCol;
    } else {
        // Without a listed vassal the view starts from 0 - 5 = -5 in both directions, which is why
        // the result goes through wrapCell.
        const int v = game_->vassals.next[house];
        const bool listed = v > 0 && v < kRecords;
        const MapCell origin = wrapCell(*game_, (listed ? game_->vassals.row[v] : 0) - 5,
                                        (listed ? game_->vassals.col[v] : 0) - 5);
        turn_->viewRow = static_cast<int16_t>(origin.row);
        turn_->viewCol = static_cast<int16_t>(origin.col);
    }
    fillHouseSight(*game_, house, turn_->visibility);
    d.fill(kReplayPage, Rect::rows(1, kScreenRows), ' ', attribute(kLightGrey, kBlack));
    d.setShownPage(kReplayPage);
    d.showCursor(false);

    ReplayLines lines;
    // Round 0 gets no picture of its own; its lines first appear with the next drawing.
    applyRound(0, lines);
    const int lastRound = lastRoundOf(*year_.events);
    bool skipped = false;
    for (int round = 1; round <= lastRound; ++round) {
        applyRound(round, lines);
        // After a skip the remaining rounds are still applied, only not drawn, so the closing map
        // is complete.
        if (skipped) continue;
        drawRound(round, false);
        for (int k = 0; k < static_cast<int>(lines.text.size()); ++k) {
            writeText(d, kFirstLineRow + k, k < lines.count ? lines.text[k].data() : "",
                      attribute(lines.colour[k], kBlack));
        }
        skipped = waitRound();
    }
    applyRound(kAfterTheRounds, lines);
    drawRound(lastRound, true);
    for (int k = 0; k < static_cast<int>(lines.text.size()); ++k) {
        writeText(d, kFirstLineRow + k, k < lines.count ? lines.text[k].data() : "",
                  attribute(lines.colour[k], kBlack));
    }
    // Any key, taken here: the game's own wait goes on once the view is left.
    while (!atOnce_ && !waitRound()) {
    }
    d.setShownPage(shownBefore);
    d.showCursor(cursorBefore);
}

}  // namespace seneschal
