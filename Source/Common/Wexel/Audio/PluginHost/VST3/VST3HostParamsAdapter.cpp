/*
 * Reads the controller's parameters once at construction into an array of normalized values and
 * two maps from identifier to index, then creates an adapter for each exposed index. The plug-in's
 * edits come in by identifier, update the array first and then reach the adapter. Detach cuts the
 * adapters off before the controller is released.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3HostParamsAdapter.h"

namespace Wexel::Audio::VST3Host {

using Steinberg::Vst::ParameterInfo;
using Steinberg::Vst::ParamID;

CVST3HostParamsAdapter::CVST3HostParamsAdapter(Steinberg::Vst::IEditController *controller) : m_controller(controller) {
    if (!m_controller)
        return;
    m_controller->addRef();
    // A negative count is taken as 0, which keeps the array sizes valid.
    m_parameterCount = std::max(0, static_cast<int>(m_controller->getParameterCount()));
    m_normalizedValues.reset(new std::atomic<double>[static_cast<size_t>(m_parameterCount)]);
    m_ids.assign(static_cast<size_t>(m_parameterCount), Steinberg::Vst::kNoParamId);
    int lastAutomatable = -1;
    for (int index = 0; index < m_parameterCount; ++index) {
        m_normalizedValues[static_cast<size_t>(index)].store(0);
        ParameterInfo info = {};
        // An index without information keeps kNoParamId and the value 0 and enters neither map.
        if (m_controller->getParameterInfo(index, info) != Steinberg::kResultOk)
            continue;
        if (info.flags & ParameterInfo::kCanAutomate) {
            m_automatable[info.id] = index;
            // Hidden parameters (a synth's slots for MIDI controllers, say) are the plug-in's
            // own: only visible ones make the exposed list longer.
            if (!(info.flags & ParameterInfo::kIsHidden))
                lastAutomatable = index;
        }
        m_allParameters[info.id] = index;
        m_ids[static_cast<size_t>(index)] = info.id;
        m_normalizedValues[static_cast<size_t>(index)].store(m_controller->getParamNormalized(info.id));
    }
    // With 1 and 3 automatable and visible and 4 automatable but hidden, the last index is 3: 0 to
    // 3 are exposed, 4 lives in the cache and maps only. With no visible automatable parameter it
    // stays -1 and nothing is exposed.
    Reserve(lastAutomatable + 1);
    for (int index = 0; index <= lastAutomatable; ++index) {
        ParameterInfo info = {};
        m_controller->getParameterInfo(index, info);
        // Ends the texts at their last element, in case the plug-in filled them without a
        // terminator.
        info.title[127] = info.shortTitle[127] = info.units[127] = 0;
        // The adapter keeps a pointer into the array, which is never resized, so the pointer holds
        // as long as the collection does.
        Add(new CVST3HostParamAdapter(m_controller, index, info, &m_normalizedValues[static_cast<size_t>(index)]));
    }
}

CVST3HostParamsAdapter::~CVST3HostParamsAdapter() {
    Detach();
}

int CVST3HostParamsAdapter::GetAutomatableIndex(ParamID id) const {
    const auto found = m_automatable.find(id);
    return found == m_automatable.end() ? -1 : found->second;
}

ParamID CVST3HostParamsAdapter::GetIdAt(int index) const {
    return index >= 0 && index < m_parameterCount ? m_ids[static_cast<size_t>(index)] : Steinberg::Vst::kNoParamId;
}

double CVST3HostParamsAdapter::GetNormalizedValue(int index) const {
    return index >= 0 && index < m_parameterCount ? m_normalizedValues[static_cast<size_t>(index)].load() : 0;
}

bool CVST3HostParamsAdapter::IsHidden(int index) const {
    return index >= 0 && index < GetCount() && ((*this)[index].GetParameterInfo().flags & ParameterInfo::kIsHidden);
}

// The cache is written before listeners hear of the edit. Parameters behind the exposed ones stop
// there, and exposed ones that cannot be automated show the new value without a notification.
void CVST3HostParamsAdapter::OnPluginPerformEdit(ParamID id, double normalized) {
    const auto parameter = m_allParameters.find(id);
    if (parameter == m_allParameters.end() || !m_controller)
        return;
    m_normalizedValues[static_cast<size_t>(parameter->second)].store(normalized);
    if (parameter->second < GetCount())
        (*this)[parameter->second].ForgetHostValue();
    const int index = GetAutomatableIndex(id);
    // The automatable map also holds hidden parameters behind the exposed ones, so the index has
    // to be checked against the count.
    if (index >= 0 && index < GetCount())
        (*this)[index].OnPluginEdit();
}

void CVST3HostParamsAdapter::OnPluginBeginEdit(ParamID id) {
    const int index = GetAutomatableIndex(id);
    if (index >= 0 && index < GetCount() && m_controller)
        (*this)[index].Capture();
}

void CVST3HostParamsAdapter::OnPluginEndEdit(ParamID id) {
    const int index = GetAutomatableIndex(id);
    if (index >= 0 && index < GetCount() && m_controller)
        (*this)[index].Release();
}

void CVST3HostParamsAdapter::ForgetHostValues() {
    for (int i = 0; i < GetCount(); ++i)
        (*this)[i].ForgetHostValue();
}

void CVST3HostParamsAdapter::Detach() {
    // The adapters only borrow the controller, so they must drop it before the reference goes.
    for (int i = 0; i < GetCount(); ++i)
        (*this)[i].Detach();
    if (m_controller)
        m_controller->release();
    // Null makes a second call, such as the destructor's after an explicit Detach, skip the
    // release.
    m_controller = nullptr;
}

} // namespace Wexel::Audio::VST3Host
