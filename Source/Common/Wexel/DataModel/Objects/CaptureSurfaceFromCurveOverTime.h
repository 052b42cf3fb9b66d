#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureObjectWrapper.h"
#include "Wexel/DataModel/Objects/HistorySampling.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/Math/Functions/SweptCurvesFunction.h"

namespace Wexel::DataModel::Objects {

// A read-only surface of a curve's recent history: x is time in seconds (0 the newest sample,
// negative the past), y the curve's own x and z its value, described by the curve's axes. Each
// sample is a clone of the curve, taken on the timer provider's thread every refresh period
// (100 ms unless set otherwise) over a duration of 10 s unless set otherwise.
class CCaptureSurfaceFromCurveOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IBinaryFunction &, IConstSurfaceInfo>,
      public CHistorySampling {
public:
    // The timer provider is required and must outlive the object.
    CCaptureSurfaceFromCurveOverTime(const IConstCaptureCurve *curve, System::ITimerProvider *timerProvider);
    ~CCaptureSurfaceFromCurveOverTime() override;

    // Watches another curve (null stops); the samples taken so far stay.
    void Connect(const IConstCaptureCurve *curve);
    void Disconnect() override;

    const Math::IBinaryFunction &GetValue() const override { return m_history; }
    Core::IEventProvider &GetValueChangedEventProvider() const override { return GetValueChangedEvent(); }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return false; }
    const IConstSurfaceInfo &GetInfo() const override { return m_info; }
    // For the owner to name and comment.
    CSurfaceInfo &GetInfoRecord() { return m_info; }

protected:
    Math::CSweptHistory &GetHistory() override { return m_history; }
    const Math::CSweptHistory &GetHistory() const override { return m_history; }
    void SetCapacity(std::uint32_t count) override { m_history.SetCapacity(count); }
    bool Sample(double timeStamp) override;
    void OnDurationSet(const CParamInfo &timeAxis) override;

private:
    void RefreshInfo();

    const IConstCaptureCurve *m_curve = nullptr;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    Math::CSweptCurvesFunction m_history;
    CSurfaceInfo m_info{"", ""};
    Core::TCommand<CCaptureSurfaceFromCurveOverTime> m_infoCommand{this,
                                                                   &CCaptureSurfaceFromCurveOverTime::RefreshInfo};
};

} // namespace Wexel::DataModel::Objects
