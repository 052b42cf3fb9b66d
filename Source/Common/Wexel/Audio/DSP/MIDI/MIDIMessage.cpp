/*
 * Reads and writes the kind, channel and data bytes of short MIDI messages. Access goes through
 * ByteAt, which yields null for a byte the message does not hold, so readers return a fallback and
 * writers do nothing. The kind and channel share the status byte, and each writer keeps the
 * other's half.
 */
#include "Wexel/Audio/DSP/MIDI/MIDIMessage.h"

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"

namespace Wexel {
namespace Audio {
namespace MIDI {

namespace {

const unsigned char *ByteAt(const IConstMIDIEvent &event, int index) {
    // Tests the data pointer as well as the size, since an event may report a size yet have no
    // data.
    const unsigned char *data = event.GetData();
    return data != nullptr && event.GetSize() > index ? data + index : nullptr;
}

unsigned char *ByteAt(IMIDIEvent &event, int index) {
    unsigned char *data = event.GetData();
    return data != nullptr && event.GetSize() > index ? data + index : nullptr;
}

// A data byte (7 bits), or -1 when the message is too short to hold it.
int GetDataByte(const IConstMIDIEvent &event, int index) {
    const unsigned char *byte = ByteAt(event, index);
    return byte == nullptr ? -1 : *byte & 0x7F;
}

void SetDataByte(IMIDIEvent &event, int index, int value) {
    unsigned char *byte = ByteAt(event, index);
    // The mask keeps the top bit clear, which marks a data byte, so values wrap instead of
    // clamping: 130 is stored as 2.
    if (byte != nullptr)
        *byte = static_cast<unsigned char>(value & 0x7F);
}

} // namespace

int GetMIDIMessageKind(const IConstMIDIEvent &event) {
    const unsigned char *status = ByteAt(event, 0);
    if (status == nullptr)
        return kMIDIOther;
    // Only the high nibble counts, so 0x93 is a note on. One with velocity 0 is still reported as
    // a note on; callers wanting it as a release must test the velocity.
    switch (*status & 0xF0) {
    case 0x80:
        return kMIDINoteOff;
    case 0x90:
        return kMIDINoteOn;
    case 0xA0:
        return kMIDIPolyPressure;
    case 0xB0:
        return kMIDIControlChange;
    case 0xC0:
        return kMIDIProgramChange;
    case 0xD0:
        return kMIDIChannelPressure;
    case 0xE0:
        return kMIDIPitchBend;
    default:
        return kMIDIOther;
    }
}

void SetMIDIMessageKind(IMIDIEvent &event, int kind) {
    // Indexed by EMIDIMessageKind, so the order must follow the enum's values, not the status
    // bytes; kMIDIOther has no entry and is refused below.
    static const unsigned char statusOfKind[] = {0x80, 0x90, 0xB0, 0xC0, 0xE0, 0xA0, 0xD0};
    unsigned char *status = ByteAt(event, 0);
    if (status == nullptr || kind < 0 || kind >= kMIDIOther)
        return;
    *status = static_cast<unsigned char>(statusOfKind[kind] | (*status & 0x0F));
}

int GetMIDIChannel(const IConstMIDIEvent &event) {
    const unsigned char *status = ByteAt(event, 0);
    // The wire counts channels from 0 and callers from 1: status 0x93 gives channel 4.
    return status == nullptr ? 0 : (*status & 0x0F) + 1;
}

// Channels above 16 wrap around, so 17 is written as channel 1; 0 and negative ones are ignored.
void SetMIDIChannel(IMIDIEvent &event, int channel) {
    unsigned char *status = ByteAt(event, 0);
    if (status == nullptr || channel <= 0)
        return;
    *status = static_cast<unsigned char>((*status & 0xF0) | ((channel - 1) & 0x0F));
}

int GetMIDINote(const IConstMIDIEvent &event) {
    return GetDataByte(event, 1);
}

void SetMIDINote(IMIDIEvent &event, int value) {
    SetDataByte(event, 1, value);
}

int GetMIDIValue(const IConstMIDIEvent &event) {
    return GetDataByte(event, 2);
}

void SetMIDIValue(IMIDIEvent &event, int value) {
    SetDataByte(event, 2, value);
}

int GetMIDIPitchBend(const IConstMIDIEvent &event) {
    const int low = GetDataByte(event, 1);
    const int high = GetDataByte(event, 2);
    // The second data byte carries the upper 7 bits and 64 there is the centre: bytes 0, 64 give
    // 0, bytes 127, 127 give 127 + 128 * 63 = 8191, and bytes 0, 0 give -8192.
    return low < 0 || high < 0 ? 0 : low + 128 * (high - 64);
}

} // namespace MIDI
} // namespace Audio
} // namespace Wexel
