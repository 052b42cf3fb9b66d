/*
 * Sleeps the calling thread and adds up, per thread, the lengths asked for. A wait is first
 * checked against the innermost limit, then told to the innermost observer, then slept. Limits and
 * observers restore their predecessor, so they must end in reverse order.
 */
#include "Wexel/Core/System/Sync/OwnWait.h"

#include <thread>
#include <utility>

namespace Wexel::System {

namespace {

thread_local std::chrono::steady_clock::duration t_ownWaits{};
thread_local COwnWaitLimit *t_ownWaitLimit = nullptr;
thread_local COwnWaitObserver *t_observer = nullptr;

} // namespace

COwnWaitLimit::COwnWaitLimit(Left left) : m_left(std::move(left)), m_previous(t_ownWaitLimit) {
    t_ownWaitLimit = this;
}

COwnWaitLimit::~COwnWaitLimit() {
    t_ownWaitLimit = m_previous;
}

bool WaitOwnTime(std::chrono::milliseconds length) {
    // With 50 ms left, a wait of 50 ms still runs.
    if (t_ownWaitLimit && t_ownWaitLimit->m_left() < length)
        return false;
    if (t_observer)
        t_observer->m_onWait();
    std::this_thread::sleep_for(length);
    t_ownWaits += length;
    return true;
}

std::chrono::steady_clock::duration OwnWaitTime() {
    return t_ownWaits;
}

COwnWaitObserver::COwnWaitObserver(std::function<void()> onWait) : m_onWait(std::move(onWait)), m_previous(t_observer) {
    t_observer = this;
}

COwnWaitObserver::~COwnWaitObserver() {
    t_observer = m_previous;
}

} // namespace Wexel::System
