#pragma once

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

protected:
    void ProcessCore(const CProcessContext &context) override { m_driver.Process(*this, context); }

private:
    friend class Algorithm::PerFrameDriver<double>;

    static const CParamInfoCollection &InputParamInfos();

    double GainFor(double level) const {
        return level >= m_threshold ? 1.0 : std::pow(level / m_threshold, m_exponent);
    }
    void ProcessFrame(double *frame) { ApplyGain(frame, GainFor(FollowFrame(frame))); }
    bool ProcessSteadyBlock(const Algorithm::CFrameBlock &block) {
        return ProcessSteadyFollowed(block, [this](double level) { return GainFor(level); });
    }
};

} // namespace Wexel::Audio::DSP::Filters
