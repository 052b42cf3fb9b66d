#include "Wexel/DataModel/Controls/ParamViewer.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::DataModel::Controls {

CParamViewer::CParamViewer(Objects::IConstCaptureParam &param)
    : CParamViewerConfig(param.GetInfo()), m_param(&param), m_update(this, &CParamViewer::UpdatePosition) {
    m_param->GetValueChangedEventProvider().AddListener(m_update);
    GetChangedEvent().AddListener(m_update);
    UpdatePosition();
}

CParamViewer::~CParamViewer() {
    GetChangedEvent().RemoveListener(m_update);
    m_param->GetValueChangedEventProvider().RemoveListener(m_update);
}

void CParamViewer::Connect(Objects::IConstCaptureParam &param) {
    m_param->GetValueChangedEventProvider().RemoveListener(m_update);
    m_param = &param;
    m_param->GetValueChangedEventProvider().AddListener(m_update);
    SetParamInfo(param.GetInfo());
    UpdatePosition();
}

void CParamViewer::UpdatePosition() {
    const double position = ValueToPosition(m_param->GetValue(), true);
    if (position == m_position)
        return;
    m_position = position;
    m_positionChanged.Notify();
}

} // namespace Wexel::DataModel::Controls
