#pragma once

#include <type_traits>

namespace Wexel {
namespace Core {

// Sole owner of one object, the value holder of reference-counted items.
// Built from a pointer it takes the object itself; built from a reference it owns a clone.
template <class T> class OwnedPtr {
public:
    OwnedPtr() = default;
    explicit OwnedPtr(T *object) : m_object(object) {}
    template <class Source, class = std::enable_if_t<!std::is_pointer<Source>::value>>
    explicit OwnedPtr(const Source &value) : m_object(value.Clone()) {}
    OwnedPtr(const OwnedPtr &) = delete;
    OwnedPtr &operator=(const OwnedPtr &) = delete;
    ~OwnedPtr() { delete m_object; }

    void Reset(T *object) {
        if (object != m_object)
            delete m_object;
        m_object = object;
    }
    T *Get() const { return m_object; }
    T &operator*() const { return *m_object; }
    T *operator->() const { return m_object; }

private:
    T *m_object = nullptr;
};

} // namespace Core
} // namespace Wexel
