#include "Wexel/Core/System/Sync/OwnWait.h"

#include <thread>
#include <utility>

namespace Wexel::System {

namespace {

thread_local std::chrono::steady_clock::duration t_ownWaits{};
thread_local COwnWaitObserver *t_observer = nullptr;

} // namespace

void WaitOwnTime(std::chrono::milliseconds length) {
    if (t_observer)
        t_observer->m_onWait();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(length);
    t_ownWaits += std::chrono::steady_clock::now() - start;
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
