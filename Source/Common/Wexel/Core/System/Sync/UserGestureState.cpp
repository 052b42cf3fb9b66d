/*
 * Keeps, per thread, whether a gesture is in progress and how many have begun.
 */
#include "Wexel/Core/System/Sync/UserGestureState.h"

namespace Wexel::System {

namespace {

thread_local bool t_gesture = false;
thread_local std::uint64_t t_gesturesBegun = 0;

} // namespace

bool IsUserGestureInProgress() {
    return t_gesture;
}

std::uint64_t UserGesturesBegun() {
    return t_gesturesBegun;
}

bool MarkUserGesture(bool gesture) {
    const bool previous = t_gesture;
    // Marking true, true, false, true counts two gestures.
    if (gesture && !previous)
        ++t_gesturesBegun;
    t_gesture = gesture;
    return previous;
}

} // namespace Wexel::System
