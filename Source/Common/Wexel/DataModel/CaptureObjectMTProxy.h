#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureObjectProxy.h"

#include <atomic>
#include <memory>
#include <type_traits>

namespace Wexel::DataModel {

namespace MTProxy {

// Everything a multi-thread proxy holds, shared between the proxy and the commands it has posted
// to the target thread. A posted command that runs or is discarded after the proxy went finds the
// state marked dead and does nothing; the state goes with the last of them. So no queued command
// of a destroyed proxy ever runs, and none is leaked, whoever owns the target thread's queue and
// whenever it runs or drops it.
template <class IInfo, class CInfo> class TCore : public std::enable_shared_from_this<TCore<IInfo, CInfo>> {
public:
    using Kind = TCaptureKind<IInfo>;
    using T = typename Kind::Value;
    using IConstObject = TIConstCaptureObject<T, IInfo>;
    using IObject = TICaptureObject<T, IInfo>;
    using Cell = Core::TValue<T, Core::CEventProvider, typename Kind::Equals>;
    static constexpr bool IsReferenceKind = std::is_reference_v<T>;

    TCore(const IConstObject *source, IObject *writableSource, System::IThreadInvoker *targetInvoker,
          System::IThreadInvoker *sourceInvoker)
        : m_targetInvoker(targetInvoker), m_sourceInvoker(sourceInvoker), m_info(Kind::MakeInfo()), m_source(source),
          m_writableSource(writableSource) {}
    TCore(const TCore &) = delete;
    TCore &operator=(const TCore &) = delete;

    // Target thread: joins the source on its thread and takes its value, record and gesture.
    void Start() {
        RunOnSourceThread(m_connectCommand);
        if (m_captured)
            m_captureEvent.Notify();
    }
    // Target thread (or any thread while the target thread does not use the proxy): leaves the
    // source on its thread and releases a capture made through the proxy; nothing is announced.
    void Stop() {
        m_alive = false;
        RunOnSourceThread(m_disconnectCommand);
    }

    Core::IEventProvider &GetValueChangedEvent() { return m_valueChangedEvent; }
    Core::IEventProvider &GetCaptureEvent() { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() { return m_releaseEvent; }

    T GetValue() {
        if (!m_targetInvoker)
            Update();
        RefreshValue();
        if constexpr (IsReferenceKind)
            if (!m_value.HasValue())
                return Kind::GetDefault(m_info);
        return m_value.GetValue();
    }
    const IInfo &GetInfo() {
        if (!m_targetInvoker)
            RefreshInfo();
        return m_info;
    }
    bool IsCaptured() {
        if (!m_targetInvoker)
            ApplyCaptureState();
        return m_captured;
    }

    // Announces a pending value change, then brings the record up to date and announces it. The
    // value itself is read by the listeners, through GetValue.
    void Update() {
        Core::CAutoLock lock(m_lock);
        if (!m_updateEnabled)
            return;
        if (m_valueChanged)
            m_valueChangedEvent.Notify();
        if (m_alive && m_infoChanged) {
            RefreshInfo();
            m_info.Announce();
        }
    }
    // An inactive proxy keeps its copies as they are and announces no change until it is active
    // again; a capture it made on the source is released first.
    void SetActive(bool active) {
        if (!active && m_holdsCapture)
            Release();
        Core::CAutoLock lock(m_lock);
        m_updateEnabled = active;
    }

    void SetValue(T value) {
        RefreshValue();
        const bool differs = !IsHeld(value);
        if (differs)
            m_value.SetValue(value);
        RunOnSourceThread(m_writeBackCommand);
        if (differs || m_storedDiffers)
            m_valueChangedEvent.Notify();
    }
    void Capture() {
        const bool previous = m_captured;
        m_captured = true;
        m_holdsCapture = true;
        RunOnSourceThread(m_captureSourceCommand);
        if (!previous)
            m_captureEvent.Notify();
    }
    void Release() {
        const bool previous = m_captured;
        m_captured = false;
        m_holdsCapture = false;
        RunOnSourceThread(m_releaseSourceCommand);
        if (previous)
            m_releaseEvent.Notify();
    }

private:
    // The local record, with the two things the proxy does to it that its owner may not.
    class CLocalInfo : public CInfo {
    public:
        explicit CLocalInfo(const CInfo &other) : CInfo(other) {}
        void Announce() { this->NotifyInfoChanged(); }
        void Quiet(bool quiet) { this->EnableInfoChangedNotifications(!quiet); }
    };

    // A call posted to the target thread; it holds the state alive and does nothing once the
    // proxy went.
    class CPost : public Core::ICommand {
    public:
        using Function = void (TCore::*)();
        CPost(std::shared_ptr<TCore> core, Function function) : m_core(std::move(core)), m_function(function) {}
        void Execute() override {
            if (m_core->m_alive)
                (m_core.get()->*m_function)();
        }

    private:
        std::shared_ptr<TCore> m_core;
        Function m_function;
    };

    void RunOnSourceThread(Core::ICommand &command) {
        // A stopped source thread runs nothing: the source is then still, and safe to call here.
        if (!m_sourceInvoker->InvokeSync(&command, false))
            command.Execute();
    }
    void Post(typename CPost::Function function) {
        if (m_targetInvoker && !m_writingBack)
            m_targetInvoker->InvokeAsync(new CPost(this->shared_from_this(), function), true);
    }
    bool IsHeld(T value) const {
        if constexpr (IsReferenceKind)
            return m_value.HasValue() && typename Kind::Equals()(&m_value.GetValue(), &value);
        else
            return m_value.HasValue() && typename Kind::Equals()(m_value.GetValue(), value);
    }

    // Source thread.
    void Connect() {
        m_connected = true;
        m_source->GetCaptureEvent().AddListener(m_onSourceCaptured);
        m_source->GetReleaseEvent().AddListener(m_onSourceReleased);
        m_source->GetValueChangedEventProvider().AddListener(m_onSourceValueChanged);
        m_source->GetInfo().GetInfoChangedEvent().AddListener(m_onSourceInfoChanged);
        PullValue();
        PullInfo();
        m_captured = m_source->IsCaptured();
        m_sourceCaptured = m_captured.load();
    }
    void Disconnect() {
        if (!m_connected)
            return;
        m_connected = false;
        m_source->GetCaptureEvent().RemoveListener(m_onSourceCaptured);
        m_source->GetReleaseEvent().RemoveListener(m_onSourceReleased);
        m_source->GetValueChangedEventProvider().RemoveListener(m_onSourceValueChanged);
        m_source->GetInfo().GetInfoChangedEvent().RemoveListener(m_onSourceInfoChanged);
        if (m_holdsCapture && m_writableSource)
            m_writableSource->Release();
        m_holdsCapture = false;
    }
    void PullValue() {
        if (!m_connected)
            return;
        m_valueChanged = false;
        m_value.SetValue(m_source->GetValue());
    }
    void PullInfo() {
        if (!m_connected)
            return;
        m_infoChanged = false;
        const IInfo &source = m_source->GetInfo();
        m_info.Quiet(true);
        m_info.CopyFrom(source);
        m_info.SetNamedObjectsFactory(source.GetNamedObjectsFactory(), false);
        m_info.Quiet(false);
    }
    // Writes the held value to the source, then holds what the source stored: a value the source
    // refused or clamped shows as the source has it. The source's report of the write is absorbed.
    void WriteBack() {
        m_storedDiffers = false;
        if (!m_connected || !m_writableSource)
            return;
        m_writingBack = true;
        m_writableSource->SetValue(m_value.GetValue());
        m_writingBack = false;
        T stored = m_source->GetValue();
        m_storedDiffers = !IsHeld(stored);
        if (m_storedDiffers)
            m_value.SetValue(stored);
        m_valueChanged = false;
    }
    void CaptureSource() {
        if (m_connected && m_writableSource)
            m_writableSource->Capture();
    }
    void ReleaseSource() {
        if (m_connected && m_writableSource)
            m_writableSource->Release();
    }
    void OnSourceValueChanged() {
        m_valueChanged = true;
        Post(&TCore::Update);
    }
    void OnSourceInfoChanged() {
        m_infoChanged = true;
        Post(&TCore::Update);
    }
    void OnSourceCaptured() {
        m_sourceCaptured = true;
        if (!m_captured)
            Post(&TCore::ApplyCaptureState);
    }
    void OnSourceReleased() {
        m_sourceCaptured = false;
        if (m_captured)
            Post(&TCore::ApplyCaptureState);
    }

    // Target thread.
    void ApplyCaptureState() {
        const bool captured = m_sourceCaptured;
        if (captured == m_captured)
            return;
        m_captured = captured;
        if (captured)
            m_captureEvent.Notify();
        else
            m_releaseEvent.Notify();
    }
    void RefreshValue() {
        if (!m_valueChanged)
            return;
        Core::CAutoLock lock(m_lock);
        if (m_updateEnabled)
            RunOnSourceThread(m_pullValueCommand);
    }
    void RefreshInfo() {
        if (!m_infoChanged)
            return;
        Core::CAutoLock lock(m_lock);
        if (m_updateEnabled)
            RunOnSourceThread(m_pullInfoCommand);
    }

    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureEvent;
    Core::CEventProvider m_releaseEvent;
    System::IThreadInvoker *m_targetInvoker;
    System::IThreadInvoker *m_sourceInvoker;
    Cell m_value;
    CLocalInfo m_info;
    std::atomic<bool> m_valueChanged{true};
    std::atomic<bool> m_infoChanged{true};
    std::atomic<bool> m_captured{false};
    std::atomic<bool> m_sourceCaptured{false};
    // A capture the proxy made on the source and has not released yet.
    std::atomic<bool> m_holdsCapture{false};
    std::atomic<bool> m_alive{true};
    // Source thread only.
    bool m_connected = false;
    bool m_writingBack = false;
    bool m_storedDiffers = false;
    const IConstObject *m_source;
    IObject *m_writableSource;
    Core::TCommand<TCore> m_onSourceValueChanged{this, &TCore::OnSourceValueChanged};
    Core::TCommand<TCore> m_onSourceCaptured{this, &TCore::OnSourceCaptured};
    Core::TCommand<TCore> m_onSourceReleased{this, &TCore::OnSourceReleased};
    Core::TCommand<TCore> m_onSourceInfoChanged{this, &TCore::OnSourceInfoChanged};
    Core::TCommand<TCore> m_connectCommand{this, &TCore::Connect};
    Core::TCommand<TCore> m_disconnectCommand{this, &TCore::Disconnect};
    Core::TCommand<TCore> m_pullValueCommand{this, &TCore::PullValue};
    Core::TCommand<TCore> m_pullInfoCommand{this, &TCore::PullInfo};
    Core::TCommand<TCore> m_writeBackCommand{this, &TCore::WriteBack};
    Core::TCommand<TCore> m_captureSourceCommand{this, &TCore::CaptureSource};
    Core::TCommand<TCore> m_releaseSourceCommand{this, &TCore::ReleaseSource};
    bool m_updateEnabled = true;
    System::CCriticalSection m_lock;
};

} // namespace MTProxy

// Mirrors a capture object of another thread (its source) on the thread that uses the proxy (the
// target thread). The source is touched only on its own thread, synchronously through the source
// invoker: the proxy joins its events there, and copies its value and record there when the
// source reported a change since the last copy. The source's reports only set a flag and post an
// update to the target invoker; that update, run on the target thread, announces the change, and
// the listeners read the value through GetValue. With no target invoker the proxy works in pull
// mode: nothing is posted and a read announces what changed. Construction, teardown and every
// operation belong to the target thread; the source and the source invoker must outlive the proxy.
// Updates still queued when the proxy goes never run.
template <class IInfo, class CInfo>
class TConstCaptureObjectMTProxy
    : public virtual TIConstCaptureObjectProxy<TIConstCaptureObject<typename TCaptureKind<IInfo>::Value, IInfo>> {
public:
    using CoreType = MTProxy::TCore<IInfo, CInfo>;
    using T = typename CoreType::T;
    using IConstObject = typename CoreType::IConstObject;

    TConstCaptureObjectMTProxy(const IConstObject *source, System::IThreadInvoker *targetInvoker,
                               System::IThreadInvoker *sourceInvoker)
        : TConstCaptureObjectMTProxy(source, nullptr, targetInvoker, sourceInvoker) {}
    TConstCaptureObjectMTProxy(const TConstCaptureObjectMTProxy &) = delete;
    TConstCaptureObjectMTProxy &operator=(const TConstCaptureObjectMTProxy &) = delete;
    ~TConstCaptureObjectMTProxy() override { m_core->Stop(); }

    T GetValue() const override { return Hold()->GetValue(); }
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_core->GetValueChangedEvent(); }
    Core::IEventProvider &GetCaptureEvent() const override { return m_core->GetCaptureEvent(); }
    Core::IEventProvider &GetReleaseEvent() const override { return m_core->GetReleaseEvent(); }
    bool IsCaptured() const override { return Hold()->IsCaptured(); }
    // The copy of the source's record; its own event announces the copy's changes.
    const IInfo &GetInfo() const override { return m_core->GetInfo(); }

    void Update() override { Hold()->Update(); }
    void SetActive(bool active) override { Hold()->SetActive(active); }

protected:
    TConstCaptureObjectMTProxy(const IConstObject *source, typename CoreType::IObject *writableSource,
                               System::IThreadInvoker *targetInvoker, System::IThreadInvoker *sourceInvoker)
        : m_core(std::make_shared<CoreType>(source, writableSource, targetInvoker, sourceInvoker)) {
        m_core->Start();
    }
    // The state held for one call that may announce something: a listener may delete the proxy.
    std::shared_ptr<CoreType> Hold() const { return m_core; }

private:
    std::shared_ptr<CoreType> m_core;
};

// The writable proxy: writes and gestures are carried out on the source thread, synchronously,
// and announced by the proxy at once; the source's own report of them is absorbed. After a write
// the proxy holds what the source stored. A capture made through the proxy is released on the
// source when the proxy goes or is made inactive.
template <class IInfo, class CInfo>
class TCaptureObjectMTProxy
    : public TConstCaptureObjectMTProxy<IInfo, CInfo>,
      public virtual TICaptureObjectProxy<TIConstCaptureObject<typename TCaptureKind<IInfo>::Value, IInfo>,
                                          TICaptureObject<typename TCaptureKind<IInfo>::Value, IInfo>> {
public:
    using typename TConstCaptureObjectMTProxy<IInfo, CInfo>::T;
    using IObject = typename TConstCaptureObjectMTProxy<IInfo, CInfo>::CoreType::IObject;

    TCaptureObjectMTProxy(IObject *source, System::IThreadInvoker *targetInvoker, System::IThreadInvoker *sourceInvoker)
        : TConstCaptureObjectMTProxy<IInfo, CInfo>(source, source, targetInvoker, sourceInvoker) {}

    void SetValue(T value) override { this->Hold()->SetValue(value); }
    void Capture() override { this->Hold()->Capture(); }
    void Release() override { this->Hold()->Release(); }
};

} // namespace Wexel::DataModel
