#pragma once

namespace Wexel::Serialization {
class IReadDataStream;
class IWriteDataStream;
} // namespace Wexel::Serialization

namespace Wexel::Math {

// The one double that a stored constant or a constant function keeps, under "value".
bool WriteStoredValue(Serialization::IWriteDataStream &stream, double value);
// A stream without a readable value resets it to 0 and fails when full, and keeps it and succeeds
// when differential.
bool ReadStoredValue(const Serialization::IReadDataStream &stream, double &value);

} // namespace Wexel::Math
