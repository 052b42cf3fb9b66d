#pragma once

#include "QuarvexHost/CheckRunner.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace QuarvexHost {

// One round of a soak: every check run with the seed, each line it prints handed to line; returns
// how the round's process ended ("exit code 0", "killed after ...").
using TSoakRound = std::function<std::string(uint64_t seed, const std::function<void(const std::string &)> &line)>;

// The validate command: every group of checks in order, once, or over and over with fresh seeds
// for a soak, with a summary at the end.
class CValidator {
public:
    CValidator(std::ostream &out, const CValidationTarget &target, std::vector<SCheck> checks = Checks())
        : m_out(out), m_target(target), m_checks(std::move(checks)) {}

    // Every check of the validator, in the order they run.
    static std::vector<SCheck> Checks();

    // One pass with the seed; true when no check failed.
    bool RunOnce(uint64_t seed);
    // Rounds with seeds from firstSeed on until the minutes are over (at least one round), each in
    // a process of its own, then a summary; true when no check failed in any of them.
    bool Soak(uint64_t firstSeed, double minutes, const TSoakRound &round);

    // The time a check may take before it fails as a hang: far beyond what it takes on a loaded
    // machine.
    static double CheckTimeout(bool quick) { return quick ? 900 : 3600; }

private:
    std::ostream &m_out;
    const CValidationTarget &m_target;
    std::vector<SCheck> m_checks;
};

} // namespace QuarvexHost
