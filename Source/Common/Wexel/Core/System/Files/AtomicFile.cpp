#include "Wexel/Core/System/Files/AtomicFile.h"

#include <atomic>
#include <string>

namespace Wexel::System {

namespace {

// A name beside the target that no other write uses: the process and a count within it.
std::string TemporaryNameBeside(const char *path) {
    static std::atomic<unsigned long> count{0};
    return std::string(path) + "." + std::to_string(AtomicFilePlatform::CurrentProcessId()) + "-" +
           std::to_string(++count) + ".tmp";
}

} // namespace

bool WriteFileAtomically(const char *path, const std::function<bool(std::FILE *)> &write, bool text) {
    if (!path || !*path)
        return false;
    const std::string temporary = TemporaryNameBeside(path);
    std::FILE *file = std::fopen(temporary.c_str(), text ? "w" : "wb");
    if (!file)
        return false;
    bool written = write && write(file);
    // Buffered data reaches the file only now: a full disk shows here at the latest.
    written = std::fflush(file) == 0 && std::ferror(file) == 0 && written;
    written = written && AtomicFilePlatform::SyncToDisk(file);
    written = std::fclose(file) == 0 && written;
    if (written && AtomicFilePlatform::ReplaceTarget(temporary.c_str(), path))
        return true;
    std::remove(temporary.c_str());
    return false;
}

} // namespace Wexel::System
