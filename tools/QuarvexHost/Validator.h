#pragma once

#include "QuarvexHost/CheckRunner.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace QuarvexHost {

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
    // Passes with seeds from firstSeed on until the minutes are over (at least one pass); true when
    // no check failed in any of them.
    bool Soak(uint64_t firstSeed, double minutes);

private:
    double CheckTimeout() const { return m_target.Quick() ? 900 : 3600; }

    std::ostream &m_out;
    const CValidationTarget &m_target;
    std::vector<SCheck> m_checks;
};

} // namespace QuarvexHost
