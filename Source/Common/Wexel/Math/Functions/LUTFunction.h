/*
 * Wraps a lookup table as an IFunction, so that a sampled curve can be used wherever a formula
 * can. Compute, the serialisation pair and GetTable all work on the one table member, so nodes
 * written through GetTable or read from a stream show in the next Compute.
 */
#pragma once

#include "Wexel/Core/Containers/LookupTable.h"
#include "Wexel/Core/Serialization/LookupTableSerializer.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Math {

// A lookup table as a function of x over [min, max]: evaluated, cloned, stored with its table and
// created by class identifier. Owners reach the table to set its range and count and to write nodes.
template <class TTable> class TLUTFunction : public virtual IFunction {
public:
    typedef TTable TableType;
    typedef typename TTable::ValueType ValueType;

    // Declared without a general definition: each table type in use needs its own specialisation.
    static const char *const ClassID;

    // With no arguments the table has count 0 and the range 0 to 0, to be set later through
    // GetTable or DeSerializeFrom.
    explicit TLUTFunction(int count = 0, typename TTable::FillFunction fill = nullptr, ValueType min = ValueType(0),
                          ValueType max = ValueType(0))
        : m_table(count, fill, min, max) {}

    // The argument is narrowed to the table's value type first, so a float table sees 16777217 as
    // 16777216.
    double Compute(double x) const override { return static_cast<double>(m_table.GetValue(static_cast<ValueType>(x))); }
    // The caller owns the copy.
    IFunction *Clone() const override { return new TLUTFunction(*this); }
    const char *GetTypeID() const override { return ClassID; }

    // The name "table" must match the one DeSerializeFrom reads.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        return stream.WriteObject("table", Serialization::TLookupTableSerializer<TTable>(m_table));
    }

    // The reader is bound to m_table, so loading works on the table in place; the stream's result
    // is passed on.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        Serialization::TLookupTableDeSerializer<TTable> reader(m_table);
        return stream.ReadObject("table", reader);
    }

    TTable &GetTable() { return m_table; }
    const TTable &GetTable() const { return m_table; }

private:
    TTable m_table;
};

typedef TLUTFunction<Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>> CFloatNearestLUTFunction;
typedef TLUTFunction<Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>> CFloatLinearLUTFunction;
typedef TLUTFunction<Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>
    CFloatSplineLUTFunction;
typedef TLUTFunction<Core::TLookupTable<double, Core::TNearestInterpolator<double, double>>> CDoubleNearestLUTFunction;
typedef TLUTFunction<Core::TLookupTable<double, Core::TLinearInterpolator<double, double>>> CDoubleLinearLUTFunction;
typedef TLUTFunction<Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>>
    CDoubleSplineLUTFunction;

// Declaring the specialisations here tells every including file that ClassID is defined elsewhere.
template <> const char *const CFloatNearestLUTFunction::ClassID;
template <> const char *const CFloatLinearLUTFunction::ClassID;
template <> const char *const CFloatSplineLUTFunction::ClassID;
template <> const char *const CDoubleNearestLUTFunction::ClassID;
template <> const char *const CDoubleLinearLUTFunction::ClassID;
template <> const char *const CDoubleSplineLUTFunction::ClassID;

} // namespace Wexel::Math
