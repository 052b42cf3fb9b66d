#pragma once

#include "Wexel/Math/Functions/Function.h"

namespace PluginsFilters {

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
