#include "Platform/VST3/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Steinberg {

namespace {

// A stream in memory never grows beyond what a 32-bit count of one call can still read back.
constexpr int64 MaxMemoryStreamSize = std::numeric_limits<int32>::max();

} // namespace

MemoryStream::MemoryStream(const void *data, int64 size) {
    if (data && size > 0 && size <= MaxMemoryStreamSize)
        m_data.assign(static_cast<const char *>(data), static_cast<const char *>(data) + size);
}

tresult PLUGIN_API MemoryStream::read(void *buffer, int32 numBytes, int32 *numBytesRead) {
    if (numBytesRead)
        *numBytesRead = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    const int64 available = std::max<int64>(0, GetSize() - m_position);
    const int32 count = static_cast<int32>(std::min<int64>(numBytes, available));
    if (count > 0)
        std::memcpy(buffer, m_data.data() + m_position, static_cast<size_t>(count));
    m_position += count;
    if (numBytesRead)
        *numBytesRead = count;
    // A read that reaches the end succeeds with what it could read: plug-ins read their states in
    // fixed-size requests and take the short count of the last one.
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void *buffer, int32 numBytes, int32 *numBytesWritten) {
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    if (m_position + numBytes > MaxMemoryStreamSize)
        return kOutOfMemory;
    if (m_position + numBytes > GetSize())
        m_data.resize(static_cast<size_t>(m_position + numBytes));
    if (numBytes > 0)
        std::memcpy(m_data.data() + m_position, buffer, static_cast<size_t>(numBytes));
    m_position += numBytes;
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64 *result) {
    int64 base = 0;
    switch (mode) {
    case kIBSeekSet:
        break;
    case kIBSeekCur:
        base = m_position;
        break;
    case kIBSeekEnd:
        base = GetSize();
        break;
    default:
        return kInvalidArgument;
    }
    if (pos < -base || pos > GetSize() - base)
        return kInvalidArgument;
    m_position = base + pos;
    if (result)
        *result = m_position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64 *pos) {
    if (!pos)
        return kInvalidArgument;
    *pos = m_position;
    return kResultOk;
}

} // namespace Steinberg
