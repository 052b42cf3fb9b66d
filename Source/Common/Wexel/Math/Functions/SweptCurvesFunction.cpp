/*
 * Keeps the curves of a swept history beside the times and ring state held by the base class, and
 * evaluates them as a surface. The base decides which slot a sample goes to and which slots a
 * reading needs; this class owns the curve in each slot. The two sides must agree in size, so
 * resizing, clearing and loading always handle both.
 */
#include "Wexel/Math/Functions/SweptCurvesFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/FunctionList.h"

namespace Wexel::Math {

CSweptCurvesFunction::CSweptCurvesFunction() : m_defaultValue(new CConstantFunction(0.0)) {}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction &other)
    : CSweptHistory(other), m_defaultValue(other.m_defaultValue->Clone()) {
    // The copy keeps the slot layout, empty slots included, because the times and state copied by
    // the base refer to slots by index.
    m_values.SetSize(other.m_values.GetCount(), true);
    for (int i = 0; i < m_values.GetCount(); ++i)
        m_values[i] = other.m_values[i] ? other.m_values[i]->Clone() : nullptr;
}

CSweptCurvesFunction::~CSweptCurvesFunction() {
    ReleaseCurves();
    delete m_defaultValue;
}

// Leaves the times of the base alone, so a caller that goes on using the object must resize or
// reset them too.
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
    // The base may choose more slots than were asked for, so the curve buffer takes the size it
    // returns and not n.
    const int size = Resize(n);
    m_values.SetSize(size, true);
    for (int i = 0; i < size; ++i)
        m_values[i] = nullptr;
}

bool CSweptCurvesFunction::AddCurve(double time, const IFunction &curve) {
    const int slot = Advance(time);
    if (slot < 0)
        return false;
    // Cloning before the delete allows the argument to be the very curve that this slot holds.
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
    // The clone comes first here as well, so passing the current default back in works.
    IFunction *copy = curve.Clone();
    delete m_defaultValue;
    m_defaultValue = copy;
}

const IFunction *CSweptCurvesFunction::GetSlotCurve(int slot) const {
    return slot >= 0 && slot < m_values.GetCount() ? m_values[slot] : nullptr;
}

// Does no range check, unlike GetSlotCurve: the slot must lie inside the buffer.
const IFunction &CSweptCurvesFunction::CurveAt(int slot) const {
    const IFunction *curve = m_values[slot];
    return curve ? *curve : *m_defaultValue;
}

double CSweptCurvesFunction::Compute(double x, double y) const {
    // The curves are evaluated at y first and the resulting numbers are then interpolated over
    // time, so curves of different classes can be neighbours. The second callable answers when the
    // history has nothing to offer.
    return Read(
        x, [&](int slot) { return CurveAt(slot).Compute(y); }, [&] { return m_defaultValue->Compute(y); });
}

bool CSweptCurvesFunction::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteInt("version", 1);
    // The call stands before "&& ok" so that each later field is still written after an earlier
    // one has failed.
    ok = WriteFunctionList<IFunction>(stream, "values", "value", m_values.GetData(), m_values.GetCount()) && ok;
    ok = WriteTimes(stream) && ok;
    ok = WriteState(stream) && ok;
    ok = stream.WriteObject("defaultValue", Serialization::CTypeSerializer(m_defaultValue)) && ok;
    return ok;
}

bool CSweptCurvesFunction::ReadCurves(const Serialization::IReadDataStream &stream) {
    TFunctionListReader<IFunction> list(m_values.GetCount());
    // The present curves are handed to the reader, which may give the same pointers back as
    // results.
    for (int i = 0; i < m_values.GetCount(); ++i)
        list.Seed(i, m_values[i]);
    if (!list.Read(stream, "values", "value"))
        return false;

    const int current = m_values.GetCount();
    const int count = list.GetCount();
    // Going from 4 slots to 2 destroys curves 2 and 3 before the buffer shrinks; going from 4 to 6
    // sets slots 4 and 5 to null, so the loop below can compare and delete them like the others.
    for (int i = count; i < current; ++i)
        delete m_values[i];
    m_values.SetSize(count, true);
    for (int i = current; i < count; ++i)
        m_values[i] = nullptr;
    for (int i = 0; i < count; ++i) {
        IFunction *curve = list.GetResult(i);
        // Without a result the slot keeps what it holds.
        if (!curve)
            continue;
        // A curve returned under its old pointer is still in use and must not be deleted.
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
    // The old default is destroyed only when a different, non-null curve has taken its place,
    // which keeps the member from ever being null.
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
    // A full stream replaces everything, so times from before the load must not survive beside the
    // new curves.
    if (!timesRead && !differential)
        EmptyTimes();
    ok = timesRead && ok;
    ok = ReadState(stream) && ok;
    ok = ReadDefault(stream) && ok;

    // The parts are read separately and may not fit together, so they are checked as a whole at
    // the end. On a mismatch the history is emptied and the default becomes 0 again, even if it
    // was read correctly.
    if (!IsConsistent(m_values.GetCount())) {
        ReleaseCurves();
        Drop();
        ResetDefault();
        return differential;
    }
    // A differential stream may omit any part, so it reports success in every case; a full one
    // succeeds only if all parts were read.
    return ok || differential;
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CSweptCurvesFunction, Wexel::Math::IBinaryFunction>;
