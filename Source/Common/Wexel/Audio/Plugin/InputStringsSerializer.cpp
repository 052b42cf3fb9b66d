/*
 * Stores a list of texts under numbered names and restores it. Both directions walk the plug-in's
 * own list, and an empty list succeeds without touching the stream, so reading does not ask for a
 * count that writing left out.
 */
#include "Wexel/Audio/Plugin/InputStringsSerializer.h"

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/ItemNames.h"
#include "Wexel/DataModel/Objects/StringInfo.h"

#include <cstdint>
#include <memory>

namespace Wexel::Audio::Plugin {

bool CInputStringsSerializer::SerializeTo(Serialization::IWriteDataStream &stream) const {
    const int count = m_strings.GetCount();
    if (count == 0)
        return true;
    bool ok = stream.WriteInt("count", count);
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<char[]> text(m_strings.GetAt(i).CreateValue());
        // The write stands before "&& ok", so later texts are still written after one fails; a
        // null text is stored as an empty one.
        ok = stream.WriteString(Serialization::ItemName("s", i).c_str(), text ? text.get() : "") && ok;
    }
    return ok;
}

bool CInputStringsDeSerializer::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const int count = m_strings.GetCount();
    if (count == 0)
        return true;
    // Only the presence of the count matters, not its value: with three strings and a full stream
    // holding "s0" and "s1", the third gets its default.
    std::int32_t storedCount = 0;
    const bool hasCount = stream.ReadInt("count", &storedCount);
    const bool differential = stream.IsDifferential();
    for (int i = 0; i < count; ++i) {
        auto &string = m_strings.GetAt(i);
        char *stored = nullptr;
        if (stream.ReadString(Serialization::ItemName("s", i).c_str(), &stored)) {
            // Takes ownership of the array the stream handed out and frees it after the value is
            // set.
            const std::unique_ptr<char[]> text(stored);
            string.SetValue(text.get());
        } else if (!differential) {
            string.SetValue(string.GetInfo().GetDefaultValue());
        }
    }
    return hasCount || differential;
}

} // namespace Wexel::Audio::Plugin
