#pragma once

#include "Wexel/Core/Containers/Vector.h"

#include <memory>
#include <vector>

namespace Wexel::Audio::DSP {

// A filter's own information records of one kind, each a copy of class C made from an I, seen
// as a read-only vector of I. Copying the collection copies every record. Set up when a filter
// is constructed; never touched while audio runs.
template <class C, class I> class TInfoCollection : public Containers::IConstVector<I> {
public:
    TInfoCollection() = default;
    TInfoCollection(const TInfoCollection &other) : Containers::IConstCount(), Containers::IConstVector<I>() {
        Assign(other);
    }
    TInfoCollection &operator=(const TInfoCollection &other) {
        if (this != &other)
            Assign(other);
        return *this;
    }

    int GetCount() const override { return static_cast<int>(m_records.size()); }
    const I &GetAt(int index) const override { return *m_records[index]; }
    C &operator[](int index) { return *m_records[index]; }

    // Record i becomes a copy of source record i; as many records as the source has.
    void Assign(const Containers::IConstVector<I> &source) {
        std::vector<std::unique_ptr<C>> records;
        records.reserve(source.GetCount());
        for (int i = 0; i < source.GetCount(); ++i)
            records.emplace_back(new C(source.GetAt(i)));
        m_records.swap(records);
    }
    // A record of the collection's own class is copied whole (its named objects, the metadata of
    // the object it describes, included); any other through the interface.
    void Add(const I &record) {
        const auto *whole = dynamic_cast<const C *>(&record);
        m_records.emplace_back(whole ? new C(*whole) : new C(record));
    }

private:
    std::vector<std::unique_ptr<C>> m_records;
};

} // namespace Wexel::Audio::DSP
