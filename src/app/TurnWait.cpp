#include "app/TurnWait.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/HouseTurns.h"
#include "app/Installation.h"
#include "app/LateTurns.h"
#include "app/YearBook.h"
#include "app/YearGate.h"
#include "platform/Cp437.h"
#include "state/StateFile.h"
#include "state/TurnFields.h"
#include "state/YearFields.h"

namespace seneschal {

namespace {

// How often the state is looked at while waiting, and how often a turn past
// its deadline is passed on (as seneschal --whose-turn does from cron).
constexpr int kLookEveryMilliseconds = 1000;
constexpr int kLooksToSettle = 30;

// What the state says, read without the game's lock: a turn being played
// writes the state whole, by rename, so that a read sees one state or the next.
struct Look {
    bool readable = false;
    bool givesOrders = true;  // the house is a player's, in the game
    bool late = false;        // the turn due is past its deadline
    std::string problem;
    Gate gate = Gate::orders;
    int due = 0;  // the house whose turn it is, 0 at one sitting
    int gameYear = 0;
    std::string said;     // what the player is told while waiting
    std::string heading;  // the same in a few words, for a window's title
};

Look look(const std::string& path, int house) {
    Look l;
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    if (!readStateFile(path, *game, layout, l.problem) ||
        !(l.problem = yearFieldsProblem(layout)).empty()) {
        l.problem = path + ": " + l.problem;
        return l;
    }
    l.readable = true;
    l.gate = gateOf(layout);
    l.gameYear = readYearRecord(layout).gameYear;
    const TurnRecord turns = readTurnRecord(layout);
    if (!turns.byHouse) {
        l.problem = path + " is played at one sitting, not by house: there is no turn to wait for";
        l.readable = false;
        return l;
    }
    const std::string mine = houseNameText(*game, house);
    const std::string tail =
        "; " + mine + "'s turn is played here when it comes (Ctrl-C stops waiting).";
    switch (l.gate) {
        case Gate::ended:
            l.said = endedMessage(path, *game, layout);
            return l;
        case Gate::yearDue:
            l.heading = "waiting for the year to be played";
            l.said = "The orders of " + path + " are all given and its year is due (" +
                     commandFor("seneschal") + " --whose-turn " + shellWord(path) + " plays it)" +
                     tail;
            return l;
        case Gate::orders:
            break;
    }
    if (!takesOrdersTurn(*game, house)) {
        // A computer's house, one beyond the game's, or one that has fallen.
        l.givesOrders = false;
        l.problem = "house " + std::to_string(house) + " of " + path +
                    " gives no orders (no player leads it, or it has fallen): there is no turn "
                    "of its to wait for";
        return l;
    }
    l.due = dueHouse(*game, turns);
    l.late = turnDeadline(turns) != 0 && timeNow() >= turnDeadline(turns);
    if (l.due == house) return l;
    const std::string whose =
        houseNameText(*game, l.due) + "'s turn (house " + std::to_string(l.due) + ")";
    std::string by;
    if (const int64_t deadline = turnDeadline(turns); deadline != 0) {
        by = ", to be taken by " + utcTimeText(deadline);
    }
    l.heading = "waiting for " + whose + by;
    l.said = "Waiting for " + whose + " in " + path + by + tail;
    return l;
}

// The house's chronicle of the newest year played, once: what the waiting
// page of a game in a browser tells, for a terminal. Nothing when the record
// of the years is not there or not readable (the game goes on without it).
void tellNews(const std::string& path, int house, int& toldYear) {
    YearBook book;
    std::string error;
    if (!readYearBook(path, book, error)) return;
    const std::vector<const ChronicleLine*> lines = chronicleOf(book, house);
    if (lines.empty() || lines.back()->gameYear <= toldYear) return;
    toldYear = lines.back()->gameYear;
    for (const ChronicleLine* line : lines) {
        if (line->gameYear != toldYear) continue;
        const bool heading = line->text == "Year " + std::to_string(toldYear);
        std::printf("%s%s\n", heading ? "" : "  ", utf8OfCp437(line->text).c_str());
    }
    std::fflush(stdout);
}

}  // namespace

int waitForTurns(const Options& options, const std::function<int()>& playTurn, WaitingSeat& seat) {
    const std::string& path = options.statePath;
    const int house = *options.house;
    std::string told;
    int seenYear = 0;
    int toldYear = 0;
    for (int looks = 0;; ++looks) {
        Look now = look(path, house);
        // A turn past its deadline goes by, as it would for a host's cron;
        // the game's lock is taken for it only then, now and again.
        if (now.late && looks % kLooksToSettle == 0) {
            std::string error;
            if (!settleDeadlinesOf(path, error)) {
                std::fprintf(stderr, "seneschal: %s\n", error.c_str());
                return kExitBadFile;
            }
            now = look(path, house);
        }
        if (!now.readable) {
            std::fprintf(stderr, "seneschal: %s\n", now.problem.c_str());
            return kExitBadFile;
        }
        if (!now.givesOrders) {
            tellNews(path, house, toldYear);
            std::fprintf(stderr, "seneschal: %s\n", now.problem.c_str());
            return kExitNotThisTurn;
        }
        if (now.gate == Gate::ended) {
            tellNews(path, house, toldYear);
            if (told != now.said) std::printf("%s\n", now.said.c_str());
            return kExitOk;
        }
        if (now.gate == Gate::orders && now.due == house) {
            // The player may be looking elsewhere; --quiet is no sound at all.
            if (!options.quiet) std::printf("\a");
            std::fflush(stdout);
            // The turn itself tells the news of the years before it.
            seenYear = now.gameYear;
            toldYear = std::max(toldYear, now.gameYear - 1);
            const int status = playTurn();
            if (status == kExitNotThisTurn) {
                // Another program took the turn first: wait on.
                if (!seat.idle(kLookEveryMilliseconds)) return kExitWindowClosed;
                continue;
            }
            if (status != kExitOk) return status;
            // The player has left when the turn is still due (left
            // unfinished, its orders kept: not called back at once); the wait
            // is over too when the turn's year ended the game, which the seat
            // has told. (A house due again after its own year, the only
            // player's, goes on in the same session.)
            const Look after = look(path, house);
            if (after.readable && after.gate == Gate::ended) return status;
            if (after.readable && after.gate == Gate::orders && after.due == house) return status;
            told.clear();
            continue;
        }
        if (now.gameYear != seenYear) {
            seenYear = now.gameYear;
            tellNews(path, house, toldYear);
        }
        if (told != now.said) {
            std::printf("%s\n", now.said.c_str());
            std::fflush(stdout);
            if (!seat.showWaiting(now.heading)) return kExitUsage;
            told = now.said;
        }
        if (!seat.idle(kLookEveryMilliseconds)) return kExitWindowClosed;
    }
}

}  // namespace seneschal
