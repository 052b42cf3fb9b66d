#pragma once

#include "Wexel/Core/Containers/Count.h"
#include "Wexel/Core/Containers/DynamicVector.h"

namespace Wexel::Core {

// A ring of samples whose length is a power of two, so that every index wraps with one AND: the
// delay lines of the filters and the sliding windows of the histograms. Writing advances the
// write index first; readers index back from it through the mask. Sized by its owner before the
// audio runs, never while it does.
template <class T> class TCircularBuffer : public virtual Containers::ICount, public virtual Containers::IConstCount {
public:
    TCircularBuffer() { Allocate(1); }

    // The size: 1 for 0, 2 for 1, else the smallest power of two not below count. A new size gets
    // new storage, cleared; the write index is kept, as every use of it is masked.
    void SetCount(int count) override {
        int size = 1;
        while (size < count || (count == 1 && size < 2))
            size *= 2;
        if (size != m_size)
            Allocate(size);
    }
    int GetCount() const override { return m_size; }

    int GetMask() const { return m_mask; }
    int GetWriteIndex() const { return m_writeIndex; }

    void Write(T sample) {
        m_writeIndex = (m_writeIndex + 1) & m_mask;
        m_samples[m_writeIndex] = sample;
    }

    // Writes count zeros; the size clears the whole ring.
    void Clear(int count) {
        for (int i = 0; i < count; ++i)
            Write(T(0));
    }

    // index must lie in [0, size): callers mask it.
    T &operator[](int index) { return m_samples[index]; }
    const T &operator[](int index) const { return m_samples[index]; }

private:
    void Allocate(int size) {
        m_samples.SetSize(size, true);
        for (int i = 0; i < size; ++i)
            m_samples[i] = T(0);
        m_size = size;
        m_mask = size - 1;
    }

    TNCDynamicVector<T> m_samples;
    int m_mask = 0;
    int m_writeIndex = 0;
    int m_size = 0;
};

} // namespace Wexel::Core
