// The state file: the GameState as it travels between the phase programs
// (docs/state-format.md). Fields of other phases are kept as raw bytes in their
// place, so that a state loaded and saved unchanged gives back the same file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileIo.h"
#include "state/GameState.h"

namespace seneschal {

// Field types of the file.
inline constexpr uint8_t kNumbersType = 1;  // little-endian int16 values
inline constexpr uint8_t kTextsType = 2;    // texts of a length byte and code page 437 bytes
inline constexpr int kMaxFieldNameLength = 32;

// The order of the fields in the file and the bytes of the ones this phase does
// not know. Built when a file is read; a state made from scratch has an empty
// layout and is written with the known fields in their documented order.
struct StateFileLayout {
    struct Field {
        std::string name;
        bool known = false;
        // For a field of another phase: its type, count and data bytes as read.
        uint8_t type = kNumbersType;
        uint32_t count = 0;
        std::vector<uint8_t> data;
    };
    std::vector<Field> fields;
};

// Whether a name may stand in a state file: 1..32 of A-Z, a-z, 0-9 and _.
[[nodiscard]] bool validFieldName(std::string_view name);

// The CRC-32 (zlib's polynomial) of bytes, as the file's last four bytes hold it
// for every byte before them.
[[nodiscard]] uint32_t stateCrc(std::span<const uint8_t> bytes);

// Decodes and checks a state; on refusal error is one line naming the problem
// (the field, and the cell for a map layer) and nothing else is changed.
bool decodeState(std::span<const uint8_t> bytes, GameState& game, StateFileLayout& layout,
                 std::string& error);
std::vector<uint8_t> encodeState(const GameState& game, const StateFileLayout& layout);
// The same into out, which takes no memory when it has room for the bytes.
void encodeStateInto(std::vector<uint8_t>& out, const GameState& game,
                     const StateFileLayout& layout);

// The bytes of the state file at path (a link to one is followed), refused
// when it is not a regular file or larger than any state.
bool readStateFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
bool readStateFile(const std::string& path, GameState& game, StateFileLayout& layout,
                   std::string& error);
// Atomic, with the previous file kept as path + ".bak"; a path that is a
// symbolic link is written where it points, and stays a link
// (writeFileAtomically of platform/FileIo.h). On failure the target is as it
// was and no temporary file is left.
bool writeStateFile(const std::string& path, const GameState& game, const StateFileLayout& layout,
                    std::string& error);

// A save made ready before the phase: where the state goes (its links
// followed, the temporary and backup names) and room for its bytes, so that
// writing it at the hand-over takes no memory.
struct StateSave {
    AtomicWrite where;
    std::vector<uint8_t> bytes;
};
bool prepareStateSave(const std::string& path, const GameState& game, const StateFileLayout& layout,
                      StateSave& save, std::string& error);
// writeStateFile, to the place and with the room made ready.
bool writeStateFile(StateSave& save, const GameState& game, const StateFileLayout& layout,
                    std::string& error);

}  // namespace seneschal
