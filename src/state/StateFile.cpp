#include "state/StateFile.h"

namespace seneschal {

bool decodeState(std::span<const uint8_t>, GameState&, StateFileLayout&, std::string& error) {
    error = "state files cannot be read yet";
    return false;
}

std::vector<uint8_t> encodeState(const GameState&, const StateFileLayout&) { return {}; }

bool readStateFile(const std::string&, GameState&, StateFileLayout&, std::string& error) {
    error = "state files cannot be read yet";
    return false;
}

bool writeStateFile(const std::string&, const GameState&, const StateFileLayout&,
                    std::string& error) {
    error = "state files cannot be written yet";
    return false;
}

}  // namespace seneschal
