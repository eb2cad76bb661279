// Reading a state file whole, and writing one atomically with the previous one
// kept beside it as <state>.bak (see platform/FileIo.h for how).
#include "platform/FileIo.h"
#include "state/StateFile.h"

namespace seneschal {

namespace {

// Far beyond any state this game makes; a larger file is not a state file.
constexpr size_t kMaxStateFileSize = size_t{64} * 1024 * 1024;

}  // namespace

bool readStateFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    // The state may be a link: a game kept in a shared folder.
    return readWholeFile(path, kMaxStateFileSize, Links::follow, bytes, error);
}

bool readStateFile(const std::string& path, GameState& game, StateFileLayout& layout,
                   std::string& error) {
    std::vector<uint8_t> bytes;
    return readStateFileBytes(path, bytes, error) && decodeState(bytes, game, layout, error);
}

bool writeStateFile(const std::string& path, const GameState& game, const StateFileLayout& layout,
                    std::string& error) {
    return writeFileAtomically(path, encodeState(game, layout), error, Backup::keep);
}

}  // namespace seneschal
