#pragma once

#include <chrono>

namespace Wexel::System {

// A wait of the project's own code (a save that waits for a reader of its file to let go): the
// thread is held by the work it does, though it takes no processor time. Who judges a thread's
// work by its processor time (a script's budgets) adds this time to it.
void WaitOwnTime(std::chrono::milliseconds length);

// The wall time the calling thread has spent in WaitOwnTime so far.
std::chrono::steady_clock::duration OwnWaitTime();

} // namespace Wexel::System
