/*
 * Computes the magnitude of a feed-forward comb in closed form from its four stored fields, and
 * moves those fields to and from a data stream.
 */
#include "Wexel/Audio/DSP/Functions/CombFilterFrequencyResponse.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"

#include <cmath>

namespace Wexel::Audio::DSP::Functions {

namespace {

// Reads one value; a missing one keeps the field on a differential stream and takes the default
// otherwise.
bool ReadField(const Serialization::IReadDataStream &stream, const char *name, double &field, double defaultValue) {
    // A local takes the value, so that a failed read cannot disturb a field that is to be kept.
    double value = 0.0;
    if (stream.ReadDouble(name, &value)) {
        field = value;
        return true;
    }
    if (!stream.IsDifferential())
        field = defaultValue;
    return false;
}

} // namespace

bool CCombFilterFrequencyResponse::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool written = stream.WriteDouble("dry", dry);
    written = stream.WriteDouble("wet", wet) && written;
    written = stream.WriteDouble("delay", delay) && written;
    written = stream.WriteDouble("invSampleRate", invSampleRate) && written;
    return written;
}

bool CCombFilterFrequencyResponse::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    bool read = ReadField(stream, "dry", dry, 1.0);
    read = ReadField(stream, "wet", wet, 0.0) && read;
    read = ReadField(stream, "delay", delay, 0.0) && read;
    read = ReadField(stream, "invSampleRate", invSampleRate, 0.0) && read;
    return read;
}

double CCombFilterGain::Compute(double frequency) const {
    const double TwoPi = 6.283185307179586;
    // The squared magnitude multiplied out, which needs a single cosine. With dry = wet = 1, a
    // delay of 100 samples and 48000 Hz, 240 Hz is half a turn and gives 1 + 1 - 2 = 0, a notch;
    // 480 Hz is a full turn and gives 4, a gain of 2.
    const double power = dry * dry + wet * wet + 2.0 * dry * wet * std::cos(TwoPi * frequency * invSampleRate * delay);
    // Rounding can leave a notch a hair below 0.
    return std::sqrt(power > 0.0 ? power : 0.0);
}

} // namespace Wexel::Audio::DSP::Functions

template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::DSP::Functions::CCombFilterGain, Wexel::Math::IFunction>;
