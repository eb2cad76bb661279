// The state file: the GameState as it travels between the phase programs
// (docs/state-format.md). Fields of other phases are kept as raw bytes in their
// place, so that a state loaded and saved unchanged gives back the same file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "state/GameState.h"

namespace seneschal {

// The order of the fields in the file and the bytes of the ones this phase does
// not know. Built when a file is read; a state made from scratch has an empty
// layout and is written with the known fields in their documented order.
struct StateFileLayout {
    struct Field {
        std::string name;
        bool known = false;
        std::vector<uint8_t> raw;  // the whole field as read, for unknown ones
    };
    std::vector<Field> fields;
};

// Decodes and checks a state; on refusal error is one line naming the problem
// (the field, and the cell for a map layer) and nothing else is changed.
bool decodeState(std::span<const uint8_t> bytes, GameState& game, StateFileLayout& layout,
                 std::string& error);
std::vector<uint8_t> encodeState(const GameState& game, const StateFileLayout& layout);

bool readStateFile(const std::string& path, GameState& game, StateFileLayout& layout,
                   std::string& error);
// Atomic: a temporary file in the same directory, flushed, then renamed over
// the target; the previous file is kept as path + ".bak".
bool writeStateFile(const std::string& path, const GameState& game,
                    const StateFileLayout& layout, std::string& error);

}  // namespace seneschal
