#pragma once

#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/SweptHistory.h"

#include <cstdint>

namespace Wexel::Math {

// A short history of (time, value) samples in a ring buffer, read as a function of time: Compute(x)
// is the value the history had x time units before its newest sample (x <= 0), interpolated
// linearly between samples, and the default value where the history holds nothing. The data model
// shows the recent history of a parameter with it.
class CSweptValues : public virtual IFunction, public CSweptHistory {
public:
    static constexpr const char *ClassID = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";

    CSweptValues() = default;

    // Sizes the buffer to a power of two of at least n slots (see RingSize) and forgets the history.
    void SetCapacity(std::uint32_t n);
    // Appends a sample, overwriting the oldest when the buffer is full. A time not after the newest
    // sample's, or a buffer never sized, refuses the sample.
    bool AddValue(double time, double value);
    // Releases both buffers: the object must be sized again before samples are added.
    void Clear();

    void SetDefaultValue(double value) { m_defaultValue = value; }
    double GetDefaultValue() const { return m_defaultValue; }

    double Compute(double x) const override;
    IFunction *Clone() const override { return new CSweptValues(*this); }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    double m_defaultValue = 0.0;
    CDoubles m_values;
};

} // namespace Wexel::Math
