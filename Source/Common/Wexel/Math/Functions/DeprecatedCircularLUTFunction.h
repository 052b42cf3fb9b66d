/*
 * Evaluates a lookup table at a shifted argument, taking off one table width when the result
 * passes the upper end. The table and its range come from the base class; this class adds the
 * offset, which it writes and reads after the base's data.
 */
#pragma once

#include "Wexel/Math/Functions/LUTFunction.h"

namespace Wexel::Math {

// An older ring reading kept for stored presets: x is shifted by a constant and wrapped once
// before the table is read.
template <class TTable> class TDeprecatedCircularLUTFunction : public TLUTFunction<TTable> {
public:
    typedef typename TTable::ValueType ValueType;

    // The template gives no general definition, so a table type whose identifier is used needs its
    // own specialization.
    static const char *const ClassID;

    explicit TDeprecatedCircularLUTFunction(int count = 0, typename TTable::FillFunction fill = nullptr,
                                            ValueType min = ValueType(0), ValueType max = ValueType(0))
        : TLUTFunction<TTable>(count, fill, min, max), m_offsetValue(ValueType(0)) {}

    double Compute(double x) const override {
        const TTable &table = this->GetTable();
        ValueType y = static_cast<ValueType>(x) + m_offsetValue;
        // With a range of 0 to 10 and an offset of 3, x = 9 gives 12, which becomes 2; a y equal
        // to the maximum stays as it is.
        if (y > table.GetMax())
            y -= table.GetMax() - table.GetMin();
        return static_cast<double>(table.GetValue(y));
    }

    IFunction *Clone() const override { return new TDeprecatedCircularLUTFunction(*this); }
    const char *GetTypeID() const override { return ClassID; }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        const bool ok = TLUTFunction<TTable>::SerializeTo(stream);
        return stream.WriteFloat("offsetValue", m_offsetValue) && ok;
    }

    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        const bool ok = TLUTFunction<TTable>::DeSerializeFrom(stream);
        return stream.ReadFloat("offsetValue", &m_offsetValue) && ok;
    }

    ValueType GetOffsetValue() const { return m_offsetValue; }
    void SetOffsetValue(ValueType offsetValue) { m_offsetValue = offsetValue; }

private:
    ValueType m_offsetValue;
};

typedef TDeprecatedCircularLUTFunction<Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>
    CFloatSplineDeprecatedCircularLUTFunction;

// Declared here so that users of the header know of the specialization before they could
// instantiate the general member.
template <> const char *const CFloatSplineDeprecatedCircularLUTFunction::ClassID;

} // namespace Wexel::Math
