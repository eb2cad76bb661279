#include "app/Live.h"

#include <cstdio>

namespace seneschal {

int runLive(const Options&) {
    std::fprintf(stderr, "seneschal: this build has no terminal front end yet; use --headless\n");
    return kExitUsage;
}

int runDemo(const Options& options) { return runLive(options); }

}  // namespace seneschal
