#pragma once

#include "PluginsFilters/Quarvex/WaveShapingFunction.h"

namespace PluginsFilters {

// The distortion core's two-sided curve: one wave-shaping half for positive inputs and one,
// mirrored through the origin, for negative ones. Also the "Response" curve of the display.
class CAsymWaveShapingFunction final : public virtual Wexel::Math::IFunction {
public:
    static constexpr const char *ClassID = "{F1C8A05E-D89E-4400-85C0-5983F727E7AF}";

    CWaveShapingFunction &GetPositive() { return m_positive; }
    const CWaveShapingFunction &GetPositive() const { return m_positive; }
    CWaveShapingFunction &GetNegative() { return m_negative; }
    const CWaveShapingFunction &GetNegative() const { return m_negative; }

    // A NaN input takes the negative half.
    double Evaluate(double x) const { return x >= 0.0 ? m_positive.Evaluate(x) : -m_negative.Evaluate(-x); }

    double Compute(double x) const override { return Evaluate(x); }
    Wexel::Math::IFunction *Clone() const override { return new CAsymWaveShapingFunction(*this); }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) override;

private:
    CWaveShapingFunction m_positive;
    CWaveShapingFunction m_negative;
};

} // namespace PluginsFilters
