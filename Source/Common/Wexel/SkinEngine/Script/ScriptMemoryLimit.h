#pragma once

#include <cstddef>

namespace Wexel::AngelScriptEngine {

// The storage of script arrays, counted for the whole process: an allocation that would take the
// total past the limit is refused, and the script that asked gets the exception "Out of memory",
// so that a script cannot take the host's memory. Installed once, by the first engine.
constexpr std::size_t kScriptArrayMemoryLimit = std::size_t(256) << 20;

void InstallScriptArrayMemoryLimit();
// The bytes that script arrays hold now.
std::size_t GetScriptArrayBytes();

} // namespace Wexel::AngelScriptEngine
