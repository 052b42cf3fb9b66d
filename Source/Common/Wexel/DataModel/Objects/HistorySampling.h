#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/Threads/PreciseCPUWatch.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"

#include <cstdint>

namespace Wexel::Math {
class CSweptHistory;
}
namespace Wexel::System {
class ITimerProvider;
}

namespace Wexel::DataModel::Objects {

// The sampling clock shared by the history objects: a command on a timer provider that, while
// running and watching something, stamps each sample with the seconds elapsed since the clock
// started and then announces a change. Ticks run on the timer provider's thread, where the
// watched object is expected to notify too. The history's capacity follows its duration over the
// refresh period.
class CHistorySampling : public virtual Core::IRefreshTime {
public:
    CHistorySampling(const CHistorySampling &) = delete;
    CHistorySampling &operator=(const CHistorySampling &) = delete;

    // Every call registers the sampling command again and empties the history.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return static_cast<int>(m_period); }
    // Empties the history; its time axis reads from -duration to 0 seconds.
    void SetDuration(int milliseconds);
    int GetDuration() const;
    // While paused nothing is sampled or announced; the clock goes on, so the gap is bridged.
    void SetPaused(bool paused) { m_running = !paused; }
    bool IsPaused() const { return !m_running; }

protected:
    explicit CHistorySampling(System::ITimerProvider *timerProvider);
    ~CHistorySampling() override;

    // Starts the clock: time stamps count from here.
    void StartClock() { m_watch.Start(); }
    // Removes and deletes the sampling command; derived objects call it first in their destructor.
    void StopSampling();
    // Seconds since StartClock, kept in double precision so that stamps keep growing over weeks.
    virtual double GetTimeStamp() const;

    virtual Math::CSweptHistory &GetHistory() = 0;
    virtual const Math::CSweptHistory &GetHistory() const = 0;
    virtual void SetCapacity(std::uint32_t count) = 0;
    // Takes one sample; false when nothing is watched.
    virtual bool Sample(double timeStamp) = 0;
    // Called after the duration was set, with the time axis's record.
    virtual void OnDurationSet(const class CParamInfo &timeAxis) = 0;

    Core::CEventProvider &GetValueChangedEvent() const { return m_valueChanged; }

private:
    void Tick();
    void ResizeHistory();

    System::ITimerProvider *m_timerProvider;
    Core::ICommand *m_samplingCommand = nullptr;
    mutable Core::CEventProvider m_valueChanged;
    double m_period = 0;
    bool m_running = true;
    System::CPreciseCPUWatch m_watch;
};

} // namespace Wexel::DataModel::Objects
