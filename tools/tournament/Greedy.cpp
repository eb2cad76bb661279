// placeholder
#include "tournament/Desk.h"
#include "tournament/Players.h"
namespace seneschal::tournament {
void playGreedy(Desk& desk) {
    playOutward(desk);
}
}  // namespace seneschal::tournament
