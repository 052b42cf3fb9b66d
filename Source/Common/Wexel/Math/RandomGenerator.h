#pragma once

#include <cstdint>

namespace Wexel::Math {

// The framework's pseudo-random source: a 32-bit Mersenne Twister (MT19937) seeded from the clock,
// with draws scaled into a caller's range. It needs no heap memory, so it is often a local
// variable; one generator serves one thread at a time.
class CRandomGenerator {
public:
    CRandomGenerator();

    void Seed(std::uint32_t seed);
    void SeedFromTime();

    std::uint32_t GetRandomWord();
    // min + word mod (max - min); an empty range (max equal to min) gives min.
    std::uint32_t GetRandomInt(std::uint32_t min, std::uint32_t max);
    // In [min, max], computed in single precision, where the largest words round up to max.
    float GetRandomFloat(float min, float max);
    // In [min, max], both ends reachable.
    double GetRandom(double min, double max);

private:
    static constexpr int StateSize = 624;
    static constexpr int NeverSeeded = StateSize + 1;

    void Regenerate();

    std::uint32_t m_state[StateSize];
    int m_index;
};

} // namespace Wexel::Math
