#include "WexelExt/DXPlugin/Support/DXPluginTestSupport.h"
#include "WexelExt/DXPlugin/Support/LockWaitCounter.h"
#include "WexelExt/DXPlugin/Support/PlugRig.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Platform/DXiHost/MediaParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace DXPlugAudioPathTest {

using DXPluginTest::CPlugRig;
using DXPluginTest::CTestSample;

// The stub effect with the same parameters (the program's instances share one layout), which
// leaves the audio as it finds it and records nothing: what the streaming thread allocates is then
// the wrapper's alone.
class CQuietStub : public DSPTest::CStubFilter {
public:
    CQuietStub() : CStubFilter(2, 2, {"Gain", "Mix"}) {
        AddInputParam(new Wexel::DataModel::Objects::CParamInfo(0, 0.0, 1.0, 1.0, "Switch", "", ""));
        AddInputParam(
            new Wexel::DataModel::Objects::CParamInfo(2, 0.0, 10.0, 5.0, DXPluginTest::kLongParamName, "", ""));
        AddOutputParam("Level");
    }
    IFilter *Clone() const override { return new CQuietStub(*this); }
    void Process(const Wexel::Audio::DSP::CProcessContext &) override {}
    bool ProcessSilence(const Wexel::Audio::DSP::CProcessContext &) override { return false; }
};

// Once the filter streams, a block's trip through reception, the processor and delivery takes no
// heap memory and never waits for a lock, while another thread moves every parameter through
// IMediaParams as a host's automation and user do: both counted on the streaming thread alone.
// (The effect's own chain is shown to allocate nothing in its own tests.)
TEST(DXPlugAudioPath, StreamingAllocatesNothingAndWaitsForNoLock) {
    ASSERT_TRUE(DXPluginTest::InstallLockWaitCounter());
    constexpr long kFrames = 256;
    constexpr int kWarmBlocks = 8;
    constexpr int kBlocks = 400;
    for (const int bits : {32, 16, 8}) {
        CPlugRig rig(2, bits, 44100, kFrames, new CQuietStub);
        rig.Start();
        rig.downstream->bytes.reserve(static_cast<size_t>((kWarmBlocks + kBlocks) * kFrames * 2 * bits / 8));
        rig.downstream->received.reserve(kWarmBlocks + kBlocks);
        rig.downstream->events.reserve(kWarmBlocks + kBlocks);
        rig.plug->segments.reserve(64 * (kWarmBlocks + kBlocks));
        IMediaParams *params = nullptr;
        ASSERT_EQ(S_OK,
                  rig.plug->NonDelegatingQueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params)));
        IMediaParamInfo *info = nullptr;
        ASSERT_EQ(S_OK,
                  rig.plug->NonDelegatingQueryInterface(__uuidof(IMediaParamInfo), reinterpret_cast<void **>(&info)));
        DWORD count = 0;
        info->GetParamCount(&count);

        std::vector<uint8_t> block(static_cast<size_t>(kFrames * 2 * bits / 8));
        for (size_t k = 0; k < block.size(); ++k) {
            block[k] = static_cast<uint8_t>(std::lround(127.5 + 60 * std::sin(0.05 * static_cast<double>(k))));
        }
        REFERENCE_TIME time = 0;
        const REFERENCE_TIME step = static_cast<REFERENCE_TIME>(kFrames) * 10000000 / 44100;
        for (int k = 0; k < kWarmBlocks; ++k, time += step) {
            ASSERT_EQ(S_OK, rig.Send(block, &time, k == 0));
        }

        std::atomic<bool> streaming{true};
        std::thread automation([&] {
            for (unsigned k = 0; streaming; ++k) {
                MP_DATA value = 0;
                params->SetParam(k % count, static_cast<MP_DATA>((k % 7) / 6.0));
                params->GetParam((k + 3) % count, &value);
            }
        });
        std::size_t allocations = 0;
        long waits = 0;
        for (int k = 0; k < kBlocks; ++k, time += step) {
            DSPTest::CThreadAllocationScope allocated;
            DXPluginTest::CLockWaitScope waited;
            ASSERT_EQ(S_OK, rig.Send(block, &time));
            allocations += allocated.GetCount();
            waits += waited.GetCount();
        }
        streaming = false;
        automation.join();
        EXPECT_EQ(0u, allocations) << bits << "-bit";
        EXPECT_EQ(0, waits) << bits << "-bit";
        EXPECT_EQ(static_cast<size_t>(kWarmBlocks + kBlocks), rig.downstream->received.size()) << bits << "-bit";
        info->Release();
        params->Release();
    }
}

// The host switches "Bypass" while streaming, in blocks as large as the upstream buffers hold:
// the fades in and out, from the first block on, take no heap memory on the streaming thread, as
// the filter prepared the effect for its largest block when it was paused.
TEST(DXPlugAudioPath, BypassFadesWhileStreamingAllocateNothing) {
    constexpr long kFrames = 1024;
    constexpr int kBlocks = 48;
    for (const int bits : {32, 16}) {
        CPlugRig rig(2, bits, 44100, kFrames, new CQuietStub);
        rig.Start();
        rig.downstream->bytes.reserve(static_cast<size_t>(kBlocks * kFrames * 2 * bits / 8));
        rig.downstream->received.reserve(kBlocks);
        rig.downstream->events.reserve(kBlocks);
        rig.plug->segments.reserve(kBlocks);
        IMediaParams *params = nullptr;
        ASSERT_EQ(S_OK,
                  rig.plug->NonDelegatingQueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params)));

        const std::vector<uint8_t> block(static_cast<size_t>(kFrames * 2 * bits / 8), 0x40);
        REFERENCE_TIME time = 0;
        const REFERENCE_TIME step = static_cast<REFERENCE_TIME>(kFrames) * 10000000 / 44100;
        std::size_t allocations = 0;
        for (int k = 0; k < kBlocks; ++k, time += step) {
            if (k % 4 == 1) {
                ASSERT_EQ(S_OK, params->SetParam(0, k % 8 == 1 ? 1.0f : 0.0f));
            }
            DSPTest::CThreadAllocationScope allocated;
            ASSERT_EQ(S_OK, rig.Send(block, &time, k == 0));
            allocations += allocated.GetCount();
        }
        EXPECT_EQ(0u, allocations) << bits << "-bit";
        EXPECT_EQ(static_cast<size_t>(kBlocks), rig.downstream->received.size()) << bits << "-bit";
        params->Release();
    }
}

// A sample of its own, larger than the buffers the pins negotiated, as an upstream filter with an
// allocator of its own (or an in-place transform with a bigger sample) delivers it.
HRESULT SendOwnSample(CPlugRig &rig, CTestSample &sample) {
    return rig.Input().Receive(&sample);
}

// The stub effect with the same parameters as the other instances, whose output depends on what
// it was given before and on the "Gain" its blocks ramp along: each channel is smoothed by a
// one-pole low-pass and scaled by the gain, led linearly from the block's start value to its end
// value. Pieces cut or positioned otherwise than the blocks of normal samples sound otherwise.
class CRampingStub : public CQuietStub {
public:
    IFilter *Clone() const override { return new CRampingStub(*this); }
    void Process(const Wexel::Audio::DSP::CProcessContext &context) override {
        const int32_t n = context.samplesCount;
        double from = m_gain;
        double to = m_gain;
        if (context.changes) {
            from = context.changes->GetStartProperties().GetParamsValues().GetValue(0);
            to = context.changes->GetEndProperties().GetParamsValues().GetValue(0);
        }
        const int channels =
            std::min({context.inputs ? context.inputs->GetCount() : 0, context.outputs->GetCount(), 2});
        for (int c = 0; c < channels; ++c) {
            const Wexel::Audio::DSP::IAudioStream &input = context.inputs->GetAt(c);
            Wexel::Audio::DSP::IAudioStream &output = context.outputs->GetAt(c);
            const float *source = input.GetConstSamples();
            float *target = output.GetSamples();
            for (int32_t k = 0; k < n; ++k) {
                const float x = input.IsSilent() ? 0.0f : source[static_cast<ptrdiff_t>(k) * input.GetStride()];
                m_state[c] += 0.25f * (x - m_state[c]);
                const double gain = from + (to - from) * k / n;
                target[static_cast<ptrdiff_t>(k) * output.GetStride()] = m_state[c] * static_cast<float>(gain);
            }
        }
        m_gain = to;
    }

private:
    double m_gain = 0.125;
    float m_state[2] = {};
};

struct CFormats {
    int inputBits;
    int outputBits;
};

// In place (one sample in and out) in float and in 16-bit, and converted from 16-bit to float
// (delivery buffers of the output's allocator).
const CFormats kFormats[] = {{32, 32}, {16, 16}, {16, 32}};

// Stereo interleaved frames of a sine of the encoding's samples.
std::vector<uint8_t> SineFrames(long frames, int bits, long first = 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(frames * 2 * bits / 8));
    for (long k = 0; k < frames * 2; ++k) {
        const double x = 0.5 * std::sin(0.013 * static_cast<double>(first * 2 + k));
        if (bits == 32) {
            const float value = static_cast<float>(x);
            std::memcpy(&bytes[static_cast<size_t>(k) * 4], &value, 4);
        } else {
            const int16_t value = static_cast<int16_t>(std::lround(x * 32767));
            std::memcpy(&bytes[static_cast<size_t>(k) * 2], &value, 2);
        }
    }
    return bytes;
}

// Samples three and a half times as large as the upstream buffers, which the upstream filter
// delivers from an allocator other than the negotiated one, while the host switches "Bypass"
// (fades in and out, bypassed stretches): the streaming thread takes no heap memory for them, as
// they are processed in pieces no larger than the block the filter prepared for when paused.
TEST(DXPlugAudioPath, SamplesLargerThanTheNegotiatedBuffersStreamWithoutAllocating) {
    constexpr long kFrames = 1024;
    constexpr long kLargeFrames = 3 * kFrames + kFrames / 2;
    constexpr int kWarmBlocks = 4;
    constexpr int kSamples = 24;
    for (const CFormats &formats : kFormats) {
        SCOPED_TRACE(::testing::Message() << formats.inputBits << "-bit to " << formats.outputBits << "-bit");
        CPlugRig rig(2, formats.inputBits, 44100, kFrames, new CQuietStub);
        rig.Start(formats.outputBits);
        const size_t outputBytes = static_cast<size_t>(kLargeFrames * 2 * formats.outputBits / 8);
        rig.downstream->bytes.reserve((kWarmBlocks + 4 * kSamples) * outputBytes);
        rig.downstream->received.reserve(kWarmBlocks + 4 * kSamples);
        rig.downstream->events.reserve(kWarmBlocks + 4 * kSamples);
        rig.plug->segments.reserve(kWarmBlocks + 8 * kSamples);
        IMediaParams *params = nullptr;
        ASSERT_EQ(S_OK,
                  rig.plug->NonDelegatingQueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params)));

        const std::vector<uint8_t> block = SineFrames(kFrames, formats.inputBits);
        for (int k = 0; k < kWarmBlocks; ++k)
            ASSERT_EQ(S_OK, rig.Send(block));
        const std::vector<uint8_t> large = SineFrames(kLargeFrames, formats.inputBits);
        CTestSample sample(large.size());
        const size_t segmentsBefore = rig.plug->segments.size();
        std::size_t allocations = 0;
        for (int k = 0; k < kSamples; ++k) {
            if (k % 4 == 1) {
                ASSERT_EQ(S_OK, params->SetParam(0, k % 8 == 1 ? 1.0f : 0.0f));
            }
            std::memcpy(sample.data.data(), large.data(), large.size());
            DSPTest::CThreadAllocationScope allocated;
            ASSERT_EQ(S_OK, SendOwnSample(rig, sample));
            allocations += allocated.GetCount();
        }
        EXPECT_EQ(0u, allocations);
        long largestPiece = 0;
        for (size_t k = segmentsBefore; k < rig.plug->segments.size(); ++k)
            largestPiece = std::max<long>(largestPiece, rig.plug->segments[k].frames);
        EXPECT_EQ(kFrames, largestPiece);
        EXPECT_EQ(kWarmBlocks * kFrames + kSamples * kLargeFrames,
                  static_cast<long>(rig.downstream->bytes.size() / static_cast<size_t>(2 * formats.outputBits / 8)));
        params->Release();
    }
}

// What the filter puts out for audio delivered in samples larger than its buffers equals, bit
// for bit, what it puts out for the same audio delivered in samples of the buffers' size, with
// "Gain" following a host's curved envelope whose segments change inside a piece.
TEST(DXPlugAudioPath, LargeSamplesSoundAsTheSameAudioInNormalSamples) {
    constexpr long kFrames = 1024;
    constexpr long kLargeFrames = 3 * kFrames + 300;
    constexpr int kLargeSamples = 3;
    const auto timeOf = [](long frame) { return static_cast<REFERENCE_TIME>(frame) * 10000000 / 44100; };
    MP_ENVELOPE_SEGMENT segments[2] = {};
    segments[0].rtStart = 0;
    segments[0].rtEnd = timeOf(kFrames + kFrames / 2);
    segments[0].valStart = 0.1f;
    segments[0].valEnd = 0.9f;
    segments[0].iCurve = MP_CURVE_SQUARE;
    segments[1].rtStart = segments[0].rtEnd;
    segments[1].rtEnd = timeOf(5 * kFrames + 77);
    segments[1].valStart = 0.9f;
    segments[1].valEnd = 0.3f;
    segments[1].iCurve = MP_CURVE_INVSQUARE;

    for (const CFormats &formats : kFormats) {
        SCOPED_TRACE(::testing::Message() << formats.inputBits << "-bit to " << formats.outputBits << "-bit");
        std::vector<uint8_t> outputs[2];
        for (const bool large : {false, true}) {
            CPlugRig rig(2, formats.inputBits, 44100, kFrames, new CRampingStub);
            rig.Start(formats.outputBits);
            IMediaParams *params = nullptr;
            ASSERT_EQ(S_OK, rig.plug->NonDelegatingQueryInterface(__uuidof(IMediaParams),
                                                                  reinterpret_cast<void **>(&params)));
            ASSERT_EQ(S_OK, params->AddEnvelope(1, 2, segments));
            for (long first = 0; first < kLargeSamples * kLargeFrames; first += kLargeFrames) {
                if (large) {
                    const std::vector<uint8_t> bytes = SineFrames(kLargeFrames, formats.inputBits, first);
                    CTestSample sample(bytes.size());
                    std::memcpy(sample.data.data(), bytes.data(), bytes.size());
                    ASSERT_EQ(S_OK, SendOwnSample(rig, sample));
                    continue;
                }
                for (long done = 0; done < kLargeFrames; done += kFrames)
                    ASSERT_EQ(S_OK, rig.Send(SineFrames(std::min(kFrames, kLargeFrames - done), formats.inputBits,
                                                        first + done)));
            }
            params->Release();
            outputs[large ? 1 : 0] = rig.downstream->bytes;
        }
        ASSERT_EQ(static_cast<size_t>(kLargeSamples * kLargeFrames * 2 * formats.outputBits / 8), outputs[0].size());
        ASSERT_EQ(outputs[0].size(), outputs[1].size());
        const auto differs = std::mismatch(outputs[0].begin(), outputs[0].end(), outputs[1].begin());
        EXPECT_TRUE(differs.first == outputs[0].end())
            << "first differing byte " << (differs.first - outputs[0].begin());
        EXPECT_NE(std::vector<uint8_t>(outputs[0].size()), outputs[0]) << "the effect put out sound";
    }
}

// Long automation: tens of thousands of segments on several parameters, while the host keeps
// adding segments ahead of playback and flushing others as hosts do. Each block finds its change
// points and values without taking memory or waiting for a lock on the streaming thread, however
// many segments there are; the segments played go with the host's next change.
TEST(DXPlugAudioPath, LongAutomationStreamsWithoutMemoryOrWaits) {
    ASSERT_TRUE(DXPluginTest::InstallLockWaitCounter());
    constexpr long kFrames = 256;
    constexpr int kWarmBlocks = 8;
    constexpr int kBlocks = 400;
    constexpr int kSegments = 20000;
    constexpr REFERENCE_TIME kSegmentLength = 10000000 / 150; // 294 samples
    const DWORD automated[] = {1, 2, 4};
    CPlugRig rig(2, 32, 44100, kFrames, new CQuietStub);
    rig.Start();
    rig.downstream->bytes.reserve(static_cast<size_t>((kWarmBlocks + kBlocks) * kFrames * 2 * 4));
    rig.downstream->received.reserve(kWarmBlocks + kBlocks);
    rig.downstream->events.reserve(kWarmBlocks + kBlocks);
    rig.plug->segments.reserve(16 * (kWarmBlocks + kBlocks));
    IMediaParams *params = nullptr;
    ASSERT_EQ(S_OK, rig.plug->NonDelegatingQueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params)));
    const auto segmentsFrom = [&](int first, int count) {
        std::vector<MP_ENVELOPE_SEGMENT> segments(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) {
            MP_ENVELOPE_SEGMENT &segment = segments[static_cast<size_t>(k)];
            segment.rtStart = (first + k) * kSegmentLength;
            segment.rtEnd = segment.rtStart + kSegmentLength;
            segment.valStart = ((first + k) % 5) / 4.0f;
            segment.valEnd = ((first + k + 1) % 5) / 4.0f;
            segment.iCurve = (first + k) % 2 ? MP_CURVE_LINEAR : MP_CURVE_SQUARE;
        }
        return segments;
    };
    for (const DWORD index : automated) {
        std::vector<MP_ENVELOPE_SEGMENT> segments = segmentsFrom(0, kSegments);
        ASSERT_EQ(S_OK, params->AddEnvelope(index, kSegments, segments.data()));
    }

    const std::vector<uint8_t> block = SineFrames(kFrames, 32);
    REFERENCE_TIME time = 0;
    const REFERENCE_TIME step = static_cast<REFERENCE_TIME>(kFrames) * 10000000 / 44100;
    for (int k = 0; k < kWarmBlocks; ++k, time += step)
        ASSERT_EQ(S_OK, rig.Send(block, &time, k == 0));

    std::atomic<bool> streaming{true};
    std::atomic<int> changes{0};
    std::thread host([&] {
        for (int next = kSegments; streaming; next += 50) {
            for (const DWORD index : automated) {
                std::vector<MP_ENVELOPE_SEGMENT> segments = segmentsFrom(next, 50);
                params->AddEnvelope(index, 50, segments.data());
            }
            params->FlushEnvelope(automated[0], (next + 40) * kSegmentLength, (next + 50) * kSegmentLength);
            ++changes;
        }
    });
    while (changes < 3)
        std::this_thread::yield();
    std::size_t allocations = 0;
    long waits = 0;
    for (int k = 0; k < kBlocks; ++k, time += step) {
        DSPTest::CThreadAllocationScope allocated;
        DXPluginTest::CLockWaitScope waited;
        ASSERT_EQ(S_OK, rig.Send(block, &time));
        allocations += allocated.GetCount();
        waits += waited.GetCount();
    }
    streaming = false;
    host.join();
    EXPECT_EQ(0u, allocations);
    EXPECT_EQ(0, waits);
    EXPECT_GT(rig.plug->segments.size(), static_cast<size_t>(kWarmBlocks + kBlocks)) << "cut at the changes";

    // The next change keeps the segment playing and those after it.
    std::vector<MP_ENVELOPE_SEGMENT> later = segmentsFrom(10 * kSegments, 1);
    ASSERT_EQ(S_OK, params->AddEnvelope(automated[1], 1, later.data()));
    MP_ENVELOPE_SEGMENT first{};
    DWORD count = 1;
    ASSERT_EQ(S_OK, rig.plug->GetMediaParams()->GetEnvelope(automated[1]).CopySegments(&count, &first));
    EXPECT_LE(first.rtStart, time);
    EXPECT_GT(first.rtStart, time - 2 * step - kSegmentLength);
    params->Release();
}

} // namespace DXPlugAudioPathTest
