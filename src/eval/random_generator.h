#pragma once

#include <cstdint>

namespace kurvo::eval {

// VBScript's Rnd: a 24-bit linear congruential generator with its start seed.
class RandomGenerator {
public:
    // Rnd(n): the next number; n < 0 first reseeds from n's bits, n = 0 repeats the last.
    float next(double n);
    float next() { return next(1.0); }

private:
    std::uint32_t seed_ = 0x50000;
};

} // namespace kurvo::eval
