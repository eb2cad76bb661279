#include "app/YearPlay.h"

#include "app/HouseTurns.h"
#include "app/Installation.h"
#include "app/LateTurns.h"
#include "app/YearBook.h"
#include "app/YearChart.h"
#include "platform/FileIo.h"
#include "state/YearFields.h"
#include "year/Chronicle.h"
#include "year/GameEnd.h"
#include "year/News.h"
#include "year/Soundness.h"

namespace seneschal {

namespace {

std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The year put in the record of the years beside the state. A record that
// cannot be read starts afresh (the old one stays as its .bak); one that
// cannot be written is told: the game goes on without it.
void keepTheYear(const std::string& gameState, YearPlayed& played, const GameState& before,
                 const GameState& after, const YearEvents& events, const YearRecord& year) {
    YearBook& book = *played.book;
    std::string error;
    if (!readYearBook(gameState, book, error)) {
        played.report +=
            "\n" + error +
            "; the record of the years starts afresh with this year, the old one kept as " +
            yearBookPathFor(gameState) + ".bak.";
    }
    recordYear(book, played.gameYear, before, after, events);
    // Every house's chronicle, the computer houses' too: all of it is read once the game has ended.
    std::vector<std::string> lines;
    for (int h = 1; h <= after.houseCount; ++h) {
        lines.clear();
        tellYear(before, after, events, year.pactOffer, played.gameYear, h, kLinesPerHouseYear,
                 lines);
        for (std::string& line : lines)
            book.chronicle.push_back({played.gameYear, h, std::move(line)});
    }
    trimYearBook(book);
    if (!writeYearBook(gameState, book, error)) {
        played.report += "\nThe record of the years could not be written: " + error + ".";
    }
    // The end's chart, kept beside the state as a picture of every house's years.
    if (played.ended && !writeYearChart(gameState, after, book, error)) {
        played.report += "\nThe chart of the years could not be written: " + error + ".";
    }
}

}  // namespace

std::string yearSummary(int gameYear, const News& news) {
    int captures = 0;
    int shots = 0;
    int holdings = 0;
    for (int i = 0; i < news.count; ++i) {
        const int kind = news.items[i].dispatchKind;
        captures += kind == kDispatchCapture ? 1 : 0;
        shots += kind == kDispatchShot ? 1 : 0;
        holdings += kind == kDispatchHolding ? 1 : 0;
    }
    return "Year " + std::to_string(gameYear) + " is played out: " + std::to_string(captures) +
           " captured, " + std::to_string(shots) + " shot, " +
           counted(holdings, "holding taken.", "holdings taken.");
}

bool loadYearState(const std::string& statePath, YearMachine& m, StateFileLayout& layout,
                   std::string& error) {
    if (!readStateFile(statePath, *m.game, layout, error) ||
        !(error = yearFieldsProblem(layout)).empty()) {
        error = statePath + ": " + error;
        return false;
    }
    return true;
}

bool playYearOnState(YearMachine& m, StateFileLayout& layout, const std::string& statePath,
                     const std::string& gameState, uint32_t seed, YearPlayed& played,
                     std::string& error) {
    YearRecord year = readYearRecord(layout);
    if (year.phaseDue == PhaseDue::orders && year.present) {
        // The year before this one has been played out, or the game has just begun.
        error = "the orders of year " + std::to_string(year.gameYear) +
                " are not given yet: it is the houses' turn to give their orders (start " +
                commandFor("seneschal") + " " + shellWord(statePath) + ")";
        return false;
    }
    if (year.phaseDue == PhaseDue::ended) {
        error = "the game has ended; start a new one with " + commandFor("seneschal-state") +
                " new -o game.state";
        return false;
    }
    if (const std::string problem = unsoundness(*m.game); !problem.empty()) {
        error = statePath + ": the year cannot be played on this state: " + problem;
        return false;
    }

    played.gameYear = year.gameYear;
    const auto before = std::make_unique<GameState>(*m.game);
    const Outcome outcome = runYear(m, year, seed);
    played.ended = outcome != Outcome::goesOn;
    played.report = played.ended ? finalStandings(*m.game, year, outcome)
                                 : yearSummary(played.gameYear, *m.news);
    writeYearRecord(layout, year);
    // The turns of this year that were not taken in time are told with it,
    // and next year's first turn runs from now.
    for (const std::string& line : takeLateTurnsNews(*m.game, layout)) played.report += "\n" + line;
    if (TurnRecord turns = readTurnRecord(layout); turns.byHouse) {
        turns.turnSince = timeNow();
        writeTurnRecord(layout, turns);
    }

    // The news first and the state last: until the state is replaced it still
    // says that its year is due, and a year cut off is played again whole.
    std::string text;
    formatNews(*m.news, text);
    // The news belongs in the game directory, the state's own: a new file
    // there, renamed over the name msg.dat itself, never written through a
    // link that stands at that name.
    const std::string newsPath = splitPath(gameState).directory + "/msg.dat";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!writeFileAtomically(newsPath, {bytes, text.size()}, error, Backup::none, Links::refuse)) {
        error = newsPath + ": " + error;
        return false;
    }
    if (!writeStateFile(statePath, *m.game, layout, error)) {
        error = statePath + ": " + error;
        return false;
    }
    keepTheYear(gameState, played, *before, *m.game, m.work->events, year);
    if (const TurnRecord turns = readTurnRecord(layout); turns.byHouse && !played.ended) {
        played.houseDue = dueHouse(*m.game, turns);
        if (played.houseDue != 0) {
            played.turnComes = turnComesMessage(*m.game, played.houseDue, statePath);
        }
    }
    return true;
}

}  // namespace seneschal
