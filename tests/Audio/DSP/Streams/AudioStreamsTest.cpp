/*
 * Checks single streams and the containers that hand them out by index. A dynamic stream owns a
 * resizable buffer, drops its silent flag on write access and can put off zeroing until the next
 * access. Containers either hold a separate stream per channel or return one shared stream for
 * different indices. Buffers, arrays and streams passed in are borrowed or owned, which decides
 * who frees them and whose memory a write reaches.
 */
#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Audio/DSP/Streams/AudioStreams.h"
#include "Wexel/Audio/DSP/Streams/DynamicAudioStream.h"
#include "Wexel/Audio/DSP/Streams/EmptyStreams.h"

#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <vector>

namespace AudioStreamsTest {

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

    // Asking for writable samples already drops the flag, so the SetSilent(false) below is no
    // change of state and must not zero the 5.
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
    // Reading the samples carries out the pending zeroing, which leaves nothing to apply and makes
    // ApplyPendingZeroing return false.
    EXPECT_EQ(V({0, 0}), Raw(stream));
    EXPECT_FALSE(stream.IsZeroingPending());
    EXPECT_FALSE(stream.ApplyPendingZeroing());
}

TEST(DynamicAudioStreamTest, ResizingKeepsTheSamplesThatFit) {
    CDynamicAudioStream stream;
    Fill(stream, {1, 2, 3, 4});
    stream.SetSamplesCount(2);
    stream.SetSamplesCount(3);
    // Only the two samples that stayed in range through both resizes are checked; the third left
    // the range and came back.
    EXPECT_EQ(1, Raw(stream)[0]);
    EXPECT_EQ(2, Raw(stream)[1]);
}

// Clearing skips the writing only while the buffer holds the zeros it wrote itself: a write
// access or samples that come back into view after a shrink are zeroed again.
TEST(DynamicAudioStreamTest, ClearingZeroesWhatWasWrittenOrGrownSinceTheLastClear) {
    CDynamicAudioStream stream;
    Fill(stream, {1, 2, 3, 4});
    stream.ClearSamples();
    EXPECT_TRUE(stream.IsSilent());
    EXPECT_EQ(V({0, 0, 0, 0}), Raw(stream));

    // Write access ends the state in which the buffer is known to hold zeros, so the next clear
    // has to write again.
    stream.GetSamples()[1] = 7;
    stream.ClearSamples();
    EXPECT_EQ(V({0, 0, 0, 0}), Raw(stream));

    Fill(stream, {1, 2, 3, 4});
    // The clear at a count of 2 zeroes only the first two samples. Growing back to 4 brings the
    // old 3 and 4 into view, so the second clear must not skip the writing.
    stream.SetSamplesCount(2);
    stream.ClearSamples();
    stream.SetSamplesCount(4);
    stream.ClearSamples();
    EXPECT_EQ(V({0, 0, 0, 0}), Raw(stream));

    stream.SetDeferredZeroing(true);
    stream.GetSamples()[3] = 5;
    stream.ClearSamples();
    EXPECT_TRUE(stream.IsZeroingPending()) << "as entering silence leaves a deferred zeroing";
    EXPECT_EQ(V({0, 0, 0, 0}), Raw(stream));
}

TEST(AudioStreamTest, ClearingZeroesTheViewAndFlagsItSilent) {
    float interleaved[] = {1, 2, 3, 4, 5, 6};
    CAudioStream right(interleaved, 6, 1, 2, false);
    right.ClearSamples();
    EXPECT_TRUE(right.IsSilent());
    // Only the odd positions belong to the view, so the other channel keeps 1, 3 and 5.
    EXPECT_EQ(V({1, 0, 3, 0, 5, 0}), V(interleaved, interleaved + 6));
}

TEST(DynamicAudioStreamTest, CopiesCarrySamplesAndFlags) {
    CDynamicAudioStream stream;
    Fill(stream, {1, 2});
    stream.SetSilent(true);
    CDynamicAudioStream copy(stream);
    EXPECT_TRUE(copy.IsSilent());
    EXPECT_EQ(2, copy.GetSamplesCount());
    // The copy has a buffer of its own, so later writes to one stream do not reach the other.
    EXPECT_NE(stream.GetConstSamples(), copy.GetConstSamples());
}

TEST(EmptyStreamsTest, AllChannelsAreOneSilentStream) {
    CEmptyStreams streams(3, 64);
    EXPECT_EQ(3, streams.GetCount());
    // Equal addresses mean that a write through one channel shows in all of them.
    EXPECT_EQ(&streams.GetAt(0), &streams.GetAt(1));
    EXPECT_EQ(&streams.GetAt(1), &streams.GetAt(2));
    const IAudioStream &stream = streams.GetAt(2);
    EXPECT_EQ(64, stream.GetSamplesCount());
    // A stride of 0 lets a single sample stand for all 64 frames.
    EXPECT_EQ(0, stream.GetStride());
    EXPECT_TRUE(stream.IsSilent());
    streams.SetSamplesCount(16);
    EXPECT_EQ(16, streams.GetAt(0).GetSamplesCount());
}

TEST(EmptyStreamsTest, SilentOnlyWhileItsSampleIsZero) {
    CEmptyStream stream(4);
    stream.GetSamples()[0] = 0.5f;
    EXPECT_FALSE(stream.IsSilent());
    // The stream is already not silent, so this call must leave the 0.5 alone.
    stream.SetSilent(false);
    EXPECT_EQ(0.5f, stream.GetConstSamples()[0]);
    stream.SetSilent(true);
    EXPECT_TRUE(stream.IsSilent());
}

TEST(AudioStreamsTest, NullArrayCountsNoStreams) {
    // A count without an array is worth nothing: 4 streams at a null pointer count as 0.
    EXPECT_EQ(0, CAudioStreams(4, nullptr, false).GetCount());
    EXPECT_EQ(0, CAudioStreams(nullptr, 2).GetCount());
    EXPECT_EQ(3, CAudioStreams(3).GetCount());
}

TEST(AudioStreamsTest, StreamsOwnTheirBuffersOrBorrowTheChannels) {
    CAudioStreams owned(2, 8);
    ASSERT_EQ(2, owned.GetCount());
    EXPECT_EQ(8, owned.GetAt(1).GetSamplesCount());
    EXPECT_NE(owned.GetAt(0).GetConstSamples(), owned.GetAt(1).GetConstSamples());

    float left[4] = {1, 2, 3, 4}, right[4] = {5, 6, 7, 8};
    float *channels[] = {left, right};
    // Borrowed streams point straight at the caller's arrays, which must outlive them.
    CAudioStreams borrowed(channels, 2, 4);
    EXPECT_EQ(right, borrowed.GetAt(1).GetConstSamples());
    EXPECT_EQ(V({1, 2, 3, 4}), Raw(borrowed.GetAt(0)));

    float other[2][2] = {{9, 9}, {8, 8}};
    float *next[] = {other[0], other[1]};
    // The streams give up their own buffers of 8 samples and borrow the given ones of 2, so they
    // no longer own anything.
    owned.SetChannelBuffers(next, 2);
    EXPECT_FALSE(owned[0].OwnsBuffer());
    EXPECT_EQ(V({8, 8}), Raw(owned.GetAt(1)));
    owned.GetAt(0).SetSilent(true);
    // Silencing a borrowed channel writes its zeros into the caller's array, where the 9 was.
    EXPECT_EQ(0.0f, other[0][1]);
}

TEST(AudioStreamsTest, WrappedArrayIsDeletedOnlyWhenOwned) {
    // The first container does not own the array and leaves it alive at the end of its scope; the
    // second one deletes it. Passing true to both would delete it twice.
    CAudioStream *array = new CAudioStream[2];
    {
        CAudioStreams wrapped(2, array, false);
        EXPECT_EQ(&array[1], &wrapped.GetAt(1));
    }
    CAudioStreams owner(2, array, true);
    EXPECT_EQ(2, owner.GetCount());
}

TEST(AudioStreamToStreamsTest, OneStreamAtEveryIndex) {
    EXPECT_EQ(0, CAudioStreamToStreams().GetCount());
    CAudioStream stream(4);
    CAudioStreamToStreams borrowed(&stream);
    EXPECT_EQ(1, borrowed.GetCount());
    EXPECT_EQ(&stream, &borrowed.GetAt(0));
    // The index is ignored, so 3 gives the same stream although the count is 1.
    EXPECT_EQ(&stream, &borrowed.GetAt(3));
    // With true the container takes over the new stream, so nothing here deletes it.
    CAudioStreamToStreams owner(new CAudioStream(2), true);
    EXPECT_EQ(2, owner.GetAt(0).GetSamplesCount());
}

} // namespace AudioStreamsTest
