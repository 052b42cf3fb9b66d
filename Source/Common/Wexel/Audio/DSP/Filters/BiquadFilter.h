#pragma once

#include "Wexel/Audio/DSP/Algorithm/BiquadSection.h"
#include "Wexel/Audio/DSP/Algorithm/PerFrameDriver.h"
#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/Audio/DSP/Functions/BiquadFrequencyResponse.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/PointersValueVector.h"
#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/Math/Functions/FunctionsComposition.h"

namespace Wexel::Audio::DSP::Filters {

// The base of the single-section equalisers (peak and shelves): one set of second-order
// coefficients for every channel, one delay line per channel, the per-frame section step, and the
// gain, gain-in-decibels and phase curves that the editor plots. A derived filter declares its
// parameters, designs the coefficients and runs the block through the per-frame driver.
class CBiquadFilter : public CBaseCoreDSPFilter {
public:
    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    // Brings the curves to the coefficients when a design ran since the last refresh; flags the
    // gain curves and the phase curve that changed.
    void UpdateOutputData() override;
    const CConstCurveValues &GetOutputCurves() const override { return m_curves; }
    CDirtyStates &GetOutputCurvesDirtyStates() override { return m_curvesDirty; }

protected:
    // The per-frame section step, the driver's ProcessFrame: channels beyond the delay lines are
    // left as they are.
    void ProcessFrame(double *frame) {
        const int count = m_states.GetCount();
        Algorithm::BiquadState<double> *states = m_states.GetData();
        for (int i = 0; i < count; ++i)
            frame[i] = Algorithm::RunBiquad(m_coefficients, states[i], frame[i]);
    }
    // The per-frame driver's steady-block routine: one or two channels (side by side in one
    // register) with the delay lines in locals.
    bool ProcessSteadyBlock(const Algorithm::CFrameBlock &block);

    explicit CBiquadFilter(int channelsCount);
    // A copy brings its curves up to a design its source has not shown yet at its own next refresh.
    CBiquadFilter(const CBiquadFilter &other);

    // A skipped silent block (n > 0) and a reset clear every delay line.
    void OnSkipSamples(int32_t samplesCount) override;
    void OnInitialize(const CFilterSetup &setup) override;
    void OnReset() override;

    // 1 / sample rate, 0 before initialisation.
    double GetInvSampleRate() const { return m_invSampleRate; }
    const Algorithm::BiquadCoefficients<double> &GetCoefficients() const { return m_coefficients; }
    // New coefficients for every channel; the curves follow at the next output refresh.
    void SetCoefficients(const Algorithm::BiquadCoefficients<double> &coefficients) {
        m_coefficients = coefficients;
        m_curvesChanged = true;
    }
    Algorithm::PerFrameDriver<double> &GetDriver() { return m_driver; }

private:
    void ClearStates();
    void WireCurves();

    Algorithm::PerFrameDriver<double> m_driver;
    CProcessInfo m_processInfo;
    Algorithm::BiquadCoefficients<double> m_coefficients;
    Core::TDynamicVector<Algorithm::BiquadState<double>, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_states;
    double m_invSampleRate = 0;
    Functions::CBiquadGain m_gainResponse;
    // The gain response, then the shared decibel function; neither owned.
    Math::CFunctionsComposition m_gainDbResponse;
    Functions::CBiquadPhaseShift m_phaseResponse;
    bool m_curvesChanged = false;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_curvesDirty;
    Containers::TPointersValueVector<const Math::IFunction> m_curves;
};

} // namespace Wexel::Audio::DSP::Filters
