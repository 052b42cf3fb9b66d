#pragma once

#include <cstdint>

namespace Wexel::System {

// The calling thread's identifier, never 0: the system's thread identifier in the Windows build
// (the system library's), a number of the process's own in the native build of the portable
// libraries, which has no system library.
std::uint32_t GetCurrentThreadID();

} // namespace Wexel::System
