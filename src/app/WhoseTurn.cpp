/*
 * Lets overdue turns go by in the state file, then reads it and reports whose move it waits for.
 * The gate read from the file's fields picks the answer: the end message, the command for a due
 * year, or the command for the due orders. Only a game played by house whose year is due goes
 * further and passes control to the next phase's program.
 */
#include "app/WhoseTurn.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/Handover.h"
#include "app/HouseTurns.h"
#include "app/Installation.h"
#include "app/LateTurns.h"
#include "app/YearGate.h"
#include "phase/Driver.h"
#include "state/StateFile.h"
#include "state/TurnFields.h"
#include "state/YearFields.h"

namespace seneschal {

int runWhoseTurn(const Options& options) {
    const std::string& path = options.statePath;
    std::string error;
    // This comes before the read because it works on the file itself; a state loaded earlier would
    // still show a turn that has since gone by.
    if (!settleDeadlinesOf(path, error)) {
        std::fprintf(stderr, "seneschal: %s\n", error.c_str());
        return kExitBadFile;
    }
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    if (!readStateFile(path, *game, layout, error) ||
        !(error = yearFieldsProblem(layout)).empty()) {
        std::fprintf(stderr, "seneschal: %s: %s\n", path.c_str(), error.c_str());
        return kExitBadFile;
    }
    const TurnRecord turns = readTurnRecord(layout);
    switch (gateOf(layout)) {
        case Gate::ended:
            std::printf("%s\n", endedMessage(path, *game, layout).c_str());
            return kExitOk;
        case Gate::yearDue:
            if (!turns.byHouse) {
                std::printf("The orders of %s are given; its year is due: %s %s\n", path.c_str(),
                            commandFor("seneschal-year").c_str(), shellWord(path).c_str());
                return kExitOk;
            }
            // The last orders are in: nobody else would start the year.
            std::printf("%s\n", yearDueMessage(path, layout).c_str());
            // Output is flushed first so that the message is not lost or delayed when another
            // program takes over.
            std::fflush(nullptr);
            handOver(nextPhaseProgram(*game), path, error);
            // Reached only when handOver came back, which means the next program did not start.
            std::fprintf(stderr, "seneschal: %s\n", error.c_str());
            return kExitNoNextProgram;
        case Gate::orders:
            break;
    }
    const int due = dueHouse(*game, turns);
    if (!turns.byHouse || due == 0) {
        std::printf("The orders of %s are due, at one sitting: %s %s\n", path.c_str(),
                    commandFor("seneschal").c_str(), shellWord(path).c_str());
        return kExitOk;
    }
    std::string said = houseNameText(*game, due) + "'s turn (house " + std::to_string(due) +
                       ") in " + path + ": " + commandFor("seneschal") + " --house " +
                       std::to_string(due) + " " + shellWord(path);
    // A deadline of 0 stands for none, so the second sentence is left out.
    if (const int64_t deadline = turnDeadline(turns); deadline != 0) {
        said += "\nIt is to be taken by " + utcTimeText(deadline) + ", or " +
                (turns.lateTurn == LateTurn::skipped ? "it is skipped." : "the computer takes it.");
    }
    std::printf("%s\n", said.c_str());
    return kExitOk;
}

}  // namespace seneschal
