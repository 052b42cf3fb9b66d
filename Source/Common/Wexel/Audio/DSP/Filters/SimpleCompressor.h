#pragma once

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

protected:
    void ProcessCore(const CProcessContext &context) override { m_driver.Process(*this, context); }

private:
    friend class Algorithm::PerFrameDriver<double>;

    static const CParamInfoCollection &InputParamInfos();

    double GainFor(double level) const { return level > m_threshold ? std::pow(level / m_threshold, m_exponent) : 1.0; }
    void ProcessFrame(double *frame) { ApplyGain(frame, GainFor(FollowFrame(frame))); }
    bool ProcessSteadyBlock(const Algorithm::CFrameBlock &block) {
        return ProcessSteadyFollowed(block, [this](double level) { return GainFor(level); });
    }
};

} // namespace Wexel::Audio::DSP::Filters
