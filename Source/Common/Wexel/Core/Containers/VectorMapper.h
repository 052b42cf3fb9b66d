#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/Vector.h"

namespace Wexel {
namespace Containers {

// A vector whose entry k is element `index` of another vector: the information lists of an
// aggregate filter (each entry read from a sub-filter's list or the aggregate's own) and the
// lanes of a filter chain. Lowering the count and raising it again within the capacity keeps the
// entries. Indexes are not tested.
template <class I, class Source> class TVectorMapperBase {
public:
    struct SEntry {
        Source *source;
        int index;
    };

    int GetEntriesCount() const { return m_entries.GetCount(); }
    // New entries have no source.
    void SetCount(int count) {
        const int old = m_entries.GetCount();
        m_entries.SetSize(count, false);
        for (int k = old; k < count; ++k)
            m_entries[k] = SEntry{nullptr, 0};
    }
    void Reserve(int count) {
        const int old = m_entries.GetCount();
        if (count > m_entries.GetCapacity()) {
            m_entries.SetSize(count, false);
            m_entries.SetSize(old, false);
        }
    }
    // Shows `count` entries without forgetting the ones beyond it.
    void Show(int count) { m_entries.SetSize(count, false); }
    void Set(int k, Source *source, int index) { m_entries[k] = SEntry{source, index}; }
    void Add(Source *source, int index) {
        const int k = m_entries.GetCount();
        m_entries.SetSize(k + 1, false);
        m_entries[k] = SEntry{source, index};
    }
    const SEntry &GetEntry(int k) const { return m_entries[k]; }

protected:
    Core::TDynamicVector<SEntry, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_entries;
};

template <class I, class Vector = IConstVector<I>>
class TConstVectorMapper : public TVectorMapperBase<I, const IConstVector<I>>, public virtual Vector {
public:
    int GetCount() const override { return this->m_entries.GetCount(); }
    const I &GetAt(int k) const override {
        const auto &entry = this->m_entries[k];
        return entry.source->GetAt(entry.index);
    }
};

template <class I, class Vector = IVector<I>>
class TVectorMapper : public TVectorMapperBase<I, IVector<I>>, public virtual Vector {
public:
    int GetCount() const override { return this->m_entries.GetCount(); }
    const I &GetAt(int k) const override {
        const auto &entry = this->m_entries[k];
        return static_cast<const IVector<I> *>(entry.source)->GetAt(entry.index);
    }
    I &GetAt(int k) override {
        const auto &entry = this->m_entries[k];
        return entry.source->GetAt(entry.index);
    }
};

} // namespace Containers
} // namespace Wexel
