/*
 * Sorts a short MIDI message by the high four bits of its status byte and fills the matching part
 * of the host's event record; the low four bits become the channel.
 */
#include "WexelExt/DXPlugin/HostMIDIEvent.h"

namespace WexelExt {
namespace DXPlugin {

MfxEvent ToHostEvent(BYTE status, BYTE data1, BYTE data2, LONG time) {
    MfxEvent event{};
    event.time = time;
    event.channel = status & 0x0F;
    // A value below 0x80 is no status byte; mapping it to 0 sends it to the default case.
    switch (status < 0x80 ? 0 : status & 0xF0) {
    case 0x80:
        event.type = MfxEvent::Note;
        event.note.key = data1;
        event.note.releaseVelocity = data2;
        break;
    case 0x90:
        event.type = MfxEvent::Note;
        event.note.key = data1;
        event.note.velocity = data2;
        break;
    case 0xA0:
        event.type = MfxEvent::KeyAftertouch;
        event.keyAftertouch.key = data1;
        event.keyAftertouch.value = data2;
        break;
    case 0xB0:
        event.type = MfxEvent::Controller;
        event.controller.number = data1;
        event.controller.value = data2;
        break;
    case 0xC0:
        event.type = MfxEvent::ProgramChange;
        event.programChange.program = data1;
        // The message names no bank, so both bank fields are set to all ones instead of staying 0.
        event.programChange.bankLow = 0xFF;
        event.programChange.bank = 0xFFFF;
        break;
    case 0xD0:
        event.type = MfxEvent::ChannelAftertouch;
        event.channelAftertouch.value = data1;
        break;
    case 0xE0:
        event.type = MfxEvent::PitchWheel;
        // data1 holds the low seven bits: data2 0x40 with data1 0 gives 8192 - 8192 = 0.
        event.pitchWheel = static_cast<SHORT>(((data2 << 7) | data1) - 8192);
        break;
    default:
        event.type = MfxEvent::ShortMessage;
        event.shortMessage = DWORD(status) | DWORD(data1) << 8 | DWORD(data2) << 16;
        break;
    }
    return event;
}

} // namespace DXPlugin
} // namespace WexelExt
