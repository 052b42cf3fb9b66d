#pragma once

#include "Platform/VST3/Events.h"
#include "Platform/VST3/SpeakerArrangement.h"

namespace Wexel {
namespace Audio {
namespace MIDI {
class IConstMIDIEvent;
class IMIDIEvent;
} // namespace MIDI

namespace VST3Host {

// Converts a note on, note off or polyphonic pressure into a VST3 event on bus 0; other messages,
// and note messages too short to carry a note and a value, give false.
bool ToVST3Event(const MIDI::IConstMIDIEvent &event, Steinberg::Vst::Event &vst3Event);

// Converts a VST3 note on, note off or polyphonic pressure into a three-byte message; other event
// types give false and leave the event as it was.
bool FromVST3Event(const Steinberg::Vst::Event &vst3Event, MIDI::IMIDIEvent &event);

// The usual speaker layout of a bus with that many channels (mono, stereo, surround formats); 0 for
// no channel.
Steinberg::Vst::SpeakerArrangement SpeakerArrangementFromChannelCount(int channelCount);

} // namespace VST3Host
} // namespace Audio
} // namespace Wexel
