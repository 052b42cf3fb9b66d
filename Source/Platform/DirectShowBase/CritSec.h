#pragma once

#include <windows.h>

namespace DirectShowBase {

// A recursive Win32 critical section: the state lock of filters and pins, and the base of objects
// that carry their own lock.
class CCritSec {
public:
    CCritSec() { InitializeCriticalSection(&m_section); }
    CCritSec(const CCritSec &) = delete;
    CCritSec &operator=(const CCritSec &) = delete;
    virtual ~CCritSec() { DeleteCriticalSection(&m_section); }

    void Lock() { EnterCriticalSection(&m_section); }
    // True when the calling thread now holds the lock.
    bool TryLock() { return TryEnterCriticalSection(&m_section) != FALSE; }
    void Unlock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

// Scoped lock over a CCritSec: taken when built, released when destroyed.
class CAutoLock {
public:
    explicit CAutoLock(CCritSec *lock) : m_lock(lock) { m_lock->Lock(); }
    CAutoLock(const CAutoLock &) = delete;
    CAutoLock &operator=(const CAutoLock &) = delete;
    ~CAutoLock() { m_lock->Unlock(); }

private:
    CCritSec *m_lock;
};

} // namespace DirectShowBase
