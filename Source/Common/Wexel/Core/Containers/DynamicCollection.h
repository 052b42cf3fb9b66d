#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/Vector.h"

namespace Wexel {
namespace CoreUtilities {

// Objects of class C held by value in a growable vector and seen as a vector of interface I.
// References handed out by GetAt stay valid until the collection is resized.
template <class C, class I, class Vector = Containers::IVector<I>, class Storage = Core::TDynamicVector<C>>
class TDynamicCollection : public virtual Vector {
public:
    TDynamicCollection() = default;
    explicit TDynamicCollection(int count) { m_items.SetSize(count, false); }
    // Element i takes source element i through its CopyFrom.
    explicit TDynamicCollection(const Containers::IConstVector<I> &source) {
        const int count = source.GetCount();
        m_items.SetSize(count, false);
        for (int i = 0; i < count; ++i)
            m_items[i].CopyFrom(source.GetAt(i));
    }
    TDynamicCollection(const TDynamicCollection &other) : Vector(), m_items(other.m_items) {}
    // Takes the other's count (storage may shrink), then assigns every element.
    TDynamicCollection &operator=(const TDynamicCollection &other) {
        if (this != &other)
            m_items = other.m_items;
        return *this;
    }

    int GetCount() const override { return m_items.GetCount(); }
    const I &GetAt(int index) const override { return m_items[index]; }
    I &GetAt(int index) override { return m_items[index]; }

    // Elements below the new count are kept; new ones are default-constructed.
    void SetSize(int count, bool allowShrink) { m_items.SetSize(count, allowShrink); }
    C &operator[](int index) { return m_items[index]; }
    const C &operator[](int index) const { return m_items[index]; }
    Storage &GetVector() { return m_items; }
    const Storage &GetVector() const { return m_items; }

private:
    Storage m_items;
};

} // namespace CoreUtilities
} // namespace Wexel
