/*
 * Answers what system the code runs on, the version coming from GetVersion.
 */
#include "Wexel/Core/System/SystemVersion.h"

#include <windows.h>

namespace Wexel {
namespace System {

bool IsSystem64Bit() {
    return true;
}

bool IsWindows7OrLater() {
    const DWORD version = GetVersion();
    const DWORD major = LOBYTE(LOWORD(version));
    const DWORD minor = HIBYTE(LOWORD(version));
    // Windows 7 is 6.1: 6.0 fails, 6.2 passes.
    return major > 6 || (major == 6 && minor >= 1);
}

} // namespace System
} // namespace Wexel
