#pragma once

namespace Wexel {
namespace System {

// A manual-reset Win32 event: stays set until Reset.
class CEvent {
public:
    explicit CEvent(bool initialState = false);
    CEvent(const CEvent &) = delete;
    CEvent &operator=(const CEvent &) = delete;
    virtual ~CEvent();

    // Waits up to timeout milliseconds (negative: without limit). False only when the wait
    // itself fails: a time-out also gives true.
    bool Wait(int timeout) const;
    // Like Wait, but tells a signal (true) from a time-out or a failure (false).
    bool WaitSignaled(int timeout) const;
    bool Set();
    bool Reset();

private:
    void *m_handle;
};

// An auto-reset Win32 event: each Set releases one wait.
class CWaitableEvent {
public:
    explicit CWaitableEvent(bool initialState = false);
    CWaitableEvent(const CWaitableEvent &) = delete;
    CWaitableEvent &operator=(const CWaitableEvent &) = delete;
    virtual ~CWaitableEvent();

    bool Wait(int timeout) const;
    bool WaitSignaled(int timeout) const;
    bool Set();

private:
    void *m_handle;
};

} // namespace System
} // namespace Wexel
