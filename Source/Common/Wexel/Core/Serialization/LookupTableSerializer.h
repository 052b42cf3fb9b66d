#pragma once

#include "Wexel/Core/Containers/LookupTable.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <cstddef>

namespace Wexel::Serialization {

// Writes a lookup table for its owner: "min", "max", "valuesCount" and the node values as one
// binary "values" (IEEE form of the value type, little-endian, guard entries left out).
template <class TTable> class TLookupTableSerializer : public virtual ISerialize {
public:
    explicit TLookupTableSerializer(const TTable &table) : m_table(table) {}

    bool SerializeTo(IWriteDataStream &stream) const override;

private:
    const TTable &m_table;
};

// Reads a table written by TLookupTableSerializer. The stored form is checked before anything is
// applied: values whose size does not match the count leave the table as it was.
template <class TTable> class TLookupTableDeSerializer : public virtual IDeSerialize {
public:
    explicit TLookupTableDeSerializer(TTable &table) : m_table(table) {}

    bool DeSerializeFrom(const IReadDataStream &stream) override;

private:
    TTable &m_table;
};

namespace LookupTableDetail {
bool WriteRangeValue(IWriteDataStream &stream, const char *name, float value);
bool WriteRangeValue(IWriteDataStream &stream, const char *name, double value);
bool ReadRangeValue(const IReadDataStream &stream, const char *name, float *value);
bool ReadRangeValue(const IReadDataStream &stream, const char *name, double *value);
} // namespace LookupTableDetail

template <class TTable> bool TLookupTableSerializer<TTable>::SerializeTo(IWriteDataStream &stream) const {
    typedef typename TTable::ValueType T;
    const int count = m_table.GetCount();
    bool ok = LookupTableDetail::WriteRangeValue(stream, "min", m_table.GetMin());
    ok = LookupTableDetail::WriteRangeValue(stream, "max", m_table.GetMax()) && ok;
    ok = stream.WriteInt("valuesCount", count) && ok;
    ok = stream.WriteBinary("values", m_table.GetData() + TTable::kLeadingGuards,
                            static_cast<size_t>(count) * sizeof(T)) &&
         ok;
    return ok;
}

template <class TTable> bool TLookupTableDeSerializer<TTable>::DeSerializeFrom(const IReadDataStream &stream) {
    typedef typename TTable::ValueType T;
    const bool differential = stream.IsDifferential();

    T min = m_table.GetMin();
    const bool minRead = LookupTableDetail::ReadRangeValue(stream, "min", &min);
    if (!minRead && !differential)
        min = T(0);

    T max = m_table.GetMax();
    const bool maxRead = LookupTableDetail::ReadRangeValue(stream, "max", &max);
    if (!maxRead && !differential)
        max = T(0);

    int count = m_table.GetCount();
    if (!stream.ReadInt("valuesCount", &count) && !differential)
        count = 0;

    void *data = nullptr;
    size_t size = 0;
    const bool valuesRead = stream.ReadBinary("values", &data, &size);
    const T *values = static_cast<const T *>(data);

    // Without values only a differential stream that keeps the node count may keep the nodes.
    const bool consistent = valuesRead ? count >= 0 && size == static_cast<size_t>(count) * sizeof(T)
                                       : differential && count == m_table.GetCount();
    if (consistent) {
        m_table.SetMin(min);
        m_table.SetMax(max);
        if (valuesRead)
            m_table.SetValues(values, count);
    }
    delete[] static_cast<char *>(data);

    if (!consistent)
        return false;
    return (minRead && maxRead && valuesRead) || differential;
}

} // namespace Wexel::Serialization
