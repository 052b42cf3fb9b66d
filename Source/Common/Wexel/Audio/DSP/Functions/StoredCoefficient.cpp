/*
 * Loads a single named coefficient from a data stream and settles what the caller's variable holds
 * when the stream has no such entry.
 */
#include "Wexel/Audio/DSP/Functions/StoredCoefficient.h"

#include "Wexel/Core/Serialization/DataStream.h"

namespace Wexel::Audio::DSP::Functions {

bool ReadStoredCoefficient(const Serialization::IReadDataStream &stream, const char *name, double &value,
                           double newValue) {
    // The read goes into a local, so a failed one cannot disturb value, which a differential
    // stream has to leave as it was.
    double read = 0;
    if (stream.ReadDouble(name, &read)) {
        value = read;
        return true;
    }
    if (!stream.IsDifferential())
        value = newValue;
    return false;
}

} // namespace Wexel::Audio::DSP::Functions
