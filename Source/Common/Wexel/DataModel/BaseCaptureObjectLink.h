#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/DisconnectAndPause.h"

namespace Wexel::DataModel {

// Keeps a target capture object following a source: a value change of the source writes the
// target (Update), and the source's edit gesture is repeated on the target, so that whoever
// watches the target sees the user's capture and release. The link holds both by pointer and
// owns neither. It starts disabled; while disabled or paused it ignores the source. Whatever the
// link captured on the target is released when the link lets go of it: on switching off, on a
// new target or source, on Disconnect, on teardown, and when the source is released while the
// link is paused.
template <class TSource, class TTarget>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
public:
    TBaseCaptureObjectLink(TSource *source, TTarget *target)
        : m_source(source), m_target(target),
          m_valueChangedCommand(this, &TBaseCaptureObjectLink::OnSourceValueChanged),
          m_capturedCommand(this, &TBaseCaptureObjectLink::OnSourceCaptured),
          m_releasedCommand(this, &TBaseCaptureObjectLink::OnSourceReleased) {
        AddSourceListeners();
    }
    TBaseCaptureObjectLink(const TBaseCaptureObjectLink &) = delete;
    TBaseCaptureObjectLink &operator=(const TBaseCaptureObjectLink &) = delete;
    // Derived links detach what their own hooks attached before this runs.
    ~TBaseCaptureObjectLink() override {
        ReleaseCapturedTarget();
        m_target = nullptr;
        Connect(nullptr);
    }

    // Attaches a new source (null detaches): the link is switched off, moved and switched back,
    // so an enabled link notifies its enable-changed event twice and writes the target at once.
    void Connect(TSource *source) {
        const bool wasEnabled = m_enabled;
        Enable(false);
        RemoveSourceListeners();
        OnSourceDetaching();
        m_source = source;
        AddSourceListeners();
        OnSourceAttached();
        Enable(wasEnabled);
    }

    // Attaches a new target (null detaches); the old one is released when the link held it
    // captured, and the new one joins a running gesture of the source.
    void SetTarget(TTarget *target) {
        const bool joinGesture = ReleaseCapturedTarget();
        OnTargetDetaching();
        m_target = target;
        OnTargetAttached();
        if (joinGesture)
            OnSourceCaptured();
        if (!m_triggerOnModify && m_target)
            OnSourceValueChanged();
    }

    TSource *GetSource() const { return m_source; }
    TTarget *GetTarget() const { return m_target; }

    // When set, the link reacts only to real changes of the source's value and never writes the
    // target on its own (enabling, connecting, a new target).
    void SetTriggerOnModify(bool triggerOnModify) { m_triggerOnModify = triggerOnModify; }
    bool IsTriggerOnModify() const { return m_triggerOnModify; }
    bool IsTargetCaptured() const { return m_targetCaptured; }
    bool IsPaused() const { return m_paused; }

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override {
        if (enable == m_enabled)
            return;
        Switch(enable);
        m_enableChanged.Notify();
    }

    // Paused, the link ignores the source; resuming an enabled link brings the target up to date
    // and lets it join a running gesture, without an enable-changed notification.
    void Pause(bool pause) override {
        if (pause == m_paused)
            return;
        m_paused = pause;
        if (pause || !m_enabled || !m_source)
            return;
        Switch(false);
        Switch(true);
    }

    void Disconnect() override {
        ReleaseCapturedTarget();
        OnTargetDetaching();
        m_target = nullptr;
        OnTargetAttached();
        Connect(nullptr);
    }

protected:
    // Writes the target from the source.
    virtual void Update() = 0;
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnSourceDetaching() {}
    virtual void OnSourceAttached() {}
    virtual void OnTargetDetaching() {}
    virtual void OnTargetAttached() {}

    virtual void OnSourceCaptured() {
        if (!IsActive() || !m_target)
            return;
        m_targetCaptured = true;
        m_target->Capture();
    }
    // A write the link's own update sets off, through a chain of links back to its source, is
    // not followed: links in a cycle stop after one round instead of recursing without end.
    virtual void OnSourceValueChanged() {
        if (!IsActive() || m_updating)
            return;
        m_updating = true;
        Update();
        m_updating = false;
    }
    virtual void OnSourceReleased() {
        if (m_paused) {
            ReleaseCapturedTarget();
            return;
        }
        if (!m_enabled || !m_target)
            return;
        m_targetCaptured = false;
        m_target->Release();
    }

    bool IsActive() const { return m_enabled && !m_paused; }

    // Releases the target when the link holds it captured; true when it did.
    bool ReleaseCapturedTarget() {
        if (!m_targetCaptured)
            return false;
        m_targetCaptured = false;
        if (m_target)
            m_target->Release();
        return true;
    }

    TSource *m_source = nullptr;
    TTarget *m_target = nullptr;

private:
    void Switch(bool enable) {
        if (!m_source) {
            m_enabled = enable;
            return;
        }
        if (enable) {
            m_enabled = true;
            if (m_source->IsCaptured())
                OnSourceCaptured();
            OnEnabled();
            if (!m_triggerOnModify)
                OnSourceValueChanged();
        } else {
            m_enabled = false;
            ReleaseCapturedTarget();
            OnDisabled();
        }
    }

    void AddSourceListeners() {
        if (!m_source)
            return;
        m_source->GetValueChangedEventProvider().AddListener(m_valueChangedCommand);
        m_source->GetCaptureEvent().AddListener(m_capturedCommand);
        m_source->GetReleaseEvent().AddListener(m_releasedCommand);
    }

    void RemoveSourceListeners() {
        if (!m_source)
            return;
        m_source->GetValueChangedEventProvider().RemoveListener(m_valueChangedCommand);
        m_source->GetCaptureEvent().RemoveListener(m_capturedCommand);
        m_source->GetReleaseEvent().RemoveListener(m_releasedCommand);
    }

    bool m_triggerOnModify = false;
    bool m_targetCaptured = false;
    bool m_updating = false;
    Core::TCommand<TBaseCaptureObjectLink> m_valueChangedCommand;
    Core::TCommand<TBaseCaptureObjectLink> m_capturedCommand;
    Core::TCommand<TBaseCaptureObjectLink> m_releasedCommand;
    bool m_enabled = false;
    bool m_paused = false;
    Core::CEventProvider m_enableChanged;
};

} // namespace Wexel::DataModel
