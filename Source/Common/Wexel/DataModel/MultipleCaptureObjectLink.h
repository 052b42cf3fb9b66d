#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/DisconnectAndPause.h"

#include <memory>
#include <vector>

namespace Wexel::DataModel {

// Joins several sources to several targets: a change of any source writes the targets (Update,
// told which source changed, or null for a full refresh), and a gesture on any source captures
// and releases every other target. A target that is also a source of the same link does not
// start a second pass. The link holds everything by pointer and owns nothing. Targets the link
// captured are released when it lets go of them: on switching off, on Disconnect, on teardown,
// and when a source is released while the link is paused.
template <class TSource, class TTarget>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
public:
    // The listeners a source carries while it belongs to the link.
    class CSourceEntry {
    public:
        CSourceEntry(TMultipleCaptureObjectLink *link, TSource *source)
            : m_source(source), m_captured(link, source, &TMultipleCaptureObjectLink::OnSourceCaptured),
              m_released(link, source, &TMultipleCaptureObjectLink::OnSourceReleased),
              m_valueChanged(link, source, &TMultipleCaptureObjectLink::OnSourceValueChanged) {
            m_source->GetCaptureEvent().AddListener(m_captured);
            m_source->GetReleaseEvent().AddListener(m_released);
            m_source->GetValueChangedEventProvider().AddListener(m_valueChanged);
        }
        CSourceEntry(const CSourceEntry &) = delete;
        CSourceEntry &operator=(const CSourceEntry &) = delete;
        ~CSourceEntry() {
            m_source->GetCaptureEvent().RemoveListener(m_captured);
            m_source->GetReleaseEvent().RemoveListener(m_released);
            m_source->GetValueChangedEventProvider().RemoveListener(m_valueChanged);
        }

        TSource *GetSource() const { return m_source; }

    private:
        class CCommand : public Core::ICommand {
        public:
            using Handler = void (TMultipleCaptureObjectLink::*)(TSource *);
            CCommand(TMultipleCaptureObjectLink *link, TSource *source, Handler handler)
                : m_link(link), m_source(source), m_handler(handler) {}
            void Execute() override { (m_link->*m_handler)(m_source); }

        private:
            TMultipleCaptureObjectLink *m_link;
            TSource *m_source;
            Handler m_handler;
        };

        TSource *m_source;
        CCommand m_captured;
        CCommand m_released;
        CCommand m_valueChanged;
    };

    TMultipleCaptureObjectLink() = default;
    TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink &) = delete;
    TMultipleCaptureObjectLink &operator=(const TMultipleCaptureObjectLink &) = delete;
    ~TMultipleCaptureObjectLink() override {
        Enable(false);
        ReleaseHeldTargets();
        RemoveSources();
    }

    // Null is ignored; an enabled link writes its targets from the new source at once.
    void AddSource(TSource *source) {
        if (!source)
            return;
        m_sources.push_back(std::make_unique<CSourceEntry>(this, source));
        OnSourceAdded(*m_sources.back());
        if (m_enabled && !m_paused && !m_triggerOnModify)
            RunUpdate(source);
    }

    // Null is ignored; an enabled link refreshes all its targets at once.
    void AddTarget(TTarget *target) {
        if (!target)
            return;
        m_targets.push_back({target, false});
        if (m_enabled && !m_paused && !m_triggerOnModify)
            RunUpdate(nullptr);
    }

    int GetSourceCount() const { return static_cast<int>(m_sources.size()); }
    TSource *GetSource(int index) const { return m_sources[index]->GetSource(); }
    int GetTargetCount() const { return static_cast<int>(m_targets.size()); }
    TTarget *GetTarget(int index) const { return m_targets[index].target; }

    // When set, the link writes its targets only when a source's value really changes.
    void SetTriggerOnModify(bool triggerOnModify) { m_triggerOnModify = triggerOnModify; }
    bool IsTriggerOnModify() const { return m_triggerOnModify; }
    bool IsPaused() const { return m_paused; }

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override {
        if (enable == m_enabled)
            return;
        if (enable) {
            m_enabled = true;
            for (const auto &entry : m_sources)
                if (entry->GetSource()->IsCaptured()) {
                    OnSourceCaptured(nullptr);
                    break;
                }
            if (!m_paused && !m_triggerOnModify)
                RunUpdate(nullptr);
        } else {
            if (m_sourceCaptured)
                OnSourceReleased(nullptr);
            ReleaseHeldTargets();
            m_enabled = false;
        }
        m_enableChanged.Notify();
    }

    // Resuming an enabled link switches it off and on again, refreshing its targets.
    void Pause(bool pause) override {
        if (pause == m_paused)
            return;
        m_paused = pause;
        if (!pause && m_enabled) {
            Enable(false);
            Enable(true);
        }
    }

    // Forgets every source and target, releasing the targets the link captured.
    void Disconnect() override {
        ReleaseHeldTargets();
        m_sourceCaptured = false;
        m_targets.clear();
        RemoveSources();
    }

protected:
    struct CTarget {
        TTarget *target;
        // The link captured this target on behalf of a source.
        bool held;
    };

    // Writes the targets; changed is the source whose value changed, or null for a full refresh.
    virtual void Update(TSource *changed) = 0;
    virtual void OnSourceAdded(CSourceEntry &) {}
    virtual void OnSourcesRemoved() {}

    // True when the target is the very object given as a source.
    static bool IsSame(const TTarget *target, const TSource *source) {
        return source && static_cast<const TSource *>(target) == source;
    }

    std::vector<std::unique_ptr<CSourceEntry>> m_sources;
    std::vector<CTarget> m_targets;

    // Update under the updating flag; nothing while an update runs.
    void RunUpdate(TSource *changed) {
        if (m_updating)
            return;
        m_updating = true;
        Update(changed);
        m_updating = false;
    }

private:
    void OnSourceValueChanged(TSource *source) {
        if (m_paused || !m_enabled)
            return;
        RunUpdate(source);
    }

    void OnSourceCaptured(TSource *source) {
        if (m_paused || !m_enabled)
            return;
        m_sourceCaptured = true;
        if (m_propagating)
            return;
        m_propagating = true;
        for (std::size_t i = 0; i < m_targets.size(); ++i) {
            CTarget &target = m_targets[i];
            if (IsSame(target.target, source) || target.target->IsCaptured())
                continue;
            target.held = true;
            target.target->Capture();
        }
        m_propagating = false;
    }

    void OnSourceReleased(TSource *source) {
        if (!m_enabled)
            return;
        if (m_paused) {
            m_sourceCaptured = false;
            ReleaseHeldTargets();
            return;
        }
        m_sourceCaptured = false;
        if (m_propagating)
            return;
        m_propagating = true;
        for (std::size_t i = 0; i < m_targets.size(); ++i) {
            CTarget &target = m_targets[i];
            if (IsSame(target.target, source) || !target.target->IsCaptured())
                continue;
            target.held = false;
            target.target->Release();
        }
        m_propagating = false;
    }

    void ReleaseHeldTargets() {
        for (std::size_t i = 0; i < m_targets.size(); ++i) {
            CTarget &target = m_targets[i];
            if (!target.held)
                continue;
            target.held = false;
            if (target.target->IsCaptured())
                target.target->Release();
        }
    }

    void RemoveSources() {
        m_sources.clear();
        OnSourcesRemoved();
    }

    bool m_enabled = false;
    bool m_paused = false;
    bool m_triggerOnModify = false;
    bool m_updating = false;
    bool m_propagating = false;
    Core::CEventProvider m_enableChanged;
    bool m_sourceCaptured = false;
};

} // namespace Wexel::DataModel
