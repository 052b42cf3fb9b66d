/*
 * Ties a surface to three axis configurations and gathers their events into a few that a widget
 * can follow. Value, capture and release listeners belong to the current surface and move with it,
 * while the configuration listeners last as long as the viewer. A change of value or configuration
 * ends in the update event.
 */
#include "Wexel/DataModel/Controls/SurfaceViewer.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/Math/Functions/BinaryFunction.h"

namespace Wexel::DataModel::Controls {

CSurfaceViewer::CSurfaceViewer(Objects::IConstCaptureSurface &surface)
    : m_surface(&surface), m_x(surface.GetInfo().GetXInfo()), m_y(surface.GetInfo().GetYInfo()),
      m_z(surface.GetInfo().GetZInfo()), m_valueCommand(this, &CSurfaceViewer::Update),
      m_captureCommand(this, &CSurfaceViewer::OnCaptured), m_releaseCommand(this, &CSurfaceViewer::OnReleased),
      m_configCommand(this, &CSurfaceViewer::OnConfigChanged), m_zoomCommand(this, &CSurfaceViewer::OnZoomChanged) {
    // The axes share one command per event, so the handlers cannot tell which axis changed.
    for (CParamViewerConfig *config : {&m_x, &m_y, &m_z}) {
        config->GetChangedEvent().AddListener(m_configCommand);
        config->GetZoomChangedEvent().AddListener(m_zoomCommand);
    }
    Bind();
}

CSurfaceViewer::~CSurfaceViewer() {
    // The surface is not owned and may outlive the viewer, so it must not keep these commands.
    Unbind();
    for (CParamViewerConfig *config : {&m_x, &m_y, &m_z}) {
        config->GetChangedEvent().RemoveListener(m_configCommand);
        config->GetZoomChangedEvent().RemoveListener(m_zoomCommand);
    }
}

void CSurfaceViewer::Bind() {
    m_surface->GetValueChangedEventProvider().AddListener(m_valueCommand);
    m_surface->GetCaptureEvent().AddListener(m_captureCommand);
    m_surface->GetReleaseEvent().AddListener(m_releaseCommand);
}

void CSurfaceViewer::Unbind() {
    m_surface->GetValueChangedEventProvider().RemoveListener(m_valueCommand);
    m_surface->GetCaptureEvent().RemoveListener(m_captureCommand);
    m_surface->GetReleaseEvent().RemoveListener(m_releaseCommand);
}

void CSurfaceViewer::Connect(Objects::IConstCaptureSurface &surface) {
    // Unbinding works on m_surface and so has to come before the pointer changes. The axis records
    // follow last: their refreshes raise the update event, and listeners that then compute
    // positions already read the new surface.
    Unbind();
    m_surface = &surface;
    Bind();
    m_x.SetParamInfo(surface.GetInfo().GetXInfo());
    m_y.SetParamInfo(surface.GetInfo().GetYInfo());
    m_z.SetParamInfo(surface.GetInfo().GetZInfo());
}

void CSurfaceViewer::OnConfigChanged() {
    // Configuration listeners hear of the change before the redraw is requested.
    m_configChanged.Notify();
    Update();
}

double CSurfaceViewer::GetPositionAt(double xPosition, double yPosition, bool clamp) const {
    // The surface is computed on parameter values, not positions. With plain linear axes, position
    // 0.5 on an input range of 0 to 10 gives 5, and a result of 0 on an output range of -1 to 1
    // gives 0.5.
    const double x = m_x.PositionToValue(xPosition);
    const double y = m_y.PositionToValue(yPosition);
    return m_z.ValueToPosition(m_surface->GetValue().Compute(x, y), clamp);
}

void CSurfaceViewer::ResetPositionsCounts() {
    m_x.ResetPositionsCount();
    m_y.ResetPositionsCount();
    m_z.ResetPositionsCount();
}

} // namespace Wexel::DataModel::Controls
