#pragma once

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

} // namespace Wexel::Serialization
