#pragma once

#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/SweptHistory.h"

#include <cstdint>

namespace Wexel::Math {

// A short history of (time, curve) samples in a ring buffer, read as a surface: Compute(x, y) is
// the value at y of the curve the history had x time units before its newest sample, interpolated
// linearly in time between the two recorded curves around that moment. The data model shows the
// recent history of a curve with it. It owns every curve it holds (clones of those handed in) and
// a default curve, never null, given where the history holds nothing.
class CSweptCurvesFunction : public virtual IBinaryFunction, public CSweptHistory {
public:
    static constexpr const char *ClassID = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";

    // The default curve is a constant 0.
    CSweptCurvesFunction();
    CSweptCurvesFunction(const CSweptCurvesFunction &other);
    CSweptCurvesFunction &operator=(const CSweptCurvesFunction &) = delete;
    ~CSweptCurvesFunction() override;

    // Sizes the buffer to a power of two of at least n slots (see RingSize) and forgets the history.
    void SetCapacity(std::uint32_t n);
    // Appends a clone of the curve, overwriting the oldest sample when the buffer is full. A time
    // not after the newest sample's, or a buffer never sized, refuses the sample.
    bool AddCurve(double time, const IFunction &curve);
    // Destroys every curve and releases both buffers: the object must be sized again.
    void Clear();

    // Keeps a clone of the curve as the default.
    void SetDefaultFunction(const IFunction &curve);
    const IFunction &GetDefaultFunction() const { return *m_defaultValue; }

    // The curve of a slot, null for an empty slot or an index outside the buffer.
    const IFunction *GetSlotCurve(int slot) const;

    double Compute(double x, double y) const override;
    IBinaryFunction *Clone() const override { return new CSweptCurvesFunction(*this); }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    typedef Core::TDynamicVector<IFunction *, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CCurves;

    // Destroys every curve and empties the buffer.
    void ReleaseCurves();
    void ResetDefault();
    // The curve of a slot, or the default for an empty one.
    const IFunction &CurveAt(int slot) const;
    bool ReadCurves(const Serialization::IReadDataStream &stream);
    bool ReadDefault(const Serialization::IReadDataStream &stream);

    IFunction *m_defaultValue;
    CCurves m_values;
};

} // namespace Wexel::Math
