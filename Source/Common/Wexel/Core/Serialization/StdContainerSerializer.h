#pragma once

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/ItemNames.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <cstdint>

namespace Wexel::Serialization {

// Writes a standard list of serializable records as "<item>Count" and one child per item.
template <class L> class TStdContainerSerializer : public ISerialize {
public:
    TStdContainerSerializer(const L &list, const char *itemName) : m_list(&list), m_itemName(itemName) {}

    bool SerializeTo(IWriteDataStream &stream) const override {
        bool ok = stream.WriteInt(ItemCountName(m_itemName).c_str(), static_cast<std::int32_t>(m_list->size()));
        int i = 0;
        for (const auto &item : *m_list) {
            const ISerialize &source = item;
            ok = stream.WriteObject(ItemName(m_itemName, i++).c_str(), source) && ok;
        }
        return ok;
    }

private:
    const L *m_list;
    const char *m_itemName;
};

// Reads a standard list of T in place: existing items are updated, missing ones appended and
// surplus ones removed. A differential stream keeps the current length when it holds no count
// and reports success; a full stream without a count changes nothing and fails. A count that is
// negative or beyond the items stored is damage: the read fails and changes nothing.
template <class T, class L> class TStdContainerDeSerializer : public IDeSerialize {
public:
    TStdContainerDeSerializer(L &list, const char *itemName) : m_list(&list), m_itemName(itemName) {}

    bool DeSerializeFrom(const IReadDataStream &stream) override {
        const bool differential = stream.IsDifferential();
        std::int32_t count = 0;
        bool ok = stream.ReadInt(ItemCountName(m_itemName).c_str(), &count);
        if (!ok) {
            if (!differential)
                return false;
            count = static_cast<std::int32_t>(m_list->size());
        }
        if (count < 0 || !HasItems(stream, m_itemName, static_cast<int>(m_list->size()), count))
            return false;

        int i = 0;
        auto it = m_list->begin();
        for (; it != m_list->end() && i < count; ++it, ++i) {
            IDeSerialize &item = *it;
            ok = stream.ReadObject(ItemName(m_itemName, i).c_str(), item) && ok;
        }
        for (; i < count; ++i) {
            L added;
            added.emplace_back();
            IDeSerialize &item = added.back();
            ok = stream.ReadObject(ItemName(m_itemName, i).c_str(), item) && ok;
            if (ok || differential)
                m_list->splice(m_list->end(), added);
            else
                break;
        }
        m_list->erase(it, m_list->end());
        return ok || differential;
    }

private:
    L *m_list;
    const char *m_itemName;
};

} // namespace Wexel::Serialization
