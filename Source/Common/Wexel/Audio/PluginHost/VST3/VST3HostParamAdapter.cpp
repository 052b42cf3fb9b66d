/*
 * Moves one parameter's value between the framework, the plug-in's controller and the shared
 * cache. Host changes go through SetPluginValue, which also remembers the value when the
 * controller does not answer it yet; plug-in edits arrive through OnPluginEdit. Both directions
 * share a guard counter that keeps one change from being notified twice.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3HostParamAdapter.h"

namespace Wexel::Audio::VST3Host {

class CVST3HostParamAdapter::CGuardScope {
public:
    explicit CGuardScope(std::atomic<int> &guard) : m_guard(guard) { ++m_guard; }
    CGuardScope(const CGuardScope &) = delete;
    CGuardScope &operator=(const CGuardScope &) = delete;
    ~CGuardScope() { --m_guard; }

private:
    std::atomic<int> &m_guard;
};

CVST3HostParamAdapter::CVST3HostParamAdapter(Steinberg::Vst::IEditController *controller, int index,
                                             const Steinberg::Vst::ParameterInfo &info, std::atomic<double> *cache)
    : m_index(index), m_parameterInfo(info), m_controller(controller), m_cache(cache), m_info(*this) {}

double CVST3HostParamAdapter::PlainToNormalized(double value) const {
    return m_controller ? m_controller->plainParamToNormalized(m_parameterInfo.id, value) : 0;
}

double CVST3HostParamAdapter::NormalizedToPlain(double normalized) const {
    return m_controller ? m_controller->normalizedParamToPlain(m_parameterInfo.id, normalized) : 0;
}

double CVST3HostParamAdapter::GetNormalizedValue() const {
    if (!m_controller)
        return 0;
    const double current = m_controller->getParamNormalized(m_parameterInfo.id);
    // The controller still answers the value it had before the host's: the host's is shown.
    if (m_hostValueShown.load() && current == m_replacedValue.load())
        return m_hostValue.load();
    return current;
}

double CVST3HostParamAdapter::GetValue() const {
    return m_controller ? NormalizedToPlain(GetNormalizedValue()) : 0;
}

void CVST3HostParamAdapter::SetPluginValue(double normalized) {
    m_hostValueShown = false;
    const double replaced = m_controller->getParamNormalized(m_parameterInfo.id);
    if (m_cache)
        m_cache->store(normalized);
    {
        // A controller may report an edit from inside this call; the raised guard then keeps
        // OnPluginEdit silent.
        CGuardScope guard(m_guard);
        m_controller->setParamNormalized(m_parameterInfo.id, normalized);
    }
    // A controller that took the value answers it from now on.
    if (m_controller->getParamNormalized(m_parameterInfo.id) != replaced || replaced == normalized)
        return;
    // The flag is set last, so a reader that sees it finds both values already stored.
    m_replacedValue = replaced;
    m_hostValue = normalized;
    m_hostValueShown = true;
}

void CVST3HostParamAdapter::ForgetHostValue() {
    m_hostValueShown = false;
}

void CVST3HostParamAdapter::SetValue(double value) {
    if (!m_controller)
        return;
    const double normalized = PlainToNormalized(value);
    // Compares with the value shown, so repeating a host value the controller has not taken up yet
    // does nothing.
    if (normalized == GetNormalizedValue())
        return;
    SetPluginValue(normalized);
    // Above 0 when a listener sets the value during a notification: the plug-in gets the value,
    // but no nested notification follows.
    if (m_guard.load() == 0) {
        CGuardScope guard(m_guard);
        m_valueChanged.Notify();
    }
}

void CVST3HostParamAdapter::SetValueFromProcessor(double value) {
    if (!m_controller)
        return;
    SetPluginValue(PlainToNormalized(value));
}

void CVST3HostParamAdapter::OnPluginEdit() {
    CGuardScope guard(m_guard);
    // The count includes this scope, so 1 means that no other set or notification is under way.
    if (m_guard.load() == 1)
        m_valueChanged.Notify();
}

void CVST3HostParamAdapter::Capture() {
    // The exchange lets only the first of several captures notify; Release does the same in
    // reverse.
    if (m_captured.exchange(1) == 0)
        m_captureEvent.Notify();
}

void CVST3HostParamAdapter::Release() {
    if (m_captured.exchange(0) == 1)
        m_releaseEvent.Notify();
}

void CVST3HostParamAdapter::Detach() {
    m_controller = nullptr;
    m_cache = nullptr;
}

} // namespace Wexel::Audio::VST3Host
