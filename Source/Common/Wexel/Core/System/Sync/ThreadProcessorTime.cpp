#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"

#include <time.h>

namespace Wexel::System {

// POSIX's thread clock; cross-built, the threads library of mingw-w64 answers it from the
// thread's kernel and user times.
std::chrono::nanoseconds ThreadProcessorTime() {
    timespec time{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time) != 0)
        return std::chrono::nanoseconds::zero();
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

} // namespace Wexel::System
