#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Controls/ParamViewerConfig.h"

namespace Wexel::DataModel::Controls {

// A widget's read-only binding to a parameter: the viewer configuration over the parameter's
// information record, and the display position of its current value, kept up to date as the value
// or the configuration changes. GUI thread only.
class CParamViewer : public CParamViewerConfig, public virtual Core::TIConnect<Objects::IConstCaptureParam> {
public:
    // The parameter is not owned.
    explicit CParamViewer(Objects::IConstCaptureParam &param);
    ~CParamViewer() override;

    // Binds another parameter.
    void Connect(Objects::IConstCaptureParam &param) override;
    Objects::IConstCaptureParam &GetObject() const { return *m_param; }
    // The position of the current value, clamped to 0..1.
    double GetNormalizedPosition() const { return m_position; }
    // The position of the current value; outside 0..1 without clamp when the range is zoomed.
    double GetValuePosition(bool clamp) const { return ValueToPosition(m_param->GetValue(), clamp); }
    // When the current value or the configuration changed the drawing of the value.
    Core::IEventProvider &GetPositionChangedEvent() { return m_positionChanged; }

private:
    void UpdatePosition();

    Objects::IConstCaptureParam *m_param;
    double m_position = 0;
    Core::CEventProvider m_positionChanged;
    Core::TCommand<CParamViewer> m_update;
};

} // namespace Wexel::DataModel::Controls
