#pragma once

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/InfoCollection.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"

#include <cstdint>

namespace Wexel::Audio::DSP {

class IConstFilterPropertiesVariations;

// The base of every single (non-aggregate) filter. It implements the whole filter interface over
// its information collections and leaves a concrete filter a few hooks: take parameter values,
// prepare, reset, process a block, skip a silent block, publish output values. It also stops
// processing once the input has been silent for longer than the tail. A concrete filter supplies
// Clone (through the copy constructor), GetProductInfo and GetProcessInfo, and sets its
// collections once in its constructor.
class CBaseCoreDSPFilter : public virtual IFilter {
public:
    using CParamInfoCollection = TInfoCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
    using CStringInfoCollection =
        TInfoCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
    using CCurveInfoCollection = TInfoCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
    using CSurfaceInfoCollection =
        TInfoCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;
    using CCustomPropertyInfoCollection =
        TInfoCollection<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>;

    void Initialize(double sampleRate, const CFilterSetup &setup) override;
    void Suspend() override {}

    const CParamInfos &GetInputParamInfos() const override { return m_inputParamInfos; }
    const CStringInfos &GetInputStringInfos() const override { return m_inputStringInfos; }
    const CCurveInfos &GetInputCurveInfos() const override { return m_inputCurveInfos; }
    const CSurfaceInfos &GetInputSurfaceInfos() const override { return m_inputSurfaceInfos; }
    const CCustomPropertyInfos &GetInputCustomPropertyInfos() const override { return m_inputCustomPropertyInfos; }
    // Passes the parameter values on when one of them is flagged; the other kinds are left to
    // derived filters that override it.
    void SetInputValues(const IConstFilterProperties &values) override;

    const IIOConfiguration *GetCurrentIOConfiguration() const override;
    int32_t GetTailLength() const override { return m_tailLength; }
    int32_t GetLatency() const override { return m_latency; }

    void Process(const CProcessContext &context) override;
    bool ProcessSilence(const CProcessContext &context) override;
    void Reset() override { OnReset(); }
    bool HandlesBypass(const CProcessContext &) const override { return false; }
    void SetBypassed(bool bypassed) override { m_bypassed = bypassed; }
    const void *NeedsProcessingLock() const override { return nullptr; }
    IOutputDataSync *GetOutputsRefreshClock() override { return nullptr; }

    void UpdateOutputParams() override;
    void UpdateOutputData() override {}

    const CParamInfos &GetOutputParamInfos() const override { return m_outputParamInfos; }
    const CConstParamValues &GetOutputParamsValues() const override;
    const CParamInfos &GetSecondaryOutputParamInfos() const override { return m_secondaryOutputParamInfos; }
    const CConstParamValues &GetSecondaryOutputParamsValues() const override;
    const CStringInfos &GetOutputStringInfos() const override { return m_outputStringInfos; }
    const CConstStringValues &GetOutputStringsValues() const override;
    CDirtyStates &GetOutputStringsDirtyStates() override;
    const CCurveInfos &GetOutputCurveInfos() const override { return m_outputCurveInfos; }
    const CConstCurveValues &GetOutputCurves() const override;
    CDirtyStates &GetOutputCurvesDirtyStates() override;
    const CSurfaceInfos &GetOutputSurfaceInfos() const override { return m_outputSurfaceInfos; }
    const CConstSurfaceValues &GetOutputSurfaces() const override;
    CDirtyStates &GetOutputSurfacesDirtyStates() override;
    const CCustomPropertyInfos &GetOutputCustomPropertyInfos() const override { return m_outputCustomPropertyInfos; }
    const CConstCustomPropertyValues &GetOutputCustomPropertiesValues() const override;
    CDirtyStates &GetOutputCustomPropertiesDirtyStates() override;

    const ILegacyPresets &GetLegacyPresets() const override;
    int GetSpareValue() const override { return 0; }
    int32_t GetSpareIndex() const override { return -1; }

protected:
    CBaseCoreDSPFilter() = default;
    CBaseCoreDSPFilter(const CBaseCoreDSPFilter &other) = default;
    CBaseCoreDSPFilter &operator=(const CBaseCoreDSPFilter &other) = delete;

    // Hooks. values holds every input parameter, in index order.
    virtual void OnInputParamsChanged(const CConstParamValues &) {}
    // A silent block was skipped: advance clocks or drop state without producing output.
    virtual void OnSkipSamples(int32_t) {}
    // First step of UpdateOutputParams: write the output parameter values.
    virtual void UpdateOutputParamsValues() {}
    // Second step: finish the refresh period (flag new curves, restart peak accumulators).
    virtual void OnOutputParamsUpdated() {}
    // After rate, layout and channel counts are stored.
    virtual void OnInitialize(const CFilterSetup &) {}
    // Last step of Initialize, and Reset.
    virtual void OnReset() {}
    // The block itself; the changes of the context are the derived filter's to follow.
    virtual void ProcessCore(const CProcessContext &) {}
    // True keeps the filter processing silent blocks past its tail.
    virtual bool KeepsRunningOnSilence() const { return false; }
    // Right before ProcessCore, with the streams the block runs on (empty ones in silence).
    virtual void PreProcess(const CConstStreams &, CStreams &, int32_t, const IConstFilterPropertiesVariations *) {}

    // Collections set by derived constructors: record i becomes a copy of source record i.
    void SetInputParamInfos(const CParamInfos &infos) { m_inputParamInfos.Assign(infos); }
    void SetOutputParamInfos(const CParamInfos &infos) { m_outputParamInfos.Assign(infos); }
    void SetOutputCurveInfos(const CCurveInfos &infos) { m_outputCurveInfos.Assign(infos); }
    void SetOutputStringInfos(const CStringInfos &infos) { m_outputStringInfos.Assign(infos); }
    void SetOutputSurfaceInfos(const CSurfaceInfos &infos) { m_outputSurfaceInfos.Assign(infos); }
    void ResetSilenceCounter() { m_silentSamples = 0; }

    double GetSampleRate() const { return m_sampleRate; }
    int32_t GetInputChannelsCount() const { return m_inputChannelsCount; }
    int32_t GetOutputChannelsCount() const { return m_outputChannelsCount; }
    int32_t GetIOConfigurationIndex() const { return m_ioConfigurationIndex; }
    bool IsBypassed() const { return m_bypassed; }
    void SetTailLength(int32_t samples) { m_tailLength = samples; }
    void SetLatency(int32_t samples) { m_latency = samples; }

    CParamInfoCollection m_inputParamInfos;
    CStringInfoCollection m_inputStringInfos;
    CCurveInfoCollection m_inputCurveInfos;
    CSurfaceInfoCollection m_inputSurfaceInfos;
    CCustomPropertyInfoCollection m_inputCustomPropertyInfos;
    CParamInfoCollection m_outputParamInfos;
    CParamInfoCollection m_secondaryOutputParamInfos;
    CStringInfoCollection m_outputStringInfos;
    CCurveInfoCollection m_outputCurveInfos;
    CSurfaceInfoCollection m_outputSurfaceInfos;
    CCustomPropertyInfoCollection m_outputCustomPropertyInfos;

private:
    double m_sampleRate = 0.0;
    int32_t m_tailLength = 0;
    int32_t m_latency = 0;
    bool m_bypassed = false;
    int32_t m_inputChannelsCount = 0;
    int32_t m_outputChannelsCount = 0;
    // Samples run through ProcessSilence since the last Process.
    int64_t m_silentSamples = 0;
    int32_t m_ioConfigurationIndex = -1;
};

} // namespace Wexel::Audio::DSP
