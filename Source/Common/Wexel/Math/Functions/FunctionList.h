#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Core/Serialization/VectorSerializer.h"

#include <vector>

namespace Wexel::Math {

// A list of function objects in its stored form: a vector of polymorphic members, a null entry
// being stored as a null member. The function aggregates keep their operands in one, the swept
// curves their history.

// Writes count members as the child key, under the given item name.
template <class T>
bool WriteFunctionList(Serialization::IWriteDataStream &stream, const char *key, const char *itemName,
                       const T *const *functions, int count) {
    struct CItems {
        std::vector<Serialization::CTypeSerializer> items;
        int GetCount() const { return static_cast<int>(items.size()); }
        const Serialization::CTypeSerializer &operator[](int index) const { return items[index]; }
    } list;
    list.items.reserve(count);
    for (int i = 0; i < count; ++i)
        list.items.emplace_back(functions[i]);
    return stream.WriteObject(key, Serialization::TVectorSerializer<CItems>(list, itemName));
}

// Reads a stored list over the count current entries of its owner. The reader of entry i starts
// from its seed, so that a stored member of the seed's type is read into it; without a seed, and
// for every entry beyond the current ones, the reader creates what the stream holds. A failed read
// deletes what it created and leaves the seeds to their owner; after a successful one the owner
// takes the results.
template <class T> class TFunctionListReader {
public:
    explicit TFunctionListReader(int count) : m_seeds(count > 0 ? count : 0, nullptr), m_results(m_seeds) {}

    void Seed(int i, T *seed) { m_seeds[i] = m_results[i] = seed; }

    bool Read(const Serialization::IReadDataStream &stream, const char *key, const char *itemName) {
        const int current = static_cast<int>(m_seeds.size());
        m_readers.SetSize(current, true);
        for (int i = 0; i < current; ++i)
            m_readers[i] = Reader(&m_results[i]);
        Serialization::TDynamicVectorDeSerializer<Readers> list(m_readers, itemName);
        if (stream.ReadObject(key, list))
            return true;
        for (int i = 0; i < m_readers.GetCount(); ++i) {
            T *created = GetResult(i);
            if (created && (i >= current || created != m_seeds[i]))
                delete created;
        }
        m_readers.SetSize(0, true);
        return false;
    }

    // The stored count, after a successful read.
    int GetCount() const { return m_readers.GetCount(); }
    // What stored entry i yielded: the seed read in place, a new object the caller now owns, or
    // null for an entry stored as null.
    T *GetResult(int i) const {
        return i < static_cast<int>(m_results.size()) ? m_results[i] : m_readers[i].GetValue();
    }

private:
    typedef Serialization::TRuntimeDeSerializer<T> Reader;
    typedef Core::TDynamicVector<Reader, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> Readers;

    std::vector<T *> m_seeds;
    std::vector<T *> m_results;
    Readers m_readers;
};

} // namespace Wexel::Math
