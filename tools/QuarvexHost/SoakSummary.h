#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace QuarvexHost {

// The tally of a soak, read from the lines each round prints: per check the rounds it passed,
// failed or was skipped in, its slowest run and the highest output level its figures name; the
// seed and first failure of every failed check; and the rounds cut short (a crash or a kill of the
// round's process), whose running check counts as failed.
class CSoakSummary {
public:
    // The checks in the order a round runs them.
    explicit CSoakSummary(std::vector<std::string> checks) : m_checks(std::move(checks)) {}

    void BeginRound(uint64_t seed);
    // One line of the round: "PASS|FAIL|SKIP <check> ...", the closing count, or anything else.
    void ReadLine(const std::string &line);
    // The round's process has ended, as ending tells ("exit code 0", "killed after ..."); a round
    // without its closing count was cut short.
    void EndRound(const std::string &ending);

    int Rounds() const { return m_rounds; }
    int RoundsCutShort() const { return static_cast<int>(m_cutShort.size()); }
    const std::vector<std::string> &Failures() const { return m_failures; }
    void Print(std::ostream &out, double seconds) const;
    // One line of the tally so far, printed after each round, so that a soak whose own process is
    // lost (its wineserver killed) leaves its counts behind: "after N rounds: F failures (check
    // count, ...)".
    std::string Progress() const;

private:
    struct SCheckTally {
        int passed = 0;
        int failed = 0;
        int skipped = 0;
        double slowest = -1;
        bool hasPeak = false;
        double peakDecibels = 0;
    };

    SCheckTally &Tally(const std::string &check);

    std::vector<std::string> m_checks;
    std::map<std::string, SCheckTally> m_tallies;
    std::vector<std::string> m_failures;
    std::vector<std::string> m_cutShort;
    int m_rounds = 0;
    uint64_t m_firstSeed = 0;
    uint64_t m_seed = 0;
    // The round's checks that printed their line, and whether the last of them crashed.
    std::vector<std::string> m_reported;
    bool m_lastCrashed = false;
    bool m_closed = false;
};

} // namespace QuarvexHost
