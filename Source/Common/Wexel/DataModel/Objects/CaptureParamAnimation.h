#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"
#include "Wexel/DataModel/CaptureObjectWrapper.h"
#include "Wexel/DataModel/DisconnectAndPause.h"
#include "Wexel/DataModel/Objects/CaptureParamTimeLink.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::DataModel::Objects {

// A writable parameter that animates another: whatever is written to it, the animated parameter
// glides to over the animator's duration (250 ms unless set otherwise), through an embedded time
// link. Changes made to the animated parameter by others become the animator's value without an
// animation. Disabled, the animator moves the parameter at once. It is described by a copy of
// the animated parameter's record and never owns that parameter.
class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<double, IConstParamInfo>,
                               public virtual Core::TIConnect<ICaptureParam>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime {
public:
    // The timer provider is required and must outlive the animator.
    CCaptureParamAnimation(System::ITimerProvider *timerProvider, ICaptureParam *param);
    CCaptureParamAnimation(const CCaptureParamAnimation &) = delete;
    CCaptureParamAnimation &operator=(const CCaptureParamAnimation &) = delete;
    ~CCaptureParamAnimation() override;

    // Not limited to the record's range: the animated parameter limits what it is written.
    double GetValue() const override { return m_value; }
    void SetValue(double value) override;
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChanged; }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return m_captured; }
    void Capture() override;
    void Release() override;
    const IConstParamInfo &GetInfo() const override { return m_info; }

    void Connect(ICaptureParam &param) override;
    void Disconnect() override;
    void Pause(bool pause) override { m_link.Pause(pause); }

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override;

    void SetRefreshTime(int milliseconds) override { m_link.SetRefreshTime(milliseconds); }
    int GetRefreshTime() const override { return m_link.GetRefreshTime(); }
    void SetDuration(int milliseconds);
    int GetDuration() const { return m_duration; }

    // The embedded link, for its owner to inspect.
    const CCaptureParamTimeLink &GetLink() const { return m_link; }

private:
    // The embedded link, whose steps must be told apart from outside changes of the target.
    class CLink : public CCaptureParamTimeLink {
    public:
        using CCaptureParamTimeLink::CCaptureParamTimeLink;
        using CCaptureParamTimeLink::IsStepping;
    };

    void OnTargetValueChanged();
    void OnTargetInfoChanged();

    double m_value = 0;
    bool m_captured = false;
    bool m_enabled = true;
    int m_duration = 250;
    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    Core::CEventProvider m_enableChanged;
    CLink m_link;
    CParamInfo m_info{2, 0, 0, 0, "", "", ""};
    Core::TCommand<CCaptureParamAnimation> m_targetValueCommand{this, &CCaptureParamAnimation::OnTargetValueChanged};
    Core::TCommand<CCaptureParamAnimation> m_targetInfoCommand{this, &CCaptureParamAnimation::OnTargetInfoChanged};
    bool m_writing = false;
};

} // namespace Wexel::DataModel::Objects
