#pragma once

#include <windows.h>
#include <strmif.h>

namespace DirectShowBase {

// The system's position pass-through object, aggregated by an output pin: it answers
// IMediaSeeking and IMediaPosition by asking the upstream filter through the given input pin.
// The pin hands out the result's answers for those two interfaces; *inner receives the
// aggregated object's own IUnknown, which the pin releases at its teardown.
HRESULT CreatePositionPassThru(IUnknown *outer, IPin *inputPin, IUnknown **inner);

} // namespace DirectShowBase
