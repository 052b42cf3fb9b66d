/*
 * Feeds a soak summary with the printed lines of made-up rounds and compares the text it reports,
 * so no host process runs. Each round goes through BeginRound, ReadLine and EndRound in that
 * order, and the totals build up in one summary object over the rounds. One test covers rounds
 * that reach their closing count, the other rounds that end before it.
 */
#include "QuarvexHost/SoakSummary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace SoakSummaryTest {

namespace {

// The default of 90 seconds is what prints as "1.5 min".
std::string Printed(const QuarvexHost::CSoakSummary &summary, double seconds = 90) {
    std::ostringstream out;
    summary.Print(out, seconds);
    return out.str();
}

// The ending is the text that RoundProcess's Run returns, such as "exit code 0"; it comes last
// because the summary needs it to explain a round without a closing count.
void Round(QuarvexHost::CSoakSummary &summary, uint64_t seed, const std::vector<std::string> &lines,
           const std::string &ending) {
    summary.BeginRound(seed);
    for (const std::string &line : lines) {
        summary.ReadLine(line);
    }
    summary.EndRound(ending);
}

} // namespace

// Each check's rounds are counted with its slowest run and the highest level its figures name;
// every failure keeps its seed.
TEST(SoakSummary, CountsEveryCheckWithItsSlowestRunAndHighestLevel) {
    QuarvexHost::CSoakSummary summary({"pins", "processing", "state"});
    // Two peaks on one line, of which the higher, 12.50, counts until the third round's 104.47
    // passes it.
    Round(summary, 40,
          {"validate {X}, seed 40, quick size", "PASS pins 2 pins (in 0.1 s)",
           "PASS processing 252 runs, peak 12.50 dBFS, peak -3.00 dBFS (in 20.5 s)", "SKIP state left out",
           "2 passed, 0 failed, 1 skipped (seed 40)"},
          "exit code 0");
    // Exit code 1 with a closing count is a finished round: the failure is listed, but the round
    // is not cut short.
    Round(summary, 41,
          {"PASS pins 2 pins (in 0.3 s)", "FAIL processing NaN at frame 3 (in 4.0 s)", "SKIP state left out",
           "1 passed, 1 failed, 1 skipped (seed 41)"},
          "exit code 1");
    Round(summary, 42,
          {"PASS pins 2 pins (in 0.2 s)", "PASS processing peak 104.47 dBFS (in 19.0 s)", "SKIP state left out",
           "2 passed, 0 failed, 1 skipped (seed 42)"},
          "exit code 0");
    EXPECT_EQ(3, summary.Rounds());
    // A check that was only skipped has no slowest time, and one whose lines name no peak shows
    // none. The failure's text is kept without its "(in 4.0 s)".
    EXPECT_EQ("soak summary: 3 rounds in 1.5 min, seeds 40 to 42\n"
              "  pins: 3 passed, 0 failed, 0 skipped, slowest 0.3 s\n"
              "  processing: 2 passed, 1 failed, 0 skipped, slowest 20.5 s, peak 104.47 dBFS\n"
              "  state: 0 passed, 0 failed, 3 skipped\n"
              "1 failures:\n"
              "  processing (seed 41): NaN at frame 3\n",
              Printed(summary));
}

// A round whose process ends before its closing count is cut short: the check it was running
// fails (once, when its own crash line already said so), and the next round counts as usual.
TEST(SoakSummary, ARoundCutShortFailsTheCheckItWasRunning) {
    // The order of the names matters: a process that ends early is charged to the check after the
    // last one reported.
    QuarvexHost::CSoakSummary summary({"pins", "processing", "instances", "unload"});
    Round(summary, 7, {"PASS pins x (in 0.1 s)", "FAIL processing crashed with exception 0xC0000005"},
          "exit code 0xC0000005");
    // Pins and processing have reported, so instances is blamed.
    Round(summary, 8, {"PASS pins x (in 0.1 s)", "PASS processing y (in 1.0 s)"}, "killed after 1020 s without output");
    // With no lines at all, the first check, pins, takes the failure.
    Round(summary, 9, {}, "not started: no such file");
    Round(summary, 10,
          {"PASS pins x (in 0.1 s)", "PASS processing y (in 1.0 s)", "PASS instances z (in 2.0 s)",
           "PASS unload w (in 0.0 s)", "4 passed, 0 failed, 0 skipped (seed 10)"},
          "exit code 0");
    // Four rounds give three failures, as the crash in round 7 counts once; unload, without a
    // failure, is left out.
    EXPECT_EQ("after 4 rounds: 3 failures (pins 1, processing 1, instances 1)", summary.Progress());
    const std::string text = Printed(summary, 600);
    EXPECT_EQ(0u, text.find("soak summary: 4 rounds in 10.0 min, seeds 7 to 10, 3 cut short\n")) << text;
    EXPECT_NE(std::string::npos, text.find("  pins: 3 passed, 1 failed, 0 skipped")) << text;
    EXPECT_NE(std::string::npos, text.find("  processing: 2 passed, 1 failed, 0 skipped")) << text;
    EXPECT_NE(std::string::npos, text.find("  instances: 1 passed, 1 failed, 0 skipped")) << text;
    EXPECT_NE(std::string::npos, text.find("  unload: 1 passed, 0 failed, 0 skipped")) << text;
    EXPECT_NE(std::string::npos, text.find("3 failures:\n"
                                           "  processing (seed 7): crashed with exception 0xC0000005\n"
                                           "  instances (seed 8): the round's process ended (killed after 1020 s "
                                           "without output) while it ran\n"
                                           "  pins (seed 9): the round's process ended (not started: no such file) "
                                           "while it ran\n"))
        << text;
    // Seed 7 is explained by its crash line, which names processing as the check that ended the
    // round.
    EXPECT_NE(std::string::npos, text.find("rounds cut short:\n"
                                           "  seed 7: the round's process ended (exit code 0xC0000005) when "
                                           "processing crashed\n"))
        << text;
}

} // namespace SoakSummaryTest
