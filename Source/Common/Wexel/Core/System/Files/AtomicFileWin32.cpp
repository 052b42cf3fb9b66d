#include "Wexel/Core/System/Files/AtomicFile.h"

#include <windows.h>

#include <io.h>

namespace Wexel::System::AtomicFilePlatform {

unsigned long CurrentProcessId() {
    return GetCurrentProcessId();
}

bool SyncToDisk(std::FILE *file) {
    return _commit(_fileno(file)) == 0;
}

// MoveFileEx replaces an existing target in one step on the same volume (the temporary file lies
// beside it), where the C library's rename refuses an existing target.
bool ReplaceTarget(const char *source, const char *target) {
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace Wexel::System::AtomicFilePlatform
