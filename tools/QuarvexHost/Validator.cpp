/*
 * Lists the checks of all the groups, and runs the validator's checks once or in rounds until a
 * given time is spent. RunOnce carries them out itself and prints the counts. Soak leaves each
 * round to its callback, passes every line that comes back to both the output and a CSoakSummary,
 * and takes its verdict from that summary.
 */
#include "QuarvexHost/Validator.h"

#include "QuarvexHost/AutomationChecks.h"
#include "QuarvexHost/InformationChecks.h"
#include "QuarvexHost/InstanceChecks.h"
#include "QuarvexHost/ProcessingChecks.h"
#include "QuarvexHost/SoakSummary.h"
#include "QuarvexHost/StateChecks.h"
#include "QuarvexHost/StreamControlChecks.h"

#include <chrono>
#include <cstdio>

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
         {CInformationChecks::List(), CProcessingChecks::List(), CStreamControlChecks::List(),
          CAutomationChecks::List(), CStateChecks::List(), CInstanceChecks::List()}) {
        checks.insert(checks.end(), group.begin(), group.end());
    }
    return checks;
}

bool CValidator::RunOnce(uint64_t seed) {
    CCheckRunner runner(m_out, CheckTimeout(m_target.Quick()));
    for (const SCheck &check : m_checks) {
        // False from Run ends the pass here, so the checks after it are not started.
        if (!runner.Run(check, m_target, seed)) {
            break;
        }
    }
    m_out << runner.Passed() << " passed, " << runner.Failed() << " failed, " << runner.Skipped() << " skipped (seed "
          << seed << ")\n";
    // Skipped checks do not count against the pass.
    return runner.Failed() == 0;
}

bool CValidator::Soak(uint64_t firstSeed, double minutes, const TSoakRound &round) {
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    std::vector<std::string> names;
    for (const SCheck &check : m_checks) {
        names.push_back(check.name);
    }
    CSoakSummary summary(names);
    // The time is looked at only after a round, so one round runs even for 0 minutes and the last
    // may run past the limit.
    do {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(summary.Rounds());
        m_out << "round " << summary.Rounds() + 1 << ", seed " << seed << ", " << Minutes(elapsed()) << "\n";
        // Flushed so that the seed is already out while the round runs.
        m_out.flush();
        summary.BeginRound(seed);
        const std::string ending = round(seed, [this, &summary](const std::string &line) {
            m_out << line << "\n";
            m_out.flush();
            summary.ReadLine(line);
        });
        // Taken before EndRound, so that a higher count afterwards shows that this very round was
        // cut short.
        const int cutShort = summary.RoundsCutShort();
        summary.EndRound(ending);
        if (summary.RoundsCutShort() > cutShort) {
            m_out << "round " << summary.Rounds() << " cut short: its process ended (" << ending << ")\n";
        }
        m_out << summary.Progress() << "\n";
    } while (elapsed() < minutes * 60);
    summary.Print(m_out, elapsed());
    return summary.Failures().empty();
}

} // namespace QuarvexHost
