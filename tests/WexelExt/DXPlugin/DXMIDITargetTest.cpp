/*
 * Tests how CDXMIDITarget passes a DSP's MIDI events on to a host. SetBlock names the sink and the
 * block's first sample, AddEvent or AddEvents then sends, and the tests read the records that the
 * fake sink collected. Event times go in as samples within the block and come out as ticks,
 * converted through the time converter or tempo map that the clock offers.
 */
#include "WexelExt/DXPlugin/DXMIDITarget.h"

#include "WexelExt/DXPlugin/DXTransportInfo.h"

#include "Support/MfxHostFakes.h"
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Core/Containers/DynamicCollection.h"

#include <gtest/gtest.h>

#include <string>

namespace DXMIDITargetTest {

using namespace DXPluginTest;
using Wexel::Audio::MIDI::CMIDIEvent;
using WexelExt::DXPlugin::CDXMIDITarget;
using WexelExt::DXPlugin::IDXTransportSource;

namespace {

// Both services are null until a test sets one. The song position stays 0, so a block time other
// than 0 has to come from the start given to SetBlock.
class CClock : public IDXTransportSource {
public:
    IMfxTempoMap *GetTempoMap() const override { return tempoMap; }
    IMfxMeterMap *GetMeterMap() const override { return nullptr; }
    IMfxTimeConverter *GetTimeConverter() const override { return converter; }
    int64_t GetSongPosition() const override { return 0; }
    int GetFilterState() const override { return 2; }
    uint32_t GetSampleRate() const override { return 44100; }

    IMfxTempoMap *tempoMap = nullptr;
    IMfxTimeConverter *converter = nullptr;
};

class CInputPort : public TFakeHostObject<IMfxInputPort, &IID_IMfxInputPort> {
public:
    HRESULT STDMETHODCALLTYPE SetOutputPort(IMfxEventSink *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetOutputPort(IMfxEventSink **) override { return S_FALSE; }
};

CMIDIEvent Event(unsigned char status, unsigned char data1, unsigned char data2, double time) {
    CMIDIEvent event;
    event.GetData()[0] = status;
    event.GetData()[1] = data1;
    event.GetData()[2] = data2;
    event.SetTime(time);
    return event;
}

class DXMIDITargetTest : public testing::Test {
protected:
    CClock clock;
    CFakeTimeConverter converter;
    CFakeTempoMap tempoMap;
    CInputPort port;
    CRecordingEventSink sink;
    // Declared last, the target is built after the port and clock it points to and destroyed
    // before them.
    CDXMIDITarget target{&port, &clock};
};

TEST_F(DXMIDITargetTest, WithoutASinkOrAPortNothingIsSent) {
    // No SetBlock has run yet, so this target has no sink; the second one has a sink but a null
    // port.
    EXPECT_FALSE(target.AddEvent(Event(0x90, 60, 100, 0.0)));
    CDXMIDITarget portless(nullptr, &clock);
    portless.SetBlock(&sink, 0);
    EXPECT_FALSE(portless.AddEvent(Event(0x90, 60, 100, 0.0)));
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(DXMIDITargetTest, EventsReachTheSinkAsHostRecordsSentByTheInputPort) {
    target.SetBlock(&sink, 0);
    // The status byte holds the message type in its high half and the channel in its low half:
    // 0xB3 is a controller change on channel 3, 0x92 a note on channel 2.
    ASSERT_TRUE(target.AddEvent(Event(0xB3, 7, 99, 0.0)));
    ASSERT_TRUE(target.AddEvent(Event(0x92, 60, 100, 0.0)));
    ASSERT_EQ(2u, sink.events.size());
    EXPECT_EQ(&port, sink.senders[0]);
    EXPECT_EQ(MfxEvent::Controller, sink.events[0].type);
    EXPECT_EQ(3, sink.events[0].channel);
    EXPECT_EQ(7, sink.events[0].controller.number);
    EXPECT_EQ(99, sink.events[0].controller.value);
    EXPECT_EQ(MfxEvent::Note, sink.events[1].type);
    EXPECT_EQ(60, sink.events[1].note.key);
    EXPECT_EQ(100, sink.events[1].note.velocity);
}

TEST_F(DXMIDITargetTest, AnEventWithoutDataIsRefused) {
    target.SetBlock(&sink, 0);
    CMIDIEvent empty;
    empty.SetSize(0);
    EXPECT_FALSE(target.AddEvent(empty));
    // A one-byte message is complete without data bytes, so it is sent where a size of 0 is
    // refused.
    CMIDIEvent single = Event(0xF8, 0, 0, 0.0);
    single.SetSize(1);
    EXPECT_TRUE(target.AddEvent(single));
    ASSERT_EQ(1u, sink.events.size());
    EXPECT_EQ(0xF8u, sink.events[0].shortMessage);
}

// The DSP times its events in samples from the block's start; the host wants ticks on the song's
// time line: the block's start in ticks plus the offset's ticks, never the samples themselves.
TEST_F(DXMIDITargetTest, EventTimesAreTheBlockTicksPlusTheTicksOfTheirSampleOffset) {
    struct CCase {
        const char *services;
        int64_t blockStart;
        double offset;
        LONG blockTicks;
        LONG eventTicks;
    };
    // The converter: 10 samples a tick. The tempo map: 2 ticks a millisecond at 44100 Hz.
    const CCase cases[] = {
        {"", 44100, 100.0, 0, 0},
        {"converter", 44100, 0.0, 4410, 4410},
        {"converter", 44100, 100.0, 4410, 4420},
        {"converter", 44100, 109.9, 4410, 4420},
        {"converter", 44100, 0.5, 4410, 4410},
        {"converter", 44100, -3.0, 4410, 4410},
        {"tempo", 44100, 0.0, 2000, 2000},
        {"tempo", 44100, 441.0, 2000, 2020},
        {"tempo", 44100, 44.0, 2000, 2000},
    };
    // At 10 samples a tick, 109.9 samples add 10 whole ticks, and an offset of -3 is held at the
    // block's start instead of giving 4409. With the tempo map, 441 samples are 10 ms or 20 ticks,
    // while 44 are just under 1 ms and add none. With neither service the times are 0.
    for (const CCase &c : cases) {
        const std::string services = c.services;
        // The service is chosen before SetBlock, so that the block's start and the event's offset
        // are converted by the same one.
        clock.converter = services == "converter" ? &converter : nullptr;
        clock.tempoMap = services == "tempo" ? &tempoMap : nullptr;
        target.SetBlock(&sink, c.blockStart);
        EXPECT_EQ(c.blockTicks, target.GetBlockTime()) << c.services << " " << c.offset;
        ASSERT_TRUE(target.AddEvent(Event(0xB0, 1, 2, c.offset)));
        EXPECT_EQ(c.eventTicks, sink.events.back().time) << c.services << " " << c.offset;
    }
}

TEST_F(DXMIDITargetTest, AddingSeveralStopsAtTheFirstRefusal) {
    Wexel::CoreUtilities::TDynamicCollection<CMIDIEvent, Wexel::Audio::MIDI::IConstMIDIEvent> events;
    events.SetSize(3, false);
    for (int i = 0; i < 3; ++i)
        events[i] = Event(0xB0, static_cast<unsigned char>(i), 0, 0.0);
    target.SetBlock(&sink, 0);
    EXPECT_TRUE(target.AddEvents(events));
    EXPECT_EQ(3u, sink.events.size());

    // Emptying the lists leaves only the second run's events to count. The refusal makes AddEvents
    // fail, yet the event before it, controller 0, stays sent.
    sink.events.clear();
    sink.senders.clear();
    sink.failAt = 1;
    EXPECT_FALSE(target.AddEvents(events));
    ASSERT_EQ(1u, sink.events.size());
    EXPECT_EQ(0, sink.events[0].controller.number);
}

} // namespace

} // namespace DXMIDITargetTest
