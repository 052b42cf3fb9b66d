#pragma once

#include "Platform/VST3/Stream.h"
#include "Platform/VST3/UnknownImpl.h"

#include <vector>

namespace Steinberg {

// A growable stream in memory, for states handed between a component, its controller and the
// host's files. A read stops at the end and succeeds with the bytes it read (0 once at the end); a
// seek outside 0 to the size is refused.
class MemoryStream : public TUnknownImpl<IBStream> {
public:
    MemoryStream() = default;
    // Starts with a copy of the bytes, at position 0.
    MemoryStream(const void *data, int64 size);

    tresult PLUGIN_API read(void *buffer, int32 numBytes, int32 *numBytesRead) override;
    tresult PLUGIN_API write(void *buffer, int32 numBytes, int32 *numBytesWritten) override;
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64 *result) override;
    tresult PLUGIN_API tell(int64 *pos) override;

    const char *GetData() const { return m_data.data(); }
    int64 GetSize() const { return static_cast<int64>(m_data.size()); }

private:
    std::vector<char> m_data;
    int64 m_position = 0;
};

} // namespace Steinberg
