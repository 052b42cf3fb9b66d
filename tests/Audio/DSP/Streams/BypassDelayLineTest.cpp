/*
 * Checks a delay line that keeps past input in one ring per channel, so that a bypassed signal
 * comes out late by a set number of samples. Configure sizes the rings and SetDelay chooses the
 * delay. Feed records a block, while Bypass also writes the delayed signal to the outputs. Flush
 * delivers what is left when there is no input and returns whether the block still held some of
 * it.
 */
#include "Wexel/Audio/DSP/Streams/BypassDelayLine.h"

#include "Audio/DSP/Support/TestStreams.h"
#include "Wexel/Audio/DSP/ProcessContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace BypassDelayLineTest {

using DSPTest::MakeStreams;
using DSPTest::Read;
using Wexel::Audio::DSP::CBypassDelayLine;
using Wexel::Audio::DSP::CDynamicAudioStreams;
using Wexel::Audio::DSP::CProcessContext;

using V = std::vector<float>;

CProcessContext Context(CDynamicAudioStreams *inputs, CDynamicAudioStreams *outputs, int32_t n) {
    CProcessContext context;
    context.inputs = inputs;
    context.outputs = outputs;
    context.samplesCount = n;
    return context;
}

TEST(BypassDelayLineTest, RingsGrowToThePowerOfTwoAtOrAboveTheLatency) {
    const struct {
        int32_t latency;
        // A latency of 0 still gets a ring of one sample, and 1000 is rounded up to 1024.
        int size;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {1000, 1024}};
    for (const auto &c : cases) {
        CBypassDelayLine line(2);
        line.Configure(c.latency, 2);
        EXPECT_EQ(c.size, line.GetRing(0).GetCount()) << c.latency;
        EXPECT_EQ(c.size, line.GetRing(1).GetCount()) << c.latency;
    }
}

TEST(BypassDelayLineTest, BypassedBlockContinuesTheFedSignalDelayedByTheLatency) {
    CBypassDelayLine line(1);
    line.Configure(3, 1);
    line.SetDelay(3);
    CDynamicAudioStreams in = MakeStreams({{1, 2, 3, 4}});
    CDynamicAudioStreams out = MakeStreams({{0, 0, 0, 0}});
    line.Feed(Context(&in, &out, 4));
    in = MakeStreams({{5, 6, 7, 8}});
    line.Bypass(Context(&in, &out, 4));
    // The signal so far is 1 to 8 and this block begins at the 5, so a delay of 3 starts it at 2.
    // The first three samples come from the fed block.
    EXPECT_EQ(V({2, 3, 4, 5}), Read(out.GetAt(0)));
}

TEST(BypassDelayLineTest, WithoutDelayBypassCopiesAndKeepsTheRingsFed) {
    CBypassDelayLine line(1);
    line.Configure(4, 1);
    line.SetDelay(0);
    CDynamicAudioStreams in = MakeStreams({{1, 2, 3}});
    CDynamicAudioStreams out = MakeStreams({{0, 0, 0}});
    line.Bypass(Context(&in, &out, 3));
    EXPECT_EQ(V({1, 2, 3}), Read(out.GetAt(0)));
    line.SetDelay(2);
    in = MakeStreams({{4, 5, 6}});
    line.Bypass(Context(&in, &out, 3));
    // The 2 and the 3 come from the block bypassed at delay 0, so recording must go on even when
    // nothing is delayed.
    EXPECT_EQ(V({2, 3, 4}), Read(out.GetAt(0)));
}

TEST(BypassDelayLineTest, OnlyChannelsWithAnInputAndAnOutputAreDelayed) {
    CBypassDelayLine line(2);
    line.Configure(2, 2);
    line.SetDelay(2);
    CDynamicAudioStreams in = MakeStreams({{1, 2, 3}, {7, 8, 9}});
    CDynamicAudioStreams out = MakeStreams({{5, 5, 5}});
    line.Bypass(Context(&in, &out, 3));
    // The rings start out as zeros, so a delay of 2 gives two zeros before the first input sample.
    EXPECT_EQ(V({0, 0, 1}), Read(out.GetAt(0)));
    EXPECT_FALSE(out.GetAt(0).IsSilent());

    // Outputs beyond the inputs but within the channels are silenced.
    CDynamicAudioStreams one = MakeStreams({{1, 1}});
    CDynamicAudioStreams two = MakeStreams({{5, 5}, {5, 5}});
    line.Bypass(Context(&one, &two, 2));
    EXPECT_EQ(V({0, 0}), Read(two.GetAt(1)));
    EXPECT_TRUE(two.GetAt(1).IsSilent());
}

TEST(BypassDelayLineTest, FlushDeliversTheDelayedTailThenReportsItEmpty) {
    CBypassDelayLine line(1);
    line.Configure(64, 1);
    line.SetDelay(64);
    CDynamicAudioStreams in = MakeStreams({V(64, 1.0f)});
    CDynamicAudioStreams out = MakeStreams({V(64, 0.0f)});
    line.Feed(Context(&in, &out, 64));

    // The 9s make sure that the values read below were really written by the flush.
    CDynamicAudioStreams flushed = MakeStreams({V(32, 9.0f)});
    EXPECT_TRUE(line.Flush(Context(nullptr, &flushed, 32)));
    EXPECT_EQ(V(32, 1.0f), Read(flushed.GetAt(0)));
    EXPECT_TRUE(line.Flush(Context(nullptr, &flushed, 32)));
    EXPECT_EQ(V(32, 1.0f), Read(flushed.GetAt(0)));
    // Two blocks of 32 used up the 64 delayed samples. The third finds none and returns false, yet
    // it still overwrites the output with zeros.
    EXPECT_FALSE(line.Flush(Context(nullptr, &flushed, 32)));
    EXPECT_EQ(V(32, 0.0f), Read(flushed.GetAt(0)));
    // A bypass without inputs is a flush; without outputs there is nothing to do.
    line.Bypass(Context(nullptr, &flushed, 32));
    EXPECT_EQ(V(32, 0.0f), Read(flushed.GetAt(0)));
    EXPECT_FALSE(line.Flush(Context(&in, nullptr, 32)));
}

TEST(BypassDelayLineTest, BypassInPlaceReadsEachInputBeforeWritingIt) {
    CBypassDelayLine line(1);
    line.Configure(1, 1);
    line.SetDelay(1);
    CDynamicAudioStreams streams = MakeStreams({{1, 2, 3}});
    // Input and output are the same stream. If a sample were written before its input was read,
    // the ring would record the delayed 0 instead of the 1, and the output would stay zero.
    line.Bypass(Context(&streams, &streams, 3));
    EXPECT_EQ(V({0, 1, 2}), Read(streams.GetAt(0)));
}

} // namespace BypassDelayLineTest
