#pragma once

#include <string>

namespace WineSupervisor {

// Reads the whole file into text; false when it cannot be opened or a read fails. A file of
// /proc whose process ended meanwhile fails its read (ESRCH), which a stream would throw for.
bool ReadWholeFile(const std::string &path, std::string *text);

} // namespace WineSupervisor
