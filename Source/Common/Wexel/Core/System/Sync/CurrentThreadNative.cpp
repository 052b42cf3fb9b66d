/*
 * Numbers threads from 1 in the order in which they first ask.
 */
#include "Wexel/Core/System/Sync/CurrentThread.h"

#include <atomic>

namespace Wexel::System {

std::uint32_t GetCurrentThreadID() {
    static std::atomic<std::uint32_t> next{1};
    thread_local const std::uint32_t id = next.fetch_add(1);
    return id;
}

} // namespace Wexel::System
