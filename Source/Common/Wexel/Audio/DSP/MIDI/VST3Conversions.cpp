#include "Wexel/Audio/DSP/MIDI/VST3Conversions.h"

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/DSP/MIDI/MIDIMessage.h"

#include <climits>
#include <cstring>

namespace Wexel {
namespace Audio {
namespace VST3Host {

using Steinberg::Vst::Event;
using Steinberg::Vst::SpeakerArrangement;

namespace {

int32_t SampleOffsetOf(double time) {
    if (!(time > INT32_MIN))
        return time != time ? 0 : INT32_MIN;
    if (time >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(time);
}

int MIDIValueOf(float normalized) {
    float scaled = normalized * 127.0f;
    if (!(scaled > 0.0f))
        scaled = 0.0f;
    else if (scaled > 127.0f)
        scaled = 127.0f;
    return static_cast<int>(scaled + 0.5f);
}

} // namespace

bool ToVST3Event(const MIDI::IConstMIDIEvent &event, Event &vst3Event) {
    const int note = MIDI::GetMIDINote(event);
    const int value = MIDI::GetMIDIValue(event);
    if (note < 0 || value < 0)
        return false;

    std::memset(&vst3Event, 0, sizeof(vst3Event));
    vst3Event.sampleOffset = SampleOffsetOf(event.GetTime());
    const int16_t channel = static_cast<int16_t>(MIDI::GetMIDIChannel(event) - 1);
    const float normalized = static_cast<float>(value) * (1.0f / 127.0f);
    switch (MIDI::GetMIDIMessageKind(event)) {
    case MIDI::kMIDINoteOn:
        vst3Event.type = Event::kNoteOnEvent;
        vst3Event.noteOn.channel = channel;
        vst3Event.noteOn.pitch = static_cast<int16_t>(note);
        vst3Event.noteOn.velocity = normalized;
        return true;
    case MIDI::kMIDINoteOff:
        vst3Event.type = Event::kNoteOffEvent;
        vst3Event.noteOff.channel = channel;
        vst3Event.noteOff.pitch = static_cast<int16_t>(note);
        vst3Event.noteOff.velocity = normalized;
        return true;
    case MIDI::kMIDIPolyPressure:
        vst3Event.type = Event::kPolyPressureEvent;
        vst3Event.polyPressure.channel = channel;
        vst3Event.polyPressure.pitch = static_cast<int16_t>(note);
        vst3Event.polyPressure.pressure = normalized;
        return true;
    default:
        return false;
    }
}

bool FromVST3Event(const Event &vst3Event, MIDI::IMIDIEvent &event) {
    int kind;
    int channel;
    int pitch;
    float normalized;
    switch (vst3Event.type) {
    case Event::kNoteOnEvent:
        kind = MIDI::kMIDINoteOn;
        channel = vst3Event.noteOn.channel;
        pitch = vst3Event.noteOn.pitch;
        normalized = vst3Event.noteOn.velocity;
        break;
    case Event::kNoteOffEvent:
        kind = MIDI::kMIDINoteOff;
        channel = vst3Event.noteOff.channel;
        pitch = vst3Event.noteOff.pitch;
        normalized = vst3Event.noteOff.velocity;
        break;
    case Event::kPolyPressureEvent:
        kind = MIDI::kMIDIPolyPressure;
        channel = vst3Event.polyPressure.channel;
        pitch = vst3Event.polyPressure.pitch;
        normalized = vst3Event.polyPressure.pressure;
        break;
    default:
        return false;
    }

    event.SetTime(static_cast<double>(vst3Event.sampleOffset));
    event.SetSize(3);
    MIDI::SetMIDIMessageKind(event, kind);
    MIDI::SetMIDINote(event, pitch < 0 ? 0 : (pitch > 127 ? 127 : pitch));
    MIDI::SetMIDIValue(event, MIDIValueOf(normalized));
    MIDI::SetMIDIChannel(event, channel >= 0 && channel <= 15 ? channel + 1 : 1);
    return true;
}

SpeakerArrangement SpeakerArrangementFromChannelCount(int channelCount) {
    using namespace Steinberg::Vst;
    // Layouts up to 14 channels: mono, stereo, LRC, LRC+S, 5.0, 5.1, 6.1, 7.1, then the larger
    // surround and height formats.
    static const SpeakerArrangement layouts[] = {
        0,       kSpeakerM, kSpeakerL | kSpeakerR,
        0x7,     0x107,     0x37,
        0x3F,    0x13F,     0xFF,
        0x2D037, 0x2D03F,   0x2D83F,
        0x2F83F, 0x2FE37,   0x2FE3F,
    };
    const int layoutCount = static_cast<int>(sizeof(layouts) / sizeof(layouts[0]));
    if (channelCount < 0)
        return 0;
    if (channelCount < layoutCount)
        return layouts[channelCount];
    if (channelCount == 24)
        return 0x7307FFFF;
    if (channelCount >= 64)
        return ~SpeakerArrangement(0);
    return (SpeakerArrangement(1) << channelCount) - 1;
}

} // namespace VST3Host
} // namespace Audio
} // namespace Wexel
