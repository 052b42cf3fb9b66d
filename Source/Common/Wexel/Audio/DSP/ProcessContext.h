#pragma once

#include "Wexel/Core/Containers/Vector.h"

#include <cstdint>

namespace Wexel::Audio::MIDI {
class IConstMIDIEvent;
class IMIDITarget;
} // namespace Wexel::Audio::MIDI

namespace Wexel::Audio::DSP {

class IAudioStream;
class IConstFilterPropertiesVariations;
class ITransportInfo;

// One block as a filter processes it. A filter never keeps the context or any pointer in it past
// the call.
struct CProcessContext {
    // One stream per input channel; null in a silent block.
    const Containers::IConstVector<IAudioStream> *inputs = nullptr;
    // One stream per output channel, written by the filter; may be the input streams themselves.
    Containers::IVector<IAudioStream> *outputs = nullptr;
    // Every stream holds at least this many samples.
    int32_t samplesCount = 0;
    // The input values at the block's start and end and how they move in between; null when no
    // input value changed.
    const IConstFilterPropertiesVariations *changes = nullptr;
    // Times in samples from the block's start; null when there are none.
    const Containers::IConstVector<MIDI::IConstMIDIEvent> *midiInput = nullptr;
    // Null when the caller takes no MIDI.
    MIDI::IMIDITarget *midiOutput = nullptr;
    // Copied into every context built for a sub-filter.
    ITransportInfo *transportInfo = nullptr;
};

} // namespace Wexel::Audio::DSP
