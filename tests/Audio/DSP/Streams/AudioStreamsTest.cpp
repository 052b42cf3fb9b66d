#include "Wexel/Audio/DSP/Streams/DynamicAudioStream.h"
#include "Wexel/Audio/DSP/Streams/EmptyStreams.h"

#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Wexel::Audio::DSP;
using DSPTest::Fill;
using DSPTest::Raw;
using DSPTest::Read;

using V = std::vector<float>;

TEST(DynamicAudioStreamTest, StartsEmptyAndNotSilent) {
    CDynamicAudioStream stream;
    EXPECT_EQ(0, stream.GetSamplesCount());
    EXPECT_EQ(1, stream.GetStride());
    EXPECT_FALSE(stream.IsSilent());
}

TEST(DynamicAudioStreamTest, EnteringOrLeavingSilenceZeroesTheBuffer) {
    CDynamicAudioStream stream;
    Fill(stream, {1, 2, 3});
    stream.SetSilent(true);
    EXPECT_EQ(V({0, 0, 0}), Raw(stream));

    stream.GetSamples()[0] = 5;
    EXPECT_FALSE(stream.IsSilent());
    stream.SetSilent(false);
    EXPECT_EQ(V({5, 0, 0}), Raw(stream)) << "an unchanged flag leaves the samples";
}

TEST(DynamicAudioStreamTest, DeferredZeroingWaitsForTheNextAccess) {
    CDynamicAudioStream stream;
    stream.SetDeferredZeroing(true);
    Fill(stream, {1, 2});
    stream.SetSilent(true);
    EXPECT_TRUE(stream.IsZeroingPending());
    EXPECT_EQ(V({0, 0}), Raw(stream));
    EXPECT_FALSE(stream.IsZeroingPending());
    EXPECT_FALSE(stream.ApplyPendingZeroing());
}

TEST(DynamicAudioStreamTest, ResizingKeepsTheSamplesThatFit) {
    CDynamicAudioStream stream;
    Fill(stream, {1, 2, 3, 4});
    stream.SetSamplesCount(2);
    stream.SetSamplesCount(3);
    EXPECT_EQ(1, Raw(stream)[0]);
    EXPECT_EQ(2, Raw(stream)[1]);
}

TEST(DynamicAudioStreamTest, CopiesCarrySamplesAndFlags) {
    CDynamicAudioStream stream;
    Fill(stream, {1, 2});
    stream.SetSilent(true);
    CDynamicAudioStream copy(stream);
    EXPECT_TRUE(copy.IsSilent());
    EXPECT_EQ(2, copy.GetSamplesCount());
    EXPECT_NE(stream.GetConstSamples(), copy.GetConstSamples());
}

TEST(EmptyStreamsTest, AllChannelsAreOneSilentStream) {
    CEmptyStreams streams(3, 64);
    EXPECT_EQ(3, streams.GetCount());
    EXPECT_EQ(&streams.GetAt(0), &streams.GetAt(1));
    EXPECT_EQ(&streams.GetAt(1), &streams.GetAt(2));
    const IAudioStream &stream = streams.GetAt(2);
    EXPECT_EQ(64, stream.GetSamplesCount());
    EXPECT_EQ(0, stream.GetStride());
    EXPECT_TRUE(stream.IsSilent());
    streams.SetSamplesCount(16);
    EXPECT_EQ(16, streams.GetAt(0).GetSamplesCount());
}

TEST(EmptyStreamsTest, SilentOnlyWhileItsSampleIsZero) {
    CEmptyStream stream(4);
    stream.GetSamples()[0] = 0.5f;
    EXPECT_FALSE(stream.IsSilent());
    stream.SetSilent(false);
    EXPECT_EQ(0.5f, stream.GetConstSamples()[0]);
    stream.SetSilent(true);
    EXPECT_TRUE(stream.IsSilent());
}
