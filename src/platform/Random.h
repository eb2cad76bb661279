// The game's own small random generator (PCG32), so that the same seed gives the
// same game on every machine and standard library; replays rely on it.
#pragma once

#include <cstdint>

namespace seneschal {

class Random {
  public:
    void seed(uint32_t seed);
    // A uniform float in [0, 1) made from 24 random bits.
    [[nodiscard]] float draw();
    [[nodiscard]] uint32_t next32();

  private:
    uint64_t state_ = 0;
};

}  // namespace seneschal
