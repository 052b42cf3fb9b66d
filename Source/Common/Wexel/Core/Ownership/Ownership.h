#pragma once

#include "Wexel/Core/Ownership/Destroy.h"

#include <cstdint>

namespace Wexel {
namespace Core {

// Holds an object that may or may not belong to the holder; only ownership 1 means owned.
template <class T> class TOwnership : public virtual IVoid {
public:
    TOwnership() = default;
    explicit TOwnership(T *object, int32_t ownership = 1) : m_object(object), m_ownership(ownership) {}
    TOwnership(const TOwnership &) = delete;
    TOwnership &operator=(const TOwnership &) = delete;
    ~TOwnership() override {
        if (m_ownership == 1)
            delete m_object;
        m_object = nullptr;
        m_ownership = 1;
    }

    // Deletes the current object when owned and different from the new one, then holds the new one.
    void Set(T *object, int32_t ownership) {
        if (m_ownership == 1 && m_object && m_object != object)
            delete m_object;
        m_object = object;
        m_ownership = ownership;
    }
    // Hands the object to the caller; the holder is left empty and no longer owns anything.
    T *Detach() {
        T *object = m_object;
        m_object = nullptr;
        m_ownership = 0;
        return object;
    }

    T *Get() const { return m_object; }
    T *operator->() const { return m_object; }
    T &operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    int32_t GetOwnership() const { return m_ownership; }
    bool IsOwner() const { return m_ownership == 1; }

    const void *GetVoid() const override { return m_object; }
    void *GetVoid() override { return const_cast<void *>(static_cast<const void *>(m_object)); }

protected:
    T *m_object = nullptr;
    int32_t m_ownership = 0;
};

// An ownership holder whose copy clones the held object and owns the clone.
template <class T> class TOwnershipWithClone : public TOwnership<T> {
public:
    TOwnershipWithClone() = default;
    explicit TOwnershipWithClone(T *object, int32_t ownership = 1) : TOwnership<T>(object, ownership) {}
    TOwnershipWithClone(const TOwnershipWithClone &other) : TOwnership<T>(CloneOf(other.m_object), 1) {}
    TOwnershipWithClone &operator=(const TOwnershipWithClone &other) {
        if (this != &other)
            this->Set(CloneOf(other.m_object), 1);
        return *this;
    }

private:
    static T *CloneOf(const T *object) { return object ? object->Clone() : nullptr; }
};

} // namespace Core
} // namespace Wexel
