#pragma once

#include "Wexel/Core/Containers/Count.h"
#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Ownership/RefCountItem.h"

namespace Wexel {
namespace Containers {

// A vector of values: parameter values, texts, or references to curves, surfaces and custom
// properties. Indexes are not tested: callers stay below GetCount.
template <class T> class IConstValueVector : public virtual IConstCount {
public:
    virtual T GetValue(int index) const = 0;
};

template <class T> class IValueVector : public virtual IConstValueVector<T> {
public:
    virtual void SetValue(int index, T value) = 0;
};

// How a value vector reads and writes its elements: plain values as they are, counted item
// references as the item (null for an empty entry), taking a reference on the new item before
// releasing the old one.
template <class T, class Element> struct TValueVectorAccess {
    static T Get(const Element &element) { return element; }
    static void Set(Element &element, T value) { element = value; }
};
template <class T> struct TValueVectorAccess<Core::IRefCountItem<T> *, Core::RefCountItemPtr<T>> {
    static Core::IRefCountItem<T> *Get(const Core::RefCountItemPtr<T> &element) { return element.Get(); }
    static void Set(Core::RefCountItemPtr<T> &element, Core::IRefCountItem<T> *item) { element.Set(item); }
};

// A growable vector of values held as Element. Over item references (Element RefCountItemPtr)
// copying shares every item and destruction releases them. No range checks.
template <class T, class Element = T> class ValueVector : public virtual IValueVector<T> {
public:
    using CElements = Core::TDynamicVector<Element, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    ValueVector() = default;
    explicit ValueVector(int count) { m_elements.SetSize(count, false); }
    ValueVector(const ValueVector &other) : IConstCount(), IConstValueVector<T>(), IValueVector<T>() {
        m_elements = other.m_elements;
    }
    ValueVector &operator=(const ValueVector &other) {
        if (this != &other) {
            SetCount(other.GetCount(), true);
            for (int i = 0; i < other.GetCount(); ++i)
                m_elements[i] = other.m_elements[i];
        }
        return *this;
    }

    int GetCount() const override { return m_elements.GetCount(); }
    T GetValue(int index) const override { return TValueVectorAccess<T, Element>::Get(m_elements[index]); }
    void SetValue(int index, T value) override { TValueVectorAccess<T, Element>::Set(m_elements[index], value); }

    // Entries dropped by a shrink are reset first, so that none keeps an item alive in spare
    // capacity; new entries are empty (items) or undefined (plain values).
    void SetCount(int count, bool allowShrink = true) {
        for (int i = count < 0 ? 0 : count; i < m_elements.GetCount(); ++i)
            m_elements[i] = Element();
        m_elements.SetSize(count, allowShrink);
    }
    Element &operator[](int index) { return m_elements[index]; }
    const Element &operator[](int index) const { return m_elements[index]; }

private:
    CElements m_elements;
};

} // namespace Containers
} // namespace Wexel
