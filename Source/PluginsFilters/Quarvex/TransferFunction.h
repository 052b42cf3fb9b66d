#pragma once

#include "PluginsFilters/Quarvex/AsymWaveShapingFunction.h"

#include <cmath>

namespace PluginsFilters {

// The distortion core's complete shaper, evaluated on every oversampled value: the two-sided
// curve, then rectification of its negative half, bit-depth quantisation and a mix with the input
// in which the magnitude moves geometrically and the sign linearly. Also the "Full Response" curve.
class CTransferFunction final : public virtual Wexel::Math::IFunction {
public:
    static constexpr const char *ClassID = "{97DFF935-BDCD-4e40-AE60-1457A78D9611}";
    // The maximum value that switches quantisation off, as stored in documents. Any maximum that
    // is not positive does the same.
    static constexpr double NoQuantisation = -2147483648.0;

    // The quantiser's maximum for a bit depth: 2^(bits - 1) levels per polarity, rounded to the
    // nearest whole bit; 32 bits and more, and NaN, switch quantisation off.
    static double MaxValueForBitDepth(double bits);

    CAsymWaveShapingFunction &GetResponseCurve() { return m_responseCurve; }
    const CAsymWaveShapingFunction &GetResponseCurve() const { return m_responseCurve; }
    // 1 keeps the negative half of the response, 0 removes it, -1 folds it up.
    void SetRectify(double rectify) { m_rectify = rectify; }
    double GetRectify() const { return m_rectify; }
    void SetMaxValue(double maxValue) { m_maxValue = maxValue; }
    double GetMaxValue() const { return m_maxValue; }
    // 0 gives the input back, 1 the shaped value.
    void SetMix(double mix) { m_mix = mix; }
    double GetMix() const { return m_mix; }

    double Evaluate(double x) const { return Mix(x, Shape(x), m_mix); }

    // The curve, rectification and quantisation of x, without the mix.
    double Shape(double x) const {
        double r = m_responseCurve.Evaluate(x);
        if (r < 0.0)
            r *= m_rectify;
        // Rounded half away from zero in double precision: a hot signal at a high bit depth
        // overflows no integer.
        if (m_maxValue > 0.0)
            r = std::trunc(m_maxValue * r + (r >= 0.0 ? 0.5 : -0.5)) / m_maxValue;
        return r;
    }
    // Shape on count values in place, two at a time and without branches that depend on them.
    void ShapeBlock(double *values, int count) const;
    void ShapeBlock(DoubleLanes *values, int count) const;

    // x blended with its shaped value r at a mix.
    static double Mix(double x, double r, double mix) {
        if (mix == 1.0)
            return r;
        if (mix == 0.0)
            return x;
        const double signX = x >= 0.0 ? 1.0 : -1.0;
        const double signR = r >= 0.0 ? 1.0 : -1.0;
        return std::pow(std::fabs(x), 1.0 - mix) * std::pow(std::fabs(r), mix) * ((signR - signX) * mix + signX);
    }

    double Compute(double x) const override { return Evaluate(x); }
    Wexel::Math::IFunction *Clone() const override { return new CTransferFunction(*this); }
    const char *GetTypeID() const override { return ClassID; }
    // The mix is not stored: reading leaves it as it is.
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) override;

private:
    class CLanes;

    CAsymWaveShapingFunction m_responseCurve;
    double m_rectify = 1.0;
    double m_maxValue = NoQuantisation;
    double m_mix = 1.0;
};

} // namespace PluginsFilters
