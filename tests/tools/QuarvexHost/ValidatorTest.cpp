/*
 * Tests the validate command from the outside and its parts from the inside. The Validate tests
 * run whole command lines through Host and read the exit code and the printed report, in which
 * LineOf picks out the line of one check. The CheckRunner and Soak tests hand in small lambdas as
 * checks or rounds, so that a hang, a replay or a crashed round can be staged. The OutputCheck and
 * StateMutator tests build their data by hand, with FloatOutput and FramedState. Many expectations
 * hold exact report text, so rewording a message means changing it here too.
 */
#include "QuarvexHost/CheckRunner.h"
#include "QuarvexHost/HostCommands.h"
#include "QuarvexHost/OutputCheck.h"
#include "QuarvexHost/StateMutator.h"
#include "QuarvexHost/Validator.h"

#include "HostRun.h"
#include "ScalingFilter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <memory>
#include <sstream>
#include <thread>

// The stand-in effects' DLL is registered for the whole program by HostCommandsTest.cpp.
namespace ValidatorTest {

namespace {

using QuarvexHost::CStateMutator;
using QuarvexHost::SCheck;
using QuarvexHost::SCheckResult;

using QuarvexHostTest::Host;
using QuarvexHostTest::SHostRun;

// The line a check printed, or an empty text.
std::string LineOf(const std::string &out, const std::string &check) {
    // A report line reads result, name, detail, so the name is looked for right after the first
    // space. Comparing it with a space behind it keeps "state" from matching "state-extremes". The
    // first matching line wins; the empty text returned otherwise fails the callers' prefix tests,
    // so a check that printed nothing is noticed.
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        if (space != std::string::npos && line.compare(space + 1, check.size() + 1, check + " ") == 0) {
            return line;
        }
    }
    return {};
}

// Passed where a target is required but not looked at, as by the lambdas of the runner tests;
// GUID_NULL names no effect.
const QuarvexHost::CValidationTarget kNoTarget("none", GUID_NULL, true);

} // namespace

// Every check runs against the well-behaved stand-in and passes, or is skipped where the stand-in
// offers nothing to check (host presets).
TEST(Validate, AWellBehavedEffectPassesEveryCheck) {
    // The effect is given by its class id here and by its name in the tests below, so both ways of
    // finding one are run. The fixed seed makes the random draws repeat from run to run.
    const SHostRun result =
        Host({"validate", QuarvexHost::ClsidText(QuarvexHostTest::CLSID_ScalingFilter), "--quick", "--seed", "7"});
    EXPECT_EQ(0, result.exit) << result.out << result.errors;
    // A position of 0 asks for the report to begin with this text, while the comparisons with npos
    // ask only that a text occurs somewhere.
    EXPECT_EQ(0u, result.out.find("validate {3B7D2E51-8C41-4F0A-9D62-710E4A5C2B10}")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("seed 7, quick size")) << result.out;
    // The list comes from the validator itself, so a newly added check is covered here without an
    // edit. Its line must start with PASS or SKIP: a FAIL and a missing line both break the
    // expectation.
    for (const SCheck &check : QuarvexHost::CValidator::Checks()) {
        const std::string line = LineOf(result.out, check.name);
        EXPECT_TRUE(line.rfind("PASS ", 0) == 0 || line.rfind("SKIP ", 0) == 0) << check.name << "\n" << result.out;
    }
    // These two lines are compared whole, which works because a skipped line ends with its reason
    // and carries no time, unlike the "(in 0.1 s)" at the end of a passed one.
    EXPECT_EQ("SKIP presets no host presets (IStaticFilterPreset)", LineOf(result.out, "presets"));
    EXPECT_EQ("SKIP state-extremes the saved state holds no number in text", LineOf(result.out, "state-extremes"));
    // The counts pin how much work the quick size does. A change that shortened a check would
    // leave it passing, but would alter its count here.
    EXPECT_NE(std::string::npos, LineOf(result.out, "long-automation").find("24000 segments on 1 parameters"))
        << result.out;
    EXPECT_NE(std::string::npos, LineOf(result.out, "pins").find("42 of 42 formats accepted")) << result.out;
    EXPECT_NE(std::string::npos, LineOf(result.out, "processing").find("252 runs")) << result.out;
    EXPECT_NE(std::string::npos, LineOf(result.out, "damaged-state").find("2000 damaged states")) << result.out;
    // The number passed is left open, so a new check that passes needs no change here; the two
    // skipped are presets and state-extremes, compared above.
    EXPECT_NE(std::string::npos, result.out.find("passed, 0 failed, 2 skipped (seed 7)")) << result.out;
}

// The faulty twin keeps a NaN set through IMediaParams or an envelope, loses its parameters on a
// state cut short and holds its one lock while delivering: those checks fail with the first
// failure, the others still pass, and the exit code says so.
TEST(Validate, FaultsOfAnEffectFailTheirChecks) {
    // Same size and seed as in the run of the well-behaved effect above, so a difference in the
    // results comes from the effect.
    const SHostRun result = Host({"validate", "Wexel Faulty Scaling Test Effect", "--quick", "--seed", "7"});
    EXPECT_EQ(1, result.exit) << result.out;
    const std::string extremes = LineOf(result.out, "parameter-extremes");
    // A NaN that was refused or replaced would not read back as nan, so the detail shows that the
    // effect stored it.
    EXPECT_EQ(0u, extremes.find("FAIL parameter-extremes \"Bypass\" set to NaN (nan) reads back nan")) << result.out;
    const std::string damaged = LineOf(result.out, "damaged-state");
    EXPECT_EQ(0u, damaged.find("FAIL damaged-state damage ")) << result.out;
    // Refusing the damaged state is not enough: the failure is that the call returned an error and
    // the state had changed all the same.
    EXPECT_NE(std::string::npos, damaged.find("is refused (VFW_E_INVALID_FILE_FORMAT, ")) << damaged;
    EXPECT_NE(std::string::npos, damaged.find("but changed the state")) << damaged;
    // While a delivery is held the lock stays taken, so the call under test cannot return. The
    // check has to report that after a wait of its own, since the runner starts nothing more after
    // a check that hangs.
    EXPECT_EQ(0u, LineOf(result.out, "pause-held").find("FAIL pause-held ")) << result.out;
    EXPECT_NE(std::string::npos, LineOf(result.out, "pause-held").find("did not return within")) << result.out;
    EXPECT_EQ(0u, LineOf(result.out, "flush-held").find("FAIL flush-held ")) << result.out;
    EXPECT_NE(std::string::npos, LineOf(result.out, "flush-held").find("BeginFlush did not return")) << result.out;
    const std::string envelopes = LineOf(result.out, "envelope-extremes");
    EXPECT_EQ(0u, envelopes.find("FAIL envelope-extremes envelopes reaching nan: ")) << result.out;
    EXPECT_NE(std::string::npos, envelopes.find("NaN")) << envelopes;
    // A failed check does not end the run, unlike a hang: these two still get their line and pass
    // with this effect.
    EXPECT_EQ(0u, LineOf(result.out, "processing").find("PASS ")) << result.out;
    EXPECT_EQ(0u, LineOf(result.out, "state").find("PASS ")) << result.out;
    // The number of failures is left open; only the two skipped checks are the same as for the
    // well-behaved effect.
    EXPECT_NE(std::string::npos, result.out.find(" failed, 2 skipped (seed 7)")) << result.out;
}

TEST(Validate, CommandLineErrorsAreUsageErrors) {
    struct SCase {
        std::vector<std::string> arguments;
        const char *message;
    };
    // The rows cover values that do not parse in full (12a), values out of range (seed -1, 0
    // minutes, -3 dB), options given to the wrong command in both directions, and names that match
    // nothing.
    const SCase cases[] = {
        {{"validate"}, "validate needs <plugin>"},
        {{"validate", "x", "--seed", "-1"}, "--seed needs a whole number"},
        {{"validate", "x", "--seed", "12a"}, "--seed needs a whole number"},
        {{"validate", "x", "--minutes", "0"}, "--minutes needs a positive number"},
        {{"validate", "x", "--block", "64"}, "option --block is only for process"},
        {{"process", "x", "a", "b", "--quick"}, "option --quick is only for validate"},
        {{"list", "x", "--seed", "1"}, "option --seed is only for validate"},
        {{"validate", "x", "--headroom", "-3"}, "--headroom needs a number of decibels"},
        {{"validate", "x", "--skip", "state,nonsense"}, "validate has no check \"nonsense\""},
        {{"validate", "x", "--limiter", ""}, "--limiter needs the name of a switch"},
        {{"validate", "wexel scaling test effect", "--limiter", "Gain"}, "the plug-in has no switch named \"Gain\""},
        {{"validate", "No Such Effect", "--quick"}, "no filter is registered under the name"},
    };
    for (const SCase &c : cases) {
        // The last two rows get past the option parsing and fail once the plug-in is looked up or
        // its switches are read, yet they return the same exit code as the parsing errors.
        const SHostRun result = Host(c.arguments);
        EXPECT_EQ(QuarvexHost::kExitUsage, result.exit) << c.message;
        EXPECT_NE(std::string::npos, result.errors.find(c.message)) << result.errors;
    }
}

// Checks named on the command line are skipped; the headroom raises the ceiling of float output.
TEST(Validate, ChecksCanBeLeftOutAndTheCeilingRaised) {
    // Builds the list as the command line takes it, names joined by commas without blanks:
    // "processing" and then ",state" give "processing,state". Taking the names from Checks() keeps
    // the list complete when checks are added.
    std::string skip;
    for (const SCheck &check : QuarvexHost::CValidator::Checks()) {
        if (check.name != "parameters") {
            skip += (skip.empty() ? "" : ",") + check.name;
        }
    }
    const SHostRun result =
        Host({"validate", "wexel scaling test effect", "--skip", skip, "--headroom", "6", "--seed", "3"});
    EXPECT_EQ(0, result.exit) << result.out << result.errors;
    // The newline right after the headroom shows that nothing more follows on the line, in
    // particular no limiter, which the next test finds in that place.
    EXPECT_NE(std::string::npos, result.out.find(", seed 3, full size, headroom 6 dB\n")) << result.out;
    // A check left out still gets its line, with the reason, and counts as skipped.
    EXPECT_EQ("SKIP processing left out on the command line", LineOf(result.out, "processing"));
    EXPECT_EQ(0u, LineOf(result.out, "parameters").find("PASS parameters 2 parameters")) << result.out;
    // One passed and 18 skipped make 19 checks, the full list, so this count has to change when a
    // check is added.
    EXPECT_NE(std::string::npos, result.out.find("1 passed, 0 failed, 18 skipped (seed 3)")) << result.out;
    // Decibels become a factor of 10^(dB / 20): 6.0206 / 20 is 0.30103 and 10^0.30103 is 2, so a
    // float sample may reach twice full scale.
    EXPECT_NEAR(2.0, QuarvexHost::CValidationTarget("x", GUID_NULL, true, 6.0206).Ceiling(), 1e-4);
}

// A named limiter holds float output to full scale while it is on; while it is off only finite
// samples are asked for, or the headroom's ceiling when one is given. The automation checks hold it
// on in every other run and name the peak of those runs apart.
TEST(Validate, TheLimiterHoldsItsRunsToFullScale) {
    using QuarvexHost::CValidationTarget;
    // The argument tells whether the limiter is on for the run. With it on the ceiling is 1 even
    // when 6.0206 dB of headroom are given; with it off the headroom counts, and a headroom of 0
    // leaves INFINITY, which no finite sample exceeds.
    EXPECT_EQ(1.0, CValidationTarget("x", GUID_NULL, true, 0, "Limiter").Ceiling(true));
    EXPECT_EQ(INFINITY, CValidationTarget("x", GUID_NULL, true, 0, "Limiter").Ceiling(false));
    EXPECT_EQ(1.0, CValidationTarget("x", GUID_NULL, true, 6.0206, "Limiter").Ceiling(true));
    EXPECT_NEAR(2.0, CValidationTarget("x", GUID_NULL, true, 6.0206, "Limiter").Ceiling(false), 1e-4);
    EXPECT_EQ(1.0, CValidationTarget("x", GUID_NULL, true).Ceiling(true));
    const CValidationTarget target("x", GUID_NULL, true, 0, "Limiter");
    // The argument is the number of the run: run 0 holds the limiter on and run 1 does not.
    // Without a named limiter there is nothing to hold, so even run 0 gives false.
    EXPECT_TRUE(target.HoldsLimiter(0));
    EXPECT_FALSE(target.HoldsLimiter(1));
    EXPECT_FALSE(CValidationTarget("x", GUID_NULL, true).HoldsLimiter(0));

    const SHostRun result = Host({"validate", "wexel scaling test effect", "--quick", "--seed", "4", "--limiter",
                                  "Bypass", "--skip", "damaged-state,instances,parameter-extremes,state"});
    EXPECT_EQ(0, result.exit) << result.out << result.errors;
    EXPECT_NE(std::string::npos, result.out.find(", seed 4, quick size, limiter \"Bypass\"\n")) << result.out;
    EXPECT_NE(std::string::npos, LineOf(result.out, "automation-blocks").find(" in the 2 runs held to full scale)"))
        << result.out;
}

// A check that does not end within the runner's limit fails as a hang, and nothing runs after it.
// The stuck check ends only once the test is over, and the limit leaves a quick check time to
// end on a busy machine.
TEST(CheckRunner, AHangFailsItsCheckAndStopsTheRun) {
    std::ostringstream out;
    // The second argument is the limit in seconds, which the message of the stuck check repeats.
    QuarvexHost::CCheckRunner runner(out, 2);
    auto release = std::make_shared<std::promise<void>>();
    // A shared_future can be copied, so the lambda holds its own handle on the shared state. The
    // runner gives up on the stuck check while it still waits, and the check may finish after this
    // test has returned, when a reference to a local would dangle.
    const std::shared_future<void> released = release->get_future().share();
    const SCheck quick = {"quick", [](const auto &, auto &) { return SCheckResult::Pass("at once"); }};
    const SCheck stuck = {"stuck", [released](const auto &, auto &) {
                              released.wait();
                              return SCheckResult::Pass("too late");
                          }};
    // The return value says whether the run may go on: false for the hang, and false again for a
    // quick check that passed before, as the runner starts nothing after a hang.
    EXPECT_TRUE(runner.Run(quick, kNoTarget, 1));
    EXPECT_FALSE(runner.Run(stuck, kNoTarget, 1));
    EXPECT_FALSE(runner.Run(quick, kNoTarget, 1));
    // Lets the abandoned check end. The expectations above do not leave the test when they fail,
    // so this line is reached either way.
    release->set_value();
    EXPECT_EQ(0u, out.str().find("PASS quick at once (in 0.")) << out.str();
    EXPECT_NE(std::string::npos, out.str().find(" s)\nFAIL stuck did not end within 2 s (a hang)\n")) << out.str();
    // The third call counts neither as passed nor as failed, so both counts stay at 1.
    EXPECT_EQ(1, runner.Passed());
    EXPECT_EQ(1, runner.Failed());
    EXPECT_TRUE(runner.Hung());
}

// Each check draws from a generator seeded by the run's seed and its own name: the same seed
// replays a check alike, whatever ran before it.
TEST(CheckRunner, ChecksReplayAlikeWithTheirSeed) {
    // The detail of the line is the first number drawn, which makes the state of the generator
    // visible in the report.
    auto draw = [](const auto &, QuarvexHost::CValidationRandom &random) {
        return SCheckResult::Pass(std::to_string(random.Bits()));
    };
    std::ostringstream first;
    std::ostringstream second;
    QuarvexHost::CCheckRunner a(first, 10);
    QuarvexHost::CCheckRunner b(second, 10);
    // Runner a runs another check before "two" and runner b does not. If the checks shared one
    // generator, the draw of "one" would shift what "two" gets in a.
    a.Run({"one", draw}, kNoTarget, 5);
    a.Run({"two", draw}, kNoTarget, 5);
    b.Run({"two", draw}, kNoTarget, 5);
    // A line without the time its check took, which differs from run to run.
    const auto drawn = [](const std::string &out, const char *check) {
        const std::string line = LineOf(out, check);
        return line.substr(0, line.find(" (in "));
    };
    EXPECT_EQ(drawn(first.str(), "two"), drawn(second.str(), "two"));
    // "PASS one " and "PASS two " are both 9 characters long, so cutting them off leaves the
    // numbers. Otherwise the names alone would make the lines differ.
    EXPECT_NE(drawn(first.str(), "one").substr(9), drawn(first.str(), "two").substr(9));
}

// A soak runs rounds with consecutive seeds until its time is over, keeps going past a round whose
// process crashed, and sums every round up with the seed of each failure.
TEST(Soak, GoesOnPastACrashedRoundAndSumsEveryRoundUp) {
    std::ostringstream out;
    // The checks carry names but no function: the callback given to Soak plays each round, so none
    // of them is called here.
    QuarvexHost::CValidator validator(out, kNoTarget, {{"first", nullptr}, {"second", nullptr}});
    int rounds = 0;
    // 0.6 s: the first round, which returns at once, ends well within it on a busy machine.
    const bool passed = validator.Soak(100, 0.01, [&rounds](uint64_t seed, const auto &line) -> std::string {
        // The callback plays one round: it passes on the report line by line and returns how the
        // process ended. The first round stops after its FAIL line without the closing count, as a
        // crash would leave it.
        line("PASS first fine (in 0.1 s)");
        if (++rounds == 1) {
            line("FAIL second crashed with exception 0xC0000005");
            return "exit code 0xC0000005";
        }
        line("PASS second fine (in 0.2 s)");
        line("2 passed, 0 failed, 0 skipped (seed " + std::to_string(seed) + ")");
        // Without the pause the rounds would return at once and pile up; at 20 ms each, about
        // thirty fit into 0.6 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return "exit code 0";
    });
    const std::string text = out.str();
    EXPECT_FALSE(passed);
    // Only a lower bound is fixed, since the number of rounds depends on the machine; the
    // expectations further down use the number counted.
    EXPECT_GE(rounds, 2) << text;
    EXPECT_EQ(0u, text.find("round 1, seed 100, 0.0 min\nPASS first fine (in 0.1 s)\n")) << text;
    // Round n runs with seed 100 + n - 1, so the second has 101. The text runs on from the
    // cut-short notice through the tally to the header of round 2, which shows that the crash did
    // not end the soak.
    EXPECT_NE(std::string::npos, text.find("\nround 1 cut short: its process ended (exit code 0xC0000005)\n"
                                           "after 1 rounds: 1 failures (second 1)\n"
                                           "round 2, seed 101, "))
        << text;
    EXPECT_NE(std::string::npos, text.find("soak summary: " + std::to_string(rounds) + " rounds in ")) << text;
    // Only the first round fails, so with 30 rounds the line reads 29 passed, 1 failed.
    EXPECT_NE(std::string::npos, text.find("  second: " + std::to_string(rounds - 1) + " passed, 1 failed")) << text;
    EXPECT_NE(std::string::npos, text.find("1 failures:\n  second (seed 100): crashed with exception 0xC0000005\n"))
        << text;
}

namespace {

// A stream as the graph delivers it: float samples in blocks stamped with their times.
QuarvexHost::SGraphOutput FloatOutput(const std::vector<float> &samples, int channels, int rate, int block) {
    QuarvexHost::SGraphOutput output;
    output.format = {channels, rate, 32, true};
    // Four bytes for each float; the samples are interleaved, so 200 values in stereo are 100
    // frames.
    output.samples.resize(samples.size() * 4);
    std::memcpy(output.samples.data(), samples.data(), output.samples.size());
    const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    // Times count units of 100 ns, 10000000 a second, rounded down. Each is worked out from the
    // frame's own number rather than by adding up block lengths, so the rounding does not
    // accumulate: at 44100 Hz frame 30 gives 300000000 / 44100 = 6802 and frame 60 gives 13605.
    // The last block takes what is left, 10 frames of 100 in blocks of 30.
    for (int64_t first = 0; first < frames; first += block) {
        const int64_t count = std::min<int64_t>(block, frames - first);
        output.received.push_back({true, first * 10000000 / rate, (first + count) * 10000000 / rate,
                                   static_cast<long>(count * channels * 4)});
    }
    return output;
}

} // namespace

// A good stream is checked first, then variants of it with one thing wrong each, so that a refusal
// has one cause. Without an argument COutputCheck allows samples up to full scale.
TEST(OutputCheck, FindsWhatNoEffectMayDeliver) {
    const QuarvexHost::SAudioFormat stereo = {2, 44100, 32, true};
    const std::vector<float> good(200, 0.25f);
    std::string failure;
    QuarvexHost::COutputCheck check;
    EXPECT_TRUE(check.Check(stereo, 100, FloatOutput(good, 2, 44100, 30), &failure)) << failure;
    EXPECT_FLOAT_EQ(0.25, check.Peak());
    EXPECT_EQ(100, check.Frames());

    struct SCase {
        const char *name;
        float value;
        const char *message;
    };
    // 1e-40 lies below the smallest normal float, about 1.18e-38, and prints as 9.99995e-41
    // because a subnormal keeps fewer digits. The negative values show that the magnitude counts,
    // not just the positive side.
    const SCase samples[] = {
        {"NaN", std::numeric_limits<float>::quiet_NaN(), "NaN at frame 33, channel 1 (32-bit float, stereo, 44100 Hz)"},
        {"infinity", -std::numeric_limits<float>::infinity(), "infinity at frame 33, channel 1"},
        {"subnormal", 1e-40f, "subnormal 9.99995e-41 at frame 33, channel 1"},
        {"beyond full scale", -1.0001f, "-1.0001 beyond full scale at frame 33, channel 1"},
    };
    for (const SCase &c : samples) {
        std::vector<float> bad = good;
        // Samples alternate between the channels, so index 67 = 33 * 2 + 1 is frame 33, channel 1.
        // It lies in the second block, frames 30 to 59, so the message has to count frames over
        // the whole stream.
        bad[67] = c.value;
        EXPECT_FALSE(check.Check(stereo, 100, FloatOutput(bad, 2, 44100, 30), &failure)) << c.name;
        // Comparing only as many characters as the message has lets a row leave out the rest of
        // the text, such as the format.
        EXPECT_EQ(c.message, failure.substr(0, std::strlen(c.message))) << c.name;
    }
    std::vector<float> loud = good;
    loud[67] = 1.5f;
    QuarvexHost::COutputCheck finiteOnly(INFINITY);
    EXPECT_TRUE(finiteOnly.Check(stereo, 100, FloatOutput(loud, 2, 44100, 30), &failure)) << failure;

    // 198 values are 99 stereo frames, 99 * 8 = 792 bytes where 100 frames need 800.
    const std::vector<float> shorter(198, 0.25f);
    EXPECT_FALSE(check.Check(stereo, 100, FloatOutput(shorter, 2, 44100, 30), &failure));
    EXPECT_EQ("792 bytes came out for 100 frames in (32-bit float, stereo, 44100 Hz)", failure);
    // As mono the same 200 values are still 800 bytes, just what 100 stereo frames take, so the
    // size cannot give this away and the formats have to be compared.
    QuarvexHost::SGraphOutput mono = FloatOutput(good, 1, 44100, 30);
    EXPECT_FALSE(check.Check(stereo, 100, mono, &failure));
    EXPECT_EQ("the output is 32-bit float, mono, 44100 Hz for an input of 32-bit float, stereo, 44100 Hz", failure);
    QuarvexHost::SGraphOutput shifted = FloatOutput(good, 2, 44100, 30);
    // Block 1 starts at frame 30, stamped 6802; two units later is 6804, a shift of 0.2
    // microseconds that is already refused. Its end, 13605, is left right.
    shifted.received[1].start += 2;
    EXPECT_FALSE(check.Check(stereo, 100, shifted, &failure));
    EXPECT_EQ(0u, failure.find("the output sample at frame 30 of 30 frames is stamped 6804 .. 13605 instead of 6802 "
                               ".. 13605"))
        << failure;
    QuarvexHost::SGraphOutput untimed = FloatOutput(good, 2, 44100, 30);
    // Block 2 starts at frame 60, inside the 100 frames of input, where times are required.
    untimed.received[2].timed = false;
    EXPECT_FALSE(check.Check(stereo, 100, untimed, &failure));
    EXPECT_EQ(0u, failure.find("the output sample at frame 60 carries no times")) << failure;
}

// Frames after the input's length are the effect's tail, rendered after the end of stream: kept
// without times, but times they carry continue the stream's.
TEST(OutputCheck, ATailAfterTheInputMayComeWithoutTimes) {
    const QuarvexHost::SAudioFormat mono = {1, 48000, 32, true};
    std::string failure;
    QuarvexHost::COutputCheck check;
    QuarvexHost::SGraphOutput tail = FloatOutput(std::vector<float>(160, 0.5f), 1, 48000, 40);
    // 160 frames in blocks of 40 against 120 frames of input: block 3 starts at frame 120, the
    // first one after the input, and is the tail of 40 frames.
    tail.received[3].timed = false;
    EXPECT_TRUE(check.Check(mono, 120, tail, &failure)) << failure;
    EXPECT_EQ(40, check.TailFrames());
    QuarvexHost::SGraphOutput late = FloatOutput(std::vector<float>(160, 0.5f), 1, 48000, 40);
    // The right start is 120 * 10000000 / 48000 = 25000, so 25100 breaks the stream. Times may be
    // absent in the tail but may not be wrong.
    late.received[3].start += 100;
    EXPECT_FALSE(check.Check(mono, 120, late, &failure));
    EXPECT_EQ(0u, failure.find("the output sample at frame 120 of 40 frames is stamped")) << failure;
}

namespace {

// A saved state as the plug-in frames it: a version text, a length word counting the rest, then
// the XML text and its zero.
std::vector<uint8_t> FramedState(const std::string &xml) {
    // The version text takes 24 bytes, which puts the length word at offset 24, the value the test
    // expects from FrameLengthOffset.
    std::vector<uint8_t> state(24, '0');
    // The length is stored with the low byte first. The state of the test below has 70 characters
    // of XML, so the word holds 71, the bytes 47 00 00 00, and the whole state is 24 + 4 + 71 = 99
    // bytes.
    const auto length = static_cast<uint32_t>(xml.size() + 1);
    for (int k = 0; k < 4; ++k) {
        state.push_back(static_cast<uint8_t>(length >> (8 * k)));
    }
    state.insert(state.end(), xml.begin(), xml.end());
    state.push_back(0);
    return state;
}

// Takes zero bytes along: the length word holds some, and a text that ended at the first of them
// would not reach the tags searched for.
std::string Text(const std::vector<uint8_t> &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(StateMutator, DamagesStatesInEveryWayAndKeepsFramesOfEditedTextTrue) {
    const std::vector<uint8_t> state =
        FramedState("<?xml version=\"1.0\"?><State><Param Name=\"Drive\" Value=\"0.25\"/></State>");
    EXPECT_EQ(24, CStateMutator::FrameLengthOffset(state));
    // The fixed seed makes the 2000 draws, and so the counts compared at the end, the same on each
    // run.
    QuarvexHost::CValidationRandom random(3);
    int seen[CStateMutator::kKindCount] = {};
    for (int k = 0; k < 2000; ++k) {
        CStateMutator::TKind kind;
        const std::vector<uint8_t> damaged = CStateMutator::Mutate(state, random, &kind);
        ++seen[static_cast<int>(kind)];
        const std::string name = CStateMutator::KindName(kind);
        switch (kind) {
        case CStateMutator::TKind::kTruncated:
            // The cut has to remove at least one byte and leave those before it as they were.
            EXPECT_LT(damaged.size(), state.size());
            EXPECT_TRUE(std::equal(damaged.begin(), damaged.end(), state.begin()));
            break;
        case CStateMutator::TKind::kOtherRoot: {
            const std::string text = Text(damaged);
            // Both tags have to change together, or the text would be broken XML rather than XML
            // with another root. The frame is then looked for again, as an edit of the text can
            // change the length its word must hold.
            EXPECT_EQ(std::string::npos, text.find("<State>")) << text;
            EXPECT_EQ(std::string::npos, text.find("</State>")) << text;
            EXPECT_EQ(24, CStateMutator::FrameLengthOffset(damaged)) << text;
            break;
        }
        case CStateMutator::TKind::kOddNumber:
            EXPECT_NE(state, damaged);
            break;
        // These kinds leave the size alone, so the damage has to be found in the content.
        case CStateMutator::TKind::kLyingLength:
        case CStateMutator::TKind::kFlipped:
        case CStateMutator::TKind::kZeroed:
            EXPECT_EQ(state.size(), damaged.size()) << name;
            break;
        case CStateMutator::TKind::kAppended:
            EXPECT_GT(damaged.size(), state.size());
            break;
        case CStateMutator::TKind::kGarbage:
        // Nothing is required of these two beyond being drawn often enough.
        case CStateMutator::TKind::kCut:
            break;
        }
    }
    for (int kind = 0; kind < CStateMutator::kKindCount; ++kind) {
        // An even draw over the nine kinds would give each about 222 of the 2000, so 100 leaves
        // room for chance and still catches a kind that is rarely or never chosen.
        EXPECT_GT(seen[kind], 100) << CStateMutator::KindName(static_cast<CStateMutator::TKind>(kind));
    }
    // Not all damage has to be refused: a truncated state must be, while a text under another root
    // may be taken or refused.
    EXPECT_TRUE(CStateMutator::MustBeRefused(CStateMutator::TKind::kTruncated));
    EXPECT_FALSE(CStateMutator::MustBeRefused(CStateMutator::TKind::kOtherRoot));
}

} // namespace ValidatorTest
