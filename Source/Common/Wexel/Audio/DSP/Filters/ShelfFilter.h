#pragma once

#include "Wexel/Audio/DSP/Algorithm/BiquadSection.h"
#include "Wexel/Audio/DSP/Filters/BiquadFilter.h"

namespace Wexel::Audio::DSP::Filters {

// A shelving equaliser band on every channel: "Frequency" (the corner, 10 Hz to 22 kHz) and
// "Gain" (-40 to +40 dB) on the cookbook shelf with slope 1. Changes glide across a block: the
// corner angle moves linearly, the gain linearly in decibels, and the section is redesigned after
// every frame of the glide.
class CShelfFilter : public CBiquadFilter {
protected:
    using FDesign = Algorithm::BiquadCoefficients<double> (*)(double w, double g);

    CShelfFilter(int channelsCount, FDesign design);
    CShelfFilter(const CShelfFilter &other) = default;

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
        m_ramp[element].g *= m_ramp[element + 1].g;
    }
    void UpdateDerivedValues() { Design(); }

    // Working values (element 0) and their per-frame increments (elements 1 and 2): the corner
    // angle, added, and the amplitude root 10^(gain / 80), multiplied.
    struct CRampElement {
        double w = 0;
        double g = 1;
    };

    void Design() { SetCoefficients(m_design(m_ramp[0].w, m_ramp[0].g)); }

    static constexpr int kRampElements = 3;
    CRampElement m_ramp[kRampElements];
    FDesign m_design;
};

// Boosts or cuts below the corner.
class CLowShelfFilter final : public CShelfFilter {
public:
    explicit CLowShelfFilter(int channelsCount = 1);

    IFilter *Clone() const override { return new CLowShelfFilter(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;
};

// Boosts or cuts above the corner.
class CHighShelfFilter final : public CShelfFilter {
public:
    explicit CHighShelfFilter(int channelsCount = 1);

    IFilter *Clone() const override { return new CHighShelfFilter(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;
};

} // namespace Wexel::Audio::DSP::Filters
