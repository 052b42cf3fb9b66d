#include "Wexel/Core/System/Files/AtomicFile.h"

#include <unistd.h>

namespace Wexel::System::AtomicFilePlatform {

unsigned long CurrentProcessId() {
    return static_cast<unsigned long>(getpid());
}

bool SyncToDisk(std::FILE *file) {
    return fsync(fileno(file)) == 0;
}

bool ReplaceTarget(const char *source, const char *target) {
    return std::rename(source, target) == 0;
}

} // namespace Wexel::System::AtomicFilePlatform
