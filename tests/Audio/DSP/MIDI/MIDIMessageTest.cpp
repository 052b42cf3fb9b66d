/*
 * Checks the free functions that read and write MIDI fields directly in an event's bytes, and the
 * size limits of the event class itself. The status byte holds the kind in its high half and the
 * channel, counted from 1, in its low half; data bytes carry seven bits. Readers answer a missing
 * byte with a fixed value such as -1, and writers leave such an event unchanged.
 */
#include "Wexel/Audio/DSP/MIDI/MIDIMessage.h"
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace MIDIMessageTest {

using namespace Wexel::Audio::MIDI;

namespace {

// The list must not exceed kMaxSize bytes: SetSize limits the size, but the loop writes as many
// bytes as it is given.
CMIDIEvent MakeEvent(std::vector<unsigned char> bytes) {
    CMIDIEvent event;
    event.SetSize(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        event.GetData()[i] = bytes[i];
    return event;
}

// An event that holds no data at all, as a foreign implementation may hand out.
class CEmptyEvent : public IMIDIEvent {
public:
    int32_t GetSize() const override { return 0; }
    const unsigned char *GetData() const override { return nullptr; }
    double GetTime() const override { return 0.0; }
    void SetSize(int32_t) override {}
    unsigned char *GetData() override { return nullptr; }
    void SetTime(double) override {}
};

} // namespace

TEST(MIDIMessage, ReadsKindChannelNoteAndValueFromTheBytes) {
    struct Case {
        std::vector<unsigned char> bytes;
        int kind, channel, note, value;
    };
    // 0x9F splits into 9, note-on, and 15, channel 16. The channel is read even when the kind is
    // unknown, so 0xF8 gives 9, and an empty event gives 0. Two-byte messages have no value, hence
    // -1, and a data byte of 0xFF reads as 127.
    const Case cases[] = {
        {{0x80, 60, 0}, kMIDINoteOff, 1, 60, 0},        {{0x9F, 127, 100}, kMIDINoteOn, 16, 127, 100},
        {{0xA3, 61, 5}, kMIDIPolyPressure, 4, 61, 5},   {{0xB0, 7, 90}, kMIDIControlChange, 1, 7, 90},
        {{0xC2, 12}, kMIDIProgramChange, 3, 12, -1},    {{0xD1, 33}, kMIDIChannelPressure, 2, 33, -1},
        {{0xE0, 0, 64}, kMIDIPitchBend, 1, 0, 64},      {{0xF8}, kMIDIOther, 9, -1, -1},
        {{0x3C, 0xFF, 0xFF}, kMIDIOther, 13, 127, 127}, {{}, kMIDIOther, 0, -1, -1},
    };
    for (const Case &c : cases) {
        const CMIDIEvent event = MakeEvent(c.bytes);
        SCOPED_TRACE(testing::Message() << "status " << (c.bytes.empty() ? -1 : c.bytes[0]));
        EXPECT_EQ(c.kind, GetMIDIMessageKind(event));
        EXPECT_EQ(c.channel, GetMIDIChannel(event));
        EXPECT_EQ(c.note, GetMIDINote(event));
        EXPECT_EQ(c.value, GetMIDIValue(event));
    }
}

TEST(MIDIMessage, WritersKeepTheOtherNibbleAndMaskDataBytes) {
    CMIDIEvent event = MakeEvent({0x93, 0, 0});
    SetMIDIMessageKind(event, kMIDIControlChange);
    EXPECT_EQ(0xB3, event.GetData()[0]);
    SetMIDIChannel(event, 10);
    EXPECT_EQ(0xB9, event.GetData()[0]);
    // Only the low seven bits are stored, so 200 becomes 72 and 129 becomes 1; a set top bit would
    // make the data byte look like a status byte.
    SetMIDINote(event, 200);
    SetMIDIValue(event, 129);
    EXPECT_EQ(200 & 0x7F, event.GetData()[1]);
    EXPECT_EQ(1, event.GetData()[2]);

    const int kinds[] = {kMIDINoteOff,   kMIDINoteOn,       kMIDIControlChange,  kMIDIProgramChange,
                         kMIDIPitchBend, kMIDIPolyPressure, kMIDIChannelPressure};
    for (int kind : kinds) {
        SetMIDIMessageKind(event, kind);
        EXPECT_EQ(kind, GetMIDIMessageKind(event));
        EXPECT_EQ(10, GetMIDIChannel(event));
    }
}

TEST(MIDIMessage, WritersIgnoreUnknownValuesAndShortMessages) {
    CMIDIEvent event = MakeEvent({0x94, 60, 70});
    SetMIDIMessageKind(event, kMIDIOther);
    SetMIDIMessageKind(event, -1);
    SetMIDIChannel(event, 0);
    SetMIDIChannel(event, -3);
    EXPECT_EQ(0x94, event.GetData()[0]);

    CMIDIEvent shortEvent = MakeEvent({0xC0, 5});
    // The third byte exists in storage but lies outside the size of 2, so the mark 0x55 shows
    // whether a writer went by the size.
    shortEvent.GetData()[2] = 0x55;
    SetMIDIValue(shortEvent, 1);
    EXPECT_EQ(0x55, shortEvent.GetData()[2]);

    // This event has size 0 and null data, so a writer that skipped its size check would write
    // through a null pointer.
    CEmptyEvent empty;
    SetMIDIMessageKind(empty, kMIDINoteOn);
    SetMIDIChannel(empty, 2);
    SetMIDINote(empty, 1);
    SetMIDIValue(empty, 1);
    EXPECT_EQ(kMIDIOther, GetMIDIMessageKind(empty));
    EXPECT_EQ(0, GetMIDIChannel(empty));
    EXPECT_EQ(-1, GetMIDINote(empty));
}

TEST(MIDIMessage, PitchBendIsCentredOnZeroAndZeroForShortMessages) {
    struct Case {
        std::vector<unsigned char> bytes;
        int bend;
    };
    // The bend is the first data byte plus 128 times the second, less 8192: 0 and 64 give 0, 127
    // and 127 give 8191. A short message also gives 0, so it cannot be told from a centred wheel.
    const Case cases[] = {{{0xE0, 0, 64}, 0}, {{0xE0, 0, 0}, -8192}, {{0xE0, 127, 127}, 8191},
                          {{0xE0, 1, 64}, 1}, {{0xE0, 5}, 0},        {{}, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(c.bend, GetMIDIPitchBend(MakeEvent(c.bytes)));
}

// These names are other ways to reach the same two data bytes. They are tried here on messages of
// the matching kind, and a missing velocity still reads as -1.
TEST(MIDIMessage, NamedFieldsAreTheDataBytesOfTheirKind) {
    CMIDIEvent note = MakeEvent({0x90, 0, 0});
    SetMIDINoteNumber(note, 64);
    SetMIDIVelocity(note, 100);
    EXPECT_EQ(64, GetMIDINoteNumber(note));
    EXPECT_EQ(100, GetMIDIVelocity(note));
    CMIDIEvent control = MakeEvent({0xB0, 0, 0});
    SetMIDIControllerNumber(control, 7);
    SetMIDIControllerValue(control, 90);
    EXPECT_EQ(7, GetMIDIControllerNumber(control));
    EXPECT_EQ(90, GetMIDIControllerValue(control));
    EXPECT_EQ(12, GetMIDIProgramNumber(MakeEvent({0xC0, 12})));
    EXPECT_EQ(33, GetMIDIChannelPressure(MakeEvent({0xD0, 33})));
    EXPECT_EQ(-1, GetMIDIVelocity(MakeEvent({0x90, 60})));

    CMIDIEvent polyPressure = MakeEvent({0x93, 0, 0});
    SetMIDIMessageKind(polyPressure, kMIDIPolyPressure);
    EXPECT_EQ(0xA3, polyPressure.GetData()[0]);
}

TEST(MIDIEvent, KeepsItsSizeWithinTheStoredBytes) {
    CMIDIEvent event;
    EXPECT_EQ(3, event.GetSize());
    EXPECT_EQ(0.0, event.GetTime());
    // Sizes are forced into the range 0 to kMaxSize, so a size of 9 or -1 can never describe bytes
    // beyond the storage.
    event.SetSize(9);
    EXPECT_EQ(CMIDIEvent::kMaxSize, event.GetSize());
    event.SetSize(-1);
    EXPECT_EQ(0, event.GetSize());

    CMIDIEvent source = MakeEvent({0x90, 1, 2, 3});
    source.SetTime(4.5);
    // The cast selects construction from the interface. The fourth byte is checked because copying
    // only the usual three would lose it.
    const CMIDIEvent copy(static_cast<const IConstMIDIEvent &>(source));
    EXPECT_EQ(4, copy.GetSize());
    EXPECT_EQ(4.5, copy.GetTime());
    EXPECT_EQ(3, copy.GetData()[3]);
}

} // namespace MIDIMessageTest
