#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureObjectWrapper.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/HistorySampling.h"
#include "Wexel/Math/Functions/SweptValues.h"

namespace Wexel::DataModel::Objects {

// A read-only curve of a parameter's recent history: x is time in seconds (0 the newest sample,
// negative the past), y the parameter's value, described by the parameter's own record. Samples
// are taken on the timer provider's thread every refresh period (50 ms unless set otherwise) over
// a duration of 10 s unless set otherwise.
class CCurveFromParamOverTime : public virtual TIConstCaptureObjectWrapper<const Math::IFunction &, IConstCurveInfo>,
                                public CHistorySampling {
public:
    // The timer provider is required and must outlive the object.
    CCurveFromParamOverTime(const IConstCaptureParam *param, System::ITimerProvider *timerProvider);
    ~CCurveFromParamOverTime() override;

    // Watches another parameter (null stops); the samples taken so far stay.
    void Connect(const IConstCaptureParam *param);
    void Disconnect() override;

    const Math::IFunction &GetValue() const override { return m_history; }
    Core::IEventProvider &GetValueChangedEventProvider() const override { return GetValueChangedEvent(); }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return false; }
    const IConstCurveInfo &GetInfo() const override { return m_info; }
    // For the owner to name and comment.
    CCurveInfo &GetInfoRecord() { return m_info; }

protected:
    Math::CSweptHistory &GetHistory() override { return m_history; }
    const Math::CSweptHistory &GetHistory() const override { return m_history; }
    void SetCapacity(std::uint32_t count) override { m_history.SetCapacity(count); }
    bool Sample(double timeStamp) override;
    void OnDurationSet(const CParamInfo &timeAxis) override { m_info.SetXInfo(timeAxis); }

private:
    void RefreshInfo();

    const IConstCaptureParam *m_param = nullptr;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    Math::CSweptValues m_history;
    CCurveInfo m_info{"", ""};
    Core::TCommand<CCurveFromParamOverTime> m_infoCommand{this, &CCurveFromParamOverTime::RefreshInfo};
};

} // namespace Wexel::DataModel::Objects
