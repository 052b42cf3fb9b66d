#include "Wexel/DataModel/Objects/CaptureParamAnimation.h"

namespace Wexel::DataModel::Objects {

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider *timerProvider, ICaptureParam *param)
    : m_link(timerProvider, nullptr, nullptr) {
    m_link.Enable(true);
    if (param)
        Connect(*param);
}

CCaptureParamAnimation::~CCaptureParamAnimation() {
    Disconnect();
}

void CCaptureParamAnimation::Connect(ICaptureParam &param) {
    Disconnect();
    m_info.CopyFrom(param.GetInfo());
    m_link.SetTarget(&param);
    SetValue(param.GetValue());
    m_link.Connect(this);
    param.GetValueChangedEventProvider().AddListener(m_targetValueCommand);
    param.GetInfo().GetInfoChangedEvent().AddListener(m_targetInfoCommand);
}

void CCaptureParamAnimation::Disconnect() {
    if (ICaptureParam *target = m_link.GetTarget()) {
        target->GetValueChangedEventProvider().RemoveListener(m_targetValueCommand);
        target->GetInfo().GetInfoChangedEvent().RemoveListener(m_targetInfoCommand);
    }
    m_link.Disconnect();
}

void CCaptureParamAnimation::SetValue(double value) {
    m_writing = true;
    if (value != m_value) {
        m_value = value;
        m_valueChanged.Notify();
    }
    m_writing = false;
}

void CCaptureParamAnimation::Capture() {
    if (m_captured)
        return;
    m_captured = true;
    m_captureEvent.Notify();
}

void CCaptureParamAnimation::Release() {
    if (!m_captured)
        return;
    m_captured = false;
    m_releaseEvent.Notify();
}

void CCaptureParamAnimation::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    m_link.SetDuration(enable ? m_duration : 0);
    m_enableChanged.Notify();
}

void CCaptureParamAnimation::SetDuration(int milliseconds) {
    m_duration = milliseconds;
    if (m_enabled)
        m_link.SetDuration(milliseconds);
}

void CCaptureParamAnimation::OnTargetValueChanged() {
    ICaptureParam *target = m_link.GetTarget();
    if (target && !m_writing && !m_link.IsStepping())
        SetValue(target->GetValue());
}

void CCaptureParamAnimation::OnTargetInfoChanged() {
    if (ICaptureParam *target = m_link.GetTarget())
        m_info.CopyFrom(target->GetInfo());
}

} // namespace Wexel::DataModel::Objects
