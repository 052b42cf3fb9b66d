#pragma once
// Marks the work in a scope as a gesture of the user's (a click) or as nobody's (a timer's tick),
// as the GUI does around a window's messages (System::CUserGestureScope), without a window.

#include "Wexel/Core/System/Sync/UserGestureState.h"

namespace WexelTest {

class CGestureMark {
public:
    explicit CGestureMark(bool gesture) : m_previous(Wexel::System::MarkUserGesture(gesture)) {}
    CGestureMark(const CGestureMark &) = delete;
    CGestureMark &operator=(const CGestureMark &) = delete;
    ~CGestureMark() { Wexel::System::MarkUserGesture(m_previous); }

private:
    bool m_previous;
};

} // namespace WexelTest
