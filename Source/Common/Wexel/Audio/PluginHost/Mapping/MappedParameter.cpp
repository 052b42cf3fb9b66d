/*
 * Carries a hosted parameter's position and gestures over to a skin control. m_captured records
 * that this object took the control's capture, which decides whether it may move or release the
 * control.
 */
#include "Wexel/Audio/PluginHost/Mapping/MappedParameter.h"

#include "Wexel/DataModel/Objects/ParamPositionMapper.h"

namespace Wexel::Audio::PluginHost {

CMappedParameter::CMappedParameter(System::IThreadInvoker *invoker, DataModel::Objects::ICaptureParam &hosted,
                                   DataModel::Objects::ICaptureParam &control)
    : CParameterListener(invoker, hosted), m_control(&control) {
    if (hosted.IsCaptured()) {
        m_captured = true;
        control.Capture();
    }
}

CMappedParameter::~CMappedParameter() {
    // Needed although the base destructor disconnects too: that one runs only the base version and
    // would leave the control captured.
    CMappedParameter::Disconnect();
}

void CMappedParameter::Disconnect() {
    // Comes first, so that handlers still queued find no listener once the capture is given back.
    CParameterListener::Disconnect();
    if (m_control && m_captured)
        OnRelease();
    m_control = nullptr;
}

// A control the user holds already stays the user's: this gesture neither moves nor releases it.
void CMappedParameter::OnCapture() {
    if (!m_control || m_control->IsCaptured())
        return;
    m_captured = true;
    m_control->Capture();
}

void CMappedParameter::OnValueChanged() {
    DataModel::Objects::ICaptureParam *hosted = GetListened();
    // The flags agree when this object holds the control or nobody does. They differ when someone
    // else holds it.
    if (!hosted || !m_control || m_control->IsCaptured() != m_captured)
        return;
    const double position = hosted->GetInfo().GetPositionMapper().ValueToPosition(hosted->GetValue());
    m_control->SetValue(m_control->GetInfo().GetPositionMapper().PositionToValue(position));
}

void CMappedParameter::OnRelease() {
    if (m_control && m_captured)
        m_control->Release();
    m_captured = false;
}

} // namespace Wexel::Audio::PluginHost
