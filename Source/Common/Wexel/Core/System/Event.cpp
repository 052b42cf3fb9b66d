/*
 * Wraps Win32 events in two classes that share WaitFor and differ in what a wait does to the
 * signal: CEvent keeps it until Reset, while CWaitableEvent loses it to the wait that it releases.
 */
#include "Wexel/Core/System/Event.h"

#include <windows.h>

namespace Wexel {
namespace System {

namespace {

DWORD WaitFor(void *handle, int timeout) {
    // A timeout of -1 waits without limit, and 0 only looks at the state.
    return WaitForSingleObject(handle, timeout < 0 ? INFINITE : timeout);
}

} // namespace

CEvent::CEvent(bool initialState) : m_handle(CreateEventA(nullptr, TRUE, initialState ? TRUE : FALSE, nullptr)) {}

CEvent::~CEvent() {
    if (m_handle)
        CloseHandle(m_handle);
}

bool CEvent::Wait(int timeout) const {
    return WaitFor(m_handle, timeout) != WAIT_FAILED;
}

bool CEvent::WaitSignaled(int timeout) const {
    return WaitFor(m_handle, timeout) == WAIT_OBJECT_0;
}

bool CEvent::Set() {
    return SetEvent(m_handle) != FALSE;
}

bool CEvent::Reset() {
    return ResetEvent(m_handle) != FALSE;
}

// FALSE selects auto-reset, so Wait also uses up the signal, without telling its caller whether
// there was one.
CWaitableEvent::CWaitableEvent(bool initialState)
    : m_handle(CreateEventA(nullptr, FALSE, initialState ? TRUE : FALSE, nullptr)) {}

CWaitableEvent::~CWaitableEvent() {
    if (m_handle)
        CloseHandle(m_handle);
}

bool CWaitableEvent::Wait(int timeout) const {
    return WaitFor(m_handle, timeout) != WAIT_FAILED;
}

bool CWaitableEvent::WaitSignaled(int timeout) const {
    return WaitFor(m_handle, timeout) == WAIT_OBJECT_0;
}

bool CWaitableEvent::Set() {
    return SetEvent(m_handle) != FALSE;
}

} // namespace System
} // namespace Wexel
