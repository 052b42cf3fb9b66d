#include "WexelExt/DXPlugin/Support/PlugRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

namespace DXPlugLockingTest {

using DXPluginTest::CPlugRig;

// Far beyond what any of these calls takes when it does not wait for the stream.
constexpr auto kTimeLimit = std::chrono::seconds(20);
constexpr DWORD kTimeLimitMs = 20000;

std::vector<float> Frames(long frames) {
    return std::vector<float>(static_cast<size_t>(frames * 2), 0.25f);
}

IPersistStream *PersistenceOf(CPlugRig &rig) {
    IPersistStream *persist = nullptr;
    rig.plug->NonDelegatingQueryInterface(IID_IPersistStream, reinterpret_cast<void **>(&persist));
    return persist;
}

// A state saved into a stream of memory, rewound for reading.
IStream *SavedState(CPlugRig &rig) {
    IStream *stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
        return nullptr;
    IPersistStream *persist = PersistenceOf(rig);
    persist->Save(stream, TRUE);
    persist->Release();
    const LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    return stream;
}

struct CStreamingCall {
    const char *name;
    HRESULT (*run)(CPlugRig &rig);
};

const CStreamingCall kStreamingCalls[] = {
    {"a sample", [](CPlugRig &rig) { return rig.Send(Frames(256)); }},
    {"the tail at the end of the stream", [](CPlugRig &rig) { return rig.plug->GetInputPin().EndOfStream(); }},
};

struct CStateChange {
    const char *name;
    HRESULT (*run)(CPlugRig &rig, IStream *state);
    // The downstream filter lets its held sample go when the call reaches it.
    bool reachesDownstream;
};

const CStateChange kStateChanges[] = {
    {"Pause", [](CPlugRig &rig, IStream *) { return rig.plug->Pause(); }, false},
    {"Stop", [](CPlugRig &rig, IStream *) { return rig.plug->Stop(); }, false},
    {"BeginFlush", [](CPlugRig &rig, IStream *) { return rig.plug->GetInputPin().BeginFlush(); }, true},
    {"Save",
     [](CPlugRig &rig, IStream *) {
         IStream *stream = nullptr;
         CreateStreamOnHGlobal(nullptr, TRUE, &stream);
         IPersistStream *persist = PersistenceOf(rig);
         const HRESULT result = persist->Save(stream, TRUE);
         persist->Release();
         stream->Release();
         return result;
     },
     false},
    {"Load",
     [](CPlugRig &rig, IStream *state) {
         IPersistStream *persist = PersistenceOf(rig);
         const HRESULT result = persist->Load(state);
         persist->Release();
         return result;
     },
     false},
};

// A running filter whose downstream filter holds its streaming thread in Receive, as a paused
// renderer does: the host's state changes, a flush and the saved state's calls return without
// waiting for that thread. A flush lets it go (the downstream filter flushes); otherwise the
// test lets it go once the call has returned, or when the time limit has passed.
TEST(DXPlugLocking, StateChangesDoNotWaitForAStreamHeldDownstream) {
    for (const CStreamingCall &streaming : kStreamingCalls) {
        for (const CStateChange &change : kStateChanges) {
            SCOPED_TRACE(::testing::Message() << change.name << " while " << streaming.name << " is held downstream");
            CPlugRig rig;
            rig.dsp->tail = 20000;
            rig.dsp->producesOnSilence = true;
            rig.Start();
            IStream *state = SavedState(rig);
            ASSERT_NE(nullptr, state);
            ASSERT_EQ(S_OK, rig.plug->Run(0));
            rig.downstream->Hold();
            auto stream = std::async(std::launch::async, [&] { return streaming.run(rig); });
            if (!rig.downstream->WaitUntilHolding(kTimeLimitMs)) {
                ADD_FAILURE() << "nothing reached the downstream filter";
                rig.downstream->LetGo();
                stream.get();
                state->Release();
                continue;
            }

            auto changed = std::async(std::launch::async, [&] { return change.run(rig, state); });
            const bool returned = changed.wait_for(kTimeLimit) == std::future_status::ready;
            EXPECT_TRUE(returned) << "it waited for the stream";
            if (change.reachesDownstream) {
                EXPECT_EQ(std::future_status::ready, stream.wait_for(kTimeLimit)) << "the flush let the stream go";
            }
            rig.downstream->LetGo();
            EXPECT_EQ(S_OK, changed.get());
            stream.get();
            if (change.reachesDownstream) {
                const std::vector<char> &events = rig.downstream->events;
                EXPECT_NE(events.end(), std::find(events.begin(), events.end(), 'b'));
                EXPECT_EQ('b', events.back()) << "nothing followed the flush";
            }
            state->Release();
        }
    }
}

} // namespace DXPlugLockingTest
