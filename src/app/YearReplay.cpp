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

namespace seneschal {

namespace {

constexpr int kCaptionRow = 21;
constexpr int kFirstLineRow = 22;
constexpr int kKeyRow = 25;

int16_t landOf(int house) {
    return static_cast<int16_t>(occupantCode(house, 0));
}

bool onMap(const GameState& game, int row, int col) {
    return row >= 0 && row < game.mapRows && col >= 0 && col < game.mapCols;
}

// One event put on the map.
void applyEvent(GameState& game, const YearEvent& e) {
    switch (e.kind) {
        case YearEventKind::step:
            if (!onMap(game, e.row, e.col)) return;
            if (onMap(game, e.fromRow, e.fromCol)) {
                game.occupantAt(e.fromRow, e.fromCol) = landOf(e.house);
            }
            game.occupantAt(e.row, e.col) =
                static_cast<int16_t>(occupantCode(e.house, e.vassalKind));
            return;
        case YearEventKind::fight:
            // The loser is taken off the map; a winning attacker's step follows.
            if (e.won != 0) {
                if (onMap(game, e.row, e.col)) game.occupantAt(e.row, e.col) = landOf(e.other);
            } else if (onMap(game, e.fromRow, e.fromCol)) {
                game.occupantAt(e.fromRow, e.fromCol) = landOf(e.house);
            }
            return;
        case YearEventKind::shot:
            if (onMap(game, e.row, e.col)) game.occupantAt(e.row, e.col) = landOf(e.other);
            return;
        case YearEventKind::fireSpread:
            if (onMap(game, e.row, e.col)) game.terrainAt(e.row, e.col) = kFire;
            return;
        case YearEventKind::burntOut:
            if (onMap(game, e.row, e.col)) game.terrainAt(e.row, e.col) = kClear;
            return;
        case YearEventKind::regrown:
            if (onMap(game, e.row, e.col)) game.terrainAt(e.row, e.col) = kForest;
            return;
        case YearEventKind::fall:
            // The fallen house's land goes to the house that took it, or to nobody.
            for (int c = 0; c < game.mapCols; ++c) {
                for (int r = 0; r < game.mapRows; ++r) {
                    if (ownerOf(game.occupantAt(r, c)) == e.house)
                        game.occupantAt(r, c) = landOf(e.other);
                }
            }
            return;
        case YearEventKind::heldUp:
        case YearEventKind::holdingTaken:  // the step that follows takes the cell
        case YearEventKind::pactMade:
        case YearEventKind::pactBroken:
        case YearEventKind::upkeep:
            return;
    }
}

char initialOf(const GameState& game, int house) {
    if (house < 1 || house > kMaxHouses) return '?';
    const auto c = static_cast<unsigned char>(game.houseName[house].initial());
    return c >= 32 && c < 127 ? static_cast<char>(c) : '?';
}

std::string_view kindText(int kind) {
    return knownKind(kind) && kind > 0 ? kindName[kind] : std::string_view("vassal");
}

// The line of an event, in at most 40 characters; false for one without words.
bool eventLine(const GameState& game, const YearEvent& e, std::array<char, 41>& out) {
    const auto put = [&out](const char* format, auto... values) {
        std::snprintf(out.data(), out.size(), format, values...);
        return true;
    };
    const std::string_view kind = kindText(e.vassalKind);
    const std::string_view other = kindText(e.otherKind);
    const int k = static_cast<int>(kind.size());
    const int o = static_cast<int>(other.size());
    switch (e.kind) {
        case YearEventKind::fight:
            return put(e.won != 0 ? "%c %.*s took %c %.*s" : "%c %.*s lost to %c %.*s",
                       initialOf(game, e.house), k, kind.data(), initialOf(game, e.other), o,
                       other.data());
        case YearEventKind::shot:
            return put("%c archer shot %c %.*s", initialOf(game, e.house), initialOf(game, e.other),
                       o, other.data());
        case YearEventKind::holdingTaken: {
            const std::string_view land = terrainNameOf(e.value);
            return put("%c %.*s took %c %.*s", initialOf(game, e.house), k, kind.data(),
                       initialOf(game, e.other), static_cast<int>(land.size()), land.data());
        }
        case YearEventKind::fall:
            return e.other > 0 ? put("House %c fell to %c", initialOf(game, e.house),
                                     initialOf(game, e.other))
                               : put("House %c fell", initialOf(game, e.house));
        case YearEventKind::pactMade:
            return put("%c and %c made a pact", initialOf(game, e.house), initialOf(game, e.other));
        case YearEventKind::pactBroken:
            return put("%c broke its pact with %c", initialOf(game, e.house),
                       initialOf(game, e.other));
        default:
            return false;
    }
}

// Whether the house may know of the event: its own in full, pacts and falls
// for all, the others' where its vassals saw the cell.
bool knownTo(const YearEvent& e, int house, const SightLayer& sight, const GameState& game) {
    if (e.house == house || e.other == house) return true;
    if (e.kind == YearEventKind::fall || e.kind == YearEventKind::pactMade ||
        e.kind == YearEventKind::pactBroken)
        return true;
    if (!onMap(game, e.row, e.col)) return false;
    return sightAt(sight, e.row, e.col) != kUnseen;
}

void writeText(TextDisplay& d, int row, std::string_view text, uint8_t attr) {
    d.fill(kReplayPage, Rect::rows(row, row), ' ', attr);
    for (size_t i = 0; i < text.size() && i < static_cast<size_t>(kScreenCols); ++i) {
        d.putCell(kReplayPage, row, static_cast<int>(i) + 1, static_cast<uint8_t>(text[i]), attr);
    }
}

int lastRoundOf(const YearEvents& events) {
    int last = 0;
    for (int i = 0; i < events.count; ++i) {
        const int r = events.items[i].round;
        if (r != kAfterTheRounds && r > last) last = r;
    }
    return last;
}

}  // namespace

void applyYearEvents(GameState& game, const YearEvents& events, int lastRound) {
    for (int i = 0; i < events.count; ++i) {
        const YearEvent& e = events.items[i];
        const int round = e.round == kAfterTheRounds ? 256 : e.round;
        if (round <= lastRound) applyEvent(game, e);
    }
}

YearReplay::YearReplay(const YearSeen& year, const Phase& phase, LiveFrontEnd& screen)
    : year_(year), phase_(phase), screen_(screen) {}

// The house's vassal lists made again from the map, for its sight.
void YearReplay::rebuildLists() {
    GameState& g = *game_;
    VassalTable& t = g.vassals;
    const int house = turn_->currentHouse;
    t.next[house] = 0;
    int last = house;
    int record = kHouseSlots;
    for (int c = 0; c < g.mapCols; ++c) {
        for (int r = 0; r < g.mapRows && record < kRecords; ++r) {
            const int code = g.occupantAt(r, c);
            if (ownerOf(code) != house || kindOf(code) == 0) continue;
            t.row[record] = static_cast<int16_t>(r);
            t.col[record] = static_cast<int16_t>(c);
            t.kind[record] = static_cast<int16_t>(kindOf(code));
            t.house[record] = static_cast<int16_t>(house);
            t.next[record] = 0;
            t.next[last] = static_cast<int16_t>(record);
            last = record++;
        }
    }
}

void YearReplay::applyRound(int round, ReplayLines& lines) {
    const YearEvents& events = *year_.events;
    const int house = turn_->currentHouse;
    for (int i = 0; i < events.count; ++i) {
        const YearEvent& e = events.items[i];
        if (e.round != round) continue;
        // What the house saw before the event, or sees of it after.
        const bool before = knownTo(e, house, turn_->visibility, *game_);
        applyEvent(*game_, e);
        std::array<char, 41> text{};
        if (!before || !eventLine(*game_, e, text)) continue;
        // The last lines of the round are kept.
        if (lines.count == static_cast<int>(lines.text.size())) {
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
    rebuildLists();
    fillHouseSight(*game_, house, turn_->visibility);
}

void YearReplay::drawRound(int round, bool last) {
    TextDisplay& d = phase_.io.display;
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
    // The view the house's turn has, or, before its first command, one round its first vassal.
    if (d.commandWait()) {
        turn_->viewRow = phase_.turn.viewRow;
        turn_->viewCol = phase_.turn.viewCol;
    } else {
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
    applyRound(0, lines);
    const int lastRound = lastRoundOf(*year_.events);
    bool skipped = false;
    for (int round = 1; round <= lastRound; ++round) {
        applyRound(round, lines);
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
