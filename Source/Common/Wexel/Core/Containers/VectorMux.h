#pragma once

#include "Wexel/Core/Containers/Vector.h"

namespace Wexel {
namespace Containers {

// Two read-only vectors seen as one: the elements of the first, then those of the second. Owns
// neither; both must outlive it. The plug-in's parameter list is "Bypass" followed by the DSP's.
template <class I, class V = IConstVector<I>> class TConstVectorMux : public virtual IConstVector<I> {
public:
    TConstVectorMux(const V &first, const V &second) : m_first(&first), m_second(&second) {}

    // The second vector's elements come first from then on.
    void Swap() {
        const V *first = m_first;
        m_first = m_second;
        m_second = first;
    }

    int GetCount() const override { return m_first->GetCount() + m_second->GetCount(); }
    const I &GetAt(int index) const override {
        const int firstCount = m_first->GetCount();
        return index < firstCount ? m_first->GetAt(index) : m_second->GetAt(index - firstCount);
    }

private:
    const V *m_first;
    const V *m_second;
};

} // namespace Containers
} // namespace Wexel
