#pragma once

#include "Wexel/Audio/DSP/Algorithm/ButterworthFilterProc.h"
#include "Wexel/Audio/DSP/Algorithm/PerFrameDriver.h"
#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/Audio/DSP/Functions/FilterCascadeGainResponse.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/PointersValueVector.h"
#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/Math/Functions/FunctionsComposition.h"

namespace Wexel::Audio::DSP::Filters {

// What a Butterworth filter is built with.
struct CButterworthFilterSetup {
    int channelsCount = 1;
    // The steepest slope offered, in orders (6 dB per octave each).
    int maxOrder = 20;
};

// Butterworth low-pass and high-pass filters on every channel: "Frequency" (the corner, 20 Hz to
// 22 kHz) and "Slope" (0 to the maximum order, in steps of 6 dB per octave). While a change glides
// across a block the slope passes through fractional orders, the last order unit blended with the
// dry signal, so that the sound changes smoothly. Publishes the cascade's gain and gain in
// decibels (whole orders only) as curves.
class CButterworthFilter : public CBaseCoreDSPFilter {
public:
    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    void UpdateOutputData() override;
    const CConstCurveValues &GetOutputCurves() const override { return m_curves; }
    CDirtyStates &GetOutputCurvesDirtyStates() override { return m_curvesDirty; }

protected:
    enum class EPassBand { Low, High };

    CButterworthFilter(const CButterworthFilterSetup &setup, EPassBand band);
    // A copy brings its curves up to a design its source has not shown yet at its own next refresh.
    CButterworthFilter(const CButterworthFilter &other);

    void OnInputParamsChanged(const CConstParamValues &values) override;
    // A skipped silent block (n > 0) and a reset clear every delay line.
    void OnSkipSamples(int32_t samplesCount) override;
    void OnInitialize(const CFilterSetup &setup) override;
    void OnReset() override;
    void ProcessCore(const CProcessContext &context) override;

private:
    friend class Algorithm::PerFrameDriver<double>;

    // The per-frame driver's side: the cascade's frame step and the glide of the corner angle and
    // the slope, both added, with a new design after every frame of it.
    void ProcessFrame(double *frame) { m_proc.ProcessFrame(frame); }
    bool ProcessSteadyBlock(const Algorithm::CFrameBlock &block) { return m_proc.ProcessSteadyBlock(block); }
    void SetupRamp(const CConstParamValues &increments, int element);
    void AdvanceRamp(int element) {
        if (element < 0 || element + 1 >= kRampElements)
            return;
        m_ramp[element].w += m_ramp[element + 1].w;
        m_ramp[element].s += m_ramp[element + 1].s;
    }
    void UpdateDerivedValues() { Design(); }

    // Working values (element 0) and their per-frame increments: corner angle and slope.
    struct CRampElement {
        double w = 0;
        double s = 0;
    };
    static constexpr int kRampElements = 3;

    void Design();
    void WireCurves();

    Algorithm::PerFrameDriver<double> m_driver;
    CProcessInfo m_processInfo;
    Algorithm::ButterworthFilterProc<double> m_proc;
    // 2 pi / sample rate; 0 before initialisation.
    double m_angleFactor = 0;
    CRampElement m_ramp[kRampElements];
    int m_maxOrder;
    EPassBand m_band;
    Functions::CFilterCascadeGainResponse m_gainResponse;
    // The gain response, then the shared decibel function; neither owned.
    Math::CFunctionsComposition m_gainDbResponse;
    bool m_curvesChanged = false;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_curvesDirty;
    Containers::TPointersValueVector<const Math::IFunction> m_curves;
};

// Cuts above the corner ("Frequency" defaults to 22 kHz).
class CButterworthLowPassFilter final : public CButterworthFilter {
public:
    explicit CButterworthLowPassFilter(const CButterworthFilterSetup &setup = CButterworthFilterSetup());

    IFilter *Clone() const override { return new CButterworthLowPassFilter(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;
};

// Cuts below the corner ("Frequency" defaults to 20 Hz).
class CButterworthHighPassFilter final : public CButterworthFilter {
public:
    explicit CButterworthHighPassFilter(const CButterworthFilterSetup &setup = CButterworthFilterSetup());

    IFilter *Clone() const override { return new CButterworthHighPassFilter(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;
};

} // namespace Wexel::Audio::DSP::Filters
