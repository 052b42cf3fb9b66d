/*
 * Adds up, per thread, the wall and processor time spent waiting for the user, and decides whether
 * a new wait may open. Scopes and pauses flip one waiting flag through SwitchWaiting, which adds
 * each finished span to the totals; each remembers the former flag and puts it back. Limits link
 * to the one they replace, so all of these must end on their own thread, in reverse order of
 * opening.
 */
#include "Wexel/Core/System/Sync/ModalWait.h"

#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"
#include "Wexel/Core/System/Sync/UserGestureState.h"

namespace Wexel::System {

namespace {

using Clock = std::chrono::steady_clock;

// Whether the thread waits for the user now, since when (on the wall clock and in the thread's
// processor time), and the waits that ended.
thread_local bool t_modalWaiting = false;
thread_local Clock::time_point t_modalSince;
thread_local std::chrono::nanoseconds t_modalWorkSince{};
thread_local Clock::duration t_modalWaited{};
thread_local std::chrono::nanoseconds t_modalWorked{};
thread_local CModalWaitLimit *t_modalLimit = nullptr;
thread_local CUnaskedWaitLimit *t_unaskedLimit = nullptr;

// Switches the thread to waiting or not, and gives what it was.
bool SwitchWaiting(bool waiting) {
    const bool was = t_modalWaiting;
    // A nested scope changes nothing here, so the outer span keeps its start.
    if (was == waiting)
        return was;
    const Clock::time_point now = Clock::now();
    const std::chrono::nanoseconds work = ThreadProcessorTime();
    // A wait from 10 s to 20 s with a pause from 14 s to 16 s adds 4 s twice: 8 s.
    if (was) {
        t_modalWaited += now - t_modalSince;
        t_modalWorked += work - t_modalWorkSince;
    }
    t_modalSince = now;
    t_modalWorkSince = work;
    t_modalWaiting = waiting;
    return was;
}

} // namespace

CModalWaitScope::CModalWaitScope() : m_wasWaiting(t_modalWaiting) {
    // Only an outermost wait is put to the limits. This one goes first, so a wait it refuses uses
    // up none of the other's count.
    if (!m_wasWaiting && t_unaskedLimit)
        m_allowed = t_unaskedLimit->Admit();
    if (m_allowed && !m_wasWaiting && t_modalLimit) {
        m_allowed = t_modalLimit->m_opened < t_modalLimit->m_waits;
        if (m_allowed)
            ++t_modalLimit->m_opened;
        else
            t_modalLimit->m_passed = true;
    }
    if (m_allowed)
        SwitchWaiting(true);
}

CModalWaitScope::~CModalWaitScope() {
    // After a refused wait the flag is already false, and this does nothing.
    SwitchWaiting(m_wasWaiting);
}

CModalWaitPause::CModalWaitPause() : m_wasWaiting(SwitchWaiting(false)) {}

CModalWaitPause::~CModalWaitPause() {
    SwitchWaiting(m_wasWaiting);
}

CModalWaitLimit::CModalWaitLimit(int waits) : m_waits(waits), m_previous(t_modalLimit) {
    t_modalLimit = this;
}

CModalWaitLimit::~CModalWaitLimit() {
    t_modalLimit = m_previous;
}

bool CUnaskedWaitLimit::Admit() {
    if (IsUserGestureInProgress())
        return true;
    // With a limit of 2, the third unasked wait is refused until another gesture has begun.
    if (m_gestures != UserGesturesBegun()) {
        m_gestures = UserGesturesBegun();
        m_opened = 0;
    }
    if (m_opened >= m_waits) {
        ++m_refused;
        return false;
    }
    ++m_opened;
    return true;
}

int CUnaskedWaitLimit::TakeRefused() {
    const int refused = m_refused;
    m_refused = 0;
    return refused;
}

bool CUnaskedWaitLimit::IsCurrent() const {
    return t_unaskedLimit == this;
}

CUnaskedWaitLimit::CScope::CScope(CUnaskedWaitLimit &limit) : m_previous(t_unaskedLimit) {
    t_unaskedLimit = &limit;
}

CUnaskedWaitLimit::CScope::~CScope() {
    t_unaskedLimit = m_previous;
}

Clock::duration ModalWaitTime() {
    return t_modalWaiting ? t_modalWaited + (Clock::now() - t_modalSince) : t_modalWaited;
}

std::chrono::nanoseconds ModalWaitWork() {
    return t_modalWaiting ? t_modalWorked + (ThreadProcessorTime() - t_modalWorkSince) : t_modalWorked;
}

} // namespace Wexel::System
