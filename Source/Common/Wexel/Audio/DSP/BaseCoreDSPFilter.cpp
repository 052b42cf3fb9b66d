/*
 * Runs the life cycle of a single filter: layout and channel counts are settled first, then
 * parameter values are applied, then blocks are processed. Blocks with signal and silent blocks
 * enter separately but share the same hooks, and a running count of silent samples decides when a
 * silent block may be cleared instead of computed. Layout lookups go through the process
 * information each time, using the stored index. The output getters answer with shared empty
 * objects until a derived filter overrides them.
 */
#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"

#include "Wexel/Audio/DSP/FilterProperties.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/LegacyPresets.h"
#include "Wexel/Audio/DSP/ParamsValues.h"
#include "Wexel/Audio/DSP/Streams/EmptyStreams.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <cstdlib>
#include <limits>
#include <type_traits>

namespace Wexel::Audio::DSP {

namespace {

// The shared value vector of a filter without outputs of a kind; nothing may be read from it.
template <class T> class TEmptyValueVector : public Containers::IConstValueVector<T> {
public:
    int GetCount() const override { return 0; }
    // T may be a reference type, so there is no neutral value to return; with a count of 0 no
    // index is valid.
    T GetValue(int) const override { std::abort(); }
};

// One mutable instance serves all four kinds in every filter, so a filter that has such outputs
// must override the getter with flags of its own.
CDirtyFlags &SharedEmptyDirtyStates() {
    static CDirtyFlags empty;
    return empty;
}

int32_t InputsCount(const IIOConfiguration *configuration) {
    return configuration ? configuration->GetInputs().GetCount() : 0;
}

int32_t OutputsCount(const IIOConfiguration *configuration) {
    return configuration ? configuration->GetOutputs().GetCount() : 0;
}

} // namespace

void CBaseCoreDSPFilter::Initialize(double sampleRate, const CFilterSetup &setup) {
    // Stored before the lookup below, which reads it to choose the layout.
    m_ioConfigurationIndex = setup.ioConfigurationIndex;
    m_inputChannelsCount = setup.inputChannels;
    m_outputChannelsCount = setup.outputChannels;
    const IIOConfiguration *configuration = GetCurrentIOConfiguration();
    const int32_t inputs = InputsCount(configuration);
    const int32_t outputs = OutputsCount(configuration);
    // With a two-input layout, a requested -1 or 6 becomes 2 while 1 stays 1. Without a layout the
    // limit is 0, so any request ends as 0.
    if (m_inputChannelsCount < 0 || m_inputChannelsCount > inputs)
        m_inputChannelsCount = inputs;
    if (m_outputChannelsCount < 0 || m_outputChannelsCount > outputs)
        m_outputChannelsCount = outputs;
    m_sampleRate = sampleRate;
    // Comes before the defaults are applied, so that OnInputParamsChanged can rely on whatever
    // this hook prepared for the new rate and layout.
    OnInitialize(setup);
    if (setup.resetInputValues) {
        CFilterProperties defaults;
        defaults.InitFromFilter(*this);
        SetInputValues(defaults);
    }
    m_silentSamples = 0;
    OnReset();
}

void CBaseCoreDSPFilter::SetInputValues(const IConstFilterProperties &values) {
    if (values.IsDirty(kParamValues))
        OnInputParamsChanged(values.GetParamsValues());
}

const IIOConfiguration *CBaseCoreDSPFilter::GetCurrentIOConfiguration() const {
    const IProcessInfo *info = GetProcessInfo();
    if (info == nullptr)
        return nullptr;
    const Containers::IVector<IIOConfiguration> &alternatives = info->GetIOConfigurations();
    const int count = alternatives.GetCount();
    // The result points into the process information, so it must not outlive it.
    if (m_ioConfigurationIndex >= 0 && m_ioConfigurationIndex < count)
        return &alternatives.GetAt(m_ioConfigurationIndex);
    // Outside the list: the main layout, unless the process information names an alternative
    // as its default (hosted plug-ins put their current layout there).
    const int defaultIndex = info->GetDefaultIOConfigurationIndex();
    if (defaultIndex >= 0 && defaultIndex < count)
        return &alternatives.GetAt(defaultIndex);
    return info;
}

void CBaseCoreDSPFilter::Process(const CProcessContext &context) {
    m_silentSamples = 0;
    // With a stream list missing, only this hook is skipped. ProcessCore still runs and has to
    // cope with the null itself, as it may have parameter changes to take.
    if (context.inputs != nullptr && context.outputs != nullptr)
        PreProcess(*context.inputs, *context.outputs, context.samplesCount, context.changes);
    ProcessCore(context);
}

bool CBaseCoreDSPFilter::ProcessSilence(const CProcessContext &context) {
    if (context.outputs == nullptr)
        return false;
    const int32_t n = context.samplesCount;
    const int32_t tail = GetTailLength();
    // The count covers earlier silent blocks only, so a block that starts inside the tail is
    // computed whole. With a tail of 1000 and blocks of 512, the count is 0, then 512, and both
    // blocks run; at 1024 the third is skipped. A tail of 0 skips the first silent block, and a
    // negative one never skips.
    if (tail >= 0 && m_silentSamples >= tail && !KeepsRunningOnSilence()) {
        // The skip hook sees the block's start values, and the end values follow after it, so the
        // next block begins with current parameters although no ramp was run.
        if (context.changes != nullptr)
            SetInputValues(context.changes->GetStartProperties());
        OnSkipSamples(n);
        ClearStreams(*context.outputs);
        // The count stops growing near the 64-bit limit, because signed overflow is undefined and
        // a wrapped negative count would restart processing.
        if (m_silentSamples < std::numeric_limits<int64_t>::max() - n)
            m_silentSamples += n;
        if (context.changes != nullptr)
            SetInputValues(context.changes->GetEndProperties());
        return false;
    }
    m_silentSamples += n;
    // Sized by the layout's inputs, not by the channel count in use. It lives on the stack, so the
    // hooks must not keep references to it past this call.
    CEmptyStreams silence(InputsCount(GetCurrentIOConfiguration()), n);
    PreProcess(silence, *context.outputs, n, context.changes);
    // A copy leaves the caller's context untouched and still carries the changes, so ramps go on
    // during the tail.
    CProcessContext silent = context;
    silent.inputs = &silence;
    ProcessCore(silent);
    return true;
}

void CBaseCoreDSPFilter::UpdateOutputParams() {
    UpdateOutputParamsValues();
    OnOutputParamsUpdated();
}

const CConstParamValues &CBaseCoreDSPFilter::GetOutputParamsValues() const {
    static const CParamsValues empty;
    return empty;
}

const CConstParamValues &CBaseCoreDSPFilter::GetSecondaryOutputParamsValues() const {
    static const CParamsValues empty;
    return empty;
}

const CConstStringValues &CBaseCoreDSPFilter::GetOutputStringsValues() const {
    static const TEmptyValueVector<const char *> empty;
    return empty;
}

const CConstCurveValues &CBaseCoreDSPFilter::GetOutputCurves() const {
    static const TEmptyValueVector<const Math::IFunction &> empty;
    return empty;
}

const CConstSurfaceValues &CBaseCoreDSPFilter::GetOutputSurfaces() const {
    static const TEmptyValueVector<const Math::IBinaryFunction &> empty;
    return empty;
}

const CConstCustomPropertyValues &CBaseCoreDSPFilter::GetOutputCustomPropertiesValues() const {
    static const TEmptyValueVector<const DataModel::Objects::IDynamicPropertyValue &> empty;
    return empty;
}

CDirtyStates &CBaseCoreDSPFilter::GetOutputStringsDirtyStates() {
    return SharedEmptyDirtyStates();
}

CDirtyStates &CBaseCoreDSPFilter::GetOutputCurvesDirtyStates() {
    return SharedEmptyDirtyStates();
}

CDirtyStates &CBaseCoreDSPFilter::GetOutputSurfacesDirtyStates() {
    return SharedEmptyDirtyStates();
}

CDirtyStates &CBaseCoreDSPFilter::GetOutputCustomPropertiesDirtyStates() {
    return SharedEmptyDirtyStates();
}

const ILegacyPresets &CBaseCoreDSPFilter::GetLegacyPresets() const {
    static const CLegacyPresets empty(0, nullptr);
    return empty;
}

} // namespace Wexel::Audio::DSP
