#pragma once

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Events/Update.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Controls/ParamViewerConfig.h"

namespace Wexel::DataModel::Controls {

// What a widget reads of the parameter it shows: the display position of the value through the
// viewer configuration (its direction included), the bound object's capture state, and (as IConstCapture) the gesture
// state of the control built on the viewer, which a plain viewer never changes.
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig, public virtual IReverse {
public:
    virtual Objects::IConstCaptureParam &GetObject() const = 0;
    // The position of the current value, clamped to 0..1.
    virtual double GetNormalizedPosition() const = 0;
    // Follows the bound object's own capture and release events.
    virtual const Core::IConstCapture &GetObjectCaptureState() const = 0;
    // When the current value or the configuration changed the drawing of the value.
    virtual Core::IEventProvider &GetPositionChangedEvent() = 0;
};

// A widget's read-only binding to a parameter: the viewer configuration over the parameter's
// information record, and the display position of its current value, kept up to date as the value
// or the configuration changes. The parameter is not owned. GUI thread only.
class CBaseParamViewer : public CParamViewerConfig, public virtual IParamViewer, public virtual Core::IUpdate {
public:
    explicit CBaseParamViewer(Objects::IConstCaptureParam &param);
    ~CBaseParamViewer() override;

    // IParamViewer
    Objects::IConstCaptureParam &GetObject() const override { return *m_param; }
    double GetNormalizedPosition() const override { return m_position; }
    const Core::IConstCapture &GetObjectCaptureState() const override { return m_objectCapture; }
    Core::IEventProvider &GetPositionChangedEvent() override { return m_positionChanged; }

    // IConstCapture: the gesture state of the control built on the viewer.
    Core::IEventProvider &GetCaptureEvent() const override { return m_ownCapture.GetCaptureEvent(); }
    Core::IEventProvider &GetReleaseEvent() const override { return m_ownCapture.GetReleaseEvent(); }
    bool IsCaptured() const override { return m_ownCapture.IsCaptured(); }

    // IUpdate
    void Update() override { UpdatePosition(); }

    // The position of the current value; outside 0..1 without clamp when the range is zoomed.
    double GetValuePosition(bool clamp) const { return ValueToPosition(m_param->GetValue(), clamp); }

protected:
    // Moves the listeners to another parameter and follows it from now on. The mirror of the
    // capture state follows the new object's next capture or release.
    void ConnectParamViewer(Objects::IConstCaptureParam &param);
    // Recomputes the display position; notifies only a change.
    virtual void UpdatePosition();

    Core::CCapture &GetOwnCaptureState() { return m_ownCapture; }
    Core::CCapture &GetObjectCaptureMirror() { return m_objectCapture; }

private:
    void AddObjectListeners();
    void RemoveObjectListeners();

    Objects::IConstCaptureParam *m_param;
    double m_position = 0;
    Core::CCapture m_ownCapture;
    Core::CCapture m_objectCapture;
    Core::CEventProvider m_positionChanged;
    Core::TCommand<CBaseParamViewer> m_update;
    Core::TCommand<Core::CCapture> m_mirrorCapture;
    Core::TCommand<Core::CCapture> m_mirrorRelease;
};

// The viewer that can be pointed at another parameter.
class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<Objects::IConstCaptureParam> {
public:
    using CBaseParamViewer::CBaseParamViewer;
    void Connect(Objects::IConstCaptureParam &param) override { ConnectParamViewer(param); }
};

} // namespace Wexel::DataModel::Controls
