#pragma once

#include "Wexel/Audio/DSP/Algorithm/FFTAnalyzer.h"
#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/PointersValueVector.h"
#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

namespace Wexel::Audio::DSP::Filters {

// The framework's ready-made spectrum analyser. It takes audio in, writes none out, and publishes
// per channel two curves of level in dB over frequency in Hz: "Instant Spectrum" and "Max
// Spectrum". Each channel has its own analysis, or linked channels share one fed with their mean.
// The samples are taken in before the block proper (PreProcess); new tables reach the curves at
// the output refresh.
class CSpectrumAnalyzer : public CBaseCoreDSPFilter {
public:
    struct Settings {
        int channelsCount = 1;
        // Range of the instant curve's frequency axis, in Hz.
        double minFrequency = 20.0;
        double maxFrequency = 22000.0;
        // Lower end of both curves' level axis, in dB.
        double minGain = -120.0;
        // Analyse the mean of all channels once.
        bool linkChannels = true;
        // Delay of the first frame after a reset, as a fraction of a window; 1 or more counts as 1,
        // a negative value draws a random fraction.
        double startOffset = -1.0;
    };

    enum ParamIndex { kPrecision, kSpeed, kAttack, kRelease, kPeakReset, kAbsThreshold, kRelThreshold, kParamsCount };

    CSpectrumAnalyzer();
    explicit CSpectrumAnalyzer(const Settings &settings);
    CSpectrumAnalyzer(const CSpectrumAnalyzer &other);
    ~CSpectrumAnalyzer() override;

    IFilter *Clone() const override { return new CSpectrumAnalyzer(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;
    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    // Ten release times, or the time the maximum needs to fall from the floor, plus two windows.
    int32_t GetTailLength() const override;
    void UpdateOutputData() override;
    const CConstCurveValues &GetOutputCurves() const override { return m_curves; }
    CDirtyStates &GetOutputCurvesDirtyStates() override { return m_curvesDirty; }

    // Whether anything reads the curves (true from construction). While nothing does, no sample
    // is analysed; when a reader connects, the analyses start from rest (the curves at the floor)
    // and settle.
    void SetReaderConnected(bool connected);
    bool IsReaderConnected() const { return m_readerConnected; }

    int GetAnalysesCount() const { return m_analyses.GetCount(); }
    const Algorithm::CSpectrumAnalysis &GetAnalysis(int index) const { return m_analyses[index]; }

protected:
    void OnInputParamsChanged(const CConstParamValues &values) override;
    void OnSkipSamples(int32_t samplesCount) override;
    void OnOutputParamsUpdated() override;
    void OnInitialize(const CFilterSetup &setup) override;
    void OnReset() override;
    void ProcessCore(const CProcessContext &) override {}
    bool KeepsRunningOnSilence() const override { return false; }
    void PreProcess(const CConstStreams &inputs, CStreams &outputs, int32_t samplesCount,
                    const IConstFilterPropertiesVariations *changes) override;

private:
    typedef Algorithm::CSpectrumAnalysis::CTableFunction CCurve;

    void PrepareAnalysis(Algorithm::CSpectrumAnalysis &analysis) const;
    void BindCurves();

    int m_channelsCount;
    CProcessInfo m_processInfo;
    Core::TDynamicVector<Algorithm::CSpectrumAnalysis> m_analyses;
    Containers::TPointersValueVector<const Math::IFunction> m_curves;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_curvesDirty;
    Core::TDynamicVector<CCurve> m_instantCurves;
    Core::TDynamicVector<CCurve> m_maxCurves;
    // Per analysis: new tables since they were last published.
    Core::TDynamicVector<bool> m_changed;
    double m_minFrequency;
    double m_maxFrequency;
    double m_minGain;
    bool m_linked;
    // Per channel while the linked channels are mixed: the samples, the read position and the
    // stride.
    Core::TDynamicVector<const float *> m_readSamples;
    Core::TDynamicVector<int> m_readPositions;
    Core::TDynamicVector<int> m_readStrides;
    float m_linkGain;
    bool m_randomOffset;
    // The start offset given to every analysis: the setting's, or the fraction drawn once.
    double m_startOffset;
    bool m_readerConnected = true;
};

} // namespace Wexel::Audio::DSP::Filters
