#pragma once

namespace Wexel {
namespace Audio {
namespace MIDI {

class IConstMIDIEvent;
class IMIDIEvent;

// Message kinds, from the high nibble of the status byte.
enum EMIDIMessageKind {
    kMIDINoteOff = 0,
    kMIDINoteOn = 1,
    kMIDIControlChange = 2,
    kMIDIProgramChange = 3,
    kMIDIPitchBend = 4,
    kMIDIPolyPressure = 5,
    kMIDIChannelPressure = 6,
    // System messages, a data byte in the status place, or no data at all.
    kMIDIOther = 7,
};

// Readers of a message's fields; they tolerate messages shorter than the field needs.
int GetMIDIMessageKind(const IConstMIDIEvent &event);
// Channel 1 to 16; 0 for an event without data.
int GetMIDIChannel(const IConstMIDIEvent &event);
// The first data byte, or -1 when the message has none.
int GetMIDINote(const IConstMIDIEvent &event);
// The second data byte, or -1 when the message has none.
int GetMIDIValue(const IConstMIDIEvent &event);

// Writers; a message too short for the field, or a value that names no field, changes nothing.
void SetMIDIMessageKind(IMIDIEvent &event, int kind);
void SetMIDIChannel(IMIDIEvent &event, int channel);
void SetMIDINote(IMIDIEvent &event, int value);
void SetMIDIValue(IMIDIEvent &event, int value);

} // namespace MIDI
} // namespace Audio
} // namespace Wexel
