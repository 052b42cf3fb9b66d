#include "Wexel/Core/System/Sync/OwnWait.h"

#include <thread>

namespace Wexel::System {

namespace {

thread_local std::chrono::steady_clock::duration t_ownWaits{};

} // namespace

void WaitOwnTime(std::chrono::milliseconds length) {
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(length);
    t_ownWaits += std::chrono::steady_clock::now() - start;
}

std::chrono::steady_clock::duration OwnWaitTime() {
    return t_ownWaits;
}

} // namespace Wexel::System
