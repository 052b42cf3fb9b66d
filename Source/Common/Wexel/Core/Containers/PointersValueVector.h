#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/ValueVector.h"

namespace Wexel {
namespace Containers {

// A vector of references to objects it does not own, such as the output curves an aggregate
// filter shows from its sub-filters. Growing adds null entries; a null entry must not be read.
template <class T> class TPointersValueVector : public IValueVector<T &> {
public:
    int GetCount() const override { return m_pointers.GetCount(); }
    T &GetValue(int index) const override { return *m_pointers[index]; }
    void SetValue(int index, T &value) override { m_pointers[index] = &value; }

    void SetCount(int count) {
        const int old = m_pointers.GetCount();
        m_pointers.SetSize(count, false);
        for (int k = old; k < count; ++k)
            m_pointers[k] = nullptr;
    }
    void SetPointer(int index, T *value) { m_pointers[index] = value; }
    T *GetPointer(int index) const { return m_pointers[index]; }

private:
    Core::TDynamicVector<T *, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_pointers;
};

} // namespace Containers
} // namespace Wexel
