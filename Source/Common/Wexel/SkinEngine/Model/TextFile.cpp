/*
 * Loads small text files whole into memory, handing the buffer over only after a complete read,
 * and tells whether a text stands in single quotes.
 */
#include "Wexel/SkinEngine/Model/TextFile.h"

#include "Wexel/Core/Containers/DocumentPath.h"
#include "Wexel/Core/System/MessageLog.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace Wexel::AppEngine {

namespace {

// Scripts are small; a larger "file" (or a folder, whose size some systems report as huge) is
// refused rather than read into memory.
const long kMaxTextFileSize = 16L * 1024 * 1024;

// Gives false with or without a log, so that a caller can report a failure and return in one
// statement.
bool FailTextFile(Core::IMessageLog *log, const char *what, const char *path) {
    if (log)
        log->AddMessage(Core::IMessageLog::kError, (std::string(what) + " '" + path + "'").c_str(), 0);
    return false;
}

} // namespace

bool LoadTextFile(const char *path, char **text, Core::IMessageLog *log) {
    *text = nullptr;
    const char *shown = path ? path : "";
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(CoreUtilities::ToNativePath(shown).c_str(), "rb"),
                                                          &std::fclose);
    if (!file)
        return FailTextFile(log, "Failed to open file", shown);
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return FailTextFile(log, "Failed to load file", shown);
    const long size = std::ftell(file.get());
    // A failed ftell gives -1 and is refused here, before the size is used for the allocation; a
    // file of exactly 16 MB still passes.
    if (size < 0 || size > kMaxTextFileSize || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return FailTextFile(log, "Failed to load file", shown);
    if (size == 0)
        return true;
    std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(size) + 1]);
    // The file is open in binary mode, so the count read must equal the size measured. A file that
    // shrank in between fails here, and the buffer is freed on return.
    if (std::fread(buffer.get(), 1, static_cast<std::size_t>(size), file.get()) != static_cast<std::size_t>(size))
        return FailTextFile(log, "Failed to load file", shown);
    buffer[static_cast<std::size_t>(size)] = 0;
    *text = buffer.release();
    return true;
}

bool IsQuotedLiteral(const char *text) {
    // Null counts as length 0. A lone quote has length 1 and fails, because it cannot both open
    // and close the text; two quotes with nothing between them pass.
    const std::size_t length = text ? std::strlen(text) : 0;
    return length > 1 && text[0] == '\'' && text[length - 1] == '\'';
}

} // namespace Wexel::AppEngine
