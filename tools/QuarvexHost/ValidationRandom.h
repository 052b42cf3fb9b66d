#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace QuarvexHost {

// The validator's random numbers. Each check draws from a generator of its own, seeded from the
// run's seed and the check's name, so that one failing check replays alone with the printed seed.
class CValidationRandom {
public:
    explicit CValidationRandom(uint64_t seed) : m_engine(seed) {}
    CValidationRandom(uint64_t seed, const std::string &name) : m_engine(Mix(seed, name)) {}

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_engine); }
    // From 0 to count - 1; count must not be 0.
    size_t Index(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(m_engine); }
    // From low to high, both included.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    bool Chance(double probability) { return Uniform(0, 1) < probability; }
    uint32_t Bits() { return static_cast<uint32_t>(m_engine()); }

private:
    static uint64_t Mix(uint64_t seed, const std::string &name) {
        uint64_t hash = 1469598103934665603ull ^ seed;
        for (const char c : name) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return hash;
    }

    std::mt19937_64 m_engine;
};

} // namespace QuarvexHost
