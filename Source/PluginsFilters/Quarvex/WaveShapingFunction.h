#pragma once

#include "Wexel/Audio/DSP/Algorithm/DoubleLanes.h"
#include "Wexel/Math/Functions/Function.h"

namespace PluginsFilters {

// The two-lane values the shaper runs on, two values at a time.
using Wexel::Audio::DSP::Algorithm::DoubleLanes;
using Wexel::Audio::DSP::Algorithm::FlipSigns;
using Wexel::Audio::DSP::Algorithm::LoadLanes;
using Wexel::Audio::DSP::Algorithm::MaskLanes;
using Wexel::Audio::DSP::Algorithm::Select;
using Wexel::Audio::DSP::Algorithm::SignsWhere;
using Wexel::Audio::DSP::Algorithm::StoreLanes;

// One half of the distortion core's transfer curve, for inputs from 0 up: a straight line from the
// origin to a lower point, a second one to an upper point and a third one beyond it towards a
// maximum at 1, with parabolic knees of adjustable width joining the three. The core evaluates it
// per oversampled value through Evaluate, which is inline and never virtual.
class CWaveShapingFunction final : public virtual Wexel::Math::IFunction {
public:
    static constexpr const char *ClassID = "{F85A01EE-14A2-433e-B0B0-1C0D7E087306}";

    // Through the lower point (xDown, yDown) and the upper point (xUp, yUp), reaching yMax at 1.
    // Points off the diagonal have their x multiplied by scale (the core's drive), the two points
    // are swapped when the upper one lies left of the lower one, and smooth (0 to 1) sets the knee
    // widths as a share of the distance to the neighbouring point, at most half the middle segment.
    void Set(double xDown, double yDown, double xUp, double yUp, double smooth, double scale, double yMax);

    double Evaluate(double x) const {
        const double b = x - m_xUp;
        if (m_upKnee <= b)
            return m_yUp + b * m_upRatio;
        if (b >= -m_upKnee)
            return m_yUp + (b * b / m_upKnee + m_upKnee) * m_upKneeA + b * m_upKneeB;
        const double d = x - m_xDown;
        if (m_downKnee <= d)
            return m_yDown + d * m_midRatio;
        if (d >= -m_downKnee)
            return m_yDown + (d * d / m_downKnee + m_downKnee) * m_downKneeA + d * m_downKneeB;
        return x * m_downRatio;
    }

    // The curve's values for two inputs at once, for loops over blocks: each lane computes every
    // segment with the expression Evaluate uses for it and takes the one Evaluate would choose,
    // so that no branch depends on the signal. Lanes of the coefficients may differ. Always inlined:
    // a call per pair of values would cost as much as the curve.
    struct SLanes {
        DoubleLanes upKnee, downKnee, xUp, yUp, upRatio, midRatio, xDown, yDown, downRatio;
        DoubleLanes upKneeA, upKneeB, downKneeA, downKneeB;
    };
    SLanes GetLanes() const {
        return {Both(m_upKnee),   Both(m_downKnee),  Both(m_xUp),       Both(m_yUp),      Both(m_upRatio),
                Both(m_midRatio), Both(m_xDown),     Both(m_yDown),     Both(m_downRatio), Both(m_upKneeA),
                Both(m_upKneeB),  Both(m_downKneeA), Both(m_downKneeB)};
    }
    [[gnu::always_inline]] static DoubleLanes Evaluate(const SLanes &c, DoubleLanes x) {
        const DoubleLanes b = x - c.xUp;
        const DoubleLanes d = x - c.xDown;
        const MaskLanes upLine = c.upKnee <= b;
        const MaskLanes upKnee = b >= -c.upKnee;
        const MaskLanes midLine = c.downKnee <= d;
        const MaskLanes downKnee = d >= -c.downKnee;
        // Both knees everywhere (two divisions cost less than picking their coefficients per lane).
        const DoubleLanes upKneeValue = c.yUp + (b * b / c.upKnee + c.upKnee) * c.upKneeA + b * c.upKneeB;
        const DoubleLanes downKneeValue = c.yDown + (d * d / c.downKnee + c.downKnee) * c.downKneeA + d * c.downKneeB;
        DoubleLanes y = Select(downKnee, downKneeValue, x * c.downRatio);
        y = Select(midLine, c.yDown + d * c.midRatio, y);
        y = Select(upKnee, upKneeValue, y);
        return Select(upLine, c.yUp + b * c.upRatio, y);
    }

    double GetUpKnee() const { return m_upKnee; }
    double GetDownKnee() const { return m_downKnee; }
    double GetXUp() const { return m_xUp; }
    double GetYUp() const { return m_yUp; }
    double GetXDown() const { return m_xDown; }
    double GetYDown() const { return m_yDown; }
    double GetUpRatio() const { return m_upRatio; }
    double GetMidRatio() const { return m_midRatio; }
    double GetDownRatio() const { return m_downRatio; }

    double Compute(double x) const override { return Evaluate(x); }
    Wexel::Math::IFunction *Clone() const override { return new CWaveShapingFunction(*this); }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const override;
    // The knee coefficients are not stored: they are derived again from the slopes read.
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) override;

private:
    static DoubleLanes Both(double value) { return DoubleLanes{value, value}; }
    void UpdateKneeCoefficients();

    double m_upKnee = 0.0;
    double m_downKnee = 0.0;
    double m_xUp = 1.0;
    double m_yUp = 1.0;
    double m_upRatio = 1.0;
    double m_midRatio = 1.0;
    double m_xDown = 1.0;
    double m_yDown = 0.0;
    double m_downRatio = 1.0;
    double m_upKneeA = 0.0;
    double m_upKneeB = 0.0;
    double m_downKneeA = 0.0;
    double m_downKneeB = 0.0;
};

} // namespace PluginsFilters
