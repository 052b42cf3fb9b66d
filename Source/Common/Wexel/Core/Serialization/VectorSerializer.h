#pragma once

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/ItemNames.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <cstdint>

namespace Wexel::Serialization {

// Writes a vector of serializable records as "<item>Count" and one child "<item><index>" each.
// V has GetCount() and an index operator.
template <class V> class TVectorSerializer : public ISerialize {
public:
    TVectorSerializer(const V &vector, const char *itemName) : m_vector(&vector), m_itemName(itemName) {}

    bool SerializeTo(IWriteDataStream &stream) const override {
        const int count = static_cast<int>(m_vector->GetCount());
        bool ok = stream.WriteInt(ItemCountName(m_itemName).c_str(), count);
        for (int i = 0; i < count; ++i) {
            const ISerialize &item = (*m_vector)[i];
            ok = stream.WriteObject(ItemName(m_itemName, i).c_str(), item) && ok;
        }
        return ok;
    }

private:
    const V *m_vector;
    const char *m_itemName;
};

// Reads the items of a vector whose size is fixed by its owner; the stored count is not read.
// Every item is attempted; a differential stream reports success whatever was missing.
template <class V> class TVectorDeSerializer : public IDeSerialize {
public:
    TVectorDeSerializer(V &vector, const char *itemName) : m_vector(&vector), m_itemName(itemName) {}

    bool DeSerializeFrom(const IReadDataStream &stream) override {
        return ReadItems(stream) || stream.IsDifferential();
    }

protected:
    bool ReadItems(const IReadDataStream &stream) {
        bool ok = true;
        const int count = static_cast<int>(m_vector->GetCount());
        for (int i = 0; i < count; ++i) {
            IDeSerialize &item = (*m_vector)[i];
            ok = stream.ReadObject(ItemName(m_itemName, i).c_str(), item) && ok;
        }
        return ok;
    }

    V *m_vector;
    const char *m_itemName;
};

// Reads a resizable vector: the stored count sizes the vector before its items are read. On a
// differential stream without a count the current items are read and the result is false; on a
// full stream without a count, or with a count that is negative or beyond the items stored,
// nothing changes.
template <class V> class TDynamicVectorDeSerializer : public TVectorDeSerializer<V> {
public:
    TDynamicVectorDeSerializer(V &vector, const char *itemName) : TVectorDeSerializer<V>(vector, itemName) {}

    bool DeSerializeFrom(const IReadDataStream &stream) override {
        std::int32_t count = 0;
        if (stream.ReadInt(ItemCountName(this->m_itemName).c_str(), &count)) {
            if (count < 0 || !HasItems(stream, this->m_itemName, static_cast<int>(this->m_vector->GetCount()), count))
                return false;
            this->m_vector->SetSize(count, true);
            return TVectorDeSerializer<V>::DeSerializeFrom(stream);
        }
        if (stream.IsDifferential())
            this->ReadItems(stream);
        return false;
    }
};

} // namespace Wexel::Serialization
