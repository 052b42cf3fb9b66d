/*
 * Exercises the free functions that copy, clear, add, scale, cross-fade and inspect sample
 * streams. A typical test builds small streams from literal values, either buffers filled by Fill
 * and MakeStreams or CViewStream views (pointer, count, stride) over a local array, makes a call
 * and compares the stored samples. A stream carries a silent flag beside its samples, and a
 * flagged stream counts as zeros whatever its memory holds, so many cases check flag and samples
 * separately. Stride 0 stands for one constant repeated over all frames. Gains and steps are
 * binary fractions, which lets the ramps be compared for exact equality.
 */
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"

#include "Wexel/Audio/DSP/Streams/AudioStreams.h"
#include "Wexel/Audio/DSP/Streams/DynamicAudioStream.h"
#include "Wexel/Audio/DSP/Streams/EmptyStreams.h"

#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace StreamFunctionsTest {

using namespace Wexel::Audio::DSP;
using DSPTest::CViewStream;
using DSPTest::Fill;
using DSPTest::MakeStreams;
using DSPTest::Raw;
using DSPTest::Read;

using V = std::vector<float>;

// The flag speaks for a whole stream, so it may replace the copy here because all 4 frames of the
// destination are covered. Pending zeroing tells the two outcomes apart: the flag alone leaves the
// old samples waiting to be zeroed.
TEST(CopyStreamTest, SilentSourceOfFullLengthOnlyFlagsTheDestination) {
    CDynamicAudioStream src, dst;
    Fill(src, {0, 0, 0, 0});
    src.SetSilent(true);
    Fill(dst, {1, 2, 3, 4});
    dst.SetDeferredZeroing(true);
    CopyStream(src, dst, 4);
    EXPECT_TRUE(dst.IsSilent());
    EXPECT_TRUE(dst.IsZeroingPending()) << "nothing was written, only the flag set";
}

// Flagging the destination would also silence frames 4 and 5, which lie past the copied block and
// must keep 5 and 6. The 7s under the source's flag must not leak through either: the source reads
// as zeros.
TEST(CopyStreamTest, SilentSourceIntoALongerDestinationCopiesZeros) {
    CDynamicAudioStream src, dst;
    Fill(src, {7, 7, 7, 7});
    src.SetSilent(true);
    Fill(dst, {1, 2, 3, 4, 5, 6});
    CopyStream(src, dst, 4);
    EXPECT_FALSE(dst.IsSilent());
    EXPECT_EQ(V({0, 0, 0, 0, 5, 6}), Raw(dst));
}

TEST(CopyStreamTest, CopiesBetweenStrides) {
    float interleaved[6] = {1, 10, 2, 20, 3, 30};
    // Starting one float in with stride 2, this view reads elements 1, 3 and 5, which hold 10, 20
    // and 30.
    CViewStream right(interleaved + 1, 3, 2);
    CDynamicAudioStream dst;
    Fill(dst, {0, 0, 0});
    CopyStream(right, dst, 3);
    EXPECT_EQ(V({10, 20, 30}), Raw(dst));

    // Two frames at stride 2 write elements 0 and 2 only. Element 4 keeps its 3, and the right
    // channel's samples in between stay as they were.
    CViewStream left(interleaved, 3, 2);
    CopyStream(dst, left, 2);
    EXPECT_EQ(V({10, 10, 20, 20, 3, 30}), V(interleaved, interleaved + 6));
}

TEST(CopyStreamTest, SameStreamOrSameViewIsLeftAlone) {
    float samples[4] = {1, 2, 3, 4};
    // Two separate objects with equal pointer, count and stride: the copy has to recognise the
    // same view by what it describes, not by the object's address. Only a is flagged, so a flag
    // that turned up on b would show that the call had not returned early.
    CViewStream a(samples, 4, 1), b(samples, 4, 1);
    a.SetSilent(true);
    CopyStream(a, b, 4);
    EXPECT_FALSE(b.IsSilent()) << "the same view is not even flagged";
}

TEST(CopyStreamTest, SourceWithoutSamplesCopiesZeros) {
    // A view may claim 4 frames and still have no memory. It then acts as zeros for the 4 frames
    // asked for, and the fifth destination sample is left alone.
    CViewStream none(nullptr, 4, 1);
    CDynamicAudioStream dst;
    Fill(dst, {1, 2, 3, 4, 5});
    CopyStream(none, dst, 4);
    EXPECT_EQ(V({0, 0, 0, 0, 5}), Raw(dst));
}

// Destination channel 1 has no source channel 1, so it takes the last one there is, channel 0.
// This is how mono spreads over a stereo destination.
TEST(CopyStreamsTest, ExtraDestinationChannelsRepeatTheLastSource) {
    auto src = MakeStreams({{1, 2}});
    auto dst = MakeStreams({{0, 0}, {0, 0}});
    CopyStreams(src, dst, 2);
    EXPECT_EQ(V({1, 2}), Raw(dst[0]));
    EXPECT_EQ(V({1, 2}), Raw(dst[1]));
}

TEST(CopyStreamsTest, AndClearRestClearsExtraChannels) {
    auto src = MakeStreams({{1, 2, 3}});
    auto dst = MakeStreams({{0, 0, 0}, {9, 9, 9}, {9, 9, 9}});
    // Unlike CopyStreams, the spare channels 1 and 2 do not repeat the source. The block is as
    // long as the channels, so clearing one can be done by its flag.
    CopyStreamsAndClearRest(src, dst, 3);
    EXPECT_EQ(V({1, 2, 3}), Raw(dst[0]));
    EXPECT_TRUE(dst[1].IsSilent());
    EXPECT_EQ(V({0, 0, 0}), Raw(dst[2]));

    // With 2 of 3 frames cleared the flag must stay off, since it would turn the remaining 9 into
    // a zero as well.
    auto partial = MakeStreams({{0, 0, 0}, {9, 9, 9}});
    CopyStreamsAndClearRest(src, partial, 2);
    EXPECT_FALSE(partial[1].IsSilent());
    EXPECT_EQ(V({0, 0, 9}), Raw(partial[1]));
}

TEST(ClearStreamTest, FullLengthOnlyFlagsAndReadsAsZeros) {
    CDynamicAudioStream stream;
    Fill(stream, {1, 2, 3});
    ClearStream(stream, 3);
    EXPECT_TRUE(stream.IsSilent());
    // Raw shows zeros although the call had no need to write them: once the flag is set, the old
    // 1, 2, 3 can no longer be seen.
    EXPECT_EQ(V({0, 0, 0}), Raw(stream));

    Fill(stream, {1, 2, 3});
    // A partial clear has to write its zeros, because the third sample is still live.
    ClearStream(stream, 2);
    EXPECT_FALSE(stream.IsSilent());
    EXPECT_EQ(V({0, 0, 3}), Raw(stream));
}

TEST(ClearStreamTest, ClearStreamsZeroesAndFlagsEveryChannel) {
    float interleaved[4] = {1, 2, 3, 4};
    CViewStream view(interleaved, 2, 2);
    // This variant does both jobs, writing the zeros and setting the flag. Through the stride it
    // touches elements 0 and 2 only, so the other channel keeps 2 and 4.
    ClearStreamSamples(view);
    EXPECT_TRUE(view.IsSilent());
    EXPECT_EQ(V({0, 2, 0, 4}), V(interleaved, interleaved + 4));

    // Channels of 2, 1 and 0 frames: no length is passed, so each channel is cleared over its own
    // count, and the empty one is flagged too.
    auto streams = MakeStreams({{1, 2}, {3}, {}});
    ClearStreams(streams);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(streams[i].IsSilent());
        EXPECT_EQ(V(streams[i].GetSamplesCount(), 0.0f), Raw(streams[i]));
    }
}

// With stride 1 a sample is silent when its magnitude is at most the threshold, with stride 0 when
// it is strictly below. So 1e-10f counts as silent in a buffer and as sound in a constant. Both
// signs are tried, since the comparison is on the magnitude.
TEST(IsStreamSilentTest, ThresholdIsInclusiveForBuffersAndExclusiveForConstants) {
    struct Case {
        float sample;
        int32_t stride;
        bool silent;
    };
    const Case cases[] = {
        {1e-10f, 1, true},  {-1e-10f, 1, true},  {2e-10f, 1, false}, {0.0f, 1, true},
        {1e-10f, 0, false}, {0.5e-10f, 0, true}, {0.0f, 0, true},    {-3e-10f, 0, false},
    };
    for (const Case &c : cases) {
        float samples[3] = {0.0f, c.sample, 0.0f};
        // A constant is read from its first element, so for stride 0 the view starts at the middle
        // sample. For stride 1 the tested value sits between two zeros, where a check of the first
        // frame alone would miss it.
        CViewStream stream(c.stride == 0 ? samples + 1 : samples, 3, c.stride);
        EXPECT_EQ(c.silent, IsStreamSilent(stream, 1e-10f)) << c.sample << " stride " << c.stride;
    }
}

TEST(IsStreamSilentTest, FlaggedOrEmptyStreamsAreSilent) {
    float samples[2] = {1, 1};
    CViewStream loud(samples, 2, 1);
    loud.SetSilent(true);
    EXPECT_TRUE(IsStreamSilent(loud, 1e-10f));
    // The value behind this constant is 1, but with a count of 0 there is no frame to hear it in.
    CViewStream constant(samples, 0, 0);
    EXPECT_TRUE(IsStreamSilent(constant, 1e-10f));

    auto streams = MakeStreams({{0, 0}, {0, 1}});
    // One audible channel makes the whole set audible; channel 1 has a 1 in its second frame.
    // Flagging that channel is enough to silence the set, and a set without channels is silent as
    // well.
    EXPECT_FALSE(AreStreamsSilent(streams, 1e-10f));
    streams[1].SetSilent(true);
    EXPECT_TRUE(AreStreamsSilent(streams, 1e-10f));
    CEmptyStreams none(0, 4);
    EXPECT_TRUE(AreStreamsSilent(none, 1e-10f));
}

// Only the first n samples count, each channel of an interleaved buffer on its own; the largest
// finite float and denormals are finite, a flagged-silent stream reads as zeros.
TEST(NonFiniteSampleTest, FindsInfinitiesAndNaNsWithinTheBlockOfTheChannel) {
    const float nan = std::nanf("");
    const struct {
        const char *label;
        V samples;
        int32_t offset, stride, n;
        bool nonFinite;
    } cases[] = {
        {"finite extremes", {FLT_MAX, -FLT_MAX, FLT_MIN / 4, -0.0f}, 0, 1, 4, false},
        {"NaN", {0.5f, nan, 0.25f, 0}, 0, 1, 4, true},
        {"negative NaN", {0.5f, 0, 0.25f, -nan}, 0, 1, 4, true},
        {"+inf", {INFINITY, 0, 0, 0}, 0, 1, 4, true},
        {"-inf", {0, 0, 0, -INFINITY}, 0, 1, 4, true},
        {"past the block", {0, 0, 0, nan}, 0, 1, 3, false},
        {"other channel", {0.1f, nan, 0.2f, INFINITY}, 0, 2, 2, false},
        {"own channel", {0.1f, nan, 0.2f, INFINITY}, 1, 2, 2, true},
        {"constant", {nan}, 0, 0, 4, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        V samples = c.samples;
        // The count is the block length n, not the size of the vector. The constant case reads its
        // single float for all 4 frames, and offset 1 with stride 2 picks elements 1 and 3, where
        // the NaN and the infinity of the second channel sit.
        CViewStream stream(samples.data() + c.offset, c.n, c.stride);
        EXPECT_EQ(HasNonFiniteSample(stream, c.n), c.nonFinite);
        // The same memory, still holding its NaN or infinity, must pass once the flag is set.
        stream.SetSilent(true);
        EXPECT_FALSE(HasNonFiniteSample(stream, c.n));
    }
}

// The left channel holds 1, NaN, -inf, 4 and the right one inf, 2, 3, 5. The -9 that fills the
// targets marks untouched frames: a is copied for 3 frames, so its fourth stays -9 and does not
// become 4.
TEST(NonFiniteSampleTest, CopyFiniteStreamWritesNonFiniteSamplesAsZero) {
    float interleaved[] = {1, INFINITY, std::nanf(""), 2, -INFINITY, 3, 4, 5};
    const CViewStream left(interleaved, 4, 2), right(interleaved + 1, 4, 2);
    CDynamicAudioStream a, b;
    Fill(a, V(4, -9.0f));
    Fill(b, V(4, -9.0f));
    CopyFiniteStream(left, a, 3);
    CopyFiniteStream(right, b, 4);
    EXPECT_EQ(Raw(a), (V{1, 0, 0, -9}));
    EXPECT_EQ(Raw(b), (V{0, 2, 3, 5}));
    // The infinity is in frame 1 of channel 1, so a block of 2 frames finds it and a block of 1
    // does not.
    const CDynamicAudioStreams streams = MakeStreams({{1, 2}, {3, INFINITY}});
    EXPECT_TRUE(HaveNonFiniteSamples(streams, 2));
    EXPECT_FALSE(HaveNonFiniteSamples(streams, 1));
}

// Each odd value in every place a check reads it: a channel of its own, a channel of an
// interleaved buffer (read as one run with its neighbours), a constant, inside or outside the
// channels checked for values a flush would change, within the block or past it.
TEST(CheckSamplesTest, FindsNonFiniteValuesInEveryChannelAndUnflushedOnesInTheFlushedChannels) {
    // A quarter of the smallest normal float has an exponent field of zero but is not zero itself.
    // Such values and -0 are what a flush turns into +0; +0 would not change and so is not
    // reported.
    const float denormal = FLT_MIN / 4;
    const struct {
        const char *label;
        float value;
        bool nonFinite, unflushed;
    } values[] = {
        {"NaN", std::nanf(""), true, false},
        {"-inf", -INFINITY, true, false},
        {"denormal", denormal, false, true},
        {"negative denormal", -denormal, false, true},
        {"-0", -0.0f, false, true},
        {"+0", 0.0f, false, false},
        {"smallest normal", FLT_MIN, false, false},
        {"largest", -FLT_MAX, false, false},
    };
    for (const auto &v : values) {
        SCOPED_TRACE(v.label);
        // Channels 0 and 1 interleaved, 2 a buffer of its own, 3 a constant; 4 frames each.
        for (int channel = 0; channel < 4; ++channel) {
            // The count covers leading channels: with 2 flushed, channels 0 and 1 are checked for
            // unflushed values and 2 and 3 are not. Non-finite values are reported in all four,
            // whatever this count is.
            for (int flushed : {0, 1, 2, 4}) {
                for (int32_t frame : {0, 3}) {
                    SCOPED_TRACE(testing::Message()
                                 << "channel " << channel << ", " << flushed << " flushed, frame " << frame);
                    // The other samples are ordinary normal numbers, so a reported flag can come
                    // only from the one value planted below.
                    float interleaved[8] = {0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f};
                    float own[4] = {0.25f, 0.25f, 0.25f, 0.25f};
                    float constant = 1.0f;
                    if (channel < 2)
                        interleaved[2 * frame + channel] = v.value;
                    else if (channel == 2)
                        own[frame] = v.value;
                    else
                        constant = v.value;
                    CAudioStreams streams(4);
                    // Channels 0 and 1 share these 8 floats; they differ in the start index, 0 or
                    // 1, and step by 2.
                    streams[0].SetBuffer(interleaved, 8, 0, 2, false);
                    streams[1].SetBuffer(interleaved, 8, 1, 2, false);
                    streams[2].SetBuffer(own, 4, 0, 1, false);
                    streams[3].SetBuffer(&constant, 1, 0, 0, false);
                    // A constant has its value in all frames, so it is within any block. Otherwise
                    // frame 0 is in both blocks, while frame 3 is reached with n = 4 but not with
                    // n = 3.
                    const bool seen = channel == 3 || frame < 3;
                    for (int32_t n : {3, 4}) {
                        const bool inBlock = seen || n == 4;
                        const CSamplesCheck check = CheckSamples(streams, n, flushed);
                        EXPECT_EQ(check.nonFinite, v.nonFinite && inBlock) << n;
                        EXPECT_EQ(check.unflushed, v.unflushed && inBlock && channel < flushed) << n;
                        EXPECT_EQ(HaveNonFiniteSamples(streams, n), v.nonFinite && inBlock) << n;
                    }
                    // For channels 0 and 1 the neighbour in the same buffer stays unflagged. The
                    // check must then skip the flagged channel's samples one by one and not judge
                    // the shared run as a whole.
                    streams[channel].SetSilent(true);
                    const CSamplesCheck silent = CheckSamples(streams, 4, 4);
                    EXPECT_FALSE(silent.nonFinite || silent.unflushed) << "a silent channel reads as zeros";
                }
            }
        }
    }
}

// Infinity becomes zero in both copies. Denormals and -0 survive the plain copy and turn into +0
// only with the flush argument, while 0.5 and FLT_MIN, the smallest normal value, pass either way.
TEST(CheckSamplesTest, CopyFiniteStreamFlushesZeroExponentsWhenAsked) {
    const float denormal = FLT_MIN / 4;
    const V source = {denormal, -0.0f, INFINITY, 0.5f, -denormal, FLT_MIN};
    CDynamicAudioStream in, kept, flushed;
    Fill(in, source);
    Fill(kept, V(6, -9.0f));
    Fill(flushed, V(6, -9.0f));
    CopyFiniteStream(in, kept, 6);
    CopyFiniteStream(in, flushed, 6, true);
    const V keptSamples = Raw(kept);
    const V flushedSamples = Raw(flushed);
    EXPECT_EQ(keptSamples[0], denormal);
    EXPECT_TRUE(std::signbit(keptSamples[1]));
    EXPECT_EQ(keptSamples[2], 0.0f);
    for (float zero : {flushedSamples[0], flushedSamples[1], flushedSamples[2], flushedSamples[4]}) {
        EXPECT_EQ(zero, 0.0f);
        // -0.0f compares equal to 0.0f, so the equality above cannot tell a flushed -0 from a kept
        // one; the sign bit can.
        EXPECT_FALSE(std::signbit(zero));
    }
    EXPECT_EQ(flushedSamples[3], 0.5f);
    EXPECT_EQ(flushedSamples[5], FLT_MIN);
}

TEST(AddStreamTest, AddsChannelByChannelAndSkipsSilentSources) {
    auto src = MakeStreams({{1, 2, 3}});
    auto dst = MakeStreams({{10, 10, 10}, {20, 20, 20}});
    // The single source channel is added to both destinations, and n = 2 leaves the third frames
    // at 10 and 20.
    AddStreams(src, dst, 2);
    EXPECT_EQ(V({11, 12, 10}), Raw(dst[0]));
    EXPECT_EQ(V({21, 22, 20}), Raw(dst[1]));

    // Source and destination are both flagged here. Adding zeros by writing samples would make the
    // destination an ordinary stream and lose the flag that lets later steps skip it.
    src[0].SetSilent(true);
    dst[0].SetSilent(true);
    AddStreams(src, dst, 3);
    EXPECT_TRUE(dst[0].IsSilent()) << "adding silence does not touch the destination";
}

TEST(ScaleStreamTest, ScalesAndFlushesDenormalsWhenAttenuating) {
    CDynamicAudioStream stream;
    // Halving gives FLT_MIN / 2, which is denormal and flushed to +0, and FLT_MIN * 2, which is
    // normal and kept. The 8 lies past the 4 frames scaled.
    Fill(stream, {1.0f, FLT_MIN, -2.0f, FLT_MIN * 4, 8.0f});
    ScaleStream(stream, 0.5f, 4);
    const V scaled = Raw(stream);
    EXPECT_EQ(0.5f, scaled[0]);
    EXPECT_EQ(0.0f, scaled[1]) << "FLT_MIN / 2 is denormal";
    EXPECT_FALSE(std::signbit(scaled[1]));
    EXPECT_EQ(-1.0f, scaled[2]);
    EXPECT_EQ(FLT_MIN * 2, scaled[3]);
    EXPECT_EQ(8.0f, scaled[4]) << "beyond n";

    CDynamicAudioStream denormal;
    // FLT_MIN / 4 doubled is FLT_MIN / 2, still denormal, yet it is kept: the flush belongs to
    // gains below 1.
    Fill(denormal, {FLT_MIN / 4});
    ScaleStream(denormal, 2.0f, 1);
    EXPECT_EQ(FLT_MIN / 2, Raw(denormal)[0]) << "a gain of 1 or more keeps what it makes";
}

// Zeros times 3 are still zeros, so the flagged channel keeps its flag while the other is scaled.
TEST(ScaleStreamTest, SilentStreamOfFullLengthIsNotTouched) {
    auto streams = MakeStreams({{0, 0}, {1, 2}});
    streams[0].SetSilent(true);
    ScaleStreams(streams, 3.0f, 2);
    EXPECT_TRUE(streams[0].IsSilent());
    EXPECT_EQ(V({3, 6}), Raw(streams[1]));
}

TEST(StreamsOverlapTest, ComparesTheSpannedMemory) {
    float buffer[8] = {};
    // In elements, left spans 0 to 6, right 1 to 7, head 0 to 2, and tail only 7.
    CViewStream left(buffer, 4, 2), right(buffer + 1, 4, 2), tail(buffer + 7, 1, 1), head(buffer, 3, 1);
    // With stride -1 this view covers elements 7 and 6, so its span reaches down from the pointer,
    // not up. The empty view spans nothing and does not even overlap itself.
    CViewStream backwards(buffer + 7, 2, -1), empty(buffer, 0, 1);
    EXPECT_TRUE(StreamsOverlap(left, right)) << "interleaved channels span the same range";
    EXPECT_FALSE(StreamsOverlap(head, tail));
    EXPECT_TRUE(StreamsOverlap(backwards, tail));
    EXPECT_FALSE(StreamsOverlap(backwards, head));
    EXPECT_FALSE(StreamsOverlap(empty, empty));
    EXPECT_TRUE(StreamsOverlap(head, head));
}

TEST(StreamsShareSamplesTest, InterleavedChannelsShareNoSample) {
    float buffer[12] = {};
    // At stride 3, left is 0, 3, 6, 9, middle 1, 4, 7, 10 and right 2, 5, 8, 11. With equal
    // strides, views whose spans overlap share a sample when their starts lie a whole number of
    // strides apart: nextFrame starts 3 on from left and meets it, middle starts 1 on and does
    // not.
    CViewStream left(buffer, 4, 3), middle(buffer + 1, 4, 3), right(buffer + 2, 4, 3), nextFrame(buffer + 3, 3, 3);
    CViewStream pairs(buffer, 6, 2), head(buffer, 3, 1), far(buffer + 11, 1, 1);
    // Starting 2 bytes into the first float, this view's distance from left is no whole number of
    // samples. Its first float still covers bytes 2 and 3 of element 0, so the answer must be yes.
    CViewStream misaligned(reinterpret_cast<float *>(reinterpret_cast<char *>(buffer) + 2), 3, 3);
    EXPECT_FALSE(StreamsShareSamples(left, middle));
    EXPECT_FALSE(StreamsShareSamples(right, left));
    EXPECT_TRUE(StreamsShareSamples(left, nextFrame)) << "one channel seen from its second frame";
    EXPECT_TRUE(StreamsShareSamples(left, left));
    EXPECT_TRUE(StreamsShareSamples(left, pairs)) << "strides differ: only the spans are compared";
    EXPECT_TRUE(StreamsShareSamples(middle, head));
    EXPECT_FALSE(StreamsShareSamples(left, far)) << "spans apart";
    EXPECT_TRUE(StreamsShareSamples(left, misaligned)) << "bytes in common";
}

// With `from` at 0 and `to` at 1 the output is the weight itself. A frame uses the gain as it
// stands and then steps it: 0.5 with step 0.25 gives 0.5, 0.75, 1, and stays at 1. The gain is
// handed back for the next block, and the answer is true while it is still between the limits, as
// for 0.0 with step 0.125, which ends at 0.5.
TEST(CrossFadeStreamsTest, RampWeightsFollowTheGainAndStopAtTheLimits) {
    struct Case {
        float gain;
        float step;
        V weights;
        float end;
        bool running;
    };
    const Case cases[] = {
        {0.5f, 0.25f, {0.5f, 0.75f, 1.0f, 1.0f}, 1.0f, false},
        {0.5f, -0.25f, {0.5f, 0.25f, 0.0f, 0.0f}, 0.0f, false},
        {0.0f, 0.125f, {0.0f, 0.125f, 0.25f, 0.375f}, 0.5f, true},
        {1.0f, 0.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, false},
    };
    for (const Case &c : cases) {
        auto from = MakeStreams({{0, 0, 0, 0}});
        auto to = MakeStreams({{1, 1, 1, 1}, {2, 2, 2, 2}});
        auto out = MakeStreams({{9, 9, 9, 9}, {9, 9, 9, 9}});
        float gain = c.gain;
        EXPECT_EQ(c.running, CrossFadeStreams(from, to, out, 4, gain, c.step));
        EXPECT_EQ(c.end, gain);
        EXPECT_EQ(c.weights, Raw(out[0]));
        V doubled;
        for (float w : c.weights)
            doubled.push_back(2 * w);
        EXPECT_EQ(doubled, Raw(out[1])) << "every channel starts from the same gain";
    }
}

// A weight w gives from + w * (to - from): 10 + 0.5 * 10 = 15, then 10 + 0.75 * 20 = 25. After two
// steps the gain is 1, so the ramp has ended. The last argument limits the work to one channel.
TEST(CrossFadeStreamsTest, MixesFromIntoToAndRespectsTheLimit) {
    auto from = MakeStreams({{10, 10}, {10, 10}});
    auto to = MakeStreams({{20, 30}});
    auto out = MakeStreams({{0, 0}, {5, 5}});
    float gain = 0.5f;
    EXPECT_FALSE(CrossFadeStreams(from, to, out, 2, gain, 0.25f, 1));
    EXPECT_EQ(V({15, 25}), Raw(out[0]));
    EXPECT_EQ(V({5, 5}), Raw(out[1])) << "beyond the limit";
    EXPECT_EQ(1.0f, gain);
}

TEST(CrossFadeStreamsTest, WorksInPlaceAndReadsSilentSourcesAsZeros) {
    auto streams = MakeStreams({{4, 4, 4, 4}});
    auto dry = MakeStreams({{8, 8, 8, 8}});
    dry[0].SetSilent(true);
    float gain = 1.0f;
    // The stream being faded out is both `to` and the output, so each frame has to be read before
    // it is overwritten. The 8s under the dry stream's flag count as zeros, which leaves 4 times
    // the weights 1, 0.75, 0.5 and 0.25.
    EXPECT_FALSE(CrossFadeStreams(dry, streams, streams, 4, gain, -0.25f));
    EXPECT_EQ(V({4, 3, 2, 1}), Raw(streams[0]));
    EXPECT_EQ(0.0f, gain);
}

// Without output channels the gain does not advance by its 4 frames. The answer still tells where
// the gain stands: 0.25 is between the limits, 1.0 is at one, even though the step leads away from
// it.
TEST(CrossFadeStreamsTest, NoChannelLeavesTheGain) {
    CEmptyStreams none(0, 4);
    auto to = MakeStreams({{1}});
    float gain = 0.25f;
    EXPECT_TRUE(CrossFadeStreams(to, to, none, 4, gain, 0.5f));
    EXPECT_EQ(0.25f, gain);
    gain = 1.0f;
    EXPECT_FALSE(CrossFadeStreams(to, to, none, 4, gain, -0.5f));
}

// A tail decayed to tiny normal values, weighted near the ramp's end, would come out denormal.
TEST(CrossFadeStreamsTest, TinyValuesWeightedTowardsTheEndComeOutAsPositiveZero) {
    const float tiny = FLT_MIN * 2;
    auto dry = MakeStreams({{0, 0, 0, 0}});
    auto wet = MakeStreams({{tiny, tiny, -tiny, tiny}});
    auto out = MakeStreams({{9, 9, 9, 9}});
    // The weights 0.5, 0.375, 0.25 and 0.125 give magnitudes of 1, 0.75, 0.5 and 0.25 times
    // FLT_MIN. The first is just normal and kept; the rest fall below it and must come out as +0,
    // the negative third one included.
    float gain = 0.5f;
    EXPECT_FALSE(CrossFadeStreams(dry, wet, out, 4, gain, -0.125f));
    const V faded = Raw(out[0]);
    EXPECT_EQ(FLT_MIN, faded[0]);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(0.0f, faded[k]) << k;
        EXPECT_FALSE(std::signbit(faded[k])) << k;
    }
}

TEST(FadeStreamsTest, TinyValuesWeightedTowardsSilenceComeOutAsPositiveZero) {
    const float tiny = FLT_MIN * 2;
    auto src = MakeStreams({{tiny, -tiny, -tiny}});
    auto out = MakeStreams({{9, 9, 9}});
    // The weights are 0.5, 0.25 and 0. The second product is denormal and the third is a negative
    // value times 0, which is -0 in floating point, so both reach +0 only through the flush.
    float gain = 0.5f;
    EXPECT_FALSE(FadeStreams(src, out, 3, gain, -0.25f));
    const V faded = Raw(out[0]);
    EXPECT_EQ(FLT_MIN, faded[0]);
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(0.0f, faded[k]) << k;
        EXPECT_FALSE(std::signbit(faded[k])) << k;
    }
}

// The weights 0, 0.25, 0.5, 0.75 and 1 double through the source's 2s. The fifth frame already
// uses the full gain, and the step after it is held at 1. Both outputs read the only source
// channel and start from the same gain.
TEST(FadeStreamsTest, ScalesTheSourceAlongTheRamp) {
    auto src = MakeStreams({{2, 2, 2, 2, 2}});
    auto out = MakeStreams({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    float gain = 0.0f;
    EXPECT_FALSE(FadeStreams(src, out, 5, gain, 0.25f));
    EXPECT_EQ(V({0, 0.5f, 1, 1.5f, 2}), Raw(out[0]));
    EXPECT_EQ(V({0, 0.5f, 1, 1.5f, 2}), Raw(out[1]));
    EXPECT_EQ(1.0f, gain);
}

} // namespace StreamFunctionsTest
