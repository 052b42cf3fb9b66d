#pragma once

#include <windows.h>

namespace Wexel::System {

// Whether the system removes a file when its last handle closes, however its process ends: a
// failure, TerminateProcess, a crash, or under Wine a SIGKILL (the server closes the handles of a
// process that is gone). The temporary files of writes that appear whole or not at all are marked
// from their creation and unmarked just before they are closed to take their final name, so that a
// process ended in the middle leaves none behind. file: opened with DELETE access. False when the
// system refused, with its reason in GetLastError.
bool SetDeleteOnClose(HANDLE file, bool remove);

} // namespace Wexel::System
