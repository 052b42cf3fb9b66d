/*
 * Runs the decimation stage one value at a time and compares its output with the expected grouping
 * and holding. Without anti-aliasing the input is mostly a ramp, whose distinct values show which
 * input an output came from, so results are compared exactly; with it, levels are measured after
 * the filtering has settled. The stage carries its groups from call to call, so a test either
 * takes a new stage or changes its state on purpose.
 */
#include "PluginsFilters/Quarvex/DecimationStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace DecimationStageTest {

using PluginsFilters::CDecimationStage;

namespace {

const double Pi = 3.14159265358979323846;

std::vector<double> Through(CDecimationStage &stage, const std::vector<double> &input) {
    std::vector<double> output;
    for (double x : input)
        output.push_back(stage.Process(x));
    return output;
}

std::vector<double> Ramp(int count, double from = 0.0) {
    std::vector<double> values;
    for (int n = 0; n < count; ++n)
        values.push_back(from + n);
    return values;
}

double Rms(const std::vector<double> &values, std::size_t from) {
    double sum = 0.0;
    for (std::size_t n = from; n < values.size(); ++n)
        sum += values[n] * values[n];
    return std::sqrt(sum / static_cast<double>(values.size() - from));
}

} // namespace

TEST(DecimationStage, WithoutAntiAliasingHoldsTheLastValueOfEachGroup) {
    const struct {
        int levels;
        // With 2 levels a group is 4 values: 0, 1 and 2 pass, 3 closes the group and is held until
        // 7 closes the next.
        std::vector<double> expected;
    } cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {1, {0, 1, 1, 3, 3, 5, 5, 7, 7}},
        {2, {0, 1, 2, 3, 3, 3, 3, 7, 7, 7, 7, 11}},
        {3, {0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7, 15, 15}},
    };
    for (const auto &c : cases) {
        CDecimationStage stage;
        stage.Configure(c.levels, 0);
        EXPECT_EQ(c.expected, Through(stage, Ramp(static_cast<int>(c.expected.size())))) << c.levels << " levels";
    }
}

TEST(DecimationStage, EveryDepthFollowsTheSampleAndHoldModel) {
    // After the first 2^d - 1 values, which pass, output n is input ((n + 1) / 2^d) 2^d - 1.
    for (int d = 1; d <= 8; ++d) {
        CDecimationStage stage;
        stage.Configure(d, 0);
        const std::vector<double> input = Ramp(3000, 100.0);
        const std::vector<double> output = Through(stage, input);
        const int group = 1 << d;
        for (int n = 0; n < 3000; ++n) {
            // For d = 2, n = 5 gives 6 / 4 * 4 - 1 = 3. Below group - 1 the division gives 0 and
            // so index -1, hence the separate case.
            const int source = n < group - 1 ? n : (n + 1) / group * group - 1;
            ASSERT_EQ(input[source], output[n]) << d << " levels, value " << n;
        }
    }
}

TEST(DecimationStage, NoLevelsLeaveTheSignalAloneWhateverTheAntiAliasing) {
    CDecimationStage stage;
    stage.Configure(0.2, 6);
    EXPECT_EQ(0, stage.GetLevelsCount());
    EXPECT_TRUE(stage.IsAntiAliased());
    const std::vector<double> input = {0.3, -0.1, 0.25, 0.0, 1.0};
    EXPECT_EQ(input, Through(stage, input));
}

TEST(DecimationStage, ClearRestartsTheGroups) {
    CDecimationStage stage;
    stage.Configure(2, 0);
    // Six values leave the second group half full; without the Clear it would close at 11 instead
    // of 13.
    Through(stage, Ramp(6));
    stage.Clear();
    EXPECT_EQ((std::vector<double>{10, 11, 12, 13, 13, 13}), Through(stage, Ramp(6, 10.0)));
}

TEST(DecimationStage, LevelsTakenOutOfUseForgetTheirHalfPairs) {
    CDecimationStage stage;
    stage.Configure(2, 0);
    // Level 1 now waits for the second value of a pair.
    EXPECT_EQ((std::vector<double>{0, 1}), Through(stage, Ramp(2)));
    // Level 1 goes out of use with the value 1 pending; if that were kept, the group would close
    // at 3.
    stage.Configure(1, 0);
    stage.Configure(2, 0);
    // It starts again from an empty pair: the group is complete two values later than it
    // would have been.
    EXPECT_EQ((std::vector<double>{2, 3, 4, 5, 5, 5, 5, 9}), Through(stage, Ramp(8, 2.0)));
}

TEST(DecimationStage, AntiAliasingKeepsLowTonesAndRemovesHighOnes) {
    // One level halves the rate, so tones above 0.25 cycles per sample have to go. The case with
    // antiAlias 0 shows that the 0.4 tone survives when nothing filters it.
    const struct {
        double frequency; // cycles per sample
        double antiAlias;
        double minimum, maximum; // output RMS relative to the input's
    } cases[] = {
        {0.01, 6, 0.99, 1.01}, {0.01, 3, 0.99, 1.01}, {0.4, 6, 0.0, 1e-4},
        {0.4, 3, 0.0, 1e-3},   {0.4, 0, 0.3, 2.0},    {0.3, 1, 0.0, 0.1},
    };
    for (const auto &c : cases) {
        CDecimationStage stage;
        stage.Configure(1, c.antiAlias);
        std::vector<double> input;
        for (int n = 0; n < 20000; ++n)
            input.push_back(std::sin(2 * Pi * c.frequency * n));
        const double ratio = Rms(Through(stage, input), 10000) / Rms(input, 10000);
        EXPECT_GE(ratio, c.minimum) << c.frequency << " at anti-alias " << c.antiAlias;
        EXPECT_LE(ratio, c.maximum) << c.frequency << " at anti-alias " << c.antiAlias;
    }
}

TEST(DecimationStage, DeepAntiAliasedDecimationKeepsAConstant) {
    for (int d : {1, 4, 8}) {
        CDecimationStage stage;
        stage.Configure(d, 4);
        // At 8 levels a group takes 256 inputs, so the 149000 values before the check are just 582
        // groups of settling.
        const std::vector<double> output = Through(stage, std::vector<double>(150000, 0.5));
        for (std::size_t n = 149000; n < output.size(); ++n)
            ASSERT_NEAR(0.5, output[n], 1e-6) << d << " levels, value " << n;
    }
}

} // namespace DecimationStageTest
