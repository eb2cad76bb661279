// seneschal-year (also yup and yeval): the year program of the feudal-houses game.
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "app/YearProgram.h"

int main(int argc, char** argv) {
    using namespace seneschal;
    std::string error;
    const auto options = parseYearOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "seneschal-year: %s\n%s", error.c_str(), kYearUsage);
        return kExitUsage;
    }
    return runYearProgram(*options);
}
