#pragma once

namespace Wexel {
namespace System {

// The framework is built only as 64-bit code, so the system under it is 64-bit.
bool IsSystem64Bit();
bool IsWindows7OrLater();

} // namespace System
} // namespace Wexel
