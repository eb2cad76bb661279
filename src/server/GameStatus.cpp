/*
 * Turns a game's state file into the facts the server acts on and the JSON its pages show.
 * readGameStatus reads and checks the state, works out from the gate whether a house, the year or
 * nobody is awaited, and writes the standings. On request it adds the chronicles, which come from
 * a separate record and whose failure leaves the status readable.
 */
#include "server/GameStatus.h"

#include <algorithm>
#include <memory>

#include "app/HouseTurns.h"
#include "app/YearBook.h"
#include "app/YearGate.h"
#include "platform/Cp437.h"
#include "state/StateFile.h"
#include "state/TurnFields.h"
#include "state/YearFields.h"

namespace seneschal {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // As a plain char, a byte from 0x80 up may be negative and would be taken for a control
        // character below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

// Each house's last years of the chronicle, newest first; none where the
// record cannot be read (the game goes on without it).
void readChronicles(const std::string& statePath, int houses, GameStatus& status) {
    YearBook book;
    std::string error;
    const bool read = readYearBook(statePath, book, error);
    for (int house = 1; house <= kMaxHouses; ++house) {
        std::string json = "[";
        if (read && house <= houses) {
            const std::vector<const ChronicleLine*> lines = chronicleOf(book, house);
            // Relies on chronicleOf giving the oldest line first. A house without lines gets 0,
            // which skips the loop and leaves an empty array.
            const int newest = lines.empty() ? 0 : lines.back()->gameYear;
            // The years from the newest back, each in its own order.
            size_t shown = 0;
            // With 7 as the newest year this shows 7, 6 and 5; with 2 it stops after 1. The limit
            // on lines is shared by the years, so the oldest lose their lines first.
            for (int year = newest; year > newest - kChronicleYearsShown && year > 0; --year) {
                for (const ChronicleLine* line : lines) {
                    if (line->gameYear != year || shown == kChronicleLinesShown) continue;
                    const bool heading = line->text == "Year " + std::to_string(year);
                    json += (shown++ == 0 ? "" : ",");
                    json += "{\"year\":" + std::to_string(year) +
                            ",\"text\":" + jsonString(utf8OfCp437(line->text)) +
                            ",\"heading\":" + (heading ? "true" : "false") + "}";
                }
            }
        }
        status.chronicles[static_cast<size_t>(house)] = json + "]";
    }
}

}  // namespace

GameStatus readGameStatus(const std::string& statePath, bool chronicles) {
    GameStatus status;
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    // The second check runs once the file has been read, and its text becomes the error; an empty
    // text means no problem. On either failure the status goes back with readable still false.
    if (!readStateFile(statePath, *game, layout, status.error) ||
        !(status.error = yearFieldsProblem(layout)).empty()) {
        return status;
    }
    status.readable = true;
    const TurnRecord turns = readTurnRecord(layout);
    const YearRecord year = readYearRecord(layout);
    const Gate gate = gateOf(layout);
    status.ended = gate == Gate::ended;
    status.yearDue = gate == Gate::yearDue;
    // Outside the orders phase, or with no house due, due and deadline stay 0, which Hub::refresh
    // takes as no turn to start and no deadline to pass.
    if (gate == Gate::orders) {
        status.due = dueHouse(*game, turns);
        if (status.due != 0) status.deadline = turnDeadline(turns);
    }
    std::string json = "{\"year\":" + std::to_string(year.gameYear) +
                       ",\"lastYear\":" + std::to_string(year.yearLimit) +
                       ",\"ended\":" + (status.ended ? "true" : "false") +
                       ",\"yearDue\":" + (status.yearDue ? "true" : "false") +
                       ",\"due\":" + std::to_string(status.due) +
                       ",\"deadline\":" + std::to_string(status.deadline) + ",\"houses\":[";
    for (int house = 1; house <= housesInPlay(*game); ++house) {
        const auto h = static_cast<size_t>(house);
        if (house > 1) json += ",";
        json += "{\"house\":" + std::to_string(house) +
                ",\"name\":" + jsonString(houseNameText(*game, house)) +
                ",\"player\":" + (game->houseControl[h] != 0 ? "true" : "false") +
                ",\"fallen\":" + (game->standing[h] < 1 ? "true" : "false") +
                ",\"total\":" + std::to_string(game->houseTotal[h]) +
                ",\"strength\":" + std::to_string(game->houseStrength[h]) +
                ",\"fief\":" + std::to_string(game->fief[h]) + "}";
    }
    status.json = json + "]}";
    if (chronicles) readChronicles(statePath, housesInPlay(*game), status);
    return status;
}

}  // namespace seneschal
