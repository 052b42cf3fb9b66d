#pragma once

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Controls/ParamViewerConfig.h"

namespace Wexel::DataModel::Controls {

// A widget's read-only binding to a surface: one viewer configuration per axis (two inputs and the
// output), and the output position of the surface over a position of the two inputs.
class ISurfaceViewer {
public:
    virtual const IParamViewerConfig &GetXConfig() const = 0;
    virtual IParamViewerConfig &GetXConfig() = 0;
    virtual const IParamViewerConfig &GetYConfig() const = 0;
    virtual IParamViewerConfig &GetYConfig() = 0;
    virtual const IParamViewerConfig &GetZConfig() const = 0;
    virtual IParamViewerConfig &GetZConfig() = 0;
    // The z axis's position of the surface at the x and y axes' positions.
    virtual double GetPositionAt(double xPosition, double yPosition, bool clamp) const = 0;
    virtual void ResetPositionsCounts() = 0;
    // Whenever the drawing must be done again.
    virtual Core::IEventProvider &GetUpdateEvent() = 0;
    // When a configuration changes.
    virtual Core::IEventProvider &GetConfigChangedEvent() = 0;
    // When the zoom of a configuration changes.
    virtual Core::IEventProvider &GetZoomChangedEvent() = 0;
    virtual Objects::IConstCaptureSurface &GetObject() const = 0;
    virtual ~ISurfaceViewer() = default;
};

// The binding of a surface capture object (not owned) with its x, y and z configurations over the
// surface's axis records. Its capture state is the surface's. GUI thread only.
class CSurfaceViewer : public virtual ISurfaceViewer,
                       public virtual Core::IConstCapture,
                       public virtual Core::TIConnect<Objects::IConstCaptureSurface> {
public:
    explicit CSurfaceViewer(Objects::IConstCaptureSurface &surface);
    CSurfaceViewer(const CSurfaceViewer &) = delete;
    CSurfaceViewer &operator=(const CSurfaceViewer &) = delete;
    ~CSurfaceViewer() override;

    // Binds another surface; the configurations follow its axis records (their refreshes update).
    void Connect(Objects::IConstCaptureSurface &surface) override;
    // Notifies the update event.
    void Update() { m_update.Notify(); }

    const IParamViewerConfig &GetXConfig() const override { return m_x; }
    IParamViewerConfig &GetXConfig() override { return m_x; }
    const IParamViewerConfig &GetYConfig() const override { return m_y; }
    IParamViewerConfig &GetYConfig() override { return m_y; }
    const IParamViewerConfig &GetZConfig() const override { return m_z; }
    IParamViewerConfig &GetZConfig() override { return m_z; }
    double GetPositionAt(double xPosition, double yPosition, bool clamp) const override;
    void ResetPositionsCounts() override;
    Core::IEventProvider &GetUpdateEvent() override { return m_update; }
    Core::IEventProvider &GetConfigChangedEvent() override { return m_configChanged; }
    Core::IEventProvider &GetZoomChangedEvent() override { return m_zoomChanged; }
    Objects::IConstCaptureSurface &GetObject() const override { return *m_surface; }

    // IConstCapture
    Core::IEventProvider &GetCaptureEvent() const override { return m_captured; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_released; }
    bool IsCaptured() const override { return m_surface->IsCaptured(); }

private:
    void OnConfigChanged();
    void OnZoomChanged() { m_zoomChanged.Notify(); }
    void OnCaptured() { m_captured.Notify(); }
    void OnReleased() { m_released.Notify(); }
    void Bind();
    void Unbind();

    Objects::IConstCaptureSurface *m_surface;
    CParamViewerConfig m_x;
    CParamViewerConfig m_y;
    CParamViewerConfig m_z;
    Core::CEventProvider m_update;
    mutable Core::CEventProvider m_captured;
    mutable Core::CEventProvider m_released;
    Core::CEventProvider m_configChanged;
    Core::CEventProvider m_zoomChanged;
    Core::TCommand<CSurfaceViewer> m_valueCommand;
    Core::TCommand<CSurfaceViewer> m_captureCommand;
    Core::TCommand<CSurfaceViewer> m_releaseCommand;
    Core::TCommand<CSurfaceViewer> m_configCommand;
    Core::TCommand<CSurfaceViewer> m_zoomCommand;
};

} // namespace Wexel::DataModel::Controls
