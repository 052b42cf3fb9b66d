/*
 * Checks the conversion of note-on, note-off and poly pressure messages to VST3 events and back,
 * and the choice of a speaker arrangement for a channel count. The two sides count differently:
 * VST3 channels start at 0 and velocities run from 0 to 1, while the MIDI helpers count channels
 * from 1 and values from 0 to 127. Times are fractional on the MIDI side and whole sample offsets
 * in VST3. Other kinds of message are refused in both directions.
 */
#include "Wexel/Audio/DSP/MIDI/VST3Conversions.h"

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/DSP/MIDI/MIDIMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace VST3ConversionsTest {

using namespace Wexel::Audio;
using Steinberg::Vst::Event;

namespace {

MIDI::CMIDIEvent MakeEvent(unsigned char status, unsigned char note, unsigned char value, double time) {
    MIDI::CMIDIEvent event;
    event.GetData()[0] = status;
    event.GetData()[1] = note;
    event.GetData()[2] = value;
    event.SetTime(time);
    return event;
}

Event MakeVST3Event(uint16_t type, int channel, int pitch, float velocity, int32_t sampleOffset) {
    Event event;
    // Event keeps its kinds in a union, so the whole structure is zeroed first, and then only the
    // member that matches the type is filled.
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    event.sampleOffset = sampleOffset;
    switch (type) {
    case Event::kNoteOnEvent:
        // The values are given by position and must follow the member order of the SDK: tuning
        // comes before velocity here, but last in the note-off event.
        event.noteOn = {static_cast<int16_t>(channel), static_cast<int16_t>(pitch), 0.0f, velocity, 0, -1};
        break;
    case Event::kNoteOffEvent:
        event.noteOff = {static_cast<int16_t>(channel), static_cast<int16_t>(pitch), velocity, -1, 0.0f};
        break;
    case Event::kPolyPressureEvent:
        event.polyPressure = {static_cast<int16_t>(channel), static_cast<int16_t>(pitch), velocity, -1};
        break;
    }
    return event;
}

} // namespace

TEST(VST3Conversions, NoteMessagesBecomeVST3EventsOnBusZero) {
    struct Case {
        unsigned char status, note, value;
        double time;
        uint16_t type;
        int channel, pitch;
        float velocity;
        int32_t sampleOffset;
    };
    // Times are cut down, not rounded: 511.999 gives 511, which keeps the event inside a block of
    // 512 samples. Negative times and NaN give 0, and 1e12 is held at the largest 32-bit offset,
    // since converting such values directly to an integer is undefined in C++.
    const Case cases[] = {
        {0x90, 60, 127, 12.7, Event::kNoteOnEvent, 0, 60, 1.0f, 12},
        {0x8F, 0, 64, 0.0, Event::kNoteOffEvent, 15, 0, 64 / 127.0f, 0},
        {0xA5, 127, 0, 511.999, Event::kPolyPressureEvent, 5, 127, 0.0f, 511},
        {0x91, 1, 1, -0.5, Event::kNoteOnEvent, 1, 1, 1 / 127.0f, 0},
        {0x90, 64, 100, std::numeric_limits<double>::quiet_NaN(), Event::kNoteOnEvent, 0, 64, 100 / 127.0f, 0},
        {0x90, 64, 100, 1e12, Event::kNoteOnEvent, 0, 64, 100 / 127.0f, std::numeric_limits<int32_t>::max()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << int(c.status) << " time " << c.time);
        Event vst3Event;
        // The fill pattern exposes fields that the conversion leaves unwritten; with a zeroed
        // event the checks for 0 below would pass by chance.
        std::memset(&vst3Event, 0xCD, sizeof(vst3Event));
        ASSERT_TRUE(VST3Host::ToVST3Event(MakeEvent(c.status, c.note, c.value, c.time), vst3Event));
        EXPECT_EQ(0, vst3Event.busIndex);
        EXPECT_EQ(0, vst3Event.flags);
        EXPECT_EQ(0.0, vst3Event.ppqPosition);
        EXPECT_EQ(c.type, vst3Event.type);
        EXPECT_EQ(c.sampleOffset, vst3Event.sampleOffset);
        // Only the union member that belongs to the type may be read, so the checks branch on it.
        if (c.type == Event::kNoteOnEvent) {
            EXPECT_EQ(c.channel, vst3Event.noteOn.channel);
            EXPECT_EQ(c.pitch, vst3Event.noteOn.pitch);
            EXPECT_FLOAT_EQ(c.velocity, vst3Event.noteOn.velocity);
            EXPECT_EQ(0.0f, vst3Event.noteOn.tuning);
            EXPECT_EQ(0, vst3Event.noteOn.length);
            EXPECT_EQ(0, vst3Event.noteOn.noteId);
        } else if (c.type == Event::kNoteOffEvent) {
            EXPECT_EQ(c.channel, vst3Event.noteOff.channel);
            EXPECT_EQ(c.pitch, vst3Event.noteOff.pitch);
            EXPECT_FLOAT_EQ(c.velocity, vst3Event.noteOff.velocity);
        } else {
            EXPECT_EQ(c.channel, vst3Event.polyPressure.channel);
            EXPECT_EQ(c.pitch, vst3Event.polyPressure.pitch);
            EXPECT_FLOAT_EQ(c.velocity, vst3Event.polyPressure.pressure);
        }
    }
}

TEST(VST3Conversions, OtherOrTruncatedMessagesAreNotConverted) {
    MIDI::CMIDIEvent noteWithoutVelocity = MakeEvent(0x90, 60, 0, 0.0);
    // The third byte is still in storage, but the size of 2 says it is not part of the message, so
    // the event counts as truncated.
    noteWithoutVelocity.SetSize(2);
    const MIDI::CMIDIEvent events[] = {
        MakeEvent(0xB0, 7, 100, 0.0), MakeEvent(0xC0, 3, 0, 0.0), MakeEvent(0xE0, 0, 64, 0.0),
        MakeEvent(0xD0, 9, 0, 0.0),   MakeEvent(0xF8, 0, 0, 0.0), noteWithoutVelocity,
    };
    for (const MIDI::CMIDIEvent &event : events) {
        Event vst3Event;
        EXPECT_FALSE(VST3Host::ToVST3Event(event, vst3Event)) << int(event.GetData()[0]);
    }
}

TEST(VST3Conversions, VST3EventsBecomeThreeByteNoteMessages) {
    struct Case {
        Event vst3Event;
        int kind, channel, note, value;
        double time;
    };
    // Velocities are scaled by 127 and rounded to the nearest: 0.5 gives 63.5 and so 64, 0.25
    // gives 31.75 and so 32. Values outside 0 to 1 are held at the ends, and NaN gives 0. Pitches
    // are held within 0 to 127, but a channel outside 0 to 15 becomes channel 1: 20 is neither
    // held at 16 nor wrapped to 5.
    const Case cases[] = {
        {MakeVST3Event(Event::kNoteOnEvent, 0, 60, 1.0f, 12), MIDI::kMIDINoteOn, 1, 60, 127, 12.0},
        {MakeVST3Event(Event::kNoteOffEvent, 15, 61, 0.5f, 0), MIDI::kMIDINoteOff, 16, 61, 64, 0.0},
        {MakeVST3Event(Event::kNoteOffEvent, 3, 62, 1.2f, 7), MIDI::kMIDINoteOff, 4, 62, 127, 7.0},
        {MakeVST3Event(Event::kPolyPressureEvent, 20, 200, 0.25f, 3), MIDI::kMIDIPolyPressure, 1, 127, 32, 3.0},
        {MakeVST3Event(Event::kNoteOnEvent, -1, -5, -0.3f, 1), MIDI::kMIDINoteOn, 1, 0, 0, 1.0},
        {MakeVST3Event(Event::kNoteOnEvent, 2, 64, std::nanf(""), 2), MIDI::kMIDINoteOn, 3, 64, 0, 2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.vst3Event.type << " pitch " << c.kind);
        MIDI::CMIDIEvent event;
        // The target starts with the wrong size and status, so the conversion has to set both
        // itself and cannot rely on a new event's defaults.
        event.SetSize(1);
        event.GetData()[0] = 0xFF;
        ASSERT_TRUE(VST3Host::FromVST3Event(c.vst3Event, event));
        EXPECT_EQ(3, event.GetSize());
        EXPECT_EQ(c.time, event.GetTime());
        EXPECT_EQ(c.kind, MIDI::GetMIDIMessageKind(event));
        EXPECT_EQ(c.channel, MIDI::GetMIDIChannel(event));
        EXPECT_EQ(c.note, MIDI::GetMIDINote(event));
        EXPECT_EQ(c.value, MIDI::GetMIDIValue(event));
    }
}

TEST(VST3Conversions, OtherVST3EventTypesLeaveTheEventAlone) {
    Event vst3Event = MakeVST3Event(Event::kNoteOnEvent, 0, 60, 1.0f, 5);
    // Only the type is changed, so the note data is still valid and the refusal must come from the
    // type alone. The target must keep its bytes and time.
    vst3Event.type = 2;
    MIDI::CMIDIEvent event = MakeEvent(0xB1, 7, 9, 1.5);
    EXPECT_FALSE(VST3Host::FromVST3Event(vst3Event, event));
    EXPECT_EQ(0xB1, event.GetData()[0]);
    EXPECT_EQ(1.5, event.GetTime());
}

TEST(VST3Conversions, NoteMessagesSurviveTheRoundTrip) {
    for (unsigned char status : {0x80, 0x9A, 0xAF}) {
        for (int value = 0; value < 128; ++value) {
            // The note runs down while the value runs up, so 128 steps cover the full range of
            // both. Each value must come back exactly after division by 127 and rounding, and the
            // times are whole numbers because fractions would be cut off.
            const MIDI::CMIDIEvent source =
                MakeEvent(status, static_cast<unsigned char>(127 - value), static_cast<unsigned char>(value), value);
            Event vst3Event;
            MIDI::CMIDIEvent back;
            ASSERT_TRUE(VST3Host::ToVST3Event(source, vst3Event));
            ASSERT_TRUE(VST3Host::FromVST3Event(vst3Event, back));
            EXPECT_EQ(0, std::memcmp(source.GetData(), back.GetData(), 3)) << int(status) << " " << value;
            EXPECT_EQ(source.GetTime(), back.GetTime());
        }
    }
}

TEST(VST3Conversions, ChannelCountsGiveTheirSpeakerArrangements) {
    // Each arrangement is a mask with one bit per channel, up to 64: five channels give 0x37,
    // which has five bits set. Counts such as 15 or 25 simply take the lowest bits. Zero and
    // negative counts give an empty mask, and 64 or more give all bits, a case that needs care
    // because shifting a 64-bit value by 64 is undefined.
    const struct {
        int channels;
        uint64_t arrangement;
    } cases[] = {
        {0, 0},           {1, 0x80000},    {2, 0x3},         {3, 0x7},         {4, 0x107},         {5, 0x37},
        {6, 0x3F},        {7, 0x13F},      {8, 0xFF},        {9, 0x2D037},     {10, 0x2D03F},      {11, 0x2D83F},
        {12, 0x2F83F},    {13, 0x2FE37},   {14, 0x2FE3F},    {15, 0x7FFF},     {16, 0xFFFF},       {23, 0x7FFFFF},
        {24, 0x7307FFFF}, {25, 0x1FFFFFF}, {31, 0x7FFFFFFF}, {32, 0xFFFFFFFF}, {40, 0xFFFFFFFFFF}, {64, ~0ull},
        {1000, ~0ull},    {-1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.arrangement, VST3Host::SpeakerArrangementFromChannelCount(c.channels)) << c.channels;
}

} // namespace VST3ConversionsTest
