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

// The fields by the name each kind of message gives them.
inline int GetMIDINoteNumber(const IConstMIDIEvent &event) {
    return GetMIDINote(event);
}
inline void SetMIDINoteNumber(IMIDIEvent &event, int note) {
    SetMIDINote(event, note);
}
inline int GetMIDIVelocity(const IConstMIDIEvent &event) {
    return GetMIDIValue(event);
}
inline void SetMIDIVelocity(IMIDIEvent &event, int velocity) {
    SetMIDIValue(event, velocity);
}
inline int GetMIDIControllerNumber(const IConstMIDIEvent &event) {
    return GetMIDINote(event);
}
inline void SetMIDIControllerNumber(IMIDIEvent &event, int controller) {
    SetMIDINote(event, controller);
}
inline int GetMIDIControllerValue(const IConstMIDIEvent &event) {
    return GetMIDIValue(event);
}
inline void SetMIDIControllerValue(IMIDIEvent &event, int value) {
    SetMIDIValue(event, value);
}
inline int GetMIDIProgramNumber(const IConstMIDIEvent &event) {
    return GetMIDINote(event);
}
inline int GetMIDIChannelPressure(const IConstMIDIEvent &event) {
    return GetMIDINote(event);
}
// From -8192 to 8191, centred on 0; 0 for a message shorter than three bytes.
int GetMIDIPitchBend(const IConstMIDIEvent &event);

} // namespace MIDI
} // namespace Audio
} // namespace Wexel
