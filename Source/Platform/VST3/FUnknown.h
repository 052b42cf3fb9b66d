#pragma once

#include "Platform/VST3/Types.h"

#include <cstring>
#include <utility>

namespace Steinberg {

// An interface identifier as the published interface writes it, four 32-bit words, kept in the
// byte order of Windows: the GUID layout (first word little-endian, then the two halves of the
// second word little-endian each, then the last two words big-endian).
struct InterfaceID {
    char bytes[16];

    constexpr InterfaceID(uint32 w1, uint32 w2, uint32 w3, uint32 w4)
        : bytes{Byte(w1, 0),  Byte(w1, 8),  Byte(w1, 16), Byte(w1, 24), Byte(w2, 16), Byte(w2, 24),
                Byte(w2, 0),  Byte(w2, 8),  Byte(w3, 24), Byte(w3, 16), Byte(w3, 8),  Byte(w3, 0),
                Byte(w4, 24), Byte(w4, 16), Byte(w4, 8),  Byte(w4, 0)} {}

    // True when the 16 bytes at id are this identifier (a null id is none).
    bool Equals(const char *id) const { return id && std::memcmp(bytes, id, sizeof bytes) == 0; }

private:
    static constexpr char Byte(uint32 word, int shift) { return static_cast<char>((word >> shift) & 0xFF); }
};

// Every interface derives from it: reference counting and interface queries, as in COM. No
// interface declares a destructor (it would add table slots).
class FUnknown {
public:
    virtual tresult PLUGIN_API queryInterface(const TUID iid, void **obj) = 0;
    virtual uint32 PLUGIN_API addRef() = 0;
    virtual uint32 PLUGIN_API release() = 0;

    static constexpr InterfaceID iid{0x00000000, 0x00000000, 0xC0000000, 0x00000046};
};

// Asks an object for an interface; null when it has none. The result holds a reference.
template <class I> I *QueryInterface(FUnknown *object) {
    void *result = nullptr;
    if (!object || object->queryInterface(I::iid.bytes, &result) != kResultOk)
        return nullptr;
    return static_cast<I *>(result);
}

// Holds one reference to an interface and releases it when it goes.
template <class I> class IPtr {
public:
    IPtr() = default;
    // Adopts the reference the caller holds.
    explicit IPtr(I *object) : m_object(object) {}
    IPtr(const IPtr &other) : m_object(other.m_object) {
        if (m_object)
            m_object->addRef();
    }
    IPtr &operator=(const IPtr &other) {
        IPtr copy(other);
        std::swap(m_object, copy.m_object);
        return *this;
    }
    ~IPtr() { Reset(); }

    void Reset() {
        if (m_object)
            m_object->release();
        m_object = nullptr;
    }
    // Hands the reference to the caller.
    I *Detach() {
        I *object = m_object;
        m_object = nullptr;
        return object;
    }
    I *Get() const { return m_object; }
    I *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    I *m_object = nullptr;
};

} // namespace Steinberg
