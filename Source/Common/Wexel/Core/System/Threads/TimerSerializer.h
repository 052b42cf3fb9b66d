#pragma once

#include <chrono>
#include <list>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/DeletionWatch.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"

namespace Wexel::System {

// Multiplexes many timers onto one tick of a target timer provider. Periods are raised to
// multiples of 10 ms and the tick runs at their greatest common divisor, so a provider with
// costly timers (window timers) carries a single one. A timer may remove timers, itself included,
// or disable and delete the serializer while the tick runs.
// A tick that has held its thread for kLongestTick runs no further timer: those still due run at
// the next tick, first, and the thread answers its other messages in between. Timers that each
// take long (a skin's scripts) thus hold the thread for one of them at a time, not all together.
class CTimerSerializer : public virtual Core::ICommand,
                         public virtual ITimerProvider,
                         public virtual Core::IConstEnable,
                         public virtual Core::IEnable {
public:
    using Clock = std::chrono::steady_clock;
    using ClockReader = Clock::time_point (*)();
    static constexpr std::chrono::milliseconds kLongestTick{100};

    explicit CTimerSerializer(ITimerProvider *target, ClockReader now = Clock::now);
    ~CTimerSerializer() override;

    void AddTimer(int milliseconds, Core::ICommand *command) override;
    void RemoveTimer(Core::ICommand *command, bool deleteCommand) override;
    void Execute() override;
    void Enable(bool enable) override;
    bool IsEnabled() const override;
    Core::IEventProvider &GetEnableChangedEvent() override;

    // Every timer starts a full period from the next tick, as if it had just been added; none is
    // left due.
    void ResetCounters();

    // The period of the tick registered with the target, -1 while there are no timers.
    int GetBasePeriod() const { return m_basePeriod; }

private:
    struct Entry {
        Core::ICommand *command;
        int counter;
        int period;
        // Its period has passed and it has not run since.
        bool due = false;
    };

    // A new base period re-registers an enabled tick by disabling and enabling the serializer, so
    // enable-changed listeners see it twice.
    void SetBasePeriod(int period);

    // Whether a timer is still due.
    bool AnyDue() const;

    std::list<Entry> m_entries;
    // The next timer the tick looks at; past a tick cut short, the first the next tick runs.
    std::list<Entry>::iterator m_cursor;
    ClockReader m_now;
    int m_basePeriod = -1;
    ITimerProvider *m_target;
    bool m_enabled = true;
    Core::CEventProvider m_enableChanged;
    Core::CDeletionWatch m_watch;
};

} // namespace Wexel::System
