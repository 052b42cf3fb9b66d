/*
 * Manages an owned byte array in which a null pointer and size 0 always go together, so replacing,
 * copying and comparing can treat emptiness as a single state.
 */
#include "Wexel/Core/Serialization/DataObjects/ValueBytes.h"

namespace Wexel::Serialization {

CValueBytes::CValueBytes(std::size_t size) : m_data(size != 0 ? new unsigned char[size] : nullptr), m_size(size) {}

void CValueBytes::Free() {
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
}

void CValueBytes::Assign(const void *data, std::size_t size) {
    Free();
    if (data && size != 0) {
        m_data = new unsigned char[size];
        std::memcpy(m_data, data, size);
        m_size = size;
    }
}

void CValueBytes::Adopt(unsigned char *data, std::size_t size) {
    Free();
    if (data && size != 0) {
        m_data = data;
        m_size = size;
    } else {
        // A non-null array of size 0 has also been handed over, so it is deleted here instead of
        // being kept.
        delete[] data;
    }
}

void CValueBytes::CopyOut(void **newData, std::size_t *size) const {
    unsigned char *copy = nullptr;
    if (m_data) {
        copy = new unsigned char[m_size];
        std::memcpy(copy, m_data, m_size);
    }
    *newData = copy;
    *size = m_data ? m_size : 0;
}

bool CValueBytes::CopyInto(void *buffer, std::size_t *size) const {
    const std::size_t held = m_data ? m_size : 0;
    if (buffer && held != 0) {
        // With 10 bytes held and *size at 4, *size becomes 10 and the buffer stays as it was.
        if (*size < held) {
            *size = held;
            return false;
        }
        std::memcpy(buffer, m_data, held);
    }
    *size = held;
    return true;
}

bool CValueBytes::Equals(const void *data, std::size_t size) const {
    const std::size_t held = m_data ? m_size : 0;
    const std::size_t given = data ? size : 0;
    // Checking for 0 first keeps null pointers away from memcmp.
    return held == given && (held == 0 || std::memcmp(m_data, data, held) == 0);
}

bool CValueBytes::EqualsText(const char *text) const {
    if (!m_data || !text)
        return !m_data && !text;
    // Relies on the held bytes including a terminator.
    return std::strcmp(reinterpret_cast<const char *>(m_data), text) == 0;
}

} // namespace Wexel::Serialization
