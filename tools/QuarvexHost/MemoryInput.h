#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>

namespace QuarvexHost {

// A seekable input stream over bytes that stay where they are: reading a file's header this way
// copies nothing. The bytes must outlive the stream and stay unchanged while it reads them.
class CMemoryInput : public std::istream {
public:
    CMemoryInput(const uint8_t *bytes, size_t size);
    CMemoryInput(const CMemoryInput &) = delete;
    CMemoryInput &operator=(const CMemoryInput &) = delete;

private:
    class CBuffer : public std::streambuf {
    public:
        CBuffer(const uint8_t *bytes, size_t size);

    protected:
        pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
        pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    };

    CBuffer m_buffer;
};

} // namespace QuarvexHost
