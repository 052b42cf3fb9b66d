/*
 * Runs filters through CFilterRunner over interleaved buffers and checks the samples left in them.
 * Each test makes a filter, wraps it in a runner with a rate and a block size, sets parameters by
 * name and calls Process, which works in place. The plain gain has outputs that can be computed
 * beforehand; the Quarvex filters are checked by their channel counts, silence and bounds.
 */
#include "QuarvexBench/FilterRunner.h"

#include "PluginsFilters/Quarvex/Quarvex.h"
#include "PluginsFilters/Quarvex/QuarvexCore.h"
#include "Wexel/Audio/DSP/Filters/Gain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace FilterRunnerTest {

using QuarvexBench::CFilterRunner;
using Wexel::Audio::DSP::Filters::CGain;
using Wexel::Audio::DSP::Filters::CGainSetup;

TEST(FilterRunner, SetsParametersByNameAndProcessesEveryFrameInPlace) {
    CGainSetup setup;
    setup.channelsCount = 2;
    CGain gain(setup);
    CFilterRunner runner(gain, 44100.0, 64);
    ASSERT_EQ(2, runner.GetMainChannels());
    // The gain is in decibels: 20 * log10(2) is about 6.02 dB, a factor of 2, which the comparison
    // below relies on.
    EXPECT_TRUE(runner.SetParam("Gain", 20.0 * std::log10(2.0)));
    EXPECT_FALSE(runner.SetParam("Volume", 1.0));

    // 1000 frames: 15 whole blocks and a partial one, both channels interleaved.
    std::vector<float> audio(2000);
    for (size_t k = 0; k < audio.size(); ++k)
        audio[k] = static_cast<float>(std::sin(0.01 * static_cast<double>(k))) * 0.25f;
    const std::vector<float> input = audio;
    // The count is in frames, not samples: 15 * 64 = 960 frames fill whole blocks and the last 40
    // make the partial one.
    runner.Process(audio.data(), 1000);
    for (size_t k = 0; k < audio.size(); ++k)
        ASSERT_NEAR(2.0f * input[k], audio[k], 1e-6f) << k;
}

// A stop asked for between blocks (an interrupt) ends the processing before the next block: the
// frames before it are processed, those after it are left as they were.
int g_asked = 0;
// True on the third call alone. The count is not reset here, so another test using this function
// must first set g_asked to zero.
bool StopAtTheThirdBlock() {
    return ++g_asked == 3;
}

TEST(FilterRunner, StopsBeforeTheBlockAfterTheStop) {
    CGainSetup setup;
    setup.channelsCount = 1;
    CGain gain(setup);
    CFilterRunner runner(gain, 44100.0, 64);
    EXPECT_TRUE(runner.SetParam("Gain", 20.0 * std::log10(2.0)));
    std::vector<float> audio(1000, 0.25f);
    // The answers before the first two blocks are false and the third is true, so 2 * 64 = 128
    // frames are done. The count of 3 below shows that nothing is asked after the stop.
    EXPECT_EQ(128, runner.Process(audio.data(), 1000, StopAtTheThirdBlock));
    EXPECT_EQ(3, g_asked);
    for (size_t k = 0; k < audio.size(); ++k)
        ASSERT_EQ(k < 128 ? 0.5f : 0.25f, audio[k]) << k;
    // The earlier stop does not stick to the runner: without a stop function the same buffer is
    // processed to its end.
    EXPECT_EQ(1000, runner.Process(audio.data(), 1000));
}

TEST(FilterRunner, FeedsSilenceToTheSideChainAndSilenceThrough) {
    PluginsFilters::CQuarvexCore core(PluginsFilters::CQuarvexCoreSetup{2});
    CFilterRunner runner(core, 44100.0, 512);
    EXPECT_EQ(2, runner.GetMainChannels());
    EXPECT_EQ(4, runner.GetInputChannels());
    const std::vector<std::string> names = runner.GetParamNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ("Dyn Range", names.front());
    EXPECT_TRUE(runner.SetParam("Drive", 5.0));

    // The buffer has room for the two main channels only, though the filter takes four; the other
    // two must come from the runner. Exact zeros are expected, so even a tiny offset or noise from
    // the filter fails.
    std::vector<float> audio(2 * 1500, 0.0f);
    runner.Process(audio.data(), 1500);
    for (const float sample : audio)
        ASSERT_EQ(0.0f, sample);
}

TEST(FilterRunner, RunsTheEffectChainsWithTheirSideChainsSilent) {
    PluginsFilters::CStereoQuarvex stereo;
    PluginsFilters::CQuarvex mono(1);
    struct SCase {
        Wexel::Audio::DSP::IFilter *filter;
        int channels;
    };
    // The stereo chain takes 4 input channels and the mono one 2, half of them side chain in each
    // case.
    for (const SCase &c : {SCase{&stereo, 2}, SCase{&mono, 1}}) {
        CFilterRunner runner(*c.filter, 44100.0, 512);
        ASSERT_EQ(c.channels, runner.GetMainChannels());
        EXPECT_EQ(2 * c.channels, runner.GetInputChannels());
        EXPECT_TRUE(runner.SetParam("Drive", 5.0));
        EXPECT_TRUE(runner.SetParam("Pre P1 Gain", 3.0));
        std::vector<float> audio(static_cast<size_t>(c.channels) * 700);
        for (size_t k = 0; k < audio.size(); ++k)
            audio[k] = static_cast<float>(0.5 * std::sin(0.05 * static_cast<double>(k)));
        const std::vector<float> input = audio;
        runner.Process(audio.data(), 700);
        EXPECT_NE(input, audio);
        // The input peaks at 0.5 and is boosted, yet the output must stay within full scale. A NaN
        // fails this comparison as well.
        for (const float sample : audio)
            ASSERT_LE(std::fabs(sample), 1.0f);
    }
}

} // namespace FilterRunnerTest
