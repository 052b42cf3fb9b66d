#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"
#include "Wexel/Audio/DSP/Algorithm/PeakEnvelopeProc.h"
#include "Wexel/Audio/DSP/Algorithm/PerFrameDriver.h"
#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/Audio/DSP/ParamsValues.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <cmath>
#include <cstdint>

namespace Wexel::Audio::DSP::Filters {

struct CBrickwallLimiterSetup {
    int channelsCount = 1;
    // "Attenuation" published as a secondary output parameter (for the editor only) instead of an
    // output parameter.
    bool secondaryOutputs = false;
};

// Keeps every output sample within full scale without look-ahead or latency: the peak envelope of
// each channel takes a rising peak within the same frame and decays over "Decay Time", the
// channels are linked by the largest envelope, and one gain per frame maps that level into the
// range up to 1, through a quadratic soft knee that starts "Knee" decibels below full scale.
class CBrickwallLimiter : public CBaseCoreDSPFilter {
public:
    enum EInputParam { kDecayTime, kKnee, kInputParamsCount };

    explicit CBrickwallLimiter(const CBrickwallLimiterSetup &setup);
    CBrickwallLimiter(const CBrickwallLimiter &other) = default;
    CBrickwallLimiter &operator=(const CBrickwallLimiter &) = delete;

    IFilter *Clone() const override { return new CBrickwallLimiter(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;
    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    // Four decay times.
    int32_t GetTailLength() const override;
    const CConstParamValues &GetOutputParamsValues() const override;
    const CConstParamValues &GetSecondaryOutputParamsValues() const override;

    // The static gain law: the gain that maps a linked level into the range up to 1, the knee
    // starting at the linear level kneeStart (0 < kneeStart <= 1; 1 is a hard limit).
    static double Gain(double level, double kneeStart) {
        if (level > 2 - kneeStart)
            return 1 / level;
        if (level > kneeStart) {
            const double over = level - kneeStart;
            return (level - 0.25 / (1 - kneeStart) * over * over) / level;
        }
        return 1.0;
    }
    // The gain of the last frame processed.
    double GetCurrentGain() const { return m_gain; }

protected:
    void OnInputParamsChanged(const CConstParamValues &values) override;
    void UpdateOutputParamsValues() override;
    void OnInitialize(const CFilterSetup &setup) override;
    void OnReset() override;
    void ProcessCore(const CProcessContext &context) override { m_driver.Process(*this, context); }

private:
    friend class Algorithm::PerFrameDriver<double>;

    // The parameters in use (ramp element 0) or their per-sample steps (the further elements).
    struct SRampElement {
        // Samples.
        double decay;
        // Linear level; its steps are factors.
        double kneeStart;
    };
    static constexpr int RampElementsCount = 3;

    // Parameter values or per-sample increments in the ramp's units.
    static SRampElement ToRampElement(const CConstParamValues &values, double sampleRate);

    void ProcessFrame(double *frame) {
        double level = 0.0;
        const int channels = m_follower.GetChannelsCount();
        for (int c = 0; c < channels; ++c) {
            Algorithm::PeakEnvelopeProc::SChannel &channel = m_follower.GetChannel(c);
            m_follower.Step(channel, std::fabs(frame[c]));
            if (channel.envelope > level)
                level = channel.envelope;
        }
        const double gain = Gain(level, m_kneeStart);
        m_gain = gain;
        for (int c = 0; c < channels; ++c)
            frame[c] = Algorithm::FlushDenormal(frame[c] * gain);
    }
    // A block without a ramp on one or two channels, the followers' states in locals, two frames'
    // gains at a time: both below the knee, the usual case, give 1 without a branch per frame.
    bool ProcessSteadyBlock(const Algorithm::CFrameBlock &block) {
        const int channels = m_follower.GetChannelsCount();
        if (block.inputsCount != channels || block.outputsCount != channels)
            return false;
        const double kneeStart = m_kneeStart;
        const auto law = [kneeStart](Algorithm::DoubleLanes levels) {
            if (!Algorithm::AnyLane(Algorithm::Greater(levels, Algorithm::BothLanes(kneeStart))))
                return Algorithm::BothLanes(1.0);
            return Algorithm::DoubleLanes{Gain(levels[0], kneeStart), Gain(levels[1], kneeStart)};
        };
        if (channels == 1)
            m_gain = m_follower.RunLinkedBlock<1>(block, law, m_gain);
        else if (channels == 2)
            m_gain = m_follower.RunLinkedBlock<2>(block, law, m_gain);
        else
            return false;
        return true;
    }
    void SetupRamp(const CConstParamValues &increments, int element);
    void AdvanceRamp(int element) {
        if (element + 1 >= RampElementsCount)
            return;
        m_ramp[element].decay += m_ramp[element + 1].decay;
        m_ramp[element].kneeStart *= m_ramp[element + 1].kneeStart;
    }
    void UpdateDerivedValues();

    Algorithm::PerFrameDriver<double> m_driver;
    CProcessInfo m_processInfo;
    SRampElement m_ramp[RampElementsCount] = {};
    Algorithm::PeakEnvelopeProc m_follower;
    double m_kneeStart = 1.0;
    double m_gain = 1.0;
    CParamsValues m_outputValues;
};

} // namespace Wexel::Audio::DSP::Filters
