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

// Whether the stream holds every item from first up to end - 1. Readers check the items beyond
// their current size before growing a container to a stored count, so that a damaged count (or one
// lone item far past the others) cannot make them allocate without bound; the first gap ends the
// check.
inline bool HasItems(const IReadDataStream &stream, const char *itemName, int first, int end) {
    struct CPresence : IDeSerialize {
        bool DeSerializeFrom(const IReadDataStream &) override { return true; }
    } presence;
    for (int index = first < 0 ? 0 : first; index < end; ++index)
        if (!stream.ReadObject(ItemName(itemName, index).c_str(), presence))
            return false;
    return true;
}

} // namespace Wexel::Serialization
