#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureObjectProxy.h"

#include <atomic>

namespace Wexel::DataModel::Objects {

// Stands for a parameter of another thread (a plug-in parameter written by the host) on the
// thread of a timer provider (a skin's GUI thread). The source's events only set flags, on
// whatever thread they run; every refresh period (50 ms unless set otherwise) a tick on the
// provider's thread delivers the source's gesture and value through the proxy's own events, so
// any number of source changes between two ticks gives one value event. Source and provider must
// outlive the proxy.
class CConstCaptureParamTimerProxy : public virtual TIConstCaptureObjectTimerProxy<IConstCaptureParam> {
public:
    CConstCaptureParamTimerProxy(IConstCaptureParam *source, System::ITimerProvider *timerProvider);
    CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy &) = delete;
    CConstCaptureParamTimerProxy &operator=(const CConstCaptureParamTimerProxy &) = delete;
    ~CConstCaptureParamTimerProxy() override;

    double GetValue() const override { return m_value; }
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChanged; }
    bool IsCaptured() const override { return m_captured; }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    // The source's own record; listen to it for changes of the description.
    const IConstParamInfo &GetInfo() const override { return m_source->GetInfo(); }

    // Reads the source when it reported a change (or on every call with poll always) and fires
    // the value event: on every report with poll always off, only on a real change with it on.
    void Update() override;
    // An inactive proxy keeps its value and takes the source's on the first tick once active.
    void SetActive(bool active) override;

    // Registers the tick again with the new period, changed or not.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }

    // A paused proxy does nothing on its ticks; what the source reported meanwhile is delivered
    // by the first tick after resuming.
    void SetPaused(bool paused) { m_running = !paused; }
    bool IsPaused() const { return !m_running; }
    void SetPollAlways(bool pollAlways) { m_pollAlways = pollAlways; }
    bool IsPollAlways() const { return m_pollAlways; }

protected:
    // The work of each timer tick: capture event, value, release event.
    virtual void Tick();

    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    bool m_captured = false;
    std::atomic<bool> m_sourceCaptured{false};
    std::atomic<bool> m_valueDirty{false};
    double m_value;
    IConstCaptureParam *m_source;

private:
    void OnSourceValueChanged() { m_valueDirty = true; }
    void OnSourceCaptured() { m_sourceCaptured = true; }
    void OnSourceReleased() { m_sourceCaptured = false; }
    void AddTick();

    System::ITimerProvider *m_timerProvider;
    Core::TCommand<CConstCaptureParamTimerProxy> m_valueChangedCommand;
    Core::ICommand *m_tickCommand = nullptr;
    Core::TCommand<CConstCaptureParamTimerProxy> m_capturedCommand;
    Core::TCommand<CConstCaptureParamTimerProxy> m_releasedCommand;
    std::atomic<bool> m_running{true};
    int m_refreshTime = 50;
    System::CCriticalSection m_lock;
    bool m_active = true;
    std::atomic<bool> m_pollAlways{false};
};

// The writable proxy: writes, captures and releases go straight to the source on the caller's
// thread and show on the proxy at once; the source's own report of them is absorbed, so the next
// tick repeats nothing. After a write the proxy holds what the source stored (a number clamped
// into the source's range), not the number written. A capture made through the proxy is released
// on the source when the proxy goes or is made inactive.
class CCaptureParamTimerProxy : public CConstCaptureParamTimerProxy,
                                public virtual TICaptureObjectTimerProxy<IConstCaptureParam, ICaptureParam> {
public:
    CCaptureParamTimerProxy(ICaptureParam *source, System::ITimerProvider *timerProvider);
    ~CCaptureParamTimerProxy() override;

    void SetValue(double value) override;
    void Capture() override;
    void Release() override;
    void SetActive(bool active) override;

private:
    ICaptureParam *m_writableSource;
    bool m_holdsCapture = false;
};

} // namespace Wexel::DataModel::Objects
