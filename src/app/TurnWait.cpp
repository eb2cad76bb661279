#include "app/TurnWait.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/HouseTurns.h"
#include "app/Installation.h"
#include "app/LateTurns.h"
#include "app/YearGate.h"
#include "state/StateFile.h"
#include "state/TurnFields.h"
#include "state/YearFields.h"

namespace seneschal {

namespace {

// How often the state is looked at while waiting, and how often a turn past
// its deadline is passed on (as seneschal --whose-turn does from cron).
constexpr unsigned kLookEveryMicroseconds = 1'000'000;
constexpr int kLooksToSettle = 30;

// What the state says, read without the game's lock: a turn being played
// writes the state whole, by rename, so that a read sees one state or the next.
struct Look {
    bool readable = false;
    std::string problem;
    Gate gate = Gate::orders;
    int due = 0;       // the house whose turn it is, 0 at one sitting
    std::string said;  // what the player is told while waiting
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
            l.said = "The orders of " + path + " are all given and its year is due (" +
                     commandFor("seneschal") + " --whose-turn " + shellWord(path) + " plays it)" +
                     tail;
            return l;
        case Gate::orders:
            break;
    }
    l.due = dueHouse(*game, turns);
    if (l.due == house) return l;
    l.said = "Waiting for " + houseNameText(*game, l.due) + "'s turn (house " +
             std::to_string(l.due) + ") in " + path;
    if (const int64_t deadline = turnDeadline(turns); deadline != 0) {
        l.said += ", to be taken by " + utcTimeText(deadline);
    }
    l.said += tail;
    return l;
}

}  // namespace

int waitForTurns(const Options& options, const std::function<int()>& playTurn) {
    const std::string& path = options.statePath;
    const int house = *options.house;
    std::string told;
    for (int looks = 0;; ++looks) {
        std::string error;
        // A turn past its deadline goes by, as it would for a host's cron.
        if (looks % kLooksToSettle == 0 && !settleDeadlinesOf(path, error)) {
            std::fprintf(stderr, "seneschal: %s\n", error.c_str());
            return kExitBadFile;
        }
        const Look now = look(path, house);
        if (!now.readable) {
            std::fprintf(stderr, "seneschal: %s\n", now.problem.c_str());
            return kExitBadFile;
        }
        if (now.gate == Gate::ended) {
            if (told != now.said) std::printf("%s\n", now.said.c_str());
            return kExitOk;
        }
        if (now.gate == Gate::orders && now.due == house) {
            std::printf("\a");  // the player may be looking elsewhere
            std::fflush(stdout);
            const int status = playTurn();
            // Another program took the turn first: wait on.
            if (status == kExitNotThisTurn) continue;
            if (status != kExitOk) return status;
            // A turn left unfinished (its orders kept) is still due: the
            // player has left, and is not called back at once.
            const Look after = look(path, house);
            if (after.readable && after.gate == Gate::orders && after.due == house) return status;
            told.clear();
            continue;
        }
        if (told != now.said) {
            std::printf("%s\n", now.said.c_str());
            std::fflush(stdout);
            told = now.said;
        }
        ::usleep(kLookEveryMicroseconds);
    }
}

}  // namespace seneschal
