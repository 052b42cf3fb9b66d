/*
 * Wraps a Windows event handle, which is created in the constructor and closed in the destructor.
 */
#include "Wexel/Core/System/Sync/Event.h"

#include <windows.h>

namespace Wexel {
namespace System {

namespace {

DWORD WaitFor(void *handle, int timeout) {
    // Any negative timeout waits without limit; 0 returns at once.
    return WaitForSingleObject(handle, timeout < 0 ? INFINITE : static_cast<DWORD>(timeout));
}

} // namespace

CEventHandle::CEventHandle(bool manualReset, bool initialState)
    : m_handle(CreateEventA(nullptr, manualReset ? TRUE : FALSE, initialState ? TRUE : FALSE, nullptr)) {}

CEventHandle::~CEventHandle() {
    if (m_handle)
        CloseHandle(m_handle);
}

bool CEventHandle::Wait(int timeout) const {
    // A timeout also counts as true here; WaitSignaled is the one that tells a signal from a
    // timeout.
    return WaitFor(m_handle, timeout) != WAIT_FAILED;
}

bool CEventHandle::WaitSignaled(int timeout) const {
    return WaitFor(m_handle, timeout) == WAIT_OBJECT_0;
}

bool CEventHandle::Set() {
    return SetEvent(m_handle) != FALSE;
}

bool CEvent::Reset() {
    return ResetEvent(m_handle) != FALSE;
}

} // namespace System
} // namespace Wexel
