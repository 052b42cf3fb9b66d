/*
 * Reads and writes the plug-in's parameters directly and keeps no copy of their values. The host's
 * changes and edits go out through the host callback, which finds the parameter again by its index
 * and calls OnAutomate, OnBeginEdit or OnEndEdit. These fire the events, so changes from the host
 * and from the plug-in reach listeners by one path.
 */
#include "Wexel/Audio/PluginHost/VST/VSTHostParamAdapter.h"

#include "Platform/VST2/Opcodes.h"
#include "Wexel/DataModel/Objects/ParseParamValue.h"

#include <cstdio>
#include <cstring>

namespace Wexel::Audio::VSTHost {

namespace {

std::vector<char> ToVector(const char *text) {
    const std::size_t length = text ? std::strlen(text) : 0;
    std::vector<char> result(length + 1, 0);
    if (length)
        std::memcpy(result.data(), text, length);
    return result;
}

char *NewText(const char *text) {
    const std::size_t length = std::strlen(text);
    char *copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

CVSTParamInfoAdapter::CVSTParamInfoAdapter(const CVSTHostParamAdapter &param) : m_param(param) {}

void CVSTParamInfoAdapter::SetNameAndUnit(const char *name, const char *unit) {
    m_name = ToVector(name);
    m_unit = ToVector(unit);
}

void CVSTParamInfoAdapter::ToText(double value, char **text) const {
    *text = nullptr;
    VST2::Effect *effect = m_param.GetEffect();
    if (!effect)
        return;
    // The plug-in can only put its current value into words, so its display serves just when the
    // value, narrowed to float, equals that one: 0.1 matches a stored 0.1f. Another value is
    // printed as a number, 0.256 as "0.26".
    if (static_cast<float>(value) == effect->getParameter(effect, m_param.GetIndex())) {
        // Plug-ins write up to 8 characters by the interface; many write more.
        char display[256] = {};
        effect->dispatcher(effect, VST2::EffectOpcode::GetParamDisplay, m_param.GetIndex(), 0, display, 0.0f);
        display[255] = 0;
        if (display[0]) {
            *text = NewText(display);
            return;
        }
    }
    char number[64];
    std::snprintf(number, sizeof(number), "%.2f", value);
    *text = NewText(number);
}

bool CVSTParamInfoAdapter::FromText(const char *text, double *value) const {
    return DataModel::Objects::ParseParamValue(text, value, DataModel::Objects::ParamType::Real);
}

// The clone refers to the same parameter, so it must not outlive it.
DataModel::Objects::IParamValueToText *CVSTParamInfoAdapter::Clone() const {
    return new CVSTParamInfoAdapter(m_param);
}

CVSTHostParamAdapter::CVSTHostParamAdapter(VST2::Effect *effect, int32_t index, VST2::HostCallbackFunction host)
    : m_effect(effect), m_index(index), m_host(host), m_info(*this) {
    if (!m_effect)
        return;
    char name[256] = {};
    char unit[256] = {};
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::GetParamName, m_index, 0, name, 0.0f);
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::GetParamLabel, m_index, 0, unit, 0.0f);
    name[255] = 0;
    unit[255] = 0;
    m_info.SetNameAndUnit(name, unit);
}

double CVSTHostParamAdapter::GetValue() const {
    return m_effect ? static_cast<double>(m_effect->getParameter(m_effect, m_index)) : 0.0;
}

void CVSTHostParamAdapter::SetValue(double value) {
    if (!m_effect)
        return;
    const float single = static_cast<float>(value);
    // This also stops a listener that writes back the value it has just read: nothing is set, and
    // no further event follows.
    if (single == m_effect->getParameter(m_effect, m_index))
        return;
    m_effect->setParameter(m_effect, m_index, single);
    if (m_host)
        m_host(m_effect, VST2::HostOpcode::Automate, m_index, 0, nullptr, single);
}

// The flag is not set here but in OnBeginEdit, which the callback reaches while the adapter is
// open; it is stored before the event fires, so listeners already see the parameter as captured.
void CVSTHostParamAdapter::Capture() {
    if (m_captured.load() || !m_host)
        return;
    m_host(m_effect, VST2::HostOpcode::BeginEdit, m_index, 0, nullptr, 0.0f);
}

void CVSTHostParamAdapter::Release() {
    if (!m_captured.load() || !m_host)
        return;
    m_host(m_effect, VST2::HostOpcode::EndEdit, m_index, 0, nullptr, 0.0f);
}

void CVSTHostParamAdapter::OnBeginEdit() {
    m_captured.store(true);
    m_captureEvent.Notify();
}

void CVSTHostParamAdapter::OnEndEdit() {
    m_captured.store(false);
    m_releaseEvent.Notify();
}

CVSTHostParamsAdapter::CVSTHostParamsAdapter(VST2::Effect *effect, int32_t count, VST2::HostCallbackFunction host) {
    // reserve takes an unsigned size, so a negative count would become a huge one; as 0 it gives
    // an empty list.
    m_params.reserve(count > 0 ? count : 0);
    for (int32_t i = 0; i < count; ++i)
        m_params.push_back(std::make_unique<CVSTHostParamAdapter>(effect, i, host));
}

} // namespace Wexel::Audio::VSTHost
