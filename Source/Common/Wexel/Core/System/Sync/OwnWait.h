#pragma once

#include <chrono>
#include <functional>

namespace Wexel::System {

// A wait of the project's own code (a save that waits for a reader of its file to let go): the
// thread is held by the work it does, though it takes no processor time. Who judges a thread's
// work by its processor time (a script's budgets) adds this time to it, and may bound it with a
// COwnWaitLimit. False, without waiting, when the wait would go past the thread's limit: the
// caller gives up as it does when its waits are over.
bool WaitOwnTime(std::chrono::milliseconds length);

// The time the calling thread has waited in WaitOwnTime so far: the lengths it asked for, since a
// busy machine that wakes the thread late takes none of its time.
std::chrono::steady_clock::duration OwnWaitTime();

// What the calling thread's own waits may still take while the scope is open: a script's run
// says what it has left, so that a wait inside it ends before the run's time does and the run is
// not stopped for a wait it never chose. Scopes nest: the innermost decides; outside any, waits
// are not bounded.
class COwnWaitLimit {
public:
    using Left = std::function<std::chrono::steady_clock::duration()>;

    explicit COwnWaitLimit(Left left);
    COwnWaitLimit(const COwnWaitLimit &) = delete;
    COwnWaitLimit &operator=(const COwnWaitLimit &) = delete;
    ~COwnWaitLimit();

private:
    friend bool WaitOwnTime(std::chrono::milliseconds length);

    Left m_left;
    COwnWaitLimit *m_previous;
};

// Called on the calling thread as each of its own waits begins, while it lives: for who stands in
// for what the thread waits for (a test's other program, which lets go of a file or the clipboard
// once the thread waits for it, in place of after a time of its own). The innermost one is called.
class COwnWaitObserver {
public:
    explicit COwnWaitObserver(std::function<void()> onWait);
    COwnWaitObserver(const COwnWaitObserver &) = delete;
    COwnWaitObserver &operator=(const COwnWaitObserver &) = delete;
    ~COwnWaitObserver();

private:
    friend bool WaitOwnTime(std::chrono::milliseconds length);

    std::function<void()> m_onWait;
    COwnWaitObserver *m_previous;
};

} // namespace Wexel::System
