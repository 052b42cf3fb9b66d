#include "Wexel/Math/RandomGenerator.h"

#include <chrono>

namespace Wexel::Math {

namespace {

constexpr int ShiftSize = 397;
constexpr std::uint32_t MatrixA = 0x9908B0DFu;
constexpr std::uint32_t UpperMask = 0x80000000u;
constexpr std::uint32_t LowerMask = 0x7FFFFFFFu;
constexpr std::uint32_t DefaultSeed = 5489u;

} // namespace

CRandomGenerator::CRandomGenerator() : m_state{}, m_index(NeverSeeded) {
    SeedFromTime();
}

void CRandomGenerator::Seed(std::uint32_t seed) {
    m_state[0] = seed;
    for (int i = 1; i < StateSize; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    m_index = StateSize;
}

// Two generators built within the same second share their sequence; the remainder is taken by
// 0xFFFFFFFF rather than 2^32, which keeps the seeds of stored sessions as they were. The seconds
// since 1970 come from the system clock, not from time(), which some C runtimes make look up the
// time zone on every call.
void CRandomGenerator::SeedFromTime() {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    Seed(static_cast<std::uint32_t>(now % 0xFFFFFFFFll));
}

void CRandomGenerator::Regenerate() {
    auto twist = [this](int i, int next, int shifted) {
        const std::uint32_t y = (m_state[i] & UpperMask) | (m_state[next] & LowerMask);
        m_state[i] = m_state[shifted] ^ (y >> 1) ^ ((y & 1u) ? MatrixA : 0u);
    };
    int i = 0;
    for (; i < StateSize - ShiftSize; ++i)
        twist(i, i + 1, i + ShiftSize);
    for (; i < StateSize - 1; ++i)
        twist(i, i + 1, i + ShiftSize - StateSize);
    twist(StateSize - 1, 0, ShiftSize - 1);
}

std::uint32_t CRandomGenerator::GetRandomWord() {
    if (m_index >= StateSize) {
        if (m_index == NeverSeeded)
            Seed(DefaultSeed);
        Regenerate();
        m_index = 0;
    }
    std::uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

std::uint32_t CRandomGenerator::GetRandomInt(std::uint32_t min, std::uint32_t max) {
    const std::uint32_t word = GetRandomWord();
    const std::uint32_t width = max - min;
    return width == 0 ? min : min + word % width;
}

float CRandomGenerator::GetRandomFloat(float min, float max) {
    return static_cast<float>(GetRandomWord()) * (1.0f / 4294967296.0f) * (max - min) + min;
}

double CRandomGenerator::GetRandom(double min, double max) {
    return GetRandomWord() * (1.0 / 4294967295.0) * (max - min) + min;
}

} // namespace Wexel::Math
