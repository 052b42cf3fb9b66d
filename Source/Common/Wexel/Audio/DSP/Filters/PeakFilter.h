#pragma once

#include "Wexel/Audio/DSP/Filters/BiquadFilter.h"

namespace Wexel::Audio::DSP::Filters {

// A bell equaliser band on every channel: "Frequency" (the centre, 20 Hz to 22 kHz), "Bandwidth"
// (0.01 to 5 octaves, entering the cookbook peak as Q = 1 / bandwidth) and "Gain" (-40 to +40 dB).
// Changes glide across a block as in the shelves: angle and half bandwidth linearly, the gain
// linearly in decibels, with a redesign after every frame of the glide.
class CPeakFilter final : public CBiquadFilter {
public:
    explicit CPeakFilter(int channelsCount = 1);

    IFilter *Clone() const override { return new CPeakFilter(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;

protected:
    void OnInputParamsChanged(const CConstParamValues &values) override;
    void ProcessCore(const CProcessContext &context) override;

private:
    friend class Algorithm::PerFrameDriver<double>;

    // The per-frame driver's side of the parameter glide.
    void SetupRamp(const CConstParamValues &increments, int element);
    void AdvanceRamp(int element) {
        if (element < 0 || element + 1 >= kRampElements)
            return;
        m_ramp[element].w += m_ramp[element + 1].w;
        m_ramp[element].h += m_ramp[element + 1].h;
        m_ramp[element].A *= m_ramp[element + 1].A;
    }
    void UpdateDerivedValues() { Design(); }

    // Working values (element 0) and their per-frame increments (elements 1 and 2): the centre
    // angle and half the bandwidth, added, and the amplitude 10^(gain / 40), multiplied.
    struct CRampElement {
        double w = 0;
        double h = 0;
        double A = 1;
    };

    void Design();

    static constexpr int kRampElements = 3;
    CRampElement m_ramp[kRampElements];
};

} // namespace Wexel::Audio::DSP::Filters
