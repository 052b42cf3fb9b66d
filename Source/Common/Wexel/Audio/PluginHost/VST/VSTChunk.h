#pragma once

#include "Platform/VST2/Effect.h"

#include <cstddef>

namespace Wexel::Audio::VSTHost {

// Chunks beyond this size are no plug-in state we can keep.
constexpr std::size_t MaxVSTChunkSize = 256u * 1024 * 1024;

// The plug-in's chunk (get chunk: the bank's, or the current program's), valid until the plug-in is
// called again. The size the plug-in answers is not trusted: a size beyond MaxVSTChunkSize, or a
// range that is not wholly readable memory, is refused with the reason; the data is then null and
// the size 0. A plug-in that answers no data or size 0 has an empty chunk (no reason).
struct CVSTChunk {
    const void *data = nullptr;
    std::size_t size = 0;
    // Why the plug-in's answer was refused, or null.
    const char *fault = nullptr;
};
CVSTChunk GetVSTChunk(VST2::Effect *effect, bool program);

} // namespace Wexel::Audio::VSTHost
