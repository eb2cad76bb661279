// seneschal-year (also yup and yeval): the year program of the feudal-houses game.
#include <csignal>
#include <cstdio>
#include <string>

#include "app/LeakCheck.h"
#include "app/Options.h"
#include "app/YearProgram.h"

int main(int argc, char** argv) {
    using namespace seneschal;
    // A file grown past the shell's limit (ulimit -f) is a write that fails,
    // said like a full disk, not a signal that kills the year with its
    // temporary file left; an output that nobody reads (| true) is no reason
    // to stop either: the year is the state and msg.dat, the report only a word.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    std::string error;
    const auto options = parseYearOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "seneschal-year: %s\n%s", error.c_str(), kYearUsage);
        return kExitUsage;
    }
    return runYearProgram(*options);
}
