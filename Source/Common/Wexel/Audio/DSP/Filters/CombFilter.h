#pragma once

#include "Wexel/Audio/DSP/Algorithm/PerFrameDriver.h"
#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/Audio/DSP/Functions/CombFilterFrequencyResponse.h"
#include "Wexel/Core/Containers/CircularBuffer.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/PointersValueVector.h"
#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/Math/Functions/FunctionsComposition.h"

namespace Wexel::Audio::DSP::Filters {

// How a comb filter is built.
struct CCombFilterSetup {
    // Input and output channels.
    int channelsCount = 1;
};

// A feed-forward comb: every channel's output is its input plus the input delayed by one period of
// "Freq", scaled by "Mix". A positive mix gives peaks at the multiples of the frequency, a
// negative one notches there. The delay is fractional (linear interpolation) and glides towards
// each new value, covering 90 % of the way in 50 ms, instead of jumping. The magnitude response is
// published as two curves, linear and in dB.
class CCombFilter : public CBaseCoreDSPFilter {
public:
    enum ParamIndex { kFreq, kMix, kParamsCount };

    explicit CCombFilter(const CCombFilterSetup &setup = CCombFilterSetup());
    CCombFilter(const CCombFilter &other);
    ~CCombFilter() override;

    IFilter *Clone() const override { return new CCombFilter(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;
    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    // The current delay, in whole samples.
    int32_t GetTailLength() const override;
    // Copies the gains and the target delay into the response when they changed, and marks both
    // curves.
    void UpdateOutputData() override;
    const CConstCurveValues &GetOutputCurves() const override { return m_curves; }
    CDirtyStates &GetOutputCurvesDirtyStates() override { return m_curvesDirty; }

    // The delay the glide is at and the one it heads for, in samples.
    double GetCurrentDelay() const { return m_currentDelay; }
    double GetTargetDelay() const { return m_targetDelay; }
    int GetDelayLinesCount() const { return m_lines.GetCount(); }
    const Core::TCircularBuffer<double> &GetDelayLine(int index) const { return m_lines[index]; }

protected:
    void OnInputParamsChanged(const CConstParamValues &values) override;
    void OnInitialize(const CFilterSetup &setup) override;
    void OnReset() override;
    void ProcessCore(const CProcessContext &context) override { m_driver.Process(*this, context); }

private:
    friend class Algorithm::PerFrameDriver<double>;

    // The values a ramp moves: "Freq" over the sample rate and "Mix" as a fraction.
    struct CRampElement {
        double frequency = 0.0;
        double mix = 0.0;
    };
    static constexpr int RampElementsCount = 3;

    void ProcessFrame(double *frame);
    void SetupRamp(const Containers::IConstValueVector<double> &increments, int element);
    void AdvanceRamp(int element);
    void UpdateDerivedValues();
    void BindCurves();

    CProcessInfo m_processInfo;
    double m_dry = 1.0;
    double m_wet = 0.0;
    double m_fraction = 0.0;
    int m_integer = 0;
    Core::TDynamicVector<Core::TCircularBuffer<double>> m_lines;
    Algorithm::PerFrameDriver<double> m_driver;
    CRampElement m_ramp[RampElementsCount];
    double m_smoothing = 0.0;
    double m_currentDelay = 0.0;
    double m_targetDelay = 0.0;
    Functions::CCombFilterGain m_response;
    Math::CFunctionsComposition m_responseDb;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_curvesDirty;
    Containers::TPointersValueVector<const Math::IFunction> m_curves;
};

} // namespace Wexel::Audio::DSP::Filters
