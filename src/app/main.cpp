// seneschal: the orders phase of the feudal-houses game.
#include <cstdio>
#include <string>

#include "app/Headless.h"
#include "app/Live.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    using namespace seneschal;
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "seneschal: %s\n%s", error.c_str(), kUsage);
        return kExitUsage;
    }
    switch (options->mode) {
        case Mode::help:
            std::fputs(kUsage, stdout);
            return kExitOk;
        case Mode::version:
            std::printf("seneschal %s\n", SENESCHAL_VERSION);
            return kExitOk;
        case Mode::headless:
            return runHeadless(*options);
        case Mode::demo:
            return runDemo(*options);
        case Mode::play:
            return runLive(*options);
    }
    return kExitUsage;
}
