/*
 * Serves an istream straight from the caller's bytes: the whole range is the get area from the
 * start, so reads need no refill and a seek only moves the get pointer.
 */
#include "QuarvexHost/MemoryInput.h"

namespace QuarvexHost {

CMemoryInput::CBuffer::CBuffer(const uint8_t *bytes, size_t size) {
    // The stream only reads: the buffer's pointers are not const by the library's design alone.
    char *begin = const_cast<char *>(reinterpret_cast<const char *>(bytes));
    setg(begin, begin, begin + size);
}

CMemoryInput::CBuffer::pos_type CMemoryInput::CBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                               std::ios_base::openmode which) {
    if (!(which & std::ios_base::in)) {
        return pos_type(off_type(-1));
    }
    // With 100 bytes, offset -8 from the end gives 100 - 8 = 92.
    const off_type base = direction == std::ios_base::beg   ? 0
                          : direction == std::ios_base::cur ? gptr() - eback()
                                                            : egptr() - eback();
    const off_type target = base + offset;
    // A target equal to the size is allowed: it is the end position, where the next read meets end
    // of file.
    if (target < 0 || target > egptr() - eback()) {
        return pos_type(off_type(-1));
    }
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

CMemoryInput::CBuffer::pos_type CMemoryInput::CBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

// The base is built before m_buffer exists, so it starts with no buffer, which sets badbit; rdbuf
// then attaches the buffer and clears that state.
CMemoryInput::CMemoryInput(const uint8_t *bytes, size_t size) : std::istream(nullptr), m_buffer(bytes, size) {
    rdbuf(&m_buffer);
}

} // namespace QuarvexHost
