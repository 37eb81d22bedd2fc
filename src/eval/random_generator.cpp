/*
 * Steps a 24-bit linear congruential seed and divides it by 2^24, so results lie in [0, 1).
 */
#include "eval/random_generator.h"

#include <bit>

namespace kurvo::eval {

float RandomGenerator::next(double n)
{
    constexpr float kModulus = 16777216.0f;
    if (n == 0.0)
        return static_cast<float>(seed_) / kModulus;
    if (n < 0.0) {
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(n));
        // Adds the float's bits shifted right by 24 to them and keeps the low 24 bits as the new
        // seed.
        seed_ = (bits + (bits >> 24)) & 0xFFFFFFu;
    }
    seed_ = (seed_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return static_cast<float>(seed_) / kModulus;
}

} // namespace kurvo::eval
