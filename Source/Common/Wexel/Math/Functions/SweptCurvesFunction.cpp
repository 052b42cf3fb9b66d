#include "Wexel/Math/Functions/SweptCurvesFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Core/Serialization/VectorSerializer.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <vector>

namespace Wexel::Math {

CSweptCurvesFunction::CSweptCurvesFunction()
    : m_defaultValue(new CConstantFunction(0.0)), m_currentIndex(-1), m_mask(0), m_pointsCount(0), m_duration(0.0),
      m_pointsPerSecond(0.0) {}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction &other)
    : m_defaultValue(other.m_defaultValue->Clone()), m_times(other.m_times), m_currentIndex(other.m_currentIndex),
      m_mask(other.m_mask), m_pointsCount(other.m_pointsCount), m_duration(other.m_duration),
      m_pointsPerSecond(other.m_pointsPerSecond) {
    m_values.SetSize(other.m_values.GetCount(), true);
    for (int i = 0; i < m_values.GetCount(); ++i)
        m_values[i] = other.m_values[i] ? other.m_values[i]->Clone() : nullptr;
}

CSweptCurvesFunction::~CSweptCurvesFunction() {
    DestroyCurves();
    delete m_defaultValue;
}

void CSweptCurvesFunction::DestroyCurves() {
    for (int i = 0; i < m_values.GetCount(); ++i) {
        delete m_values[i];
        m_values[i] = nullptr;
    }
}

void CSweptCurvesFunction::ResetDefault() {
    delete m_defaultValue;
    m_defaultValue = new CConstantFunction(0.0);
}

void CSweptCurvesFunction::SetCapacity(std::uint32_t n) {
    DestroyCurves();
    m_values.SetSize(0, true);
    m_times.SetSize(0, true);
    const int size = SweptHistory::RingSize(n);
    m_values.SetSize(size, true);
    m_times.SetSize(size, true);
    for (int i = 0; i < size; ++i) {
        m_values[i] = nullptr;
        m_times[i] = 0.0;
    }
    m_pointsCount = 0;
    m_mask = size - 1;
    m_currentIndex = -1;
}

bool CSweptCurvesFunction::AddCurve(double time, const IFunction &curve) {
    if (m_values.GetCount() == 0)
        return false;
    if (m_currentIndex != -1 && !(time > m_times[m_currentIndex & m_mask]))
        return false;
    m_currentIndex = (m_currentIndex + 1) & m_mask;
    const int size = m_mask + 1;
    m_pointsCount = m_pointsCount + 1 < size ? m_pointsCount + 1 : size;
    IFunction *copy = curve.Clone();
    delete m_values[m_currentIndex];
    m_values[m_currentIndex] = copy;
    m_times[m_currentIndex] = time;
    if (m_pointsCount > 1)
        m_pointsPerSecond = SweptHistory::MeasureRate(m_times.GetData(), m_mask, m_currentIndex, m_pointsCount);
    return true;
}

void CSweptCurvesFunction::SetCurrentTime(double t) {
    if (m_times.GetCount() == 0)
        return;
    const double shift = t - m_times[m_currentIndex & m_mask];
    for (int i = 0; i < m_times.GetCount(); ++i)
        m_times[i] += shift;
}

void CSweptCurvesFunction::Clear() {
    DestroyCurves();
    m_values.SetSize(0, true);
    m_times.SetSize(0, true);
    m_currentIndex = -1;
    m_mask = 0;
    m_pointsCount = 0;
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction &curve) {
    IFunction *copy = curve.Clone();
    delete m_defaultValue;
    m_defaultValue = copy;
}

const IFunction *CSweptCurvesFunction::GetSlotCurve(int slot) const {
    return slot >= 0 && slot < m_values.GetCount() ? m_values[slot] : nullptr;
}

const IFunction &CSweptCurvesFunction::CurveAt(int index) const {
    const IFunction *curve = m_values[index & m_mask];
    return curve ? *curve : *m_defaultValue;
}

double CSweptCurvesFunction::Compute(double x, double y) const {
    if (m_pointsCount <= 0 || m_values.GetCount() == 0)
        return m_defaultValue->Compute(y);
    const int c = m_currentIndex;
    if (x >= 0.0)
        return CurveAt(c).Compute(y);
    if (m_pointsCount == 1)
        return m_defaultValue->Compute(y);
    const double *times = m_times.GetData();
    const double target = times[c & m_mask] + x;
    const int i = SweptHistory::FindSegment(times, m_mask, c, m_pointsCount, m_pointsPerSecond, target, x);
    if (i <= c - m_pointsCount)
        return m_defaultValue->Compute(y);
    const double t0 = times[i & m_mask];
    const double t1 = times[(i + 1) & m_mask];
    const double b = CurveAt(i + 1).Compute(y);
    const double a = CurveAt(i).Compute(y);
    return (target - t0) / (t1 - t0) * (b - a) + a;
}

namespace {

// The slots of the buffer as polymorphic-member writers, in the shape the vector writer takes.
class CCurveSerializers {
public:
    explicit CCurveSerializers(int count) { m_items.reserve(count); }
    void Add(const IFunction *curve) { m_items.emplace_back(curve); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const Serialization::CTypeSerializer &operator[](int index) const { return m_items[index]; }

private:
    std::vector<Serialization::CTypeSerializer> m_items;
};

} // namespace

bool CSweptCurvesFunction::SerializeTo(Serialization::IWriteDataStream &stream) const {
    CCurveSerializers curves(m_values.GetCount());
    for (int i = 0; i < m_values.GetCount(); ++i)
        curves.Add(m_values[i]);
    bool ok = stream.WriteInt("version", 1);
    ok = stream.WriteObject("values", Serialization::TVectorSerializer<CCurveSerializers>(curves, "value")) && ok;
    ok = stream.WriteObject("times", SweptHistory::CDoublesSerializer(m_times, "time")) && ok;
    ok = stream.WriteInt("currentIndex", m_currentIndex) && ok;
    ok = stream.WriteInt("mask", m_mask) && ok;
    ok = stream.WriteInt("pointsCount", m_pointsCount) && ok;
    ok = stream.WriteDouble("duration", m_duration) && ok;
    ok = stream.WriteDouble("pointsPerSecond", m_pointsPerSecond) && ok;
    ok = stream.WriteObject("defaultValue", Serialization::CTypeSerializer(m_defaultValue)) && ok;
    return ok;
}

bool CSweptCurvesFunction::ReadCurves(const Serialization::IReadDataStream &stream) {
    // Readers of the current slots start from their curves, so that an entry of the same type is
    // read into the curve; readers added for further entries hold what they create themselves.
    typedef Serialization::TRuntimeDeSerializer<IFunction> Reader;
    const int current = m_values.GetCount();
    std::vector<IFunction *> seeds(current, nullptr);
    Core::TDynamicVector<Reader, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> readers;
    readers.SetSize(current, true);
    for (int i = 0; i < current; ++i) {
        seeds[i] = m_values[i];
        readers[i] = Reader(&seeds[i]);
    }
    auto readCurve = [&](int i) { return i < current ? seeds[i] : readers[i].GetValue(); };

    Serialization::TDynamicVectorDeSerializer<decltype(readers)> list(readers, "value");
    if (!stream.ReadObject("values", list)) {
        for (int i = 0; i < readers.GetCount(); ++i) {
            IFunction *created = readCurve(i);
            if (created && (i >= current || created != m_values[i]))
                delete created;
        }
        return false;
    }

    const int count = readers.GetCount();
    for (int i = count; i < current; ++i)
        delete m_values[i];
    m_values.SetSize(count, true);
    for (int i = current; i < count; ++i)
        m_values[i] = nullptr;
    for (int i = 0; i < count; ++i) {
        IFunction *curve = readCurve(i);
        if (!curve)
            continue;
        if (curve != m_values[i])
            delete m_values[i];
        m_values[i] = curve;
    }
    return true;
}

bool CSweptCurvesFunction::ReadDefault(const Serialization::IReadDataStream &stream) {
    IFunction *curve = m_defaultValue;
    Serialization::TRuntimeDeSerializer<IFunction> reader(&curve);
    const bool read = stream.ReadObject("defaultValue", reader);
    if (read && curve && curve != m_defaultValue) {
        delete m_defaultValue;
        m_defaultValue = curve;
    }
    if (!read && !stream.IsDifferential())
        ResetDefault();
    return read;
}

bool CSweptCurvesFunction::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    int version = 0;
    stream.ReadInt("version", &version);
    bool ok = ReadCurves(stream);
    SweptHistory::CDoublesDeSerializer timesReader(m_times, "time");
    const bool timesRead = stream.ReadObject("times", timesReader);
    if (!timesRead && !differential)
        m_times.SetSize(0, true);
    ok = timesRead && ok;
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
    ok = ReadDefault(stream) && ok;

    if (!SweptHistory::IsConsistent(m_values.GetCount(), m_times.GetCount(), m_mask, m_currentIndex, m_pointsCount)) {
        DestroyCurves();
        m_values.SetSize(0, true);
        m_times.SetSize(0, true);
        m_currentIndex = 0;
        m_mask = 0;
        m_pointsCount = 0;
        ResetDefault();
        return differential;
    }
    return ok || differential;
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CSweptCurvesFunction, Wexel::Math::IBinaryFunction>;
