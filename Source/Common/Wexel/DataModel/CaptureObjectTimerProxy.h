#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureObjectProxy.h"

#include <atomic>

namespace Wexel::DataModel {

// Stands for a capture object that changes on other threads (a curve, surface, string or custom
// property of the plug-in) on the thread of a timer provider (a skin's GUI thread). The source's
// events only set flags, on whatever thread they run; every refresh period (50 ms unless set
// otherwise) a tick on the provider's thread announces the source's capture, then one value
// change for however many there were, then its release. The value is read from the source only
// when a listener asks for it, and kept as the proxy's own copy (a clone, a copied text) until the
// next change is announced. The record is the source's own. Source and provider must outlive the
// proxy; the source must allow reads from the provider's thread.
template <class IInfo>
class TConstCaptureObjectTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<typename TCaptureKind<IInfo>::Value, IInfo>> {
public:
    using Kind = TCaptureKind<IInfo>;
    using T = typename Kind::Value;
    using IConstObject = TIConstCaptureObject<T, IInfo>;

    TConstCaptureObjectTimerProxy(const IConstObject *source, System::ITimerProvider *timerProvider)
        : m_source(source), m_timerProvider(timerProvider) {
        m_source->GetCaptureEvent().AddListener(m_onSourceCaptured);
        m_source->GetReleaseEvent().AddListener(m_onSourceReleased);
        m_source->GetValueChangedEventProvider().AddListener(m_onSourceValueChanged);
        AddTick();
        m_captured = m_source->IsCaptured();
        m_sourceCaptured = m_captured;
    }
    TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy &) = delete;
    TConstCaptureObjectTimerProxy &operator=(const TConstCaptureObjectTimerProxy &) = delete;
    // Announces nothing; a capture made through the proxy is released on the source.
    ~TConstCaptureObjectTimerProxy() override {
        m_source->GetCaptureEvent().RemoveListener(m_onSourceCaptured);
        m_source->GetReleaseEvent().RemoveListener(m_onSourceReleased);
        m_source->GetValueChangedEventProvider().RemoveListener(m_onSourceValueChanged);
        m_timerProvider->RemoveTimer(m_tickCommand, true);
        m_tickCommand = nullptr;
    }

    // The proxy's copy, read from the source first when the last announced change left it empty;
    // valid until the next value change is announced.
    T GetValue() const override {
        if (!m_cacheFilled) {
            m_cache.SetValue(m_source->GetValue());
            m_cacheFilled = true;
        }
        return m_cache.GetValue();
    }
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChangedEvent; }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return m_captured; }
    // The source's own record: its changes show at once.
    const IInfo &GetInfo() const override { return m_source->GetInfo(); }

    // Announces a pending value change of the source; the listeners read the value.
    void Update() override {
        Core::CAutoLock lock(m_lock);
        if (!m_valueChanged || !m_updateEnabled)
            return;
        m_valueChanged = false;
        m_cacheFilled = false;
        m_valueChangedEvent.Notify();
    }
    // An inactive proxy announces no value change until it is active again; gestures go on.
    void SetActive(bool active) override {
        Core::CAutoLock lock(m_lock);
        m_updateEnabled = active;
    }

    // Registers the tick again with the period, changed or not; the provider spaces the ticks.
    void SetRefreshTime(int milliseconds) override {
        m_timerProvider->RemoveTimer(m_tickCommand, true);
        m_refreshTime = milliseconds;
        AddTick();
    }
    int GetRefreshTime() const override { return m_refreshTime; }

    // A paused proxy does nothing on its ticks; the first tick after resuming announces the net
    // gesture and at most one value change.
    void SetPaused(bool paused) { m_running = !paused; }
    bool IsPaused() const { return !m_running; }

protected:
    // The tick: the capture first, then the value, then the release.
    virtual void Tick() {
        if (!m_running)
            return;
        const bool previous = m_captured;
        const bool current = m_sourceCaptured;
        m_captured = current;
        if (current && !previous)
            m_captureEvent.Notify();
        Update();
        if (previous && !current && !m_captured)
            m_releaseEvent.Notify();
    }

    mutable Core::CEventProvider m_valueChangedEvent;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    std::atomic<bool> m_valueChanged{false};
    bool m_captured = false;
    std::atomic<bool> m_sourceCaptured{false};
    mutable Core::TValue<T, Core::CEventProvider, typename Kind::Equals> m_cache;
    mutable bool m_cacheFilled = false;
    const IConstObject *m_source;

private:
    void OnSourceValueChanged() { m_valueChanged = true; }
    void OnSourceCaptured() { m_sourceCaptured = true; }
    void OnSourceReleased() { m_sourceCaptured = false; }
    void AddTick() {
        m_tickCommand = new Core::TCommand<TConstCaptureObjectTimerProxy>(this, &TConstCaptureObjectTimerProxy::Tick);
        m_timerProvider->AddTimer(m_refreshTime, m_tickCommand);
    }

    System::ITimerProvider *m_timerProvider;
    Core::ICommand *m_tickCommand = nullptr;
    Core::TCommand<TConstCaptureObjectTimerProxy> m_onSourceValueChanged{
        this, &TConstCaptureObjectTimerProxy::OnSourceValueChanged};
    Core::TCommand<TConstCaptureObjectTimerProxy> m_onSourceCaptured{this,
                                                                     &TConstCaptureObjectTimerProxy::OnSourceCaptured};
    Core::TCommand<TConstCaptureObjectTimerProxy> m_onSourceReleased{this,
                                                                     &TConstCaptureObjectTimerProxy::OnSourceReleased};
    std::atomic<bool> m_running{true};
    int m_refreshTime = 50;
    System::CCriticalSection m_lock;
    bool m_updateEnabled = true;
};

// The writable timer proxy: writes and gestures go straight to the source on the caller's thread
// and are announced at once; the source's own report of them is absorbed, so the next tick repeats
// nothing. After a write the proxy reads what the source stored, not what was written. A capture
// made through the proxy is released on the source when the proxy goes or is made inactive.
template <class IInfo>
class TCaptureObjectTimerProxy
    : public TConstCaptureObjectTimerProxy<IInfo>,
      public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<typename TCaptureKind<IInfo>::Value, IInfo>,
                                               TICaptureObject<typename TCaptureKind<IInfo>::Value, IInfo>> {
public:
    using typename TConstCaptureObjectTimerProxy<IInfo>::T;
    using IObject = TICaptureObject<T, IInfo>;

    TCaptureObjectTimerProxy(IObject *source, System::ITimerProvider *timerProvider)
        : TConstCaptureObjectTimerProxy<IInfo>(source, timerProvider), m_writableSource(source) {}
    ~TCaptureObjectTimerProxy() override {
        if (m_holdsCapture)
            m_writableSource->Release();
    }

    void SetValue(T value) override {
        m_writableSource->SetValue(value);
        this->m_cacheFilled = false;
        this->m_valueChanged = false;
        this->m_valueChangedEvent.Notify();
    }
    void Capture() override {
        const bool previous = this->m_captured;
        this->m_captured = true;
        m_holdsCapture = true;
        m_writableSource->Capture();
        if (!previous)
            this->m_captureEvent.Notify();
    }
    void Release() override {
        const bool previous = this->m_captured;
        this->m_captured = false;
        m_holdsCapture = false;
        m_writableSource->Release();
        if (previous)
            this->m_releaseEvent.Notify();
    }
    void SetActive(bool active) override {
        if (!active && m_holdsCapture)
            Release();
        TConstCaptureObjectTimerProxy<IInfo>::SetActive(active);
    }

private:
    IObject *m_writableSource;
    bool m_holdsCapture = false;
};

} // namespace Wexel::DataModel
