#pragma once

#include "Wexel/Core/Containers/ValueVector.h"
#include "Wexel/Core/Containers/Vector.h"

namespace Wexel::Containers {

// A window over another vector, itself a read-only vector: element i is the source's element
// offset + i. A count of -1 shows the source's own count (whole window, with offset 0). The
// window owns nothing and must not outlive its source; indexes are not tested.
template <class T, class Source = IConstValueVector<T>>
class TConstValueVectorAdapter : public virtual IConstValueVector<T> {
public:
    TConstValueVectorAdapter() = default;
    explicit TConstValueVectorAdapter(const Source *source, int offset = 0, int count = -1)
        : m_source(source), m_offset(offset), m_count(count) {}

    int GetCount() const override { return m_count >= 0 ? m_count : (m_source ? m_source->GetCount() : 0); }
    T GetValue(int index) const override { return m_source->GetValue(m_offset + index); }

    // Binds the source with a whole window.
    void SetSource(const Source *source) {
        m_source = source;
        m_offset = 0;
        m_count = -1;
    }
    void SetRange(int offset, int count) {
        m_offset = offset;
        m_count = count;
    }
    bool IsWhole() const { return m_offset == 0 && m_count < 0; }

private:
    const Source *m_source = nullptr;
    int m_offset = 0;
    int m_count = 0;
};

template <class I, class Source = IConstVector<I>> class TConstVectorAdapter : public virtual IConstVector<I> {
public:
    TConstVectorAdapter() = default;
    explicit TConstVectorAdapter(const Source *source, int offset = 0, int count = -1)
        : m_source(source), m_offset(offset), m_count(count) {}

    int GetCount() const override { return m_count >= 0 ? m_count : (m_source ? m_source->GetCount() : 0); }
    const I &GetAt(int index) const override { return m_source->GetAt(m_offset + index); }

    void SetSource(const Source *source) {
        m_source = source;
        m_offset = 0;
        m_count = -1;
    }
    void SetRange(int offset, int count) {
        m_offset = offset;
        m_count = count;
    }

private:
    const Source *m_source = nullptr;
    int m_offset = 0;
    int m_count = 0;
};

} // namespace Wexel::Containers
