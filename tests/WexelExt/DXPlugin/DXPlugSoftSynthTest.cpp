/*
 * Drives one filter as a MIDI host would: services come in through Connect, controllers through
 * OnEvents and OnInput, and notes or output values go back through the event sink. Queued events
 * carry host ticks. They become sample positions through the time converter and wait until the
 * block that holds them is processed. The filter's running position, set by OnStart, shifted by
 * OnLoop and moved by AddProcessedSamples, decides both which events are due and which tick an
 * outgoing event gets. Tests that use ticks therefore connect first, then start, then queue.
 */
#include "WexelExt/DXPlugin/DXPlug.h"

#include "Audio/DSP/Support/StubFilter.h"
#include "Support/DXPluginTestSupport.h"
#include "Support/MfxHostFakes.h"
#include "Support/PlugRig.h"
#include "SkinEngine/Support/ActionTestSupport.h"
#include "Wexel/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Wexel/Audio/Plugin/MIDILearner.h"
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"

#include <gtest/gtest.h>

#include <uuids.h>

#include <vector>

namespace DXPlugSoftSynthTest {

using namespace DXPluginTest;
namespace DXPlugin = WexelExt::DXPlugin;
using Wexel::Audio::MIDI::CMIDIEvent;

namespace {

// {3C1E6F20-7A55-4B3E-8F0D-2B6D9E41C701}
const CLSID kFilterClassID = {0x3c1e6f20, 0x7a55, 0x4b3e, {0x8f, 0x0d, 0x2b, 0x6d, 0x9e, 0x41, 0xc7, 0x01}};
const DirectShowBase::CMediaTypeRegistration kAudio = {&MEDIATYPE_Audio, &GUID_NULL};
const DirectShowBase::CPinRegistration kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, L"Output", 1, &kAudio},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, L"Input", 1, &kAudio},
};
// The count of 2 must match the entries in kPins, as the table is passed as a bare pointer.
const DirectShowBase::CFilterRegistration kSetup = {&kFilterClassID, L"Wexel MIDI Test Plug", 0x200000, 2, kPins};

// Input parameter 1 ("Gain", 0 to 1, at 0.125) follows controller 7 on any channel; output 0
// ("Level") sends controller 9 on channel 2.
const int kGainController = 7;

// One filter around the stub DSP, held through its own IUnknown, with the host's services on
// the test's stack: ten samples to a tick through the converter, 44100 Hz input.
class DXPlugSoftSynthTest : public testing::Test {
protected:
    // Builds the filter from a definition that carries the stub DSP. The module has no templates,
    // so the soft synth side is on without any registry key. The filter comes without a reference,
    // so NonDelegatingAddRef takes the first one, which the destructor gives back.
    DXPlugSoftSynthTest() {
        Wexel::Audio::Plugin::CPluginDefinition definition;
        dsp = NewStubEffect();
        definition.dsp = dsp;
        DXPlugin::CDXPlugModule module;
        module.filterSetup = &kSetup;
        HRESULT result = S_OK;
        plug = new DXPlugin::CDXPlug(nullptr, &result, module, definition);
        EXPECT_EQ(S_OK, result);
        plug->NonDelegatingAddRef();
        plug->SetInputFormat(Format(2, 32));

        // Settings count channels from 1 and use 0 for any channel, while the host's events count
        // from 0. A host event on channel 0 therefore matches this setting.
        Wexel::Audio::Plugin::IMIDICCSetting &input =
            plug->GetInternals().GetMIDIController().GetInputSettings().GetAt(1);
        input.SetMIDIEnabled(true);
        input.SetType(0);
        input.SetChannel(0);
        input.SetNumber(kGainController);
        input.SetMin(0.0);
        input.SetMax(1.0);
        // MIDI is not switched on for the output here; the test that sends output values does that
        // itself.
        Wexel::Audio::Plugin::IMIDICCSetting &output =
            plug->GetInternals().GetMIDIController().GetOutputSettings().GetAt(0);
        output.SetChannel(2);
        output.SetNumber(9);
        output.SetMin(0.0);
        output.SetMax(1.0);
    }
    // The body runs before the members are destroyed, so the sink, maps and converter still exist
    // if the filter releases them as it goes.
    ~DXPlugSoftSynthTest() override { plug->NonDelegatingRelease(); }

    // Kept out of the constructor because some tests need a filter without services. The ASSERT
    // leaves only this helper, so a failed Connect marks the test as failed but does not end it.
    void ConnectAll() {
        context.eventSink = &sink;
        context.tempoMap = &tempoMap;
        context.meterMap = &meterMap;
        context.timeConverter = &converter;
        ASSERT_EQ(S_OK, plug->Connect(&context));
    }

    // The events the DSP gets in the next block, as (time, controller value).
    std::vector<std::pair<double, int>> BlockEvents() {
        std::vector<std::pair<double, int>> events;
        for (int i = 0; i < plug->GetMIDIEvents().GetCount(); ++i) {
            const auto &event = plug->GetMIDIEvents().GetAt(i);
            // Byte 2 of a controller message is its value; bytes 0 and 1 are the status and the
            // controller number.
            events.emplace_back(event.GetTime(), event.GetData()[2]);
        }
        return events;
    }

    // What reception does around one block: the due controller events first, then the count.
    void ReceiveBlock(LONG frames) {
        // The order matters: due events are picked against the position of the block's first
        // sample. Counting the frames first would judge them against the following block.
        plug->ProcessPendingCCEvents(frames);
        plug->AddProcessedSamples(frames);
    }

    // Reads the internals' parameter rather than the DSP's, so it shows a controller's effect
    // without any audio being processed.
    double Gain() { return plug->GetInternals().GetInputParams()->GetAt(1).GetValue(); }

    DSPTest::CStubFilter *dsp = nullptr;
    DXPlugin::CDXPlug *plug = nullptr;
    CRecordingEventSink sink;
    CFakeTempoMap tempoMap;
    CFakeMeterMap meterMap;
    CFakeTimeConverter converter;
    CFakeConnectContext context;
};

TEST_F(DXPlugSoftSynthTest, ConnectTakesTheContextsServicesAndDisconnectReleasesThem) {
    EXPECT_EQ(E_POINTER, plug->Connect(nullptr));
    ConnectAll();
    // Each fake starts with one reference of its own, so 2 means the filter holds exactly one
    // more.
    EXPECT_EQ(2u, sink.refCount);
    EXPECT_EQ(2u, tempoMap.refCount);
    EXPECT_EQ(2u, meterMap.refCount);
    EXPECT_EQ(2u, converter.refCount);

    // A second Connect replaces the whole set. Services absent from the new context are released,
    // and the tempo map, passed again, stays at 2 instead of rising to 3.
    CFakeConnectContext tempoOnly;
    tempoOnly.tempoMap = &tempoMap;
    ASSERT_EQ(S_OK, plug->Connect(&tempoOnly));
    EXPECT_EQ(1u, sink.refCount);
    EXPECT_EQ(2u, tempoMap.refCount);
    EXPECT_EQ(1u, meterMap.refCount);
    EXPECT_EQ(1u, converter.refCount);
    // Preset to a real address, so the null seen afterwards proves that the call cleared it.
    IMfxEventSink *port = &sink;
    EXPECT_EQ(S_FALSE, plug->GetOutputPort(&port));
    EXPECT_EQ(nullptr, port);

    EXPECT_EQ(S_OK, plug->Disconnect());
    EXPECT_EQ(1u, tempoMap.refCount);
    // Stopping must still succeed when no service is left.
    EXPECT_EQ(S_OK, plug->OnStop(0));
}

TEST_F(DXPlugSoftSynthTest, TheOutputPortIsTheEventSink) {
    IMfxEventSink *port = &sink;
    EXPECT_EQ(S_FALSE, plug->GetOutputPort(&port)) << "before any SetOutputPort or Connect";
    EXPECT_EQ(nullptr, port);
    EXPECT_EQ(E_POINTER, plug->GetOutputPort(nullptr));

    ASSERT_EQ(S_OK, plug->SetOutputPort(&sink));
    EXPECT_EQ(2u, sink.refCount);
    ASSERT_EQ(S_OK, plug->GetOutputPort(&port));
    EXPECT_EQ(&sink, port);
    // One reference is the sink's own, one is the filter's and one was added for the caller. The
    // caller has to release the last, or the count could not fall to 1 once the port is replaced.
    EXPECT_EQ(3u, sink.refCount);
    port->Release();

    CRecordingEventSink other;
    ASSERT_EQ(S_OK, plug->SetOutputPort(&other));
    EXPECT_EQ(1u, sink.refCount);
    EXPECT_EQ(2u, other.refCount);
    ASSERT_EQ(S_OK, plug->SetOutputPort(nullptr));
    EXPECT_EQ(1u, other.refCount);
    // Without a sink there is no target for the DSP's MIDI output, so callers have to expect null.
    EXPECT_EQ(nullptr, plug->GetMIDIOutputTarget());
}

// Ten samples a tick, the transport started at tick 100 (sample 1000): a controller at tick 110
// lies 100 samples into the song. The DSP counts event times from the start of the block.
TEST_F(DXPlugSoftSynthTest, QueuedControllerEventsAreTimedFromTheStartOfTheirBlock) {
    ConnectAll();
    ASSERT_EQ(S_OK, plug->OnStart(100));
    CFakeEventQueue host;
    // Tick 110 is sample 1100, or 100 after the start at 1000; tick 130 is 300 after it.
    host.Controller(110, 0, kGainController, 127).Controller(130, 0, kGainController, 0);
    ASSERT_EQ(S_OK, plug->OnEvents(0, 0, 0, &host));

    ReceiveBlock(64);
    EXPECT_TRUE(BlockEvents().empty()) << "both lie in later blocks";
    EXPECT_DOUBLE_EQ(0.125, Gain());

    // The second block covers samples 64 to 127, so the event at 100 gets time 100 - 64 = 36, and
    // the one at 300 keeps waiting.
    plug->ProcessPendingCCEvents(64);
    EXPECT_EQ((std::vector<std::pair<double, int>>{{36.0, 127}}), BlockEvents());
    EXPECT_DOUBLE_EQ(1.0, Gain()) << "the internals have it before the block is processed";
    EXPECT_EQ(kGainController, plug->GetInternals().GetMIDIController().GetLastMessage().GetController());
}

// The learner never sees the filter's reception directly. Reception stores the last message in the
// MIDI controller, and the proxy passes it on only when its timer ticks.
TEST_F(DXPlugSoftSynthTest, AControllerFromTheHostIsLearnedAtTheEditorsNextTick) {
    ConnectAll();
    ASSERT_EQ(S_OK, plug->OnStart(100));
    // Declared before the proxy that refers to it, so it is destroyed after both the learner and
    // the proxy.
    ActionTest::CManualTimers editorTimers;
    Wexel::Audio::Plugin::CConstMIDICCMessageTimerProxy lastMessage(
        plug->GetInternals().GetMIDIController().GetLastMessage(), editorTimers);
    Wexel::Audio::Plugin::IMIDICCSetting &gain = plug->GetInternals().GetMIDIController().GetInputSettings().GetAt(1);
    Wexel::Audio::Plugin::CMIDILearner learner(lastMessage, gain, true);
    CFakeEventQueue host;
    // Channels count from 0 on the host's side: 2 is MIDI channel 3.
    host.Controller(100, 2, 74, 90);
    ASSERT_EQ(S_OK, plug->OnEvents(0, 0, 0, &host));
    ReceiveBlock(64);
    EXPECT_EQ(kGainController, gain.GetNumber()) << "nothing before the editor's tick";
    ASSERT_EQ(1u, editorTimers.timers.size());
    EXPECT_EQ(50, editorTimers.timers[0].milliseconds);
    editorTimers.TickAll();
    EXPECT_EQ(74, gain.GetNumber());
    EXPECT_EQ(3, gain.GetChannel());
}

// The queue is read in arrival order and not sorted. With the start at tick 0, the entries lie at
// samples 500, 10 and 600.
TEST_F(DXPlugSoftSynthTest, ControllersOfPastBlocksAreDroppedAndLaterOnesWaitBehindEarlierOnes) {
    ConnectAll();
    ASSERT_EQ(S_OK, plug->OnStart(0));
    CFakeEventQueue host;
    // A note and a pitch wheel are never queued; the entry at tick 1 waits behind the one at 50.
    host.Note(0, 0, 60, 100).Controller(50, 0, kGainController, 64).Controller(1, 0, kGainController, 127);
    host.PitchWheel(0, 0, 100).Controller(60, 0, kGainController, 10);
    ASSERT_EQ(S_OK, plug->OnEvents(0, 0, 0, &host));

    // Sample 10 lies inside this block, but its entry stands behind the one at 500, which is not
    // due yet, so nothing comes out.
    ReceiveBlock(64);
    EXPECT_TRUE(BlockEvents().empty());
    // Moves the position to exactly 500. The entry at 500 then gets time 0, the one at 10 has
    // passed and does not appear, and the one at 600 lies beyond the block's end at 564.
    plug->AddProcessedSamples(500 - 64);
    plug->ProcessPendingCCEvents(64);
    EXPECT_EQ((std::vector<std::pair<double, int>>{{0.0, 64}}), BlockEvents());
    // Empties the list by hand, since no DSP block runs here; otherwise the event with value 64
    // would still be in it at the last check.
    plug->GetMIDIEvents().SetSize(0, false);
    // The position becomes 500 + 164 = 664, which is past sample 600.
    plug->AddProcessedSamples(64 + 100);
    plug->ProcessPendingCCEvents(64);
    EXPECT_TRUE(BlockEvents().empty()) << "tick 60 lay before this block";
}

TEST_F(DXPlugSoftSynthTest, LoopsAndTheStartPlaceTheBlockOnTheHostsTimeLine) {
    ConnectAll();
    ASSERT_EQ(S_OK, plug->OnStart(100));
    plug->AddProcessedSamples(5000);
    // Jumping from tick 300 back to tick 200 takes 1000 samples off the position, which leaves
    // 5000, or tick 500.
    ASSERT_EQ(S_OK, plug->OnLoop(200, 300));
    // samples(100) + 5000 - (samples(300) - samples(200)) = 1000 + 5000 - 1000 samples.
    Wexel::Audio::MIDI::IMIDITarget *target = plug->GetMIDIOutputTarget();
    ASSERT_NE(nullptr, target);
    CMIDIEvent event;
    // 0x90 is a note-on for the first MIDI channel, here with note 60 and velocity 100.
    event.GetData()[0] = 0x90;
    event.GetData()[1] = 60;
    event.GetData()[2] = 100;
    ASSERT_TRUE(target->AddEvent(event));
    event.SetTime(20.0);
    ASSERT_TRUE(target->AddEvent(event));
    ASSERT_EQ(2u, sink.events.size());
    EXPECT_EQ(500, sink.events[0].time);
    EXPECT_EQ(502, sink.events[1].time) << "20 samples are 2 ticks";
    EXPECT_EQ(static_cast<IMfxInputPort *>(plug), sink.senders[0]);

    // A new start discards both the processed samples and the loop's shift. The event still has
    // time 20, so it lands on tick 2.
    ASSERT_EQ(S_OK, plug->OnStart(0));
    ASSERT_TRUE(plug->GetMIDIOutputTarget()->AddEvent(event));
    EXPECT_EQ(2, sink.events.back().time);
}

// No host is connected: OnInput needs neither a converter nor a started transport, because its
// messages are not placed by their time.
TEST_F(DXPlugSoftSynthTest, OnlyTheFirst2048EventsOfABlockReachTheDSPButAllReachTheInternals) {
    CFakeDataQueue input;
    for (int i = 0; i < 2100; ++i)
        input.Message(i, 0xB0, kGainController, static_cast<BYTE>(i % 128));
    ASSERT_EQ(S_OK, plug->OnInput(0, &input));
    // The 52 messages after the first 2048 are missing from the DSP's list only. The last kept
    // value is 2047 % 128 = 127, while the internals end at 2099 % 128 = 51.
    ASSERT_EQ(2048, plug->GetMIDIEvents().GetCount());
    EXPECT_EQ(2047 % 128, plug->GetMIDIEvents().GetAt(2047).GetData()[2]);
    EXPECT_EQ(0.0, plug->GetMIDIEvents().GetAt(2047).GetTime()) << "immediate input takes the next block's start";
    EXPECT_EQ(2099 % 128, plug->GetInternals().GetMIDIController().GetLastMessage().GetValue());
    EXPECT_NEAR((2099 % 128) / 127.0, Gain(), 1e-6);
}

TEST_F(DXPlugSoftSynthTest, AFailingInputQueueStopsAndIsTheResult) {
    EXPECT_EQ(E_POINTER, plug->OnInput(0, nullptr));
    EXPECT_EQ(E_POINTER, plug->OnEvents(0, 0, 0, nullptr));
    CFakeDataQueue input;
    input.Message(0, 0xB0, kGainController, 10).Message(0, 0xB0, kGainController, 20);
    input.Message(0, 0xB0, kGainController, 30);
    // A failing count stops the call before any message is read.
    input.countResult = E_UNEXPECTED;
    EXPECT_EQ(E_UNEXPECTED, plug->OnInput(0, &input));
    EXPECT_EQ(0, plug->GetMIDIEvents().GetCount());
    input.countResult = S_OK;
    // The third message fails. The two before it stay accepted, and the last value seen is 20, not
    // 30.
    input.failAt = 2;
    EXPECT_EQ(E_FAIL, plug->OnInput(0, &input));
    EXPECT_EQ(2, plug->GetMIDIEvents().GetCount());
    EXPECT_EQ(20, plug->GetInternals().GetMIDIController().GetLastMessage().GetValue());
}

TEST_F(DXPlugSoftSynthTest, OutputValuesGoToTheHostAsControllersWhenMappedAndMoved) {
    dsp->outputValues.SetValue(0, 0.5);
    Wexel::Audio::Plugin::IMIDICCSetting &output =
        plug->GetInternals().GetMIDIController().GetOutputSettings().GetAt(0);
    output.SetMIDIEnabled(true);
    // With no sink the value must not be remembered as sent, because the same 0.5 has to go out
    // after ConnectAll.
    plug->OnOutputValueChanged(0, 0.5);
    EXPECT_TRUE(sink.events.empty()) << "no event sink yet";

    ConnectAll();
    ASSERT_EQ(S_OK, plug->OnStart(100));
    plug->AddProcessedSamples(250);
    plug->OnOutputValueChanged(0, 0.5);
    ASSERT_EQ(1u, sink.events.size());
    const MfxEvent &event = sink.events[0];
    EXPECT_EQ(MfxEvent::Controller, event.type);
    // Channel 2 of the setting is 1 on the host's side, where counting starts at 0.
    EXPECT_EQ(1, event.channel);
    EXPECT_EQ(9, event.controller.number);
    // 0.5 * 127 is 63.5, which is rounded up to 64.
    EXPECT_EQ(64, event.controller.value);
    // The start at sample 1000 plus 250 processed samples is 1250, which is tick 125.
    EXPECT_EQ(125, event.time);
    EXPECT_EQ(static_cast<IMfxInputPort *>(plug), sink.senders[0]);

    plug->OnOutputValueChanged(0, 0.5);
    EXPECT_EQ(1u, sink.events.size()) << "an unchanged value is not sent again";
    output.SetMIDIEnabled(false);
    dsp->outputValues.SetValue(0, 1.0);
    plug->OnOutputValueChanged(0, 1.0);
    EXPECT_EQ(1u, sink.events.size()) << "an output without MIDI sends nothing";
}

TEST_F(DXPlugSoftSynthTest, InstrumentQueriesAnswerWithTheInstrumentsNames) {
    IMfxNameList *list = nullptr;
    ASSERT_EQ(S_OK, plug->GetControllerNames(&list));
    ASSERT_NE(nullptr, list);
    int count = 0;
    EXPECT_EQ(S_OK, list->GetIndexCount(&count));
    EXPECT_EQ(128, count);
    list->Release();
    EXPECT_EQ(S_FALSE, plug->PatchQuery1(0, 0));
    EXPECT_EQ(S_OK, plug->PatchQuery2(0, 0));
    // MIDI banks have 14 bits, so 16383 is the highest and 16384 the first one refused. No list is
    // released after this failure.
    EXPECT_EQ(E_INVALIDARG, plug->GetPatchNames(16384, &list));
    // S_FALSE still hands out a list with a reference, which the caller has to release.
    EXPECT_EQ(S_FALSE, plug->GetNoteNames(3, 200, &list));
    list->Release();
}

// Through reception: the controller reaches the DSP in the block that holds its time, and the
// DSP's MIDI output stands at the block's place on the host's time line.
TEST(DXPlugSoftSynthReception, AQueuedControllerReachesTheDSPInItsBlock) {
    // The sink, converter and context are declared before the rig, so they outlive the filter
    // inside it.
    CRecordingEventSink sink;
    CFakeTimeConverter converter;
    CFakeConnectContext context;
    CPlugRig rig;
    context.eventSink = &sink;
    context.timeConverter = &converter;
    ASSERT_EQ(S_OK, rig.plug->Connect(&context));
    rig.Start();
    ASSERT_EQ(S_OK, rig.plug->OnStart(0));
    CFakeEventQueue host;
    // Tick 30 is sample 300. Blocks hold 256 frames, so it falls into the second one, 44 samples
    // in.
    host.Controller(30, 0, kGainController, 127);
    ASSERT_EQ(S_OK, rig.plug->OnEvents(0, 0, 0, &host));

    const std::vector<float> silence(256 * 2, 0.0f);
    const std::vector<float> signal(256 * 2, 0.25f);
    ASSERT_EQ(S_OK, rig.Send(signal));
    EXPECT_EQ(0, rig.dsp->midiEventsSeen);
    ASSERT_EQ(S_OK, rig.Send(signal));
    EXPECT_EQ(1, rig.dsp->midiEventsSeen);
    ASSERT_NE(nullptr, rig.dsp->lastMidiOutput);
    // The event has time 0 and so stands at the block's first sample, 256. That is 25.6 ticks, cut
    // down to 25.
    ASSERT_TRUE(rig.dsp->lastMidiOutput->AddEvent(CMIDIEvent()));
    EXPECT_EQ(25, sink.events.back().time) << "the block of samples 256 to 511 starts at tick 25";
    ASSERT_EQ(S_OK, rig.Send(silence));
    // The stub keeps a running total, so an unchanged 1 means the event was not delivered again.
    EXPECT_EQ(1, rig.dsp->midiEventsSeen);
    rig.Stop();
    ASSERT_EQ(S_OK, rig.plug->Disconnect());
}

} // namespace

} // namespace DXPlugSoftSynthTest
