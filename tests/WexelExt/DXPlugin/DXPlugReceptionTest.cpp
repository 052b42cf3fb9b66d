/*
 * Checks how an audio plug-in filter treats the samples and stream events that reach its input
 * pin. Each test puts the plug in a CPlugRig between an upstream that supplies samples and a
 * downstream that records what it is given, while the plug itself records every segment it
 * processes. Samples go through unchanged in place or as converted copies, are cut at envelope
 * change points, and at the end of the stream are followed by the effect's tail. Tests start the
 * rig as a whole, or connect and pause the filters one by one where a state in between matters,
 * then compare result codes, segments and recorded events.
 */
#include "WexelExt/DXPlugin/DXPlug.h"

#include "WexelExt/DXPlugin/MediaParams.h"
#include "Support/DXPluginTestSupport.h"
#include "Support/PlugRig.h"

#include "Platform/DirectShowBase/MediaType.h"

#include <gtest/gtest.h>

#include <uuids.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace DXPlugReceptionTest {

using DXPluginTest::AudioType;
using DXPluginTest::CFlaggedSample;
using DXPluginTest::CPlugRig;
using DXPluginTest::CTestSample;
using Segment = DXPluginTest::CRecordingPlug::CSegment;

namespace {

// Reference times count units of 100 nanoseconds.
const REFERENCE_TIME kSecond = 10000000;

// Interleaved stereo float frames with distinct values.
std::vector<float> Frames(int frames, float scale = 1.0f / 1024) {
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    // The values run from 1 to 1000 times the scale, never zero, and repeat after 500 frames; by
    // default they stay below full scale.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = scale * static_cast<float>(i % 1000 + 1);
    return samples;
}

// The reference time that the automation maps to a sample position at 44100 Hz.
REFERENCE_TIME TimeOfFrame(int64_t frame) {
    // Rounds up, so that converting back by truncation gives the same frame. Frame 100 lies at
    // 22675.74 units: 22676 leads back to 100.001 and so to 100, whereas 22675 would lead to
    // 99.997 and so to 99.
    return (frame * kSecond + 44099) / 44100;
}

// A sample over the bytes that brings a type of its own, as an upstream filter switching its
// format attaches it.
class CTypedSample : public CTestSample {
public:
    // The base class is sized in bytes: 128 floats take 512.
    CTypedSample(const DirectShowBase::CMediaType &type, const std::vector<float> &samples)
        : CTestSample(samples.size() * sizeof(float)), m_type(type) {
        std::memcpy(data.data(), samples.data(), data.size());
    }
    // Makes a new copy on each call, because the caller of GetMediaType frees what it receives.
    HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE **type) override {
        *type = DirectShowBase::CreateMediaType(&m_type);
        return *type ? S_OK : E_OUTOFMEMORY;
    }

private:
    const DirectShowBase::CMediaType m_type;
};

// The downstream filter's allocator that attaches a type to every buffer it hands out, as a
// renderer asking for another format does; null attaches none.
class CTypingAllocator : public IMemAllocator {
public:
    // Wraps the system's standard memory allocator, which does the real work; apart from
    // GetBuffer, the allocator's methods just forward to it. COM must be initialised on the thread
    // by then.
    CTypingAllocator() {
        CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                         reinterpret_cast<void **>(&m_inner));
    }
    ~CTypingAllocator() {
        if (m_inner)
            m_inner->Release();
    }
    // A copy would release the inner allocator a second time.
    CTypingAllocator(const CTypingAllocator &) = delete;
    CTypingAllocator &operator=(const CTypingAllocator &) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IMemAllocator)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IMemAllocator *>(this);
        return S_OK;
    }
    // The counts are constants because the object lives on a test's stack. They cannot keep it
    // alive, so the pins must let go of it before the test ends.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES *request, ALLOCATOR_PROPERTIES *actual) override {
        return m_inner->SetProperties(request, actual);
    }
    HRESULT STDMETHODCALLTYPE GetProperties(ALLOCATOR_PROPERTIES *properties) override {
        return m_inner->GetProperties(properties);
    }
    HRESULT STDMETHODCALLTYPE Commit() override { return m_inner->Commit(); }
    HRESULT STDMETHODCALLTYPE Decommit() override { return m_inner->Decommit(); }
    HRESULT STDMETHODCALLTYPE GetBuffer(IMediaSample **sample, REFERENCE_TIME *start, REFERENCE_TIME *stop,
                                        DWORD flags) override {
        const HRESULT result = m_inner->GetBuffer(sample, start, stop, flags);
        // Only a successful call yields a sample to mark. The type is set even when null, so that
        // a buffer coming round again does not keep the one from an earlier use.
        if (SUCCEEDED(result))
            (*sample)->SetMediaType(type);
        return result;
    }
    HRESULT STDMETHODCALLTYPE ReleaseBuffer(IMediaSample *sample) override { return m_inner->ReleaseBuffer(sample); }

    // Borrowed, not owned: the type must stay alive for as long as buffers are handed out with it.
    AM_MEDIA_TYPE *type = nullptr;

private:
    IMemAllocator *m_inner = nullptr;
};

class DXPlugReceptionTest : public testing::Test {
protected:
    // Leaves out segments processed without input, so that a test counts only the pieces cut from
    // received samples.
    std::vector<Segment> SegmentsWithInput() const {
        std::vector<Segment> withInput;
        for (const Segment &segment : rig.plug->segments)
            if (segment.hasInput)
                withInput.push_back(segment);
        return withInput;
    }

    // Stereo float at both ends, so a frame takes 8 bytes. Tests that need a conversion build a
    // second rig with 16-bit input and start it with 32-bit output.
    CPlugRig rig;
};

} // namespace

TEST_F(DXPlugReceptionTest, EqualFormatsDeliverTheReceivedSampleItself) {
    rig.Start();
    const std::vector<float> input = Frames(256);
    // The length is in bytes: 512 floats make 2048.
    IMediaSample *sample = rig.upstream->NewSample(input.data(), static_cast<long>(input.size() * 4));
    ASSERT_NE(nullptr, sample);
    EXPECT_EQ(S_OK, rig.Input().Receive(sample));
    ASSERT_EQ(1u, rig.downstream->received.size());
    // Comparing pointers shows that no copy was made; equal contents alone would not.
    EXPECT_EQ(sample, rig.downstream->received[0].sample);
    sample->Release();
    EXPECT_EQ(input, std::vector<float>(rig.downstream->As<float>(), rig.downstream->As<float>() + input.size()));
}

TEST_F(DXPlugReceptionTest, OtherOutputFormatGetsAConvertedCopy) {
    CPlugRig pcm(2, 16);
    pcm.Start(32);
    // Includes both ends of the 16-bit range. The scale is 1/32767, so 32767 becomes 1.0 while
    // -32768 becomes about -1.00003 and is not clamped.
    const std::vector<short> input = {-32768, 32767, 0, 100, -100, 16384};
    EXPECT_EQ(S_OK, pcm.Send(input));
    ASSERT_EQ(1u, pcm.downstream->received.size());
    ASSERT_EQ(input.size() * sizeof(float), pcm.downstream->bytes.size());
    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ(static_cast<float>(input[i]) * (1.0f / 32767.0f), pcm.downstream->As<float>()[i]) << i;
}

TEST_F(DXPlugReceptionTest, SampleIsProcessedInPiecesBetweenEnvelopeChangePoints) {
    rig.Start();
    // Segments of the gain from 0 to frame 100 and from frame 100 on: change points at the
    // block's first frame (no piece of its own) and at frame 100.
    MP_ENVELOPE_SEGMENT segments[2] = {{0, TimeOfFrame(100), 0.2f, 0.4f, MP_CURVE_LINEAR, 0},
                                       {TimeOfFrame(100), 10 * kSecond, 0.4f, 0.6f, MP_CURVE_LINEAR, 0}};
    // The second segment starts exactly where the first ends, so the two share the change point at
    // frame 100.
    ASSERT_EQ(S_OK, rig.plug->GetMediaParams()->AddEnvelope(1, 2, segments));
    EXPECT_EQ(S_OK, rig.Send(Frames(256)));
    const std::vector<Segment> pieces = SegmentsWithInput();
    // The 256 frames split into 0 to 99 and 100 to 255, that is 100 and 156 frames. The second
    // piece starts 100 * 8 = 800 bytes into the sample.
    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ(0, pieces[0].position);
    EXPECT_EQ(100, pieces[0].frames);
    EXPECT_EQ(0u, pieces[0].inputOffset);
    EXPECT_EQ(100, pieces[1].position);
    EXPECT_EQ(156, pieces[1].frames);
    EXPECT_EQ(100u * 8, pieces[1].inputOffset);
    // The cut concerns processing only: both pieces leave in a single delivery.
    EXPECT_EQ(1u, rig.downstream->received.size());
    EXPECT_EQ(256u * 8, rig.downstream->bytes.size());
}

TEST_F(DXPlugReceptionTest, CopiedPiecesLandAtTheirOffsetInTheDeliveryBuffer) {
    CPlugRig pcm(2, 16);
    pcm.Start(32);
    // The envelope begins inside the sample of 64 frames, which cuts it into pieces of 10 and 54.
    MP_ENVELOPE_SEGMENT segment = {TimeOfFrame(10), 10 * kSecond, 0.2f, 0.4f, MP_CURVE_LINEAR, 0};
    ASSERT_EQ(S_OK, pcm.plug->GetMediaParams()->AddEnvelope(1, 1, &segment));
    std::vector<short> input(64 * 2);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<short>(i * 100);
    EXPECT_EQ(S_OK, pcm.Send(input));
    ASSERT_EQ(2u, pcm.plug->segments.size());
    // The same frame has a different byte offset on each side: 10 frames are 40 bytes of 16-bit
    // input but 80 bytes of float output. Using one offset for both would misplace the second
    // piece.
    EXPECT_EQ(10u * 4, pcm.plug->segments[1].inputOffset);
    EXPECT_EQ(10u * 8, pcm.plug->segments[1].outputOffset);
    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ(static_cast<float>(input[i]) * (1.0f / 32767.0f), pcm.downstream->As<float>()[i]) << i;
}

TEST_F(DXPlugReceptionTest, DiscontinuityResynchronisesThePositionFromItsTime) {
    rig.Start();
    REFERENCE_TIME oneSecond = kSecond;
    EXPECT_EQ(S_OK, rig.Send(Frames(64), &oneSecond, true));
    REFERENCE_TIME later = 5 * kSecond;
    // The time given here is ignored, as the sample is not marked as a discontinuity: the position
    // runs on from 44100 by the 64 frames just processed.
    EXPECT_EQ(S_OK, rig.Send(Frames(64), &later, false));
    // One unit past the half second maps to 22050.004 and is truncated to 22050. It also lies
    // before the previous sample, so the position has to be able to jump back.
    REFERENCE_TIME half = kSecond / 2 + 1;
    EXPECT_EQ(S_OK, rig.Send(Frames(64), &half, true));
    const std::vector<Segment> pieces = SegmentsWithInput();
    ASSERT_EQ(3u, pieces.size());
    EXPECT_EQ(44100, pieces[0].position);
    EXPECT_EQ(44164, pieces[1].position) << "a sample that is no discontinuity runs on";
    EXPECT_EQ(22050, pieces[2].position);
    ASSERT_EQ(3u, rig.downstream->received.size());
    EXPECT_TRUE(rig.downstream->received[0].discontinuity);
    EXPECT_EQ(kSecond, rig.downstream->received[0].start);
}

TEST_F(DXPlugReceptionTest, CopyCarriesTheDiscontinuitysTimeAndNoTimeOtherwise) {
    CPlugRig pcm(2, 16);
    pcm.Start(32);
    REFERENCE_TIME start = 2 * kSecond;
    EXPECT_EQ(S_OK, pcm.Send(std::vector<short>(64), &start, true));
    // The same start time is passed again, but without the discontinuity the delivered copy
    // carries no time at all.
    EXPECT_EQ(S_OK, pcm.Send(std::vector<short>(64), &start, false));
    ASSERT_EQ(2u, pcm.downstream->received.size());
    EXPECT_TRUE(pcm.downstream->received[0].timed);
    EXPECT_EQ(2 * kSecond, pcm.downstream->received[0].start);
    EXPECT_TRUE(pcm.downstream->received[0].discontinuity);
    EXPECT_FALSE(pcm.downstream->received[1].timed);
}

TEST_F(DXPlugReceptionTest, SampleLargerThanADeliveryBufferIsSpreadOverSeveralNeverPastTheirEnd) {
    // The last argument limits the buffers to 100 frames, as the deliveries below show: 800 bytes
    // each in float.
    CPlugRig pcm(2, 16, 44100, 100);
    pcm.Start(32);
    // A host's sample of its own, larger than the allocator's buffers the output was sized for.
    CTestSample big(250 * 4);
    auto *words = big.As<short>();
    for (int i = 0; i < 500; ++i)
        words[i] = static_cast<short>(i * 50);
    EXPECT_EQ(S_OK, pcm.Input().Receive(&big));
    // 250 frames fill two buffers and half of a third. The samples are then compared across all
    // three, so one lost or repeated at a seam would show.
    ASSERT_EQ(3u, pcm.downstream->received.size());
    EXPECT_EQ(100 * 8, pcm.downstream->received[0].length);
    EXPECT_EQ(100 * 8, pcm.downstream->received[1].length);
    EXPECT_EQ(50 * 8, pcm.downstream->received[2].length);
    ASSERT_EQ(500u, pcm.downstream->CountOf<float>());
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(static_cast<float>(words[i]) * (1.0f / 32767.0f), pcm.downstream->As<float>()[i]) << i;
    // The sample lives on the stack; the count back at one shows that the filter kept no reference
    // to it.
    EXPECT_EQ(1u, big.refCount);
}

// A sample may bring a new type: reception takes another encoding at the same rate and channels
// before reading the sample, which is then read in it; a type the filter cannot switch to while
// streaming is refused with its sample, nothing read.
TEST_F(DXPlugReceptionTest, ASampleBringingAnotherEncodingIsReadInItAndAnotherRateIsRefused) {
    CPlugRig pcm(2, 16);
    pcm.Start(32);
    const std::vector<float> input = Frames(64);
    // Float data on a pin connected for 16-bit. Read in the old format, its 512 bytes would pass
    // for 128 frames instead of 64.
    CTypedSample floats(AudioType(2, 32), input);
    EXPECT_EQ(S_OK, pcm.Input().Receive(&floats));
    EXPECT_EQ(32, pcm.plug->GetInputFormat()->wBitsPerSample);
    EXPECT_TRUE(pcm.plug->GetInputPin().CurrentMediaType() == AudioType(2, 32));
    ASSERT_EQ(1u, pcm.downstream->received.size());
    // With the input now in the output's own format, the values arrive exactly as sent.
    EXPECT_EQ(input, std::vector<float>(pcm.downstream->As<float>(),
                                        pcm.downstream->As<float>() + pcm.downstream->CountOf<float>()));

    CTypedSample otherRate(AudioType(2, 32, 48000), input);
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, pcm.Input().Receive(&otherRate));
    EXPECT_EQ(1u, pcm.downstream->received.size());
    // The refused type must leave no trace: the rate turns envelope times into sample positions,
    // so a half-taken change would shift every change point.
    EXPECT_EQ(44100u, pcm.plug->GetInputFormat()->nSamplesPerSec);
    EXPECT_EQ(44100, pcm.plug->GetMediaParams()->GetSampleRate());
}

// The output keeps its format: a delivery buffer that brings another is refused, nothing written
// into it; one that brings the output's own format is filled as any other.
TEST_F(DXPlugReceptionTest, ADeliveryBufferBringingAnotherFormatIsRefused) {
    CPlugRig pcm(2, 16);
    CTypingAllocator allocator;
    ASSERT_EQ(S_OK, pcm.ConnectInput());
    // The allocator is offered before the output connects, because the two pins settle on one
    // while connecting. The check of the output pin's allocator below makes sure this one was
    // chosen.
    ASSERT_EQ(S_OK, pcm.downstream->Pin().NotifyAllocator(&allocator, FALSE));
    ASSERT_EQ(S_OK, pcm.ConnectOutput(AudioType(2, 32)));
    ASSERT_EQ(&allocator, pcm.plug->GetOutputPin().Allocator());
    // Paused from downstream to upstream, so that each filter's receiver is ready before the
    // filter can deliver.
    ASSERT_EQ(S_OK, pcm.downstream->Pause());
    ASSERT_EQ(S_OK, pcm.plug->Pause());
    ASSERT_EQ(S_OK, pcm.upstream->Pause());
    const std::vector<short> input = {100, -100, 200, -200};

    DirectShowBase::CMediaType sixteen = AudioType(2, 16);
    allocator.type = &sixteen;
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, pcm.Send(input));
    EXPECT_TRUE(pcm.downstream->received.empty());

    DirectShowBase::CMediaType own = AudioType(2, 32);
    allocator.type = &own;
    EXPECT_EQ(S_OK, pcm.Send(input));
    ASSERT_EQ(1u, pcm.downstream->received.size());
    EXPECT_EQ(100.0f / 32767.0f, pcm.downstream->As<float>()[0]);
    // The pins let the allocator go before it does.
    pcm.Stop();
    // The allocator was declared after the rig and is therefore destroyed first. Both ends of the
    // connection have to drop it here, or the rig's own teardown would reach a dead object.
    EXPECT_EQ(S_OK, pcm.plug->GetOutputPin().Disconnect());
    EXPECT_EQ(S_OK, pcm.downstream->Pin().Disconnect());
}

TEST_F(DXPlugReceptionTest, ProcessingFailureIsReturnedAndNothingIsDelivered) {
    rig.Start();
    rig.plug->processFailure = E_OUTOFMEMORY;
    EXPECT_EQ(E_OUTOFMEMORY, rig.Send(Frames(64)));
    EXPECT_TRUE(rig.downstream->received.empty());
}

TEST_F(DXPlugReceptionTest, DeliveryResultGoesBackUpstream) {
    rig.Start();
    // Success comes last, to show that an earlier refusal or failure does not stick to later
    // samples.
    for (HRESULT answer : {S_FALSE, E_FAIL, S_OK}) {
        rig.downstream->receiveResult = answer;
        EXPECT_EQ(answer, rig.Send(Frames(64)));
    }
    EXPECT_EQ(3u, rig.downstream->received.size());
}

TEST_F(DXPlugReceptionTest, SamplesAreRefusedWhileStoppedOrFlushing) {
    ASSERT_EQ(S_OK, rig.ConnectInput());
    ASSERT_EQ(S_OK, rig.ConnectOutput(rig.inputType));
    CTestSample sample(64 * 8);
    // Stopped is an error to the sender, while flushing below is only S_FALSE, which asks it to
    // send no more for now.
    EXPECT_EQ(VFW_E_WRONG_STATE, rig.Input().Receive(&sample));
    rig.downstream->Pause();
    rig.plug->Pause();
    rig.upstream->Pause();
    ASSERT_EQ(S_OK, rig.plug->GetInputPin().BeginFlush());
    EXPECT_EQ(S_FALSE, rig.Input().Receive(&sample));
    EXPECT_EQ(S_OK, rig.plug->GetInputPin().EndFlush());
    EXPECT_EQ(S_OK, rig.Input().Receive(&sample));
    // One segment in all: the two refused samples never reached processing.
    EXPECT_EQ(1u, rig.plug->segments.size());
    EXPECT_EQ(1u, rig.downstream->received.size());
    EXPECT_EQ(E_POINTER, rig.Input().Receive(nullptr));
}

TEST_F(DXPlugReceptionTest, EndOfStreamRendersTheTailThenEndsTheStreamOnce) {
    rig.dsp->tail = 300;
    rig.dsp->producesOnSilence = true;
    rig.Start();
    EXPECT_EQ(S_OK, rig.Send(Frames(256)));
    EXPECT_EQ(S_OK, rig.plug->GetInputPin().EndOfStream());
    // The tail runs in blocks of a delivery buffer (256 frames) until 300 frames without signal
    // have passed: one block of tail, then the end of the stream.
    EXPECT_EQ((std::vector<char>{'r', 'r', 'e'}), rig.downstream->events);
    const std::vector<Segment> &segments = rig.plug->segments;
    // Three segments against two deliveries: the block at 512 is processed but not passed on,
    // since by its end 512 frames without signal have gone by, more than the 300 of the tail.
    ASSERT_EQ(3u, segments.size());
    EXPECT_FALSE(segments[1].hasInput);
    EXPECT_EQ(256, segments[1].position);
    EXPECT_EQ(512, segments[2].position);
}

// Each block of the tail evaluates the envelopes at its own position, so that their ramps go on
// instead of starting again from where the last input left them.
TEST_F(DXPlugReceptionTest, TheTailFollowsTheEnvelopesOnward) {
    rig.dsp->tail = 600;
    rig.dsp->producesOnSilence = true;
    rig.Start();
    MP_ENVELOPE_SEGMENT segment = {0, TimeOfFrame(1000), 0.2f, 0.6f, MP_CURVE_LINEAR, 0};
    WexelExt::DXPlugin::CMediaParams &params = *rig.plug->GetMediaParams();
    ASSERT_EQ(S_OK, params.AddEnvelope(1, 1, &segment));
    EXPECT_EQ(S_OK, rig.Send(Frames(256)));
    // The value is the one at the block's first frame, so after the input block from 0 to 255 it
    // is still the ramp's start.
    EXPECT_NEAR(0.2, params.GetEnvelope(1).GetValue(), 1e-3);
    EXPECT_EQ(S_OK, rig.plug->GetInputPin().EndOfStream());
    // One input block and tail blocks at 256, 512 and 768; the last brings the frames without
    // signal to 768, past the 600 of the tail.
    ASSERT_EQ(4u, rig.plug->segments.size());
    EXPECT_EQ(768, rig.plug->segments[3].position);
    // At frame 768 of 1000 the ramp from 0.2 to 0.6 stands at 0.5072.
    EXPECT_NEAR(0.2 + 0.4 * 768 / 1000, params.GetEnvelope(1).GetValue(), 1e-3);
}

TEST_F(DXPlugReceptionTest, EndOfStreamWithTheTailOverDeliversNoAudioAndEndsOnce) {
    rig.dsp->tail = -1;
    rig.Start();
    EXPECT_EQ(S_OK, rig.plug->GetInputPin().EndOfStream());
    EXPECT_EQ((std::vector<char>{'e'}), rig.downstream->events);
}

TEST_F(DXPlugReceptionTest, EndOfStreamEndsTheStreamOnceWhenProcessingFailsOrDownstreamWantsNoMore) {
    // Long enough for hundreds of blocks, so that a tail which did not stop at the first refusal
    // would show in the events.
    rig.dsp->tail = 100000;
    rig.Start();
    rig.downstream->receiveResult = S_FALSE;
    EXPECT_EQ(S_FALSE, rig.plug->GetInputPin().EndOfStream());
    // The refused block is recorded as received, no further one follows, and the end of the stream
    // is still passed on.
    EXPECT_EQ((std::vector<char>{'r', 'e'}), rig.downstream->events);
    rig.downstream->events.clear();
    rig.plug->processFailure = E_FAIL;
    EXPECT_EQ(E_FAIL, rig.plug->GetInputPin().EndOfStream());
    // Processing fails before anything is delivered, so the downstream's answer, still S_FALSE,
    // plays no part and the processing error is what comes back.
    EXPECT_EQ((std::vector<char>{'e'}), rig.downstream->events);
}

TEST_F(DXPlugReceptionTest, EndOfStreamIsRefusedWhileStoppedOrFlushing) {
    ASSERT_EQ(S_OK, rig.ConnectInput());
    ASSERT_EQ(S_OK, rig.ConnectOutput(rig.inputType));
    DirectShowBase::CBaseInputPin &input = rig.plug->GetInputPin();
    EXPECT_EQ(VFW_E_WRONG_STATE, input.EndOfStream());
    rig.downstream->Pause();
    rig.plug->Pause();
    ASSERT_EQ(S_OK, input.BeginFlush());
    EXPECT_EQ(S_FALSE, input.EndOfStream());
    // The only event is the flush itself: neither refused call passed an end of stream on.
    EXPECT_EQ((std::vector<char>{'b'}), rig.downstream->events);
    EXPECT_TRUE(rig.plug->segments.empty());
}

TEST_F(DXPlugReceptionTest, HostsFlaggedSampleIsProcessedAsItIsAndKeepsItsFlag) {
    rig.Start();
    const std::vector<float> input = Frames(64);
    // A sample from the host itself, not from the upstream's allocator, carrying an extra flag
    // that processing has to leave alone.
    CFlaggedSample sample(input.size() * sizeof(float));
    std::memcpy(sample.data.data(), input.data(), sample.data.size());
    sample.flag = 1;
    EXPECT_EQ(S_OK, rig.Input().Receive(&sample));
    EXPECT_EQ(1u, sample.flag);
    EXPECT_EQ(input, std::vector<float>(rig.downstream->As<float>(), rig.downstream->As<float>() + input.size()));
}

TEST_F(DXPlugReceptionTest, EndOfStreamWithTheOutputUnconnectedDeliversNothing) {
    ASSERT_EQ(S_OK, rig.ConnectInput());
    rig.plug->Pause();
    EXPECT_EQ(E_UNEXPECTED, rig.plug->GetInputPin().EndOfStream());
    // The missing connection is noticed before any block of tail is processed.
    EXPECT_TRUE(rig.plug->segments.empty());
}

// Pausing prepares the stream (the effect at the input's rate, the conversion buffers) before the
// pins go active: a sample an upstream filter delivers as soon as it may is refused or processed
// prepared, never processed with the previous stream's resources (the converter used to take
// memory on the streaming thread).
TEST_F(DXPlugReceptionTest, NothingIsProcessedBeforeThePreparationCompletes) {
    ASSERT_EQ(S_OK, rig.ConnectInput());
    ASSERT_EQ(S_OK, rig.ConnectOutput(rig.inputType));
    ASSERT_EQ(S_OK, rig.downstream->Pause());
    // The upstream is paused ahead of the plug on purpose, so that it can already send while the
    // plug is still getting ready.
    ASSERT_EQ(S_OK, rig.upstream->Pause());
    // Starts as success, so the expectation below also fails if the hook never ran.
    HRESULT early = S_OK;
    // Runs in the middle of the plug's Pause and sends a sample at that moment.
    rig.plug->beforePreparing = [&] { early = rig.Send(Frames(64)); };
    ASSERT_EQ(S_OK, rig.plug->Pause());
    EXPECT_EQ(VFW_E_WRONG_STATE, early) << "a sample that came before the filter was ready";
    // The hook refers to a local of this test and must not run again after it.
    rig.plug->beforePreparing = nullptr;
    ASSERT_EQ(S_OK, rig.Send(Frames(64)));
    // Without a segment the loop below would check nothing and pass.
    ASSERT_FALSE(rig.plug->segments.empty());
    for (const Segment &segment : rig.plug->segments)
        EXPECT_TRUE(segment.prepared) << "a segment at " << segment.position << " processed unprepared";
}

TEST_F(DXPlugReceptionTest, FlushesAndNewSegmentsPassDownstreamFirst) {
    rig.Start();
    DirectShowBase::CBaseInputPin &input = rig.plug->GetInputPin();
    EXPECT_EQ(S_OK, input.NewSegment(3 * kSecond, 4 * kSecond, 1.0));
    // The new segment reaches both the downstream filter and the pin's own start time.
    EXPECT_EQ(3 * kSecond, rig.downstream->segmentStart);
    EXPECT_EQ(3 * kSecond, input.CurrentStartTime());
    EXPECT_EQ(S_OK, input.BeginFlush());
    EXPECT_TRUE(input.IsFlushing());
    EXPECT_EQ(S_OK, input.EndFlush());
    EXPECT_FALSE(input.IsFlushing());
    EXPECT_EQ((std::vector<char>{'s', 'b', 'f'}), rig.downstream->events);
}

TEST_F(DXPlugReceptionTest, FlushThatDownstreamRefusesLeavesThePinAsItWas) {
    rig.Start();
    rig.downstream->flushResult = E_FAIL;
    DirectShowBase::CBaseInputPin &input = rig.plug->GetInputPin();
    EXPECT_EQ(E_FAIL, input.BeginFlush());
    // The pin starts flushing only once downstream has agreed. Had it begun on its own, it would
    // go on refusing samples that downstream still expects.
    EXPECT_FALSE(input.IsFlushing());
}

TEST_F(DXPlugReceptionTest, FlushesWithTheOutputUnconnectedAreThePinsOwn) {
    ASSERT_EQ(S_OK, rig.ConnectInput());
    DirectShowBase::CBaseInputPin &input = rig.plug->GetInputPin();
    // With no filter to forward to, the pin still changes its own state and reports success.
    EXPECT_EQ(S_OK, input.BeginFlush());
    EXPECT_TRUE(input.IsFlushing());
    EXPECT_EQ(S_OK, input.EndFlush());
    EXPECT_EQ(S_OK, input.NewSegment(kSecond, 2 * kSecond, 1.0));
    EXPECT_EQ(kSecond, input.CurrentStartTime());
}

} // namespace DXPlugReceptionTest
