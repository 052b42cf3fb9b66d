#include "WexelExt/DXPlugin/Support/DXPluginTestSupport.h"
#include "WexelExt/DXPlugin/Support/LockWaitCounter.h"
#include "WexelExt/DXPlugin/Support/PlugRig.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Platform/DXiHost/MediaParams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace DXPlugAudioPathTest {

using DXPluginTest::CPlugRig;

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

} // namespace DXPlugAudioPathTest
