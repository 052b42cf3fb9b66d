#pragma once

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <cstdio>
#include <string>

namespace Wexel::Serialization {

// Names of the stored form of a vector or list: "<item>Count" for the number of items and
// "<item><index>" for each item, the index in plain decimal.
inline std::string ItemCountName(const char *itemName) {
    return std::string(itemName ? itemName : "") + "Count";
}

inline std::string ItemName(const char *itemName, int index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", index);
    return std::string(itemName ? itemName : "") + digits;
}

// Whether the stream holds the item at index. Readers check the last item of a stored count
// before growing a container to it, so a damaged count cannot make them allocate without bound.
inline bool HasItem(const IReadDataStream &stream, const char *itemName, int index) {
    struct CPresence : IDeSerialize {
        bool DeSerializeFrom(const IReadDataStream &) override { return true; }
    } presence;
    return stream.ReadObject(ItemName(itemName, index).c_str(), presence);
}

} // namespace Wexel::Serialization
