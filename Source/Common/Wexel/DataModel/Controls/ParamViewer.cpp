/*
 * Keeps the display position of a parameter's value current. Value changes and configuration
 * changes share one command, m_update, which recomputes the position, while two more commands copy
 * the parameter's capture and release into the mirror.
 */
#include "Wexel/DataModel/Controls/ParamViewer.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::DataModel::Controls {

CBaseParamViewer::CBaseParamViewer(Objects::IConstCaptureParam &param)
    : CParamViewerConfig(param.GetInfo()), m_param(&param), m_update(this, &CBaseParamViewer::UpdatePosition),
      m_mirrorCapture(&m_objectCapture, &Core::CCapture::Capture),
      m_mirrorRelease(&m_objectCapture, &Core::CCapture::Release) {
    AddObjectListeners();
    GetChangedEvent().AddListener(m_update);
    // The configuration's first change event fired in the base constructor, before the listener
    // was attached.
    UpdatePosition();
}

CBaseParamViewer::~CBaseParamViewer() {
    GetChangedEvent().RemoveListener(m_update);
    RemoveObjectListeners();
}

void CBaseParamViewer::AddObjectListeners() {
    m_param->GetValueChangedEventProvider().AddListener(m_update);
    m_param->GetCaptureEvent().AddListener(m_mirrorCapture);
    m_param->GetReleaseEvent().AddListener(m_mirrorRelease);
}

void CBaseParamViewer::RemoveObjectListeners() {
    m_param->GetValueChangedEventProvider().RemoveListener(m_update);
    m_param->GetCaptureEvent().RemoveListener(m_mirrorCapture);
    m_param->GetReleaseEvent().RemoveListener(m_mirrorRelease);
}

void CBaseParamViewer::ConnectParamViewer(Objects::IConstCaptureParam &param) {
    RemoveObjectListeners();
    // Must precede SetParamInfo, whose change event recomputes the position: value and range have
    // to come from the same parameter.
    m_param = &param;
    AddObjectListeners();
    SetParamInfo(param.GetInfo());
    UpdatePosition();
}

void CBaseParamViewer::UpdatePosition() {
    // Because of the clamp, moves outside a zoomed window do not notify: at zoom 2 and offset 0,
    // fractions 0.6 and 0.8 both give 1.
    const double position = ValueToPosition(m_param->GetValue(), true);
    if (position == m_position)
        return;
    m_position = position;
    m_positionChanged.Notify();
}

} // namespace Wexel::DataModel::Controls
