#pragma once

#include "Wexel/Audio/DSP/Algorithm/LanePower.h"
#include "Wexel/Audio/DSP/Filters/SimpleDynamics.h"

namespace Wexel::Audio::DSP::Filters {

// A downward compressor: above the threshold the linked peak level is scaled down so that the
// output level rises "Ratio" decibels per input decibel (the stored value is the inverse of the
// compression ratio: 1 leaves the level alone, 0.25 is 4:1, 0 limits to the threshold).
class CSimpleCompressor : public CSimpleDynamics {
public:
    explicit CSimpleCompressor(const CSimpleDynamicsSetup &setup);
    CSimpleCompressor(const CSimpleCompressor &other) = default;

    IFilter *Clone() const override { return new CSimpleCompressor(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;

    // The static gain law on the linked levels of two frames (threshold linear, exponent ratio - 1):
    // (level / threshold)^exponent above the threshold, 1 up to it, within Algorithm::Power's relative error.
    static Algorithm::DoubleLanes Gains(Algorithm::DoubleLanes levels, double threshold, double exponent) {
        using namespace Algorithm;
        const MaskLanes above = Greater(levels, BothLanes(threshold));
        if (!AnyLane(above))
            return BothLanes(1.0);
        return Select(above, Power(levels / BothLanes(threshold), exponent, above), BothLanes(1.0));
    }

protected:
    void ProcessCore(const CProcessContext &context) override { m_driver.Process(*this, context); }

private:
    friend class Algorithm::PerFrameDriver<double>;

    static const CParamInfoCollection &InputParamInfos();

    void ProcessFrame(double *frame) {
        ApplyGain(frame, Gains(Algorithm::BothLanes(FollowFrame(frame)), m_threshold, m_exponent)[0]);
    }
    bool ProcessSteadyBlock(const Algorithm::CFrameBlock &block) {
        const double threshold = m_threshold;
        const double exponent = m_exponent;
        return ProcessSteadyFollowed(
            block, [threshold, exponent](Algorithm::DoubleLanes levels) { return Gains(levels, threshold, exponent); });
    }
};

} // namespace Wexel::Audio::DSP::Filters
