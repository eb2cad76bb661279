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
    // The state may be a link (a game kept in a shared folder), when it is
    // one that may be followed; what it leads to is read, and never a link
    // swapped in since.
    const std::string target = resolveLinks(path, error);
    return !target.empty() && readWholeFile(target, kMaxStateFileSize, Links::refuse, bytes, error);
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

bool prepareStateSave(const std::string& path, const GameState& game, const StateFileLayout& layout,
                      StateSave& save, std::string& error) {
    if (!prepareAtomicWrite(path, save.where, error)) return false;
    // The state keeps its size while the phase runs; the room to spare is for
    // the fields the hand-over marks.
    constexpr size_t kSpare = 4096;
    encodeStateInto(save.bytes, game, layout);
    save.bytes.reserve(save.bytes.size() + kSpare);
    return true;
}

bool writeStateFile(StateSave& save, const GameState& game, const StateFileLayout& layout,
                    std::string& error) {
    encodeStateInto(save.bytes, game, layout);
    return writeFileAtomically(save.where, save.bytes, error, Backup::keep);
}

}  // namespace seneschal
