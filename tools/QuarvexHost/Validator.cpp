#include "QuarvexHost/Validator.h"

#include "QuarvexHost/AutomationChecks.h"
#include "QuarvexHost/InformationChecks.h"
#include "QuarvexHost/InstanceChecks.h"
#include "QuarvexHost/ProcessingChecks.h"
#include "QuarvexHost/StateChecks.h"

#include <chrono>
#include <cstdio>
#include <map>

namespace QuarvexHost {

namespace {

std::string Minutes(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f min", seconds / 60);
    return text;
}

} // namespace

std::vector<SCheck> CValidator::Checks() {
    std::vector<SCheck> checks;
    for (const std::vector<SCheck> &group :
         {CInformationChecks::List(), CProcessingChecks::List(), CAutomationChecks::List(), CStateChecks::List(),
          CInstanceChecks::List()}) {
        checks.insert(checks.end(), group.begin(), group.end());
    }
    return checks;
}

bool CValidator::RunOnce(uint64_t seed) {
    CCheckRunner runner(m_out, CheckTimeout());
    for (const SCheck &check : m_checks) {
        if (!runner.Run(check, m_target, seed)) {
            break;
        }
    }
    m_out << runner.Passed() << " passed, " << runner.Failed() << " failed, " << runner.Skipped() << " skipped (seed "
          << seed << ")\n";
    return runner.Failed() == 0;
}

bool CValidator::Soak(uint64_t firstSeed, double minutes) {
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    struct SCounts {
        int passed = 0;
        int failed = 0;
        int skipped = 0;
    };
    std::map<std::string, SCounts> counts;
    std::vector<std::string> failures;
    int rounds = 0;
    bool hung = false;
    do {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(rounds);
        m_out << "round " << rounds + 1 << ", seed " << seed << ", " << Minutes(elapsed()) << "\n";
        CCheckRunner runner(m_out, CheckTimeout());
        for (const SCheck &check : m_checks) {
            const int failedBefore = runner.Failed();
            const int skippedBefore = runner.Skipped();
            if (!runner.Run(check, m_target, seed)) {
                hung = true;
            }
            SCounts &count = counts[check.name];
            count.failed += runner.Failed() - failedBefore;
            count.skipped += runner.Skipped() - skippedBefore;
            count.passed += runner.Failed() == failedBefore && runner.Skipped() == skippedBefore ? 1 : 0;
            if (hung) {
                break;
            }
        }
        failures.insert(failures.end(), runner.Failures().begin(), runner.Failures().end());
        ++rounds;
    } while (!hung && elapsed() < minutes * 60);

    m_out << "soak summary: " << rounds << " rounds in " << Minutes(elapsed()) << ", seeds " << firstSeed << " to "
          << firstSeed + static_cast<uint64_t>(rounds) - 1 << (hung ? ", stopped by a hang" : "") << "\n";
    for (const SCheck &check : m_checks) {
        const SCounts &count = counts[check.name];
        m_out << "  " << check.name << ": " << count.passed << " passed, " << count.failed << " failed, "
              << count.skipped << " skipped\n";
    }
    m_out << failures.size() << " failures" << (failures.empty() ? "" : ":") << "\n";
    for (const std::string &failure : failures) {
        m_out << "  " << failure << "\n";
    }
    return failures.empty();
}

} // namespace QuarvexHost
