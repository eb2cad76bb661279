// seneschal-serve: the game server, started as seneschal serve.
#include <cstdio>
#include <exception>

#include "app/Options.h"
#include "server/ServeCommand.h"

int main(int argc, char** argv) {
    try {
        return seneschal::runServe(argc, argv);
    } catch (const std::exception& x) {
        std::fprintf(stderr, "seneschal serve: stopped on an unexpected error: %s\n", x.what());
    }
    return seneschal::kExitBadFile;
}
