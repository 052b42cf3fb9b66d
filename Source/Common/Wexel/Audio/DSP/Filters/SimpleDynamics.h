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

struct CSimpleDynamicsSetup {
    int channelsCount = 1;
};

// What the simple compressor and the simple gate share: a peak follower per channel, linked by
// the largest envelope, and one gain per frame applied to every channel, with the parameters
// "Threshold", "Ratio", "Attack" and "Release" ramped frame by frame and the gain reduction
// published as the secondary output "Attenuation". A derived class gives the gain law in its frame
// routine and runs the per-frame driver with itself.
class CSimpleDynamics : public CBaseCoreDSPFilter {
public:
    enum EInputParam { kThreshold, kRatio, kAttack, kRelease, kInputParamsCount };

    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    // The time the envelope takes to fall by 80 dB after the hold.
    int32_t GetTailLength() const override;
    const CConstParamValues &GetSecondaryOutputParamsValues() const override { return m_outputValues; }

    // The gain of the last frame processed.
    double GetCurrentGain() const { return m_gain; }

protected:
    // The parameters in use (ramp element 0) or their per-sample steps (the further elements).
    struct SRampElement {
        // Linear amplitude; its steps are factors.
        double threshold;
        double ratio;
        // Samples.
        double attack;
        double release;
    };
    static constexpr int RampElementsCount = 3;

    CSimpleDynamics(const CSimpleDynamicsSetup &setup, const CParamInfos &inputParamInfos);

    // The four input parameters with a class's threshold and ratio ranges, the ratio's number format
    // and position mapper (null: linear), both times on the time law over 0 to 1000 ms.
    static CParamInfoCollection MakeInputParamInfos(double minThreshold, double maxThreshold, double defaultThreshold,
                                                    double minRatio, double maxRatio, double defaultRatio,
                                                    const char *ratioFormat,
                                                    DataModel::Objects::IParamPositionMapper *ratioMapper);
    CSimpleDynamics(const CSimpleDynamics &other) = default;
    CSimpleDynamics &operator=(const CSimpleDynamics &) = delete;

    void OnInputParamsChanged(const CConstParamValues &values) override;
    void UpdateOutputParamsValues() override;
    void OnInitialize(const CFilterSetup &setup) override;
    void OnReset() override;

    // The per-frame driver's hooks besides the derived class's frame routine.
    void SetupRamp(const CConstParamValues &increments, int element);
    void AdvanceRamp(int element) {
        if (element + 1 >= RampElementsCount)
            return;
        SRampElement &value = m_ramp[element];
        const SRampElement &step = m_ramp[element + 1];
        value.threshold *= step.threshold;
        value.ratio += step.ratio;
        value.attack += step.attack;
        value.release += step.release;
    }
    void UpdateDerivedValues();

    // Steps every channel's follower and returns the largest envelope.
    double FollowFrame(const double *frame) {
        double linked = 0.0;
        const int channels = m_follower.GetChannelsCount();
        for (int c = 0; c < channels; ++c) {
            Algorithm::PeakEnvelopeProc::SChannel &channel = m_follower.GetChannel(c);
            m_follower.Step(channel, std::fabs(frame[c]));
            if (channel.envelope > linked)
                linked = channel.envelope;
        }
        return linked;
    }
    // A block without a ramp on one or two channels, as the derived class's frame routine runs it
    // with the gain law pairLaw(levels) computing two frames' gains at a time, the followers'
    // states in locals; false otherwise.
    template <class PairLaw> bool ProcessSteadyFollowed(const Algorithm::CFrameBlock &block, const PairLaw &pairLaw) {
        const int channels = m_follower.GetChannelsCount();
        if (block.inputsCount != channels || block.outputsCount != channels)
            return false;
        if (channels == 1)
            m_gain = m_follower.RunLinkedBlock<1>(block, pairLaw, m_gain);
        else if (channels == 2)
            m_gain = m_follower.RunLinkedBlock<2>(block, pairLaw, m_gain);
        else
            return false;
        return true;
    }
    void ApplyGain(double *frame, double gain) {
        m_gain = gain;
        const int channels = m_follower.GetChannelsCount();
        for (int c = 0; c < channels; ++c)
            frame[c] = Algorithm::FlushDenormal(frame[c] * gain);
    }

    Algorithm::PerFrameDriver<double> m_driver;
    // Follower coefficients, the exponent and the threshold derive from m_ramp[0].
    double m_exponent = 1.0;
    double m_threshold = 1.0;

private:
    CProcessInfo m_processInfo;
    SRampElement m_ramp[RampElementsCount] = {};
    Algorithm::PeakEnvelopeProc m_follower;
    double m_gain = 1.0;
    CParamsValues m_outputValues;
};

} // namespace Wexel::Audio::DSP::Filters
