#pragma once

#include <cstdint>
#include <cstring>

namespace Wexel::Audio::DSP::Algorithm {

// Tiny values are flushed by testing the exponent bits, never by comparing magnitudes: the test
// costs one mask and cannot be fooled by a NaN. Every filter flushes what it writes and what it
// feeds back through these two.

// A single-precision value whose exponent bits are all zero (a zero of either sign or a
// denormal) becomes +0.0.
inline float FlushDenormal(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7F800000u) == 0 ? 0.0f : value;
}

// A double whose ten upper exponent bits are all zero (a magnitude below 2^-1021, denormals and
// zeros of either sign included) becomes +0.0. The margin above the denormal range keeps states
// that are about to sink into it from doing so on their next multiplication.
inline double FlushDenormal(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7FE0000000000000ull) == 0 ? 0.0 : value;
}

} // namespace Wexel::Audio::DSP::Algorithm
