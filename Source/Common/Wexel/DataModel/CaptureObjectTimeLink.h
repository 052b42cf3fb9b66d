#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/Threads/PreciseCPUWatch.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/DataModel/BaseCaptureObjectLink.h"

namespace Wexel::DataModel {

// A link that moves its target to the source's value over a set duration (250 ms unless set
// otherwise) instead of at once: each tick of a refresh timer (50 ms unless set otherwise) writes
// the point reached so far, measured on a high-resolution stopwatch, and the tick at the end of
// the duration ends the animation. A release of the source during an animation is carried out
// on the target when the animation ends. Ticks run on the timer provider's thread, where the
// source is expected to notify too.
template <class TSource, class TTarget>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<TSource, TTarget>, public virtual Core::IRefreshTime {
    using Base = TBaseCaptureObjectLink<TSource, TTarget>;

public:
    // The timer provider is required and must outlive the link.
    TCaptureObjectTimeLink(System::ITimerProvider *timerProvider, TSource *source, TTarget *target)
        : Base(source, target), m_timerProvider(timerProvider) {
        SetRefreshTime(50);
    }
    ~TCaptureObjectTimeLink() override { m_timerProvider->RemoveTimer(&m_refreshCommand, false); }

    // A duration of 0 or less moves the target at once; shortening a running animation to 0
    // completes it now unless the link is paused.
    virtual void SetDuration(int milliseconds) {
        if (milliseconds == m_duration)
            return;
        const double old = m_duration;
        m_duration = milliseconds;
        if (m_duration <= 0 && old > 0 && !this->IsPaused())
            Tick();
    }
    int GetDuration() const { return static_cast<int>(m_duration); }
    bool IsAnimating() const { return m_active; }

    void SetRefreshTime(int milliseconds) override {
        if (milliseconds == m_period)
            return;
        m_period = milliseconds;
        m_timerProvider->RemoveTimer(&m_refreshCommand, false);
        m_timerProvider->AddTimer(milliseconds, &m_refreshCommand);
    }
    int GetRefreshTime() const override { return m_period; }

protected:
    // Takes the start and end values; true when there is a way to go.
    virtual bool Begin() = 0;
    // Writes the point at a fraction of the way (0 to 1); true while the target is not at the end.
    virtual bool Step(double fraction) = 0;

    // Milliseconds since the animation began.
    virtual double GetElapsedMilliseconds() const { return m_watch.GetElapsedMilliseconds(); }
    // True while Step runs, so that what the step writes is not taken for an outside change.
    bool IsStepping() const { return m_stepping; }

    void Update() override {
        m_watch.Start();
        m_active = Begin();
        if (!m_active)
            CompletePendingRelease();
        if (m_duration <= 0)
            Tick();
    }

    void OnSourceCaptured() override {
        if (this->IsTargetCaptured())
            return;
        Base::OnSourceCaptured();
        m_releasePending = false;
    }

    void OnSourceReleased() override {
        if (!this->IsTargetCaptured())
            return;
        if (m_active) {
            m_releasePending = true;
            return;
        }
        if (this->IsActive() && this->m_target)
            this->ReleaseCapturedTarget();
    }

private:
    void Tick() {
        if (!m_active)
            return;
        double fraction = 1.0;
        if (m_duration > 0)
            fraction = GetElapsedMilliseconds() / m_duration;
        fraction = fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction);
        const bool last = fraction == 1.0;
        if (last)
            m_active = false;
        m_stepping = true;
        const bool moving = Step(fraction);
        m_stepping = false;
        // The last step ends the animation even when the target could not take the end value
        // exactly (a clamped range, rounding): a target that stops short is where it stays.
        if (!last && moving)
            return;
        if (last && m_active)
            return;
        m_active = false;
        CompletePendingRelease();
    }

    void CompletePendingRelease() {
        if (!m_releasePending)
            return;
        m_releasePending = false;
        this->ReleaseCapturedTarget();
    }

    System::CPreciseCPUWatch m_watch;
    bool m_active = false;
    bool m_stepping = false;
    bool m_releasePending = false;
    System::ITimerProvider *m_timerProvider;
    double m_duration = 250;
    int m_period = 0;
    Core::TCommand<TCaptureObjectTimeLink> m_refreshCommand{this, &TCaptureObjectTimeLink::Tick};
};

} // namespace Wexel::DataModel
