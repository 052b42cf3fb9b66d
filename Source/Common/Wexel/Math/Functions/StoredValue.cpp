/*
 * Stores one double under a fixed field name and reads it back with the rules for full and
 * differential streams.
 */
#include "Wexel/Math/Functions/StoredValue.h"

#include "Wexel/Core/Serialization/DataStream.h"

namespace Wexel::Math {

namespace {

constexpr const char *ValueName = "value";

} // namespace

bool WriteStoredValue(Serialization::IWriteDataStream &stream, double value) {
    return stream.WriteDouble(ValueName, value);
}

bool ReadStoredValue(const Serialization::IReadDataStream &stream, double &value) {
    // Reading into a local keeps a failed read from touching the value that a differential stream
    // must preserve.
    double read = 0.0;
    if (stream.ReadDouble(ValueName, &read)) {
        value = read;
        return true;
    }
    if (stream.IsDifferential())
        return true;
    value = 0.0;
    return false;
}

} // namespace Wexel::Math
