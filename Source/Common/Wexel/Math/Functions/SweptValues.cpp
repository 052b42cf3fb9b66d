/*
 * Pairs a buffer of values with the inherited time ring, slot for slot, so the two are sized,
 * released and restored together. AddValue lets the ring choose the slot and then writes the value
 * there; Compute leaves the search and interpolation to Read, which fetches values through a
 * callback.
 */
#include "Wexel/Math/Functions/SweptValues.h"

#include "Wexel/Core/Runtime/StaticFactory.h"

namespace Wexel::Math {

void CSweptValues::SetCapacity(std::uint32_t n) {
    m_values.SetSize(0, true);
    const int size = Resize(n);
    m_values.SetSize(size, true);
    for (int i = 0; i < size; ++i)
        m_values[i] = 0.0;
}

bool CSweptValues::AddValue(double time, double value) {
    const int slot = Advance(time);
    // The ring has changed nothing when it refuses a time, so the values stay in step with it.
    if (slot < 0)
        return false;
    m_values[slot] = value;
    return true;
}

void CSweptValues::Clear() {
    m_values.SetSize(0, true);
    Release();
}

double CSweptValues::Compute(double x) const {
    return Read(
        x, [this](int slot) { return m_values[slot]; }, [this] { return m_defaultValue; });
}

bool CSweptValues::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteInt("version", 1);
    ok = WriteDoubles(stream, "values", m_values, "value") && ok;
    ok = WriteTimes(stream) && ok;
    ok = WriteState(stream) && ok;
    ok = stream.WriteDouble("defaultValue", m_defaultValue) && ok;
    return ok;
}

bool CSweptValues::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    int version = 0;
    bool ok = stream.ReadInt("version", &version);
    ok = ReadDoubles(stream, "values", m_values, "value") && ok;
    ok = ReadTimes(stream) && ok;
    ok = ReadState(stream) && ok;
    if (!stream.ReadDouble("defaultValue", &m_defaultValue)) {
        ok = false;
        if (!differential)
            m_defaultValue = 0.0;
    }

    // Buffers and state were read independently and may disagree, for example 8 values beside 4
    // times. Such a history is emptied whole, since a slot from one buffer could lie outside the
    // other.
    if (!IsConsistent(m_values.GetCount())) {
        m_values.SetSize(0, true);
        Drop();
        m_defaultValue = 0.0;
        return differential;
    }
    return ok || differential;
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CSweptValues, Wexel::Math::IFunction>;
