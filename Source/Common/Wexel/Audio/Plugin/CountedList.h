#pragma once

#include "Wexel/Core/Serialization/DataStream.h"

#include <cstdint>

namespace Wexel::Audio::Plugin {

// The layout of the plug-in's lists in its state: "count", then one entry per item; nothing at all
// for an empty list. writeItem(i) writes item i and answers whether it could.
template <class WriteItem>
bool WriteCountedList(Serialization::IWriteDataStream &stream, int count, WriteItem &&writeItem) {
    if (count == 0)
        return true;
    bool ok = stream.WriteInt("count", count);
    for (int i = 0; i < count; ++i)
        ok = writeItem(i) && ok;
    return ok;
}

// Reads the count items of a list written by WriteCountedList, each through readItem(i, differential);
// an item's reader decides what a missing entry means. False only when a full stream has no "count".
template <class ReadItem>
bool ReadCountedList(const Serialization::IReadDataStream &stream, int count, ReadItem &&readItem) {
    if (count == 0)
        return true;
    std::int32_t storedCount = 0;
    const bool hasCount = stream.ReadInt("count", &storedCount);
    const bool differential = stream.IsDifferential();
    for (int i = 0; i < count; ++i)
        readItem(i, differential);
    return hasCount || differential;
}

} // namespace Wexel::Audio::Plugin
