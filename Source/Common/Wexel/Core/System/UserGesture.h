#pragma once

#include "Wexel/Core/System/Sync/UserGestureState.h"

#include <cstdint>

namespace Wexel::System {

// Whether the GUI thread works for a user's gesture: while one of the toolkit's windows handles an
// input message (a click, a key, the wheel, a drag, a menu command), and what that message starts,
// except a timer or a posted request run meanwhile (in a dialog's loop, say), which work for nobody.
// What a gesture asked for may answer the user in a box; what nobody asked for (a skin's timer
// that saves a file again and again) tells a log instead, so that it cannot stack box on box.
// GUI thread only; outside any window's message nothing is a gesture.
class CUserGestureScope {
public:
    // Marks the work inside the scope as a gesture, or as nobody's.
    explicit CUserGestureScope(bool gesture);
    CUserGestureScope(const CUserGestureScope &) = delete;
    CUserGestureScope &operator=(const CUserGestureScope &) = delete;
    ~CUserGestureScope();

    // What a window's handling of the message is: an input message starts a gesture, a timer's or
    // a paint's is nobody's, any other goes on with what the thread was doing.
    static bool IsGestureMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);

private:
    bool m_previous;
};

} // namespace Wexel::System
