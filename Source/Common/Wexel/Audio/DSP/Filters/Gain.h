#pragma once

#include "Wexel/Audio/DSP/Algorithm/PerFrameDriver.h"
#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/PointersValueVector.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

namespace Wexel::Audio::DSP::Filters {

// How a gain filter is built.
struct CGainSetup {
    // Input and output channels.
    int channelsCount = 1;
    // Range of the "Gain" parameter, in decibels.
    double minGainDb = -60.0;
    double maxGainDb = 60.0;
    // printf format of the parameter's text.
    Core::CString valueFormat = "%+.2f";
};

// Multiplies every channel by one gain given in decibels; a change moves the gain linearly in
// decibels across the block. Products that are zero or denormal are stored as +0; at 0 dB without
// a change the samples are passed on as they are. The effect chain's input, output and stage gains are such filters,
// and it is the library's reference single filter: a set-up record, a copy constructor behind
// Clone, static product information, its own process information, and processing through the
// per-frame driver. Its two response curves show a flat gain and a zero phase.
class CGain : public CBaseCoreDSPFilter {
public:
    explicit CGain(const CGainSetup &setup = CGainSetup());
    CGain(const CGain &other);
    CGain &operator=(const CGain &other) = delete;
    ~CGain() override;

    IFilter *Clone() const override;
    const IConstFilterProductInfo &GetProductInfo() const override;
    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    // Flags the gain curve only when the gain it shows changed.
    void UpdateOutputData() override;
    const CConstCurveValues &GetOutputCurves() const override { return m_curves; }
    CDirtyStates &GetOutputCurvesDirtyStates() override { return m_curvesDirty; }

protected:
    // Ignored before Initialize (no sample rate yet) and unless exactly one value comes.
    void OnInputParamsChanged(const CConstParamValues &values) override;
    void OnInitialize(const CFilterSetup &setup) override;
    void ProcessCore(const CProcessContext &context) override;

private:
    friend class Algorithm::PerFrameDriver<float>;
    using CDirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    // A block without a ramp, channel by channel in loops the compiler vectorises; false when
    // the streams call for the driver (missing, or an output over another input).
    bool ProcessSteadyGain(const CProcessContext &context);
    void ProcessFrame(float *frame);
    void SetupRamp(const Containers::IConstValueVector<double> &increments, int element);
    void AdvanceRamp(int element);
    void PointCurves();

    Algorithm::PerFrameDriver<float> m_driver;
    // Ramp element 0 (the linear gain in use) and element 1 (its factor per sample).
    float m_gain = 1.0f;
    float m_gainStep = 1.0f;
    Math::CConstantFunction m_gainResponse;
    Math::CConstantFunction m_phaseResponse;
    Containers::TPointersValueVector<const Math::IFunction> m_curves;
    CDirtyFlags m_curvesDirty;
    CProcessInfo m_processInfo;
};

} // namespace Wexel::Audio::DSP::Filters
