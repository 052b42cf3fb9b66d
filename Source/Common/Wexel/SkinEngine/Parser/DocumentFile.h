#pragma once

#include <string>

namespace Wexel::AppEngine {

// The files a document names, opened through the C run-time from their document paths (see
// Core/Containers/DocumentPath.h), natively too.

// The largest file the skin parser reads: a path that names a device or a runaway file gives a
// clear error instead of exhausting memory.
const std::size_t kMaxDocumentFileSize = 64u << 20;

// True for an existing file or folder.
bool DocumentFileExists(const char *path);

enum class EDocumentFileRead { kRead, kMissing, kTooLarge, kUnreadable };
// The file's bytes, at most maxSize of them (kTooLarge beyond, read no further).
EDocumentFileRead ReadDocumentFile(const char *path, std::string &bytes, std::size_t maxSize = kMaxDocumentFileSize);

} // namespace Wexel::AppEngine
