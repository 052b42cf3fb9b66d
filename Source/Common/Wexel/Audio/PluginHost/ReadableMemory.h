#pragma once

#include <cstddef>

namespace Wexel::Audio::PluginHost {

// True when every byte of the range lies in committed memory of this process that may be read
// without a fault (no guard page, no page without access); an empty range is readable. What a
// hosted plug-in hands over as its data is checked with this before it is copied.
bool IsReadableMemory(const void *data, std::size_t size);

} // namespace Wexel::Audio::PluginHost
