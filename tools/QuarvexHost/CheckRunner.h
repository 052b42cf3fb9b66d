#pragma once

#include "QuarvexHost/ValidationRandom.h"
#include "QuarvexHost/ValidationTarget.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace QuarvexHost {

// What one check found: passed with a figure, failed with the first failure, or skipped because
// the plug-in offers nothing to check.
struct SCheckResult {
    enum class TOutcome { kPass, kFail, kSkip };

    TOutcome outcome = TOutcome::kPass;
    std::string text;

    static SCheckResult Pass(std::string figure) { return {TOutcome::kPass, std::move(figure)}; }
    static SCheckResult Fail(std::string failure) { return {TOutcome::kFail, std::move(failure)}; }
    static SCheckResult Skip(std::string reason) { return {TOutcome::kSkip, std::move(reason)}; }
};

using TCheck = std::function<SCheckResult(const CValidationTarget &target, CValidationRandom &random)>;

// One check of the validator, by the name it prints.
struct SCheck {
    std::string name;
    TCheck run;
};

// Runs checks one at a time, each on a thread of its own (COM initialised, a random generator of
// its own) and within a time limit, and prints one line per check: "PASS <name> <figure> (in <s> s)",
// "FAIL <name> <first failure> (in <s> s)" or "SKIP <name> <reason>". A check that does not end in time
// fails as a hang; its thread is left behind, and the runner runs nothing more.
class CCheckRunner {
public:
    CCheckRunner(std::ostream &out, double timeoutSeconds) : m_out(out), m_timeoutSeconds(timeoutSeconds) {}

    // False once a check has hung.
    bool Run(const SCheck &check, const CValidationTarget &target, uint64_t seed);

    int Passed() const { return m_passed; }
    int Failed() const { return static_cast<int>(m_failures.size()); }
    int Skipped() const { return m_skipped; }
    bool Hung() const { return m_hung; }
    // "name (seed N): failure" of each failed check, in order.
    const std::vector<std::string> &Failures() const { return m_failures; }

private:
    std::ostream &m_out;
    double m_timeoutSeconds;
    int m_passed = 0;
    int m_skipped = 0;
    bool m_hung = false;
    std::vector<std::string> m_failures;
};

// The name of the check running on any thread of the runner, for a report of a crash.
std::string RunningCheckName();

} // namespace QuarvexHost
