#pragma once

#include <cstdint>

namespace Wexel::System {

// What the GUI marks of the user's gestures on the calling thread (CUserGestureScope): whether the
// work in progress is one, and how many have begun, so that what waits for the user's next gesture
// (the dialogs of a skin that showed too many unasked, CUnaskedWaitLimit) can tell one came.
bool IsUserGestureInProgress();
std::uint64_t UserGesturesBegun();

// Marks the work from now on as a gesture or as nobody's, and gives what it was; a gesture that
// follows nobody's work begins a new one.
bool MarkUserGesture(bool gesture);

} // namespace Wexel::System
