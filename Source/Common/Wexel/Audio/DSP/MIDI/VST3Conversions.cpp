/*
 * Translates note on, note off and poly pressure messages between short MIDI events and VST3
 * events, and picks a VST3 speaker arrangement for a channel count. Both directions use kNoteKinds
 * to match the kinds and NoteFieldsOf to reach the fields of the right variant, so they cover the
 * same messages. MIDI's 7-bit values and channels from 1 correspond to VST3's values from 0 to 1
 * and channels from 0.
 */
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
    // The negated test also catches NaN, which becomes 0. The limits are handled before the cast
    // because converting an out-of-range double to an integer is undefined; within range the
    // fraction is dropped, so 12.9 gives 12.
    if (!(time > INT32_MIN))
        return time != time ? 0 : INT32_MIN;
    if (time >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(time);
}

int MIDIValueOf(float normalized) {
    float scaled = normalized * 127.0f;
    // Written as a negation so that NaN ends up as 0 too.
    if (!(scaled > 0.0f))
        scaled = 0.0f;
    else if (scaled > 127.0f)
        scaled = 127.0f;
    // Adding a half rounds to the nearest step: 0.5 scales to 63.5 and becomes 64.
    return static_cast<int>(scaled + 0.5f);
}

// The message kinds that have a VST3 event type, with that type.
struct CNoteKind {
    int midiKind;
    uint16_t vst3Type;
};

// Searched by either column, so a new kind needs a row here and a case in NoteFieldsOf;
// ToVST3Event writes through the pointers without testing that they were set.
const CNoteKind kNoteKinds[] = {
    {MIDI::kMIDINoteOn, Event::kNoteOnEvent},
    {MIDI::kMIDINoteOff, Event::kNoteOffEvent},
    {MIDI::kMIDIPolyPressure, Event::kPolyPressureEvent},
};

// The channel, pitch and velocity (or pressure) fields of the variant that the event's type
// selects; false for a type without them. TEvent is Event or const Event.
template <class TEvent, class TShort, class TFloat>
bool NoteFieldsOf(TEvent &event, TShort *&channel, TShort *&pitch, TFloat *&value) {
    // The event's data is a union, so only the member that matches the type may be used; the
    // pointers stay untouched for other types.
    switch (event.type) {
    case Event::kNoteOnEvent:
        channel = &event.noteOn.channel;
        pitch = &event.noteOn.pitch;
        value = &event.noteOn.velocity;
        return true;
    case Event::kNoteOffEvent:
        channel = &event.noteOff.channel;
        pitch = &event.noteOff.pitch;
        value = &event.noteOff.velocity;
        return true;
    case Event::kPolyPressureEvent:
        channel = &event.polyPressure.channel;
        pitch = &event.polyPressure.pitch;
        value = &event.polyPressure.pressure;
        return true;
    default:
        return false;
    }
}

} // namespace

bool ToVST3Event(const MIDI::IConstMIDIEvent &event, Event &vst3Event) {
    // Clears the fields not set below. It also means that a false result leaves a zeroed event,
    // not the caller's old contents.
    std::memset(&vst3Event, 0, sizeof(vst3Event));
    const int note = MIDI::GetMIDINote(event);
    const int value = MIDI::GetMIDIValue(event);
    // Both data bytes are required, so two-byte messages such as a program change stop here.
    if (note < 0 || value < 0)
        return false;

    const int kind = MIDI::GetMIDIMessageKind(event);
    const CNoteKind *noteKind = nullptr;
    for (const CNoteKind &candidate : kNoteKinds)
        if (candidate.midiKind == kind)
            noteKind = &candidate;
    if (noteKind == nullptr)
        return false;

    vst3Event.sampleOffset = SampleOffsetOf(event.GetTime());
    // The type has to be set before NoteFieldsOf, which chooses the variant by it.
    vst3Event.type = noteKind->vst3Type;
    int16_t *channel = nullptr;
    int16_t *pitch = nullptr;
    float *normalized = nullptr;
    NoteFieldsOf(vst3Event, channel, pitch, normalized);
    *channel = static_cast<int16_t>(MIDI::GetMIDIChannel(event) - 1);
    *pitch = static_cast<int16_t>(note);
    *normalized = static_cast<float>(value) * (1.0f / 127.0f);
    return true;
}

bool FromVST3Event(const Event &vst3Event, MIDI::IMIDIEvent &event) {
    const int16_t *channel = nullptr;
    const int16_t *pitch = nullptr;
    const float *normalized = nullptr;
    // Leaves before the first write, so an event of another type does not alter the caller's
    // message.
    if (!NoteFieldsOf(vst3Event, channel, pitch, normalized))
        return false;
    int kind = MIDI::kMIDIOther;
    for (const CNoteKind &candidate : kNoteKinds)
        if (candidate.vst3Type == vst3Event.type)
            kind = candidate.midiKind;

    event.SetTime(static_cast<double>(vst3Event.sampleOffset));
    // The setters below skip bytes beyond the message's size, so the size comes first.
    event.SetSize(3);
    MIDI::SetMIDIMessageKind(event, kind);
    // Clamped here because SetMIDINote would wrap: a pitch of 128 would turn into note 0.
    MIDI::SetMIDINote(event, *pitch < 0 ? 0 : (*pitch > 127 ? 127 : *pitch));
    MIDI::SetMIDIValue(event, MIDIValueOf(*normalized));
    // Replaces the channel bits that SetMIDIMessageKind kept from the event's former status byte;
    // a channel outside 0 to 15 becomes channel 1.
    MIDI::SetMIDIChannel(event, *channel >= 0 && *channel <= 15 ? *channel + 1 : 1);
    return true;
}

// An arrangement is a mask with one bit per speaker, so the number of set bits has to equal the
// channel count.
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
    // The count is the index, entry 0 being the empty layout; 6 channels give 0x3F, which has six
    // bits set.
    if (channelCount < layoutCount)
        return layouts[channelCount];
    if (channelCount == 24)
        return 0x7307FFFF;
    // Handled apart because shifting a 64-bit value by 64 or more is undefined.
    if (channelCount >= 64)
        return ~SpeakerArrangement(0);
    // Counts without a named layout get the lowest channelCount bits: 16 channels give 0xFFFF.
    return (SpeakerArrangement(1) << channelCount) - 1;
}

} // namespace VST3Host
} // namespace Audio
} // namespace Wexel
