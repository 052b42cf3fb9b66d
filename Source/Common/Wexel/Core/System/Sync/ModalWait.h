#pragma once

#include <chrono>
#include <cstdint>

namespace Wexel::System {

// The wall time a thread spends in modal loops that wait for the user (a message box, a file or
// folder dialog, a popup menu), and the processor time the loop takes meanwhile: the user's time and
// the dialog's work, not the thread's work. Who opens such a loop marks it with a scope; who judges
// how long a thread held on to its work or how much work it did (a script's backstop and budget)
// leaves these out. Nested scopes count once. Work that runs inside the loop meanwhile (a script run
// by a timer) marks itself with a CModalWaitPause: its time is the thread's, and a dialog it opens
// is a wait of its own.
class CModalWaitScope {
public:
    CModalWaitScope();
    CModalWaitScope(const CModalWaitScope &) = delete;
    CModalWaitScope &operator=(const CModalWaitScope &) = delete;
    ~CModalWaitScope();

    // False when the thread's CModalWaitLimit or CUnaskedWaitLimit refused this wait: its dialog is
    // not shown.
    bool IsAllowed() const { return m_allowed; }

private:
    bool m_allowed = true;
    bool m_wasWaiting;
};

// Work inside a modal loop that is not waiting for the user (a run nested in a dialog's loop).
class CModalWaitPause {
public:
    CModalWaitPause();
    CModalWaitPause(const CModalWaitPause &) = delete;
    CModalWaitPause &operator=(const CModalWaitPause &) = delete;
    ~CModalWaitPause();

private:
    bool m_wasWaiting;
};

// The waits for the user that the work inside the scope may open: a script run may ask the user a
// few times, not box after box in a loop. Past it, a wait's scope is refused. Waits nested in a
// wait (a dialog's own menus) are part of it and not counted. Scopes nest: the innermost decides.
class CModalWaitLimit {
public:
    explicit CModalWaitLimit(int waits);
    CModalWaitLimit(const CModalWaitLimit &) = delete;
    CModalWaitLimit &operator=(const CModalWaitLimit &) = delete;
    ~CModalWaitLimit();

    // Whether a wait was refused.
    bool IsPassed() const { return m_passed; }

private:
    friend class CModalWaitScope;

    const int m_waits;
    int m_opened = 0;
    bool m_passed = false;
    CModalWaitLimit *m_previous;
};

// The waits for the user that one source of work (a skin's scripts) may open that no gesture of the
// user asked for (System::IsUserGestureInProgress): a few, then none until the user's next gesture,
// as browsers do with pop-ups, so that a timer cannot show box after box without end, each of its
// runs being new. A wait a gesture asked for is not counted and always allowed (by this limit). It
// lives as long as its source; a scope makes it the thread's while the source works. Scopes nest:
// the innermost decides.
class CUnaskedWaitLimit {
public:
    explicit CUnaskedWaitLimit(int waits) : m_waits(waits) {}
    CUnaskedWaitLimit(const CUnaskedWaitLimit &) = delete;
    CUnaskedWaitLimit &operator=(const CUnaskedWaitLimit &) = delete;

    int GetWaits() const { return m_waits; }
    // The waits refused since the last call, for the source's log.
    int TakeRefused();
    // Whether a scope makes it the calling thread's now (the innermost).
    bool IsCurrent() const;

    class CScope {
    public:
        explicit CScope(CUnaskedWaitLimit &limit);
        CScope(const CScope &) = delete;
        CScope &operator=(const CScope &) = delete;
        ~CScope();

    private:
        CUnaskedWaitLimit *m_previous;
    };

private:
    friend class CModalWaitScope;

    // Whether a wait may open now; counts it when it is unasked.
    bool Admit();

    const int m_waits;
    int m_opened = 0;
    int m_refused = 0;
    // The user's gestures begun when the waits were last counted from none.
    std::uint64_t m_gestures = 0;
};

// The wall time the calling thread has spent in modal waits so far, the one in progress included.
std::chrono::steady_clock::duration ModalWaitTime();

// The processor time the calling thread has taken in modal waits so far, the one in progress
// included: the dialog's own work (its painting, its messages, the host's timers in its loop), not
// that of the work paused inside it.
std::chrono::nanoseconds ModalWaitWork();

} // namespace Wexel::System
