// seneschal-host: a player's way to their own house's turn in a game on a
// shared host, installed setgid for the games group (app/SharedHost.h).
#include "app/LeakCheck.h"
#include "app/SharedHost.h"

int main(int argc, char** argv) {
    return seneschal::runSharedHost(argc, argv);
}
