#pragma once

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Core/Containers/Vector.h"

namespace Wexel::Audio::MIDI {

// Where a filter sends the MIDI events it produces. A target that stores events may refuse them
// when it is full.
class IMIDITarget {
public:
    // True when the event was taken.
    virtual bool AddEvent(const IConstMIDIEvent &event) = 0;
    // True when every event was taken.
    virtual bool AddEvents(const Containers::IConstVector<IConstMIDIEvent> &events) = 0;
    virtual ~IMIDITarget() = default;
};

} // namespace Wexel::Audio::MIDI
