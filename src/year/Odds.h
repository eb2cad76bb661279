// The chance that an attack succeeds, as the fights of the year decide it:
// each side's count multiplied by its own random factor from 0.5 to 1.5, the
// attacker winning when its count is the greater.
#pragma once

#include <algorithm>

namespace seneschal {

// The chance, 0 to 1, that attack x (0.5 + u) beats defence x (0.5 + w) for u
// and w drawn evenly from [0, 1).
[[nodiscard]] constexpr float winChance(float attack, float defence) {
    if (attack <= 0.0F) return 0.0F;
    if (defence <= 0.0F) return 1.0F;
    // With t = 0.5 + w, the attacker wins for u > r t - 0.5 (r = defence /
    // attack), a share clamp(1.5 - r t, 0, 1) of the draws of u: integrated
    // over t from 0.5 to 1.5.
    const float r = defence / attack;
    const float full = std::clamp(0.5F / r, 0.5F, 1.5F);  // below it the attacker always wins
    const float none = std::clamp(1.5F / r, 0.5F, 1.5F);  // above it never
    const float always = full - 0.5F;
    const float sometimes = 1.5F * (none - full) - 0.5F * r * (none * none - full * full);
    return std::clamp(always + sometimes, 0.0F, 1.0F);
}

}  // namespace seneschal
