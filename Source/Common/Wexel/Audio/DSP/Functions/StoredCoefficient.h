#pragma once

namespace Wexel::Serialization {
class IReadDataStream;
}

namespace Wexel::Audio::DSP::Functions {

// Reads one stored coefficient of a response function. A missing one keeps the value on a
// differential stream and takes newValue (the value of a new object) otherwise; false then.
bool ReadStoredCoefficient(const Serialization::IReadDataStream &stream, const char *name, double &value,
                           double newValue);

} // namespace Wexel::Audio::DSP::Functions
