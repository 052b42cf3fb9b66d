/*
 * Evaluates a lookup table through a movable origin, with part of the ring held at one node's
 * value. Compute turns x into a table position, adds the offset, wraps the sum, and then either
 * returns the value of node currentIndex or lets the table interpolate. The owner moves the ring
 * by setting offset, currentIndex and limit, while node values are written through the table
 * itself. Serialization stores the inner function and the four ring fields side by side.
 */
#pragma once

#include "Wexel/Core/Containers/Count.h"
#include "Wexel/Math/Functions/LUTFunction.h"

namespace Wexel::Math {

// A tabulated function read as a ring of count nodes: x is shifted by a read origin (offset) and
// wrapped once, and the section of the ring that begins at limit and ends just before currentIndex
// reads node currentIndex. The distortion core keeps its history in such a ring, writing node
// currentIndex and moving it on. Every read stays inside the table whatever the ring fields hold.
template <class TTable>
class TCircularLUTFunction : public virtual IFunction,
                             public virtual Containers::ICount,
                             public virtual Containers::IConstCount {
public:
    typedef TTable TableType;
    typedef typename TTable::ValueType ValueType;

    static const char *const ClassID;

    // Limit and currentIndex both start at 0, which makes the held section empty, so a new object
    // interpolates everywhere.
    explicit TCircularLUTFunction(int count = 0, typename TTable::FillFunction fill = nullptr,
                                  ValueType min = ValueType(0), ValueType max = ValueType(0))
        : m_function(count, fill, min, max), m_offset(0), m_currentIndex(0), m_count(count), m_limit(0) {}

    double Compute(double x) const override;
    IFunction *Clone() const override { return new TCircularLUTFunction(*this); }
    const char *GetTypeID() const override { return ClassID; }

    int GetCount() const override { return m_count; }
    // Sets the ring's count and the table's together; resizing through GetTable would leave
    // m_count, and with it the wrap, at the old size. The offset, currentIndex and limit are left
    // as they are.
    void SetCount(int count) override {
        m_count = count;
        m_function.GetTable().SetCount(count);
    }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    TLUTFunction<TTable> &GetFunction() { return m_function; }
    const TLUTFunction<TTable> &GetFunction() const { return m_function; }
    TTable &GetTable() { return m_function.GetTable(); }
    const TTable &GetTable() const { return m_function.GetTable(); }

    int GetOffset() const { return m_offset; }
    void SetOffset(int offset) { m_offset = offset; }
    int GetCurrentIndex() const { return m_currentIndex; }
    void SetCurrentIndex(int index) { m_currentIndex = index; }
    int GetLimit() const { return m_limit; }
    void SetLimit(int limit) { m_limit = limit; }

private:
    TLUTFunction<TTable> m_function;
    // In nodes, added to every position. Compute subtracts the ring length once at most, so a
    // larger offset is not brought back into the ring.
    int m_offset;
    int m_currentIndex;
    int m_count;
    int m_limit;
};

template <class TTable> double TCircularLUTFunction<TTable>::Compute(double x) const {
    typedef ValueType T;
    const TTable &table = m_function.GetTable();
    T p = table.GetPosition(static_cast<T>(x)) + static_cast<T>(m_offset);
    // The wrap distance is count - 1, the span between the first and last node. With 5 nodes it is
    // 4: position 3 plus offset 2 gives 5, which wraps to 1, and a sum of exactly 4 wraps to 0.
    const T w = static_cast<T>(m_count) - T(1);
    if (p >= w)
        p -= w;
    // Equal indices mean an empty held section, not a full ring.
    if (m_limit != m_currentIndex) {
        const T current = static_cast<T>(m_currentIndex);
        const T limit = static_cast<T>(m_limit);
        // The section runs from limit up to currentIndex and may cross the wrap. With limit 2 and
        // currentIndex 5 it is 2 <= p < 5; with limit 5 and currentIndex 2 it is p >= 5 or p < 2.
        const bool fixed = m_currentIndex < m_limit ? (p < current || p >= limit) : (limit <= p && p < current);
        if (fixed)
            return static_cast<double>(table.GetNodeValue(m_currentIndex));
    }
    return static_cast<double>(table.GetValueAtPosition(p));
}

template <class TTable> bool TCircularLUTFunction<TTable>::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteObject("function", m_function);
    // The call stands before "&& ok", so the remaining fields are still written after a failure.
    ok = stream.WriteInt("offset", m_offset) && ok;
    ok = stream.WriteInt("currentIndex", m_currentIndex) && ok;
    ok = stream.WriteInt("count", m_count) && ok;
    ok = stream.WriteInt("limit", m_limit) && ok;
    return ok;
}

template <class TTable>
bool TCircularLUTFunction<TTable>::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    bool ok = stream.ReadObject("function", m_function);
    ok = stream.ReadInt("offset", &m_offset) && ok;
    ok = stream.ReadInt("currentIndex", &m_currentIndex) && ok;
    ok = stream.ReadInt("count", &m_count) && ok;
    ok = stream.ReadInt("limit", &m_limit) && ok;
    // A differential stream may omit fields, so a failed read does not count as an error there.
    return ok || stream.IsDifferential();
}

typedef TCircularLUTFunction<Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>>
    CFloatNearestCircularLUTFunction;
typedef TCircularLUTFunction<Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>>
    CFloatLinearCircularLUTFunction;
typedef TCircularLUTFunction<Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>
    CFloatSplineCircularLUTFunction;
typedef TCircularLUTFunction<Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>>
    CDoubleSplineCircularLUTFunction;

// These declare the specializations defined in the source file; they must come before any use that
// would instantiate the member implicitly.
template <> const char *const CFloatNearestCircularLUTFunction::ClassID;
template <> const char *const CFloatLinearCircularLUTFunction::ClassID;
template <> const char *const CFloatSplineCircularLUTFunction::ClassID;
template <> const char *const CDoubleSplineCircularLUTFunction::ClassID;

} // namespace Wexel::Math
