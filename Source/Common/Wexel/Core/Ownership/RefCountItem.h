#pragma once

#include "Wexel/Core/Containers/CharString.h"
#include "Wexel/Core/Ownership/OwnedPtr.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace Wexel {
namespace Core {

// A value shared by several holders; the last Release deletes the item and its value.
template <class T> class IRefCountItem {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual uint32_t GetRefCount() const = 0;
    virtual T GetValue() const = 0;
    // Further access forms; each gives the same as GetValue.
    virtual T Get() const = 0;
    virtual T operator*() const = 0;

protected:
    virtual ~IRefCountItem() = default;
};

// How an item reads its value out of its holder.
inline const char *GetHeldValue(const CCharString &holder) {
    return holder.GetCString();
}
template <class I> I &GetHeldValue(const OwnedPtr<I> &holder) {
    return *holder;
}

// A reference-counted item over a count of type Count (a plain or an atomic 32-bit integer).
// Arguments of the constructor build the holder: a text or (array, takeOwnership) for CCharString,
// an object to clone (reference) or to adopt (pointer) for OwnedPtr.
template <class T, class Holder, class Count> class TRefCountItemBase : public IRefCountItem<T> {
public:
    template <class... Args> explicit TRefCountItemBase(Args &&...args) : m_holder(std::forward<Args>(args)...) {}

    void AddRef() override { ++m_count; }
    void Release() override {
        if (--m_count == 0)
            delete this;
    }
    uint32_t GetRefCount() const override { return static_cast<uint32_t>(m_count); }
    T GetValue() const override { return GetHeldValue(m_holder); }
    T Get() const override { return GetHeldValue(m_holder); }
    T operator*() const override { return GetHeldValue(m_holder); }

    const Holder &GetHolder() const { return m_holder; }

protected:
    ~TRefCountItemBase() override = default;

private:
    Count m_count{1};
    Holder m_holder;
};

// Reference-counted item with a plain count: one thread at a time.
template <class T, class Holder> class RefCountItem : public TRefCountItemBase<T, Holder, int32_t> {
public:
    using TRefCountItemBase<T, Holder, int32_t>::TRefCountItemBase;

protected:
    ~RefCountItem() override = default;
};

// Reference-counted item with an atomic count, shared between threads; the thread whose
// Release brings the count to 0 deletes it.
template <class T, class Holder> class MTRefCountItem : public TRefCountItemBase<T, Holder, std::atomic<int32_t>> {
public:
    using TRefCountItemBase<T, Holder, std::atomic<int32_t>>::TRefCountItemBase;

protected:
    ~MTRefCountItem() override = default;
};

// A counted reference to an item: copying adds a reference, replacing or destroying drops one.
template <class T> class RefCountItemPtr {
public:
    RefCountItemPtr() = default;
    // Takes a reference of its own on the item (the creator still releases its first reference).
    explicit RefCountItemPtr(IRefCountItem<T> *item) : m_item(item) {
        if (m_item)
            m_item->AddRef();
    }
    RefCountItemPtr(const RefCountItemPtr &other) : RefCountItemPtr(other.m_item) {}
    RefCountItemPtr &operator=(const RefCountItemPtr &other) {
        Set(other.m_item);
        return *this;
    }
    ~RefCountItemPtr() {
        if (m_item)
            m_item->Release();
    }

    void Set(IRefCountItem<T> *item) {
        if (item)
            item->AddRef();
        if (m_item)
            m_item->Release();
        m_item = item;
    }
    IRefCountItem<T> *Get() const { return m_item; }
    IRefCountItem<T> *operator->() const { return m_item; }
    explicit operator bool() const { return m_item != nullptr; }

private:
    IRefCountItem<T> *m_item = nullptr;
};

} // namespace Core
} // namespace Wexel
