#pragma once

#include "Wexel/Audio/DSP/Algorithm/LanePower.h"
#include "Wexel/Audio/DSP/Filters/SimpleDynamics.h"

namespace Wexel::Audio::DSP::Filters {

// A downward expander: below the threshold the output level falls "Ratio" decibels for every
// decibel the linked peak level falls (1 leaves the level alone; silence is muted for any ratio
// above 1).
class CSimpleGate : public CSimpleDynamics {
public:
    explicit CSimpleGate(const CSimpleDynamicsSetup &setup);
    CSimpleGate(const CSimpleGate &other) = default;

    IFilter *Clone() const override { return new CSimpleGate(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;

    // The static gain law on the linked levels of two frames (threshold linear, exponent ratio - 1):
    // (level / threshold)^exponent below the threshold, 1 from it up, within Algorithm::Power's relative error.
    static Algorithm::DoubleLanes Gains(Algorithm::DoubleLanes levels, double threshold, double exponent) {
        using namespace Algorithm;
        const MaskLanes below = ~GreaterOrEqual(levels, BothLanes(threshold));
        if (!AnyLane(below))
            return BothLanes(1.0);
        return Select(below, Power(levels / BothLanes(threshold), exponent, below), BothLanes(1.0));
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
