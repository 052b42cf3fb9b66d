/*
 * Checks a stream that sees a float buffer through an offset and a stride, so that interleaved
 * channels can share one buffer, and that may own that buffer or not. Its silent flag goes with
 * the samples: entering silence zeroes them at once, or at the next access if clearing is
 * deferred. Copying an owning stream duplicates its samples, while copying a view shares them.
 */
#include "Wexel/Audio/DSP/Streams/AudioStream.h"

#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <vector>

namespace AudioStreamTest {

using DSPTest::Raw;
using Wexel::Audio::DSP::CAudioStream;

using V = std::vector<float>;

TEST(AudioStreamTest, InterleavedViewCountsFramesFromItsOffset) {
    std::vector<float> buffer(256);
    for (size_t k = 0; k < buffer.size(); ++k)
        buffer[k] = static_cast<float>(k);
    // The size counts floats and not frames: 256 / 2 = 128 frames, the last at 1 + 127 * 2 = 255.
    CAudioStream right(buffer.data(), 256, 1, 2, false);
    EXPECT_EQ(128, right.GetSamplesCount());
    EXPECT_EQ(2, right.GetStride());
    EXPECT_EQ(buffer.data() + 1, right.GetConstSamples());
    EXPECT_EQ(buffer.data() + 1, right.GetSamples());
    EXPECT_EQ(255.0f, right.GetConstSamples()[127 * 2]);

    // With a stride of 0 one float serves all frames, so the size is the frame count itself.
    CAudioStream constant(buffer.data(), 16, 3, 0, false);
    EXPECT_EQ(16, constant.GetSamplesCount());
    CAudioStream none;
    EXPECT_EQ(0, none.GetSamplesCount());
    EXPECT_EQ(1, none.GetStride());
    EXPECT_EQ(nullptr, none.GetSamples());
    none.SetSilent(true);
    EXPECT_TRUE(none.IsSilent());
}

TEST(AudioStreamTest, SilenceZeroesOnlyTheStreamsSamplesAndOnlyOnEntering) {
    std::vector<float> buffer = {1, 2, 3, 4, 5, 6};
    CAudioStream left(buffer.data(), 6, 0, 2, false);
    left.SetSilent(true);
    EXPECT_EQ(V({0, 2, 0, 4, 0, 6}), buffer);
    // Writes past the stream, which still counts as silent, so the next call changes no flag and
    // zeroes nothing.
    buffer[0] = 9.0f;
    left.SetSilent(true);
    EXPECT_EQ(9.0f, buffer[0]);
    left.SetSilent(false);
    EXPECT_EQ(9.0f, buffer[0]);
    EXPECT_FALSE(left.IsSilent());

    CAudioStream constant(buffer.data(), 4, 1, 0, false);
    // Stride 0 at offset 1 touches buffer[1] alone, whatever the frame count.
    constant.SetSilent(true);
    EXPECT_EQ(V({9, 0, 0, 4, 0, 6}), buffer);
}

TEST(AudioStreamTest, DeferredClearWaitsForTheNextAccess) {
    std::vector<float> buffer = {1, 2, 3};
    CAudioStream stream(buffer.data(), 3, 0, 1, false);
    stream.SetDeferClear(true);
    stream.SetSilent(true);
    EXPECT_TRUE(stream.IsClearPending());
    EXPECT_EQ(V({1, 2, 3}), buffer);
    // Even read access carries out the pending clear, but it keeps the silent flag.
    stream.GetConstSamples();
    EXPECT_EQ(V({0, 0, 0}), buffer);
    EXPECT_TRUE(stream.IsSilent());
    EXPECT_FALSE(stream.IsClearPending());

    buffer = {1, 2, 3};
    stream.SetSilent(false);
    stream.SetSilent(true);
    // Leaving silence before an access cancels the pending clear, so the samples survive.
    stream.SetSilent(false);
    EXPECT_FALSE(stream.IsClearPending());
    EXPECT_EQ(V({1, 2, 3}), buffer);
    stream.SetSilent(true);
    // Write access first zeroes the buffer, then drops the flag, so the 5 is not wiped later.
    stream.GetSamples()[0] = 5.0f;
    EXPECT_FALSE(stream.IsSilent());
    EXPECT_EQ(V({5, 0, 0}), buffer);
}

TEST(AudioStreamTest, CopiesOfOwningStreamsOwnTheirSamplesOthersShare) {
    CAudioStream owned(4);
    EXPECT_TRUE(owned.OwnsBuffer());
    EXPECT_EQ(V(4, 0.0f), Raw(owned));
    owned.GetSamples()[1] = 2.0f;
    CAudioStream copy(owned);
    EXPECT_NE(owned.GetConstSamples(), copy.GetConstSamples());
    EXPECT_EQ(V({0, 2, 0, 0}), Raw(copy));
    owned.GetSamples()[1] = 3.0f;
    EXPECT_EQ(2.0f, copy.GetConstSamples()[1]);

    // An owning interleaved stream whose buffer holds just what it spans.
    CAudioStream strided(new float[5]{1, 2, 3, 4, 5}, 4, 1, 2, true);
    // The two frames sit at indices 1 and 3 of the five floats.
    CAudioStream stridedCopy(strided);
    EXPECT_EQ(V({2, 4}), Raw(stridedCopy));

    std::vector<float> buffer = {1, 2};
    CAudioStream view(buffer.data(), 2, 0, 1, false);
    CAudioStream shared(view);
    EXPECT_EQ(view.GetConstSamples(), shared.GetConstSamples());
    // Assignment gives the former view samples of its own; writing through it instead would change
    // buffer.
    shared = owned;
    EXPECT_EQ(V({0, 3, 0, 0}), Raw(shared));
    EXPECT_EQ(V({1, 2}), buffer);
}

} // namespace AudioStreamTest
