#pragma once

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Controls/ParamViewerConfig.h"

namespace Wexel::DataModel::Controls {

// A widget's read-only binding to a curve: one viewer configuration per axis, and the vertical
// position at which the curve is drawn over a horizontal position.
class ICurveViewer {
public:
    // The curve's x axis runs vertically (the curve graph turns its drawing).
    virtual void SetVertical(bool vertical) = 0;
    virtual bool IsVertical() const = 0;
    virtual const IParamViewerConfig &GetXConfig() const = 0;
    virtual IParamViewerConfig &GetXConfig() = 0;
    virtual const IParamViewerConfig &GetYConfig() const = 0;
    virtual IParamViewerConfig &GetYConfig() = 0;
    virtual Objects::IConstCaptureCurve &GetObject() const = 0;
    // The y axis's position of the curve at the x axis's position.
    virtual double GetPositionAt(double xPosition, bool clamp) const = 0;
    virtual void ResetPositionsCounts() = 0;
    // Whenever the drawing must be done again.
    virtual Core::IEventProvider &GetUpdateEvent() = 0;
    // When a configuration or the vertical flag changes.
    virtual Core::IEventProvider &GetConfigChangedEvent() = 0;
    // When the zoom of either configuration changes.
    virtual Core::IEventProvider &GetZoomChangedEvent() = 0;
    virtual ~ICurveViewer() = default;
};

// The binding of a curve capture object (not owned) with its x and y configurations over the
// curve's axis records. Its capture state is the curve's. GUI thread only.
class CCurveViewer : public virtual ICurveViewer,
                     public virtual Core::IConstCapture,
                     public virtual Core::TIConnect<Objects::IConstCaptureCurve> {
public:
    explicit CCurveViewer(Objects::IConstCaptureCurve &curve);
    CCurveViewer(const CCurveViewer &) = delete;
    CCurveViewer &operator=(const CCurveViewer &) = delete;
    ~CCurveViewer() override;

    // Binds another curve; the configurations follow its axis records.
    void Connect(Objects::IConstCaptureCurve &curve) override;
    // Notifies the update event.
    void Update() { m_update.Notify(); }

    void SetVertical(bool vertical) override;
    bool IsVertical() const override { return m_vertical; }
    const IParamViewerConfig &GetXConfig() const override { return m_x; }
    IParamViewerConfig &GetXConfig() override { return m_x; }
    const IParamViewerConfig &GetYConfig() const override { return m_y; }
    IParamViewerConfig &GetYConfig() override { return m_y; }
    Objects::IConstCaptureCurve &GetObject() const override { return *m_curve; }
    double GetPositionAt(double xPosition, bool clamp) const override;
    void ResetPositionsCounts() override;
    Core::IEventProvider &GetUpdateEvent() override { return m_update; }
    Core::IEventProvider &GetConfigChangedEvent() override { return m_configChanged; }
    Core::IEventProvider &GetZoomChangedEvent() override { return m_zoomChanged; }

    // IConstCapture
    Core::IEventProvider &GetCaptureEvent() const override { return m_captured; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_released; }
    bool IsCaptured() const override { return m_curve->IsCaptured(); }

private:
    void OnConfigChanged();
    void OnZoomChanged() { m_zoomChanged.Notify(); }
    void OnCaptured() { m_captured.Notify(); }
    void OnReleased() { m_released.Notify(); }
    void Unbind();

    Objects::IConstCaptureCurve *m_curve;
    CParamViewerConfig m_x;
    CParamViewerConfig m_y;
    bool m_vertical = false;
    Core::CEventProvider m_update;
    mutable Core::CEventProvider m_captured;
    mutable Core::CEventProvider m_released;
    Core::CEventProvider m_configChanged;
    Core::CEventProvider m_zoomChanged;
    Core::TCommand<CCurveViewer> m_valueCommand;
    Core::TCommand<CCurveViewer> m_captureCommand;
    Core::TCommand<CCurveViewer> m_releaseCommand;
    Core::TCommand<CCurveViewer> m_configCommand;
    Core::TCommand<CCurveViewer> m_zoomCommand;
};

} // namespace Wexel::DataModel::Controls
