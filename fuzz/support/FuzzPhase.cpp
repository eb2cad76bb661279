#include "support/FuzzPhase.h"

#include "state/NewWorld.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace seneschal::fuzz {

const std::string& gameDirectory() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/seneschal-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return dir;
}

void writeGameFile(const char* name, std::span<const uint8_t> bytes) {
    const std::string path = gameDirectory() + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

GameState smallGame() {
    GameState g;
    g.mapRows = 10;
    g.mapCols = 12;
    g.houseCount = 2;
    g.difficulty = 4;
    g.nextUnusedSlot = 3;
    g.recruitCost = kUsualRecruitCost;
    const char* names[] = {"", "Anjou", "Blois"};
    for (int h = 1; h <= 2; ++h) {
        g.houseName[h].assign(names[h]);
        g.houseControl[h] = 1;
        g.standing[h] = static_cast<int16_t>(h);
        g.ducats[h] = 1000;
        g.vassals.house[h] = static_cast<int16_t>(h);
    }
    for (int h = 1; h <= 2; ++h) (void)placeVassal(g, h, 3, 2 * h, 3 * h);
    return g;
}

}  // namespace seneschal::fuzz
