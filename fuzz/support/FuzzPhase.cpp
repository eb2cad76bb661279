/*
 * Gives the fuzz targets a temporary directory, files written into it and a small starting world.
 * The file writer asks for the directory itself, so whichever call comes first creates it and the
 * rest of the process shares it.
 */
#include "support/FuzzPhase.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "state/NewWorld.h"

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
    // A write may take only part of the bytes, so each turn goes on from done; empty input leaves
    // an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

GameState smallGame() {
    static constexpr std::string_view names[] = {"Anjou", "Blois"};
    GameState g = emptyWorld(10, 12, names, 1000, 4);
    for (int h = 1; h <= 2; ++h) (void)placeVassal(g, h, 3, 2 * h, 3 * h);
    return g;
}

}  // namespace seneschal::fuzz
