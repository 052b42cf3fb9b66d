#include "Wexel/Math/Functions/SweptCurvesFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Core/Serialization/VectorSerializer.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <vector>

namespace Wexel::Math {

CSweptCurvesFunction::CSweptCurvesFunction() : m_defaultValue(new CConstantFunction(0.0)) {}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction &other)
    : CSweptHistory(other), m_defaultValue(other.m_defaultValue->Clone()) {
    m_values.SetSize(other.m_values.GetCount(), true);
    for (int i = 0; i < m_values.GetCount(); ++i)
        m_values[i] = other.m_values[i] ? other.m_values[i]->Clone() : nullptr;
}

CSweptCurvesFunction::~CSweptCurvesFunction() {
    ReleaseCurves();
    delete m_defaultValue;
}

void CSweptCurvesFunction::ReleaseCurves() {
    for (int i = 0; i < m_values.GetCount(); ++i)
        delete m_values[i];
    m_values.SetSize(0, true);
}

void CSweptCurvesFunction::ResetDefault() {
    delete m_defaultValue;
    m_defaultValue = new CConstantFunction(0.0);
}

void CSweptCurvesFunction::SetCapacity(std::uint32_t n) {
    ReleaseCurves();
    const int size = Resize(n);
    m_values.SetSize(size, true);
    for (int i = 0; i < size; ++i)
        m_values[i] = nullptr;
}

bool CSweptCurvesFunction::AddCurve(double time, const IFunction &curve) {
    const int slot = Advance(time);
    if (slot < 0)
        return false;
    IFunction *copy = curve.Clone();
    delete m_values[slot];
    m_values[slot] = copy;
    return true;
}

void CSweptCurvesFunction::Clear() {
    ReleaseCurves();
    Release();
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction &curve) {
    IFunction *copy = curve.Clone();
    delete m_defaultValue;
    m_defaultValue = copy;
}

const IFunction *CSweptCurvesFunction::GetSlotCurve(int slot) const {
    return slot >= 0 && slot < m_values.GetCount() ? m_values[slot] : nullptr;
}

const IFunction &CSweptCurvesFunction::CurveAt(int slot) const {
    const IFunction *curve = m_values[slot];
    return curve ? *curve : *m_defaultValue;
}

double CSweptCurvesFunction::Compute(double x, double y) const {
    return Read(
        x, [&](int slot) { return CurveAt(slot).Compute(y); }, [&] { return m_defaultValue->Compute(y); });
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
    ok = WriteTimes(stream) && ok;
    ok = WriteState(stream) && ok;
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
    const bool timesRead = ReadTimes(stream);
    if (!timesRead && !differential)
        EmptyTimes();
    ok = timesRead && ok;
    ok = ReadState(stream) && ok;
    ok = ReadDefault(stream) && ok;

    if (!IsConsistent(m_values.GetCount())) {
        ReleaseCurves();
        Drop();
        ResetDefault();
        return differential;
    }
    return ok || differential;
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CSweptCurvesFunction, Wexel::Math::IBinaryFunction>;
