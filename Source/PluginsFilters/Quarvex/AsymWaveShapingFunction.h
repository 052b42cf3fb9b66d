#pragma once

#include "PluginsFilters/Quarvex/WaveShapingFunction.h"

#include <cstring>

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

    // Evaluate for two inputs at once, for loops over blocks: made from the curve once per block.
    class CLanes {
    public:
        explicit CLanes(const CAsymWaveShapingFunction &curve)
            : m_positive(curve.m_positive.GetLanes()), m_negative(curve.m_negative.GetLanes()),
              m_symmetric(std::memcmp(&m_positive, &m_negative, sizeof m_positive) == 0) {}

        // Both halves alike: no coefficient needs picking per lane.
        bool IsSymmetric() const { return m_symmetric; }

        // The negative half on -x, negated, where x >= 0 does not hold (NaN included), as Evaluate.
        template <bool Symmetric> [[gnu::always_inline]] DoubleLanes Evaluate(DoubleLanes x) const {
            const MaskLanes positive = x >= 0.0;
            const MaskLanes flip = SignsWhere(~positive);
            const DoubleLanes folded = FlipSigns(x, flip);
            if constexpr (Symmetric)
                return FlipSigns(CWaveShapingFunction::Evaluate(m_positive, folded), flip);
            else
                return FlipSigns(CWaveShapingFunction::Evaluate(Pick(positive), folded), flip);
        }

    private:
        CWaveShapingFunction::SLanes Pick(MaskLanes positive) const {
            const CWaveShapingFunction::SLanes &p = m_positive, &n = m_negative;
            const auto pick = [positive](DoubleLanes a, DoubleLanes b) { return Select(positive, a, b); };
            return {pick(p.upKnee, n.upKnee),       pick(p.downKnee, n.downKnee), pick(p.xUp, n.xUp),
                    pick(p.yUp, n.yUp),             pick(p.upRatio, n.upRatio),   pick(p.midRatio, n.midRatio),
                    pick(p.xDown, n.xDown),         pick(p.yDown, n.yDown),       pick(p.downRatio, n.downRatio),
                    pick(p.upKneeA, n.upKneeA),     pick(p.upKneeB, n.upKneeB),   pick(p.downKneeA, n.downKneeA),
                    pick(p.downKneeB, n.downKneeB)};
        }

        CWaveShapingFunction::SLanes m_positive;
        CWaveShapingFunction::SLanes m_negative;
        bool m_symmetric;
    };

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
