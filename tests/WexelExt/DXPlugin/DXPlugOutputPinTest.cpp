/*
 * Drives the output pin of a DirectShow audio filter as a graph would: the types it offers and
 * accepts, the buffers it asks an allocator for, and the seeking and position interfaces it hands
 * out. Tests work on a CPlugRig and take it only as far as they need: unconnected, input
 * connected, both sides connected, or started. The input must come first, since the output pin
 * derives its types and buffer sizes from it and refuses a connection without it.
 */
#include "WexelExt/DXPlugin/DXPlugOutputPin.h"

#include "Support/PlugRig.h"

#include "Platform/DirectShowBase/Unknown.h"

#include <gtest/gtest.h>

#include <control.h>
#include <mmreg.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace DXPlugOutputPinTest {

using DXPluginTest::AudioType;
using DXPluginTest::CPlugRig;

namespace {

// An allocator that grants at most a set buffer size, recording what it was asked for.
class CGrantingAllocator : public IMemAllocator {
public:
    explicit CGrantingAllocator(long largest) : largest(largest) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the tests keep the allocator on the stack: however the pin
    // pairs AddRef and Release, nothing gets deleted.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES *request, ALLOCATOR_PROPERTIES *actual) override {
        // The request is copied before the size is cut, so a test can tell what the pin asked for
        // from what it was granted.
        asked = *request;
        *actual = *request;
        // Only the size is capped. With largest at 799, a request for 800 bytes comes back as 799
        // and still with S_OK, so the caller has to compare the two structures to notice.
        actual->cbBuffer = std::min(request->cbBuffer, largest);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetProperties(ALLOCATOR_PROPERTIES *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Commit() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Decommit() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBuffer(IMediaSample **, REFERENCE_TIME *, REFERENCE_TIME *, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ReleaseBuffer(IMediaSample *) override { return E_NOTIMPL; }

    long largest;
    ALLOCATOR_PROPERTIES asked{};
};

} // namespace

TEST(DXPlugOutputPinTest, OffersAndAcceptsNothingBeforeTheInputIsConnected) {
    CPlugRig rig;
    WexelExt::DXPlugin::CDXPlugOutputPin &output = rig.plug->GetOutputPin();
    const DirectShowBase::CMediaType good = AudioType(2, 32);
    const DirectShowBase::CMediaType bad = AudioType(2, 24);
    // The type is judged even without an input: 32 bits gets as far as the missing connection,
    // while 24 bits is turned down as a type, so the two errors differ.
    EXPECT_EQ(VFW_E_NOT_CONNECTED, output.CheckMediaType(&good));
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, output.CheckMediaType(&bad));
    EXPECT_EQ(E_POINTER, output.CheckMediaType(nullptr));
    DirectShowBase::CMediaType proposed;
    // VFW_S_NO_MORE_ITEMS is a success code, so the exact value is compared; SUCCEEDED would take
    // an empty list for an offer.
    EXPECT_EQ(VFW_S_NO_MORE_ITEMS, output.GetMediaType(0, &proposed));
    IEnumMediaTypes *types = nullptr;
    EXPECT_EQ(VFW_E_NOT_CONNECTED, output.EnumMediaTypes(&types));
    EXPECT_EQ(VFW_E_NOT_CONNECTED, output.SetMediaType(&good));
    EXPECT_EQ(VFW_E_NOT_CONNECTED, rig.ConnectOutput(good));
    EXPECT_FALSE(output.IsConnected());
}

TEST(DXPlugOutputPinTest, ProposesAndEnumeratesTheInputsType) {
    CPlugRig rig(2, 16, 48000);
    ASSERT_EQ(S_OK, rig.ConnectInput());
    WexelExt::DXPlugin::CDXPlugOutputPin &output = rig.plug->GetOutputPin();
    DirectShowBase::CMediaType proposed;
    EXPECT_EQ(S_OK, output.GetMediaType(0, &proposed));
    EXPECT_TRUE(proposed == rig.inputType);
    // The list has one entry, at position 0. A negative position is an error, while one past the
    // end is the normal way for a caller's loop to finish.
    EXPECT_EQ(E_INVALIDARG, output.GetMediaType(-1, &proposed));
    EXPECT_EQ(VFW_S_NO_MORE_ITEMS, output.GetMediaType(1, &proposed));

    IEnumMediaTypes *types = nullptr;
    ASSERT_EQ(S_OK, output.EnumMediaTypes(&types));
    AM_MEDIA_TYPE *type = nullptr;
    ULONG fetched = 0;
    ASSERT_EQ(S_OK, types->Next(1, &type, &fetched));
    EXPECT_TRUE(DirectShowBase::CMediaType(*type) == rig.inputType);
    // The enumerator hands its caller a type to own, so both the structure and its format block
    // are freed here.
    DirectShowBase::DeleteMediaType(type);
    EXPECT_EQ(S_FALSE, types->Next(1, &type, &fetched));
    types->Release();
}

TEST(DXPlugOutputPinTest, AcceptsOtherEncodingsOfTheInputsChannelsAndRateOnly) {
    CPlugRig rig(2, 16);
    ASSERT_EQ(S_OK, rig.ConnectInput());
    WexelExt::DXPlugin::CDXPlugOutputPin &output = rig.plug->GetOutputPin();
    struct CCase {
        DirectShowBase::CMediaType type;
        HRESULT result;
    };
    // Against the 16-bit stereo input, the first two types differ in sample size only, the third
    // in rate and the last two in channel count: only the sample size may change.
    const CCase cases[] = {{AudioType(2, 32), S_OK},
                           {AudioType(2, 8), S_OK},
                           {AudioType(2, 16, 48000), VFW_E_TYPE_NOT_ACCEPTED},
                           {AudioType(1, 16), VFW_E_TYPE_NOT_ACCEPTED},
                           {AudioType(3, 16), VFW_E_TYPE_NOT_ACCEPTED}};
    for (const CCase &c : cases) {
        SCOPED_TRACE(testing::Message() << reinterpret_cast<const WAVEFORMATEX *>(c.type.Format())->nChannels);
        EXPECT_EQ(c.result, output.CheckMediaType(&c.type));
    }
}

// Reception sizes every delivery buffer by the output's format: connected, the pin accepts no
// other (before, any encoding the input could be converted to).
TEST(DXPlugOutputPinTest, ConnectedAcceptsOnlyItsOwnFormat) {
    CPlugRig rig(2, 16);
    rig.Start(32);
    WexelExt::DXPlugin::CDXPlugOutputPin &output = rig.plug->GetOutputPin();
    struct CCase {
        DirectShowBase::CMediaType type;
        HRESULT result;
    };
    // Stereo at 16 and 8 bits is acceptable while the output is unconnected and refused
    // afterwards. QueryAccept says no with S_FALSE, which is not a failure code, so the tests
    // compare exact values.
    const CCase cases[] = {{AudioType(2, 32), S_OK},
                           {AudioType(2, 16), S_FALSE},
                           {AudioType(2, 8), S_FALSE},
                           {AudioType(2, 32, 48000), S_FALSE}};
    for (const CCase &c : cases) {
        SCOPED_TRACE(testing::Message() << reinterpret_cast<const WAVEFORMATEX *>(c.type.Format())->wBitsPerSample);
        EXPECT_EQ(c.result, output.QueryAccept(&c.type));
    }
    EXPECT_EQ(E_POINTER, output.QueryAccept(nullptr));
}

TEST(DXPlugOutputPinTest, ConnectionSetsTheOutputFormat) {
    CPlugRig rig(2, 16);
    ASSERT_EQ(S_OK, rig.ConnectInput());
    ASSERT_EQ(S_OK, rig.ConnectOutput(AudioType(2, 32)));
    // The two formats are kept apart: connecting the output as 32-bit float must leave the input
    // at 16 bits, or the filter would misread what arrives.
    EXPECT_EQ(32, rig.plug->GetOutputFormat()->wBitsPerSample);
    EXPECT_EQ(WAVE_FORMAT_IEEE_FLOAT, rig.plug->GetOutputFormat()->wFormatTag);
    EXPECT_EQ(16, rig.plug->GetInputFormat()->wBitsPerSample);
}

TEST(DXPlugOutputPinTest, BuffersHoldTheOutputOfAWholeInputBuffer) {
    struct CCase {
        int inputBits;
        int outputBits;
        long expected;
    };
    // 100 frames of stereo input per upstream buffer.
    const CCase cases[] = {{16, 32, 800}, {8, 32, 800}, {32, 8, 200}, {16, 16, 400}, {8, 16, 400}};
    for (const CCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputBits << " to " << c.outputBits);
        CPlugRig rig(2, c.inputBits, 44100, 100);
        ASSERT_EQ(S_OK, rig.ConnectInput());
        ASSERT_EQ(S_OK, rig.ConnectOutput(AudioType(2, c.outputBits)));
        // The limit of 1048576 bytes is above every case, so here the request is granted in full.
        CGrantingAllocator allocator(1 << 20);
        ALLOCATOR_PROPERTIES request{};
        EXPECT_EQ(S_OK, rig.plug->GetOutputPin().DecideBufferSize(&allocator, &request));
        EXPECT_EQ(c.expected, allocator.asked.cbBuffer);
        EXPECT_EQ(c.expected, request.cbBuffer);
        EXPECT_EQ(2, allocator.asked.cBuffers) << "as many as upstream";
    }
}

TEST(DXPlugOutputPinTest, SmallerBuffersThanAskedForAreRefused) {
    CPlugRig rig(2, 16, 44100, 100);
    ASSERT_EQ(S_OK, rig.ConnectInput());
    ASSERT_EQ(S_OK, rig.ConnectOutput(AudioType(2, 32)));
    // One byte less than the 800 that 100 stereo frames of 32-bit samples take. The allocator
    // still reports success, so the refusal has to come from the pin's own comparison.
    CGrantingAllocator allocator(799);
    ALLOCATOR_PROPERTIES request{};
    EXPECT_EQ(E_FAIL, rig.plug->GetOutputPin().DecideBufferSize(&allocator, &request));
}

TEST(DXPlugOutputPinTest, AnswersPositionAndSeekingThroughThePassThrough) {
    // Counted before the rig exists and compared after the inner block has destroyed it: if the
    // pin and its pass-through held references to each other, the number would stay higher.
    const LONG objects = DirectShowBase::CBaseObject::GetObjectCount();
    {
        CPlugRig rig;
        rig.Start();
        IPin *output = &rig.plug->GetOutputPin();
        IMediaSeeking *seeking = nullptr;
        ASSERT_EQ(S_OK, output->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void **>(&seeking)));
        IPin *pin = nullptr;
        // Asking the seeking interface for IPin must lead back to the same pin, as COM expects of
        // interfaces on one object.
        ASSERT_EQ(S_OK, seeking->QueryInterface(IID_IPin, reinterpret_cast<void **>(&pin)));
        EXPECT_EQ(output, pin);
        pin->Release();
        seeking->Release();
        IMediaPosition *position = nullptr;
        ASSERT_EQ(S_OK, output->QueryInterface(IID_IMediaPosition, reinterpret_cast<void **>(&position)));
        position->Release();
        EXPECT_EQ(E_POINTER, rig.plug->GetOutputPin().NonDelegatingQueryInterface(IID_IMediaSeeking, nullptr));
    }
    EXPECT_EQ(objects, DirectShowBase::CBaseObject::GetObjectCount()) << "the pass-through keeps no filter alive";
}

// Threads that ask a new filter's output pin for seeking at the same moment all get the one
// pass-through the pin keeps, however they race.
TEST(DXPlugOutputPinTest, ThreadsAskingForSeekingAtOnceShareOnePassThrough) {
    constexpr int kThreads = 8;
    // The race can only occur on a filter that has not been asked for seeking yet, so each round
    // builds a new one.
    for (int round = 0; round < 12; ++round) {
        CPlugRig rig;
        rig.Start();
        IPin *output = &rig.plug->GetOutputPin();
        std::atomic<int> ready{0};
        // Each thread writes its own slot and the slots are read after the joins, so they need no
        // lock.
        IMediaSeeking *answers[kThreads] = {};
        std::vector<std::thread> threads;
        for (int k = 0; k < kThreads; ++k) {
            // The index is captured by value: by reference, a thread could see the loop's later
            // values and write to another's slot.
            threads.emplace_back([&, k] {
                CoInitializeEx(nullptr, COINIT_MULTITHREADED);
                ++ready;
                // Threads wait here until the last one has started, so that the queries fall as
                // close together as possible.
                while (ready < kThreads)
                    std::this_thread::yield();
                output->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void **>(&answers[k]));
                CoUninitialize();
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        for (int k = 0; k < kThreads; ++k) {
            ASSERT_NE(nullptr, answers[k]);
            EXPECT_EQ(answers[0], answers[k]) << "round " << round << ", thread " << k;
        }
        // Each successful query added a reference, even though the pointers are equal, so each
        // answer is released once.
        for (IMediaSeeking *answer : answers)
            answer->Release();
    }
}

} // namespace DXPlugOutputPinTest
