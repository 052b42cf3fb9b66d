/*
 * Relays the events of a curve and of two axis configurations to the viewer's own, and maps an x
 * position to the curve's y position. A new curve value requests a redraw; a configuration change
 * is announced first and then requests one. Connect swaps only the curve's listeners, as the
 * configurations live as long as the viewer.
 */
#include "Wexel/DataModel/Controls/CurveViewer.h"

#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::DataModel::Controls {

CCurveViewer::CCurveViewer(Objects::IConstCaptureCurve &curve)
    : m_curve(&curve), m_x(curve.GetInfo().GetXInfo()), m_y(curve.GetInfo().GetYInfo()),
      m_valueCommand(this, &CCurveViewer::Update), m_captureCommand(this, &CCurveViewer::OnCaptured),
      m_releaseCommand(this, &CCurveViewer::OnReleased), m_configCommand(this, &CCurveViewer::OnConfigChanged),
      m_zoomCommand(this, &CCurveViewer::OnZoomChanged) {
    for (CParamViewerConfig *config : {&m_x, &m_y}) {
        config->GetChangedEvent().AddListener(m_configCommand);
        config->GetZoomChangedEvent().AddListener(m_zoomCommand);
    }
    m_curve->GetValueChangedEventProvider().AddListener(m_valueCommand);
    m_curve->GetCaptureEvent().AddListener(m_captureCommand);
    m_curve->GetReleaseEvent().AddListener(m_releaseCommand);
}

CCurveViewer::~CCurveViewer() {
    // Reaches through m_curve, so the bound curve must still exist.
    Unbind();
    for (CParamViewerConfig *config : {&m_x, &m_y}) {
        config->GetChangedEvent().RemoveListener(m_configCommand);
        config->GetZoomChangedEvent().RemoveListener(m_zoomCommand);
    }
}

void CCurveViewer::Unbind() {
    m_curve->GetValueChangedEventProvider().RemoveListener(m_valueCommand);
    m_curve->GetCaptureEvent().RemoveListener(m_captureCommand);
    m_curve->GetReleaseEvent().RemoveListener(m_releaseCommand);
}

void CCurveViewer::Connect(Objects::IConstCaptureCurve &curve) {
    Unbind();
    m_curve = &curve;
    m_curve->GetValueChangedEventProvider().AddListener(m_valueCommand);
    m_curve->GetCaptureEvent().AddListener(m_captureCommand);
    m_curve->GetReleaseEvent().AddListener(m_releaseCommand);
    // The pointer has already moved, so a listener called during these two steps finds the new
    // curve in GetObject.
    m_x.SetParamInfo(curve.GetInfo().GetXInfo());
    m_y.SetParamInfo(curve.GetInfo().GetYInfo());
    // Requests a redraw even if neither configuration reported a change.
    Update();
}

void CCurveViewer::OnConfigChanged() {
    m_configChanged.Notify();
    Update();
}

void CCurveViewer::SetVertical(bool vertical) {
    if (m_vertical == vertical)
        return;
    m_vertical = vertical;
    m_configChanged.Notify();
    Update();
}

double CCurveViewer::GetPositionAt(double xPosition, bool clamp) const {
    const double x = m_x.PositionToValue(xPosition);
    // The clamp applies to the resulting y position only; xPosition is converted as given.
    return m_y.ValueToPosition(m_curve->GetValue().Compute(x), clamp);
}

void CCurveViewer::ResetPositionsCounts() {
    m_x.ResetPositionsCount();
    m_y.ResetPositionsCount();
}

} // namespace Wexel::DataModel::Controls
