#pragma once

#include <cstddef>
#include <cstring>

namespace Wexel::Serialization {

// The owned bytes of one stored value, as the data buffers of the memory and incremental data objects hold
// them: copies in and out, the read into a caller's buffer and the byte-wise comparison. Holding no bytes is
// the empty value; a null source counts as empty whatever size comes with it.
class CValueBytes {
public:
    CValueBytes() = default;
    // Uninitialised bytes of the given count.
    explicit CValueBytes(std::size_t size);
    CValueBytes(const CValueBytes &) = delete;
    CValueBytes &operator=(const CValueBytes &) = delete;
    ~CValueBytes() { Free(); }

    void Free();
    // Replaces the held bytes by a copy of size bytes of data.
    void Assign(const void *data, std::size_t size);
    // Takes an array-new array of size bytes (none for a null array or size 0).
    void Adopt(unsigned char *data, std::size_t size);

    const unsigned char *GetData() const { return m_data; }
    std::size_t GetSize() const { return m_size; }
    bool IsEmpty() const { return m_data == nullptr; }

    // A new array copy of the bytes (null when none are held) and their count.
    void CopyOut(void **newData, std::size_t *size) const;
    // With a null buffer only the count is given. A buffer smaller than the held count gets nothing: *size
    // receives the count needed and the result is false.
    bool CopyInto(void *buffer, std::size_t *size) const;
    bool Equals(const void *data, std::size_t size) const;
    // The held text equals the given one; held bytes never equal a null text, nor held nothing a non-null one.
    bool EqualsText(const char *text) const;

    // The bytes as a value of type T, only when exactly sizeof(T) bytes are held.
    template <typename T> bool Get(T *value) const {
        if (!m_data || m_size != sizeof(T))
            return false;
        std::memcpy(value, m_data, sizeof(T));
        return true;
    }

private:
    unsigned char *m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace Wexel::Serialization
