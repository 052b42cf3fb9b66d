#pragma once

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AppEngine {

// Reads the whole file (a document path) into a new zero-terminated buffer that the caller frees
// with delete[]; an empty file gives true and no buffer. A file that cannot be opened or read is
// reported to the log ("Failed to open file '<path>'" / "Failed to load file '<path>'") and gives
// false; so does a file above 16 MB.
bool LoadTextFile(const char *path, char **text, Core::IMessageLog *log);

// True for a text of two characters or more that starts and ends with a single quote.
bool IsQuotedLiteral(const char *text);

} // namespace Wexel::AppEngine
