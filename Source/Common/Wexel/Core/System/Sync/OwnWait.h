#pragma once

#include <chrono>
#include <functional>

namespace Wexel::System {

// A wait of the project's own code (a save that waits for a reader of its file to let go): the
// thread is held by the work it does, though it takes no processor time. Who judges a thread's
// work by its processor time (a script's budgets) adds this time to it.
void WaitOwnTime(std::chrono::milliseconds length);

// The wall time the calling thread has spent in WaitOwnTime so far.
std::chrono::steady_clock::duration OwnWaitTime();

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
    friend void WaitOwnTime(std::chrono::milliseconds length);

    std::function<void()> m_onWait;
    COwnWaitObserver *m_previous;
};

} // namespace Wexel::System
