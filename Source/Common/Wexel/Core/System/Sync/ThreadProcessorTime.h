#pragma once

#include <chrono>

namespace Wexel::System {

// The processor time the calling thread has taken so far: what its own work costs, which a dialog
// held open (the thread waits in its message loop) or a busy machine (other programs take the
// processor) does not add to. Its steps may be coarse (10 ms under Windows), and reading it may
// cost tens of microseconds under Wine: read it seldom.
std::chrono::nanoseconds ThreadProcessorTime();

} // namespace Wexel::System
