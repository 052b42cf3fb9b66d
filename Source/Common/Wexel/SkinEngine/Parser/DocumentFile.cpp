/*
 * Tests whether document paths exist and reads their files whole, up to a size limit, leaving the
 * caller's bytes untouched unless the read succeeds.
 */
#include "Wexel/SkinEngine/Parser/DocumentFile.h"

#include "Wexel/Core/Containers/DocumentPath.h"

#include <cstdio>
#include <memory>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace Wexel::AppEngine {

bool DocumentFileExists(const char *path) {
    if (!path || !*path)
        return false;
    const std::string native = CoreUtilities::ToNativePath(path);
#ifdef _WIN32
    return _access(native.c_str(), 0) == 0;
#else
    return access(native.c_str(), F_OK) == 0;
#endif
}

EDocumentFileRead ReadDocumentFile(const char *path, std::string &bytes, std::size_t maxSize) {
    // This also catches a null or empty path, which gives kMissing.
    if (!DocumentFileExists(path))
        return EDocumentFileRead::kMissing;
    const std::string native = CoreUtilities::ToNativePath(path);
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(native.c_str(), "rb"), &std::fclose);
    if (!file)
        return EDocumentFileRead::kUnreadable;
    std::string read;
    char buffer[65536];
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        read.append(buffer, count);
        // The limit is tested on the bytes really read, not on a reported size. With maxSize 10, a
        // file of 10 bytes passes and one of 11 is too large.
        if (read.size() > maxSize)
            return EDocumentFileRead::kTooLarge;
        if (count < sizeof buffer)
            break;
    }
    // A short read means the end of the file or an error; only ferror tells them apart.
    if (std::ferror(file.get()))
        return EDocumentFileRead::kUnreadable;
    bytes.swap(read);
    return EDocumentFileRead::kRead;
}

} // namespace Wexel::AppEngine
