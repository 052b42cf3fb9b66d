/*
 * Checks how ToHostEvent turns the three bytes of a short MIDI message and a time into an
 * MfxEvent. One test covers the type, channel, time and port, the other the data fields that
 * belong to each type.
 */
#include "WexelExt/DXPlugin/HostMIDIEvent.h"

#include <gtest/gtest.h>

namespace HostMIDIEventTest {

using WexelExt::DXPlugin::ToHostEvent;

namespace {

// The channel is the status byte's low four bits, even for 0xF8 and 0x45, which fall back to
// ShortMessage.
TEST(HostMIDIEvent, EachStatusBecomesItsHostType) {
    const struct {
        BYTE status, data1, data2;
        LONG type;
        BYTE channel;
    } cases[] = {
        {0x83, 60, 40, MfxEvent::Note, 3},         {0x9F, 60, 100, MfxEvent::Note, 15},
        {0xA1, 61, 7, MfxEvent::KeyAftertouch, 1}, {0xB2, 7, 99, MfxEvent::Controller, 2},
        {0xC4, 12, 0, MfxEvent::ProgramChange, 4}, {0xD5, 33, 0, MfxEvent::ChannelAftertouch, 5},
        {0xE6, 0, 64, MfxEvent::PitchWheel, 6},    {0xF8, 1, 2, MfxEvent::ShortMessage, 8},
        {0x45, 1, 2, MfxEvent::ShortMessage, 5},
    };
    for (const auto &c : cases) {
        const MfxEvent event = ToHostEvent(c.status, c.data1, c.data2, 480);
        EXPECT_EQ(c.type, event.type) << std::hex << int(c.status);
        EXPECT_EQ(c.channel, event.channel) << std::hex << int(c.status);
        EXPECT_EQ(480, event.time);
        EXPECT_EQ(0, event.port);
    }
}

TEST(HostMIDIEvent, TypeDataOfEachKind) {
    // A note-off becomes a Note with velocity 0, its second data byte kept as release velocity.
    MfxEvent off = ToHostEvent(0x80, 60, 40, 0);
    EXPECT_EQ(60, off.note.key);
    EXPECT_EQ(0, off.note.velocity);
    EXPECT_EQ(40, off.note.releaseVelocity);
    MfxEvent on = ToHostEvent(0x90, 61, 100, 0);
    EXPECT_EQ(61, on.note.key);
    EXPECT_EQ(100, on.note.velocity);
    EXPECT_EQ(0, on.note.releaseVelocity);
    EXPECT_EQ(0, on.note.duration);
    MfxEvent controller = ToHostEvent(0xB0, 10, 64, 0);
    EXPECT_EQ(10, controller.controller.number);
    EXPECT_EQ(64, controller.controller.value);
    MfxEvent program = ToHostEvent(0xC0, 12, 0, 0);
    EXPECT_EQ(12, program.programChange.program);
    EXPECT_EQ(0xFF, program.programChange.bankLow);
    EXPECT_EQ(0xFFFF, program.programChange.bank);
    EXPECT_EQ(33, ToHostEvent(0xD0, 33, 0, 0).channelAftertouch.value);
    // The first data byte holds the low seven bits and the centre is subtracted: 64 * 128 + 0 -
    // 8192 = 0, and 127 * 128 + 127 - 8192 = 8191.
    EXPECT_EQ(0, ToHostEvent(0xE0, 0, 64, 0).pitchWheel);
    EXPECT_EQ(-8192, ToHostEvent(0xE0, 0, 0, 0).pitchWheel);
    EXPECT_EQ(8191, ToHostEvent(0xE0, 127, 127, 0).pitchWheel);
    // Packed with the status lowest: 0xF8, then 1 << 8 and 2 << 16.
    EXPECT_EQ(0x000201F8u, ToHostEvent(0xF8, 1, 2, 0).shortMessage);
}

} // namespace

} // namespace HostMIDIEventTest
