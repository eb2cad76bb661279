/*
 * Advances a 64-bit state by a multiply and an add, and scrambles the state from before that step
 * into each 32-bit result.
 */
#include "platform/Random.h"

namespace seneschal {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

void Random::seed(uint32_t seed) {
    state_ = 0;
    (void)next32();
    state_ += seed;
    (void)next32();
}

uint32_t Random::next32() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<uint32_t>(old >> 59U);
    // The mask turns a shift by 32, undefined when rot is 0, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

float Random::draw() {
    return static_cast<float>(next32() >> 8U) * (1.0F / 16777216.0F);
}

}  // namespace seneschal
