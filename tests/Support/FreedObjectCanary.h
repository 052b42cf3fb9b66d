#pragma once
// Storage for one object that a test destroys the way a callback would delete it, then fills with
// a pattern: code that still reads the object afterwards trips over the pattern, and code that
// still writes to it leaves a mark that IsUntouched reports.

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace WexelTest {

template <class T> class TFreedObjectCanary {
public:
    static constexpr unsigned char Pattern = 0xDD;

    TFreedObjectCanary() = default;
    TFreedObjectCanary(const TFreedObjectCanary &) = delete;
    TFreedObjectCanary &operator=(const TFreedObjectCanary &) = delete;
    ~TFreedObjectCanary() {
        if (m_object && !m_destroyed)
            m_object->~T();
    }

    template <class... Args> T &Make(Args &&...args) {
        m_object = new (m_storage) T(std::forward<Args>(args)...);
        return *m_object;
    }
    T &Get() { return *m_object; }

    // Runs the object's teardown and fills its memory with the pattern.
    void Destroy() {
        m_object->~T();
        std::memset(m_storage, Pattern, sizeof m_storage);
        m_destroyed = true;
    }
    bool IsDestroyed() const { return m_destroyed; }

    // True when nothing wrote to the object's memory since it was destroyed.
    bool IsUntouched() const {
        for (std::size_t i = 0; i < sizeof m_storage; ++i)
            if (m_storage[i] != Pattern)
                return false;
        return true;
    }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
    T *m_object = nullptr;
    std::atomic<bool> m_destroyed{false};
};

} // namespace WexelTest
