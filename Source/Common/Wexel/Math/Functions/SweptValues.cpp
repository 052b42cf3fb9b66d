#include "Wexel/Math/Functions/SweptValues.h"

#include "Wexel/Core/Runtime/StaticFactory.h"

namespace Wexel::Math {

CSweptValues::CSweptValues()
    : m_defaultValue(0.0), m_currentIndex(-1), m_mask(0), m_pointsCount(0), m_duration(0.0), m_pointsPerSecond(0.0) {}

void CSweptValues::SetCapacity(std::uint32_t n) {
    m_values.SetSize(0, true);
    m_times.SetSize(0, true);
    const int size = SweptHistory::RingSize(n);
    m_values.SetSize(size, true);
    m_times.SetSize(size, true);
    for (int i = 0; i < size; ++i) {
        m_values[i] = 0.0;
        m_times[i] = 0.0;
    }
    m_pointsCount = 0;
    m_mask = size - 1;
    m_currentIndex = -1;
}

bool CSweptValues::AddValue(double time, double value) {
    if (m_values.GetCount() == 0)
        return false;
    if (m_currentIndex != -1 && !(time > m_times[m_currentIndex & m_mask]))
        return false;
    m_currentIndex = (m_currentIndex + 1) & m_mask;
    const int size = m_mask + 1;
    m_pointsCount = m_pointsCount + 1 < size ? m_pointsCount + 1 : size;
    m_values[m_currentIndex] = value;
    m_times[m_currentIndex] = time;
    if (m_pointsCount > 1)
        m_pointsPerSecond = SweptHistory::MeasureRate(m_times.GetData(), m_mask, m_currentIndex, m_pointsCount);
    return true;
}

void CSweptValues::SetCurrentTime(double t) {
    if (m_times.GetCount() == 0)
        return;
    const double shift = t - m_times[m_currentIndex & m_mask];
    for (int i = 0; i < m_times.GetCount(); ++i)
        m_times[i] += shift;
}

void CSweptValues::Clear() {
    m_values.SetSize(0, true);
    m_times.SetSize(0, true);
    m_currentIndex = -1;
    m_mask = 0;
    m_pointsCount = 0;
}

void CSweptValues::Forget() {
    m_values.SetSize(0, true);
    m_times.SetSize(0, true);
    m_currentIndex = 0;
    m_mask = 0;
    m_pointsCount = 0;
    m_defaultValue = 0.0;
}

double CSweptValues::Compute(double x) const {
    if (m_pointsCount <= 0 || m_values.GetCount() == 0)
        return m_defaultValue;
    const int c = m_currentIndex;
    if (x >= 0.0)
        return m_values[c & m_mask];
    if (m_pointsCount == 1)
        return m_defaultValue;
    const double *times = m_times.GetData();
    const double target = times[c & m_mask] + x;
    const int i = SweptHistory::FindSegment(times, m_mask, c, m_pointsCount, m_pointsPerSecond, target, x);
    if (i <= c - m_pointsCount)
        return m_defaultValue;
    const double t0 = times[i & m_mask];
    const double t1 = times[(i + 1) & m_mask];
    const double a = m_values[i & m_mask];
    const double b = m_values[(i + 1) & m_mask];
    return (target - t0) / (t1 - t0) * (b - a) + a;
}

bool CSweptValues::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteInt("version", 1);
    ok = stream.WriteObject("values", SweptHistory::CDoublesSerializer(m_values, "value")) && ok;
    ok = stream.WriteObject("times", SweptHistory::CDoublesSerializer(m_times, "time")) && ok;
    ok = stream.WriteInt("currentIndex", m_currentIndex) && ok;
    ok = stream.WriteInt("mask", m_mask) && ok;
    ok = stream.WriteInt("pointsCount", m_pointsCount) && ok;
    ok = stream.WriteDouble("duration", m_duration) && ok;
    ok = stream.WriteDouble("pointsPerSecond", m_pointsPerSecond) && ok;
    ok = stream.WriteDouble("defaultValue", m_defaultValue) && ok;
    return ok;
}

bool CSweptValues::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    int version = 0;
    bool ok = stream.ReadInt("version", &version);
    SweptHistory::CDoublesDeSerializer valuesReader(m_values, "value");
    ok = stream.ReadObject("values", valuesReader) && ok;
    SweptHistory::CDoublesDeSerializer timesReader(m_times, "time");
    ok = stream.ReadObject("times", timesReader) && ok;
    // On a full stream a value that cannot be read becomes 0.
    auto readInt = [&](const char *name, int *value) {
        if (stream.ReadInt(name, value))
            return true;
        if (!differential)
            *value = 0;
        return false;
    };
    auto readDouble = [&](const char *name, double *value) {
        if (stream.ReadDouble(name, value))
            return true;
        if (!differential)
            *value = 0.0;
        return false;
    };
    ok = readInt("currentIndex", &m_currentIndex) && ok;
    ok = readInt("mask", &m_mask) && ok;
    ok = readInt("pointsCount", &m_pointsCount) && ok;
    ok = readDouble("duration", &m_duration) && ok;
    ok = readDouble("pointsPerSecond", &m_pointsPerSecond) && ok;
    ok = readDouble("defaultValue", &m_defaultValue) && ok;

    if (!SweptHistory::IsConsistent(m_values.GetCount(), m_times.GetCount(), m_mask, m_currentIndex, m_pointsCount)) {
        Forget();
        return differential;
    }
    return ok || differential;
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CSweptValues, Wexel::Math::IFunction>;
