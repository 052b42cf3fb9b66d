#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/Vector.h"

namespace Wexel {
namespace CoreUtilities {

// Objects of class C, each allocated on its own and owned, seen as a vector of interface I.
// Growing moves pointers only, so an element keeps its address for its whole life; copying the
// collection copies every element.
template <class C, class I> class TOwnedCollection : public virtual Containers::IVector<I> {
public:
    TOwnedCollection() = default;
    TOwnedCollection(const TOwnedCollection &other) { CopyElements(other); }
    TOwnedCollection &operator=(const TOwnedCollection &other) {
        if (this != &other) {
            Clear();
            CopyElements(other);
        }
        return *this;
    }
    ~TOwnedCollection() override { Clear(); }

    int GetCount() const override { return m_items.GetCount(); }
    const I &GetAt(int index) const override { return *m_items[index]; }
    I &GetAt(int index) override { return *m_items[index]; }

    // Takes the object; returns its index.
    int Add(C *item) {
        const int index = m_items.GetCount();
        m_items.SetSize(index + 1, false);
        m_items[index] = item;
        return index;
    }
    // Room for count pointers, so that adding up to count objects does not reallocate.
    void Reserve(int count) {
        const int used = m_items.GetCount();
        if (count > m_items.GetCapacity()) {
            m_items.SetSize(count, false);
            m_items.SetSize(used, false);
        }
    }
    C &operator[](int index) { return *m_items[index]; }
    const C &operator[](int index) const { return *m_items[index]; }

    void Clear() {
        for (int i = 0; i < m_items.GetCount(); ++i)
            delete m_items[i];
        m_items.SetSize(0, true);
    }

private:
    void CopyElements(const TOwnedCollection &other) {
        m_items.SetSize(other.m_items.GetCount(), false);
        for (int i = 0; i < other.m_items.GetCount(); ++i)
            m_items[i] = new C(*other.m_items[i]);
    }

    Core::TDynamicVector<C *, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_items;
};

} // namespace CoreUtilities
} // namespace Wexel
