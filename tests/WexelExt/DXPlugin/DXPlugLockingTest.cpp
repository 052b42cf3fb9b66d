#include "WexelExt/DXPlugin/Support/LockWaitCounter.h"
#include "WexelExt/DXPlugin/Support/MfxHostFakes.h"
#include "WexelExt/DXPlugin/Support/PlugRig.h"

#include "Platform/DXiHost/MediaParams.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <utility>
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

// Waits until the filter's streaming thread has left the filter (a stream known to be inside).
bool WaitUntilTheStreamLeft(WexelExt::DXPlugin::CDXPlug &plug) {
    for (DWORD waited = 0; waited < kTimeLimitMs; waited += 10) {
        if (plug.GetStreamingLock().TryLock()) {
            plug.GetStreamingLock().Unlock();
            return true;
        }
        Sleep(10);
    }
    return false;
}

size_t EndsOfStream(const std::vector<char> &events) {
    return static_cast<size_t>(std::count(events.begin(), events.end(), 'e'));
}

// Connects both sides, then takes the upstream filter away: the input pin is left unconnected. The
// DSP has a tail of some blocks, so that the stream's end has audio to send.
void LeaveTheInputUnconnected(CPlugRig &rig) {
    rig.dsp->tail = 2000;
    rig.dsp->producesOnSilence = true;
    ASSERT_EQ(S_OK, rig.ConnectInput());
    ASSERT_EQ(S_OK, rig.ConnectOutput(rig.inputType));
    rig.upstream->Pin().Disconnect();
    rig.plug->GetInputPin().Disconnect();
    ASSERT_FALSE(rig.plug->GetInputPin().IsConnected());
    ASSERT_EQ(S_OK, rig.downstream->Pause());
}

// With the input pin unconnected (the upstream filter went, or a soft synth has none) the filter
// ends the stream itself, once per stream, and off the host's thread: Pause returns while the
// paused renderer holds the tail, a save meanwhile does not wait, and Run sends no second end.
TEST(DXPlugLocking, AStreamWithoutInputEndsOnceOffTheHostsThread) {
    CPlugRig rig;
    LeaveTheInputUnconnected(rig);
    rig.downstream->Hold();
    auto paused = std::async(std::launch::async, [&] { return rig.plug->Pause(); });
    EXPECT_EQ(std::future_status::ready, paused.wait_for(kTimeLimit)) << "Pause waited for the paused renderer";
    ASSERT_TRUE(rig.downstream->WaitUntilHolding(kTimeLimitMs)) << "nothing of the tail went downstream";
    auto saved = std::async(std::launch::async, [&] {
        IStream *stream = SavedState(rig);
        if (stream)
            stream->Release();
        return stream != nullptr;
    });
    EXPECT_EQ(std::future_status::ready, saved.wait_for(kTimeLimit)) << "the save waited for the stream";
    rig.downstream->LetGo();
    EXPECT_EQ(S_OK, paused.get());
    EXPECT_TRUE(saved.get());
    ASSERT_TRUE(WaitUntilTheStreamLeft(*rig.plug));
    EXPECT_EQ(1u, EndsOfStream(rig.downstream->events)) << "the stream ended";
    ASSERT_EQ(S_OK, rig.plug->Run(0));
    ASSERT_TRUE(WaitUntilTheStreamLeft(*rig.plug));
    EXPECT_EQ(1u, EndsOfStream(rig.downstream->events)) << "Run ended the stream again";
}

// Run from stopped returns while the renderer holds the tail, and so does Stop; the stopped stream
// ends with nothing more sent.
TEST(DXPlugLocking, AStreamWithoutInputStopsWhileItsTailIsHeld) {
    CPlugRig rig;
    LeaveTheInputUnconnected(rig);
    rig.downstream->Hold();
    auto running = std::async(std::launch::async, [&] { return rig.plug->Run(0); });
    EXPECT_EQ(std::future_status::ready, running.wait_for(kTimeLimit)) << "Run waited for the paused renderer";
    ASSERT_TRUE(rig.downstream->WaitUntilHolding(kTimeLimitMs)) << "nothing of the tail went downstream";
    auto stopped = std::async(std::launch::async, [&] { return rig.plug->Stop(); });
    EXPECT_EQ(std::future_status::ready, stopped.wait_for(kTimeLimit)) << "Stop waited for the stream";
    rig.downstream->LetGo();
    EXPECT_EQ(S_OK, running.get());
    EXPECT_EQ(S_OK, stopped.get());
    ASSERT_TRUE(WaitUntilTheStreamLeft(*rig.plug));
    EXPECT_EQ(0u, EndsOfStream(rig.downstream->events)) << "a stopped stream has no end to tell";
}

// True when the filter's locks and the internals' processing section are free; called from a
// thread of its own, it tells whether the thread that asks holds any of them.
bool LocksAreFree(WexelExt::DXPlugin::CDXPlug &plug) {
    bool free = true;
    for (DirectShowBase::CCritSec *lock : {&plug.GetFilterLock(), &plug.GetStreamingLock()}) {
        if (lock->TryLock())
            lock->Unlock();
        else
            free = false;
    }
    Wexel::System::CCriticalSection &section = plug.GetInternals().GetProcessingSection();
    if (section.TryLock())
        section.Unlock();
    else
        free = false;
    return free;
}

// The host's user-interface callback, checking at every call, from another thread, that the
// filter's locks and the internals' processing section are free: that the calling thread holds
// none. It can be told to hold the first change of one parameter until let go.
class CLockCheckingCallback : public IMediaParamsUICallback {
public:
    explicit CLockCheckingCallback(WexelExt::DXPlugin::CDXPlug &plug)
        : m_plug(plug), m_letGo(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_holding(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~CLockCheckingCallback() {
        CloseHandle(m_letGo);
        CloseHandle(m_holding);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD *indices, DWORD count, MP_DATA *) override {
        return Check('b', indices, count);
    }
    HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD *indices, DWORD count, MP_DATA *) override {
        return Check('c', indices, count);
    }
    HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD *indices, DWORD count, MP_DATA *) override {
        return Check('e', indices, count);
    }

    // Holds the first change of the parameter until LetGo.
    void HoldChangeOf(DWORD index) { m_holdIndex = static_cast<LONG>(index); }
    bool WaitUntilHolding(DWORD milliseconds) { return WaitForSingleObject(m_holding, milliseconds) == WAIT_OBJECT_0; }
    void LetGo() { SetEvent(m_letGo); }

    // Calls as kind and index, and those made while a lock was held.
    std::vector<std::pair<char, DWORD>> calls;
    std::vector<std::pair<char, DWORD>> underALock;

private:
    HRESULT Check(char kind, DWORD *indices, DWORD count) {
        const bool free = std::async(std::launch::async, [this] { return LocksAreFree(m_plug); }).get();
        for (DWORD i = 0; i < count; ++i) {
            calls.emplace_back(kind, indices[i]);
            if (!free)
                underALock.emplace_back(kind, indices[i]);
            if (kind == 'c' && static_cast<LONG>(indices[i]) == m_holdIndex) {
                m_holdIndex = -1;
                SetEvent(m_holding);
                WaitForSingleObject(m_letGo, INFINITE);
            }
        }
        return S_OK;
    }

    WexelExt::DXPlugin::CDXPlug &m_plug;
    HANDLE m_letGo;
    HANDLE m_holding;
    LONG m_holdIndex = -1;
};

// Input parameter 1 ("Gain") follows controller 7; output 0 ("Level") is automated, so that the
// host records its values as an edit while the filter streams.
constexpr BYTE kGainController = 7;

void MapControllers(WexelExt::DXPlugin::CDXPlug &plug) {
    Wexel::Audio::Plugin::IMIDICCSetting &input = plug.GetInternals().GetMIDIController().GetInputSettings().GetAt(1);
    input.SetMIDIEnabled(true);
    input.SetType(0);
    input.SetChannel(0);
    input.SetNumber(kGainController);
    input.SetMin(0.0);
    input.SetMax(1.0);
    plug.GetInternals().GetMIDIController().GetOutputSettings().GetAt(0).SetAutomationEnabled(true);
}

void SetCallback(CPlugRig &rig, IMediaParamsUICallback *callback) {
    IMediaParamsSetUICallback *set = nullptr;
    ASSERT_EQ(S_OK,
              rig.plug->NonDelegatingQueryInterface(IID_IMediaParamsSetUICallback, reinterpret_cast<void **>(&set)));
    set->SetUICallback(callback);
    set->Release();
}

// Every call of the host's user-interface callback comes with no lock of the filter held: the
// capture of an automated output as the filter pauses, its values published while streaming, a
// parameter moved by a MIDI controller, the capture's end as the filter stops.
TEST(DXPlugLocking, TheHostsCallbackIsCalledWithNoLockHeld) {
    CPlugRig rig;
    MapControllers(*rig.plug);
    CLockCheckingCallback callback(*rig.plug);
    SetCallback(rig, &callback);
    const DWORD level = static_cast<DWORD>(rig.plug->GetOutputAdapters()[0].GetIndex());
    rig.Start();
    for (int block = 0; block < 40; ++block) {
        rig.dsp->outputValues.SetValue(0, 0.01 * block);
        ASSERT_EQ(S_OK, rig.Send(Frames(256)));
    }
    DXPluginTest::CFakeDataQueue midi;
    midi.Message(0, 0xB0, kGainController, 100);
    ASSERT_EQ(S_OK, rig.plug->OnInput(0, &midi));
    rig.Stop();
    SetCallback(rig, nullptr);

    for (const std::pair<char, DWORD> &expected : {std::make_pair('b', level), std::make_pair('c', level),
                                                   std::make_pair('c', DWORD{1}), std::make_pair('e', level)}) {
        EXPECT_NE(callback.calls.end(), std::find(callback.calls.begin(), callback.calls.end(), expected))
            << expected.first << " " << expected.second;
    }
    for (const std::pair<char, DWORD> &call : callback.underALock)
        ADD_FAILURE() << "'" << call.first << "' of parameter " << call.second << " came under a lock";
}

// A soft-synth host's event sink that checks at every event, from another thread, that the
// filter's locks and the processing section are free.
class CLockCheckingEventSink : public DXPluginTest::TFakeHostObject<IMfxEventSink, &IID_IMfxEventSink> {
public:
    explicit CLockCheckingEventSink(WexelExt::DXPlugin::CDXPlug &plug) : m_plug(plug) {}

    HRESULT STDMETHODCALLTYPE OnEvent(IMfxInputPort *, const MfxEvent &event) override {
        events.push_back(event);
        if (!std::async(std::launch::async, [this] { return LocksAreFree(m_plug); }).get())
            ++underALock;
        return S_OK;
    }

    std::vector<MfxEvent> events;
    int underALock = 0;

private:
    WexelExt::DXPlugin::CDXPlug &m_plug;
};

// The controllers an output sends as it moves reach the host's event sink with no lock of the
// filter held, in the order the output moved.
TEST(DXPlugLocking, TheHostsEventSinkIsCalledWithNoLockHeld) {
    CPlugRig rig;
    Wexel::Audio::Plugin::IMIDICCSetting &output =
        rig.plug->GetInternals().GetMIDIController().GetOutputSettings().GetAt(0);
    output.SetMIDIEnabled(true);
    output.SetType(0);
    output.SetChannel(0);
    output.SetNumber(20);
    output.SetMin(0.0);
    output.SetMax(1.0);
    CLockCheckingEventSink sink(*rig.plug);
    ASSERT_EQ(S_OK, rig.plug->SetOutputPort(&sink));
    rig.Start();
    for (int block = 0; block < 40; ++block) {
        rig.dsp->outputValues.SetValue(0, 0.025 * block);
        ASSERT_EQ(S_OK, rig.Send(Frames(256)));
    }
    rig.Stop();
    ASSERT_EQ(S_OK, rig.plug->SetOutputPort(nullptr));

    ASSERT_GE(sink.events.size(), 5u);
    for (size_t i = 1; i < sink.events.size(); ++i) {
        EXPECT_EQ(MfxEvent::Controller, sink.events[i].type);
        EXPECT_LT(sink.events[i - 1].controller.value, sink.events[i].controller.value) << i;
    }
    EXPECT_EQ(0, sink.underALock) << "events sent under a lock";
    EXPECT_EQ(1u, sink.refCount) << "the filter let the sink go";
}

// A host whose callback does not return at once (it waits for its own user interface) holds up
// the thread that called it, and nothing else: the filter stops meanwhile.
TEST(DXPlugLocking, AHostsCallbackThatWaitsHoldsNoStateChangeUp) {
    CPlugRig rig;
    MapControllers(*rig.plug);
    CLockCheckingCallback callback(*rig.plug);
    SetCallback(rig, &callback);
    const DWORD level = static_cast<DWORD>(rig.plug->GetOutputAdapters()[0].GetIndex());
    rig.Start();
    callback.HoldChangeOf(level);
    auto stream = std::async(std::launch::async, [&] {
        for (int block = 0; block < 40; ++block) {
            rig.dsp->outputValues.SetValue(0, 0.01 * block);
            rig.Send(Frames(256));
        }
    });
    if (!callback.WaitUntilHolding(kTimeLimitMs)) {
        ADD_FAILURE() << "the output's value never reached the host";
        callback.LetGo();
        stream.get();
        return;
    }
    auto stopped = std::async(std::launch::async, [&] { return rig.plug->Stop(); });
    EXPECT_EQ(std::future_status::ready, stopped.wait_for(kTimeLimit)) << "Stop waited for the host's callback";
    callback.LetGo();
    EXPECT_EQ(S_OK, stopped.get());
    stream.get();
    SetCallback(rig, nullptr);
}

// A framework lock as the lock counter sees it: found by waiting for it once while another thread
// holds it.
const void *LockAsCounted(Wexel::System::CCriticalSection &lock) {
    std::atomic<bool> held{false};
    const long before = DXPluginTest::GetAllLockWaits();
    std::thread holder([&] {
        lock.Lock();
        held = true;
        while (DXPluginTest::GetAllLockWaits() == before)
            std::this_thread::yield();
        lock.Unlock();
    });
    while (!held)
        std::this_thread::yield();
    const void *counted = nullptr;
    {
        DXPluginTest::CLockWaitScope scope;
        lock.Lock();
        lock.Unlock();
        if (scope.GetLockCount() == 1)
            counted = scope.GetLock(0);
    }
    holder.join();
    return counted;
}

// What a host does on its own thread while the filter streams, one step at a time.
void HostStep(IMediaParams &params, IPersistStream &persist, IStream *state, unsigned step, bool loads) {
    const DWORD gain = 1;
    const DWORD mix = 2;
    switch (step % (loads ? 5 : 4)) {
    case 0: {
        MP_DATA value = 0;
        params.SetParam(gain, static_cast<MP_DATA>((step % 7) / 6.0));
        params.GetParam(mix, &value);
        break;
    }
    case 1: {
        const REFERENCE_TIME start = static_cast<REFERENCE_TIME>(step % 50) * 100000;
        MP_ENVELOPE_SEGMENT segments[2] = {{start, start + 200000, 0.2f, 0.8f, MP_CURVE_LINEAR, 0},
                                           {start + 200000, start + 500000, 0.8f, 0.1f, MP_CURVE_SQUARE, 0}};
        params.AddEnvelope(mix, 2, segments);
        break;
    }
    case 2:
        params.FlushEnvelope(mix, 0, MAXLONGLONG / 2);
        break;
    case 3: {
        IStream *saved = nullptr;
        if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &saved))) {
            persist.Save(saved, TRUE);
            saved->Release();
        }
        break;
    }
    default: {
        const LARGE_INTEGER start{};
        state->Seek(start, STREAM_SEEK_SET, nullptr);
        persist.Load(state);
        break;
    }
    }
}

// A stream of blocks while another thread automates through IMediaParams (values set and read,
// envelopes added and flushed) and saves the state: the streaming thread waits for no lock the
// framework has, the Win32 critical sections and the standard library's mutexes under the
// framework's own locks alike. With loads of a saved state joining in, the only lock it may wait
// for is the processing section, which a load holds while it applies the state (never while
// reading or parsing it, and never while the stream delivers).
TEST(DXPlugLocking, StreamingWaitsForNoLockWhileTheHostAutomatesSavesAndLoads) {
    ASSERT_TRUE(DXPluginTest::InstallLockWaitCounter());
    constexpr int kBlocks = 300;
    for (const bool loads : {false, true}) {
        SCOPED_TRACE(loads ? "with loads" : "without loads");
        CPlugRig rig;
        rig.Start();
        const void *section = LockAsCounted(rig.plug->GetInternals().GetProcessingSection());
        ASSERT_NE(nullptr, section);
        IMediaParams *params = nullptr;
        ASSERT_EQ(S_OK,
                  rig.plug->NonDelegatingQueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params)));
        IPersistStream *persist = PersistenceOf(rig);
        IStream *state = SavedState(rig);
        ASSERT_NE(nullptr, state);
        rig.downstream->bytes.reserve(static_cast<size_t>(kBlocks * 256 * 2 * 4));
        rig.downstream->received.reserve(kBlocks);
        rig.downstream->events.reserve(kBlocks);
        rig.plug->segments.reserve(64 * kBlocks);
        const std::vector<float> block = Frames(256);
        ASSERT_EQ(S_OK, rig.Send(block));

        std::atomic<bool> streaming{true};
        std::atomic<unsigned> steps{0};
        std::thread host([&] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            for (unsigned step = 0; streaming; ++step) {
                HostStep(*params, *persist, state, step, loads);
                ++steps;
            }
            CoUninitialize();
        });
        long waits = 0;
        std::vector<const void *> waitedFor;
        for (int k = 0; k < kBlocks; ++k) {
            DXPluginTest::CLockWaitScope waited;
            ASSERT_EQ(S_OK, rig.Send(block));
            waits += waited.GetCount();
            for (int i = 0; i < waited.GetLockCount(); ++i)
                waitedFor.push_back(waited.GetLock(i));
        }
        streaming = false;
        host.join();
        EXPECT_LT(4u, steps.load()) << "the host's thread kept up with the stream";
        if (loads) {
            for (const void *lock : waitedFor)
                EXPECT_EQ(section, lock) << "the streaming thread waited for a lock other than the processing section";
        } else {
            EXPECT_EQ(0, waits);
        }
        EXPECT_EQ(static_cast<size_t>(kBlocks + 1), rig.downstream->received.size());
        state->Release();
        persist->Release();
        params->Release();
    }
}

} // namespace DXPlugLockingTest
