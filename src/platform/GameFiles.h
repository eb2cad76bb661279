// The two game files that the phase reads from the game directory: the
// dispatch file "msg.dat" and the help image "helpc.bld". Plain reads into the
// caller's buffers, so that nothing is allocated while the phase runs. Either
// may be a link to a file elsewhere, but only a regular file is read: a FIFO
// or a device in its place is never opened for reading and cannot block.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/FileIo.h"

namespace seneschal {

class GameFiles {
  public:
    // The game directory; an empty one is the current directory.
    explicit GameFiles(std::string_view directory = {});
    ~GameFiles();
    GameFiles(const GameFiles&) = delete;
    GameFiles& operator=(const GameFiles&) = delete;

    // Closes any open dispatch file and opens "msg.dat"; false when it cannot
    // be opened or is not a regular file.
    bool openDispatchFile();
    void closeDispatchFile();
    [[nodiscard]] bool dispatchFileOpen() const { return dispatchFd_ >= 0; }
    // Reads up to size bytes of the open dispatch file: the count, 0 at its
    // end, -1 on an error or when no file is open.
    long readDispatchFile(char* buffer, long size);

    // Where an installed game keeps its own help file, looked in when the
    // game directory has none. Once set (even to an empty directory: nothing
    // installed), a help file found in neither place is no fault.
    void setHelpFallback(std::string_view directory);

    // Reads "helpc.bld" into buffer: the count read, -1 when it cannot be
    // read or is not a regular file, or kNoHelpFile when there is none and
    // that is no fault (see setHelpFallback). longer is set when the file
    // holds more than size bytes.
    long readHelpFile(uint8_t* buffer, long size, bool& longer);
    static constexpr long kNoHelpFile = -2;

    // Why the last of the two files asked for could not be opened.
    [[nodiscard]] FileFault::Kind lastFault() const { return lastFault_; }

  private:
    bool pathOf(const char* name, std::array<char, 4096>& out) const;
    long readHelpFileAt(const std::array<char, 4096>& path, uint8_t* buffer, long size,
                        bool& longer);

    std::array<char, 4096> directory_{};
    std::array<char, 4096> helpFallback_{};
    bool hasHelpFallback_ = false;
    int dispatchFd_ = -1;
    FileFault::Kind lastFault_ = FileFault::Kind::none;
};

}  // namespace seneschal
