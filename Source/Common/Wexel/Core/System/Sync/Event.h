#pragma once

namespace Wexel {
namespace System {

// The Win32 event handle behind both kinds of event: waiting and setting.
class CEventHandle {
public:
    CEventHandle(const CEventHandle &) = delete;
    CEventHandle &operator=(const CEventHandle &) = delete;

    // Waits up to timeout milliseconds (negative: without limit). False only when the wait
    // itself fails: a time-out also gives true.
    bool Wait(int timeout) const;
    // Like Wait, but tells a signal (true) from a time-out or a failure (false).
    bool WaitSignaled(int timeout) const;
    bool Set();

protected:
    CEventHandle(bool manualReset, bool initialState);
    ~CEventHandle();

    void *m_handle;
};

// A manual-reset Win32 event: stays set until Reset.
class CEvent : public CEventHandle {
public:
    explicit CEvent(bool initialState = false) : CEventHandle(true, initialState) {}
    virtual ~CEvent() = default;

    bool Reset();
};

// An auto-reset Win32 event: each Set releases one wait.
class CWaitableEvent : public CEventHandle {
public:
    explicit CWaitableEvent(bool initialState = false) : CEventHandle(false, initialState) {}
    virtual ~CWaitableEvent() = default;
};

} // namespace System
} // namespace Wexel
