#pragma once

#include <atomic>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"

namespace Wexel::System {

// A command that only marks itself pending when executed; a timer then runs the wrapped command
// at most once per refresh period, however often the adapter was executed meanwhile.
class CTimerCommandAdapter : public virtual Core::ICommand, public virtual Core::IRefreshTime {
public:
    CTimerCommandAdapter(ITimerProvider *timers, Core::ICommand *command, int ownership);
    CTimerCommandAdapter(const CTimerCommandAdapter &) = delete;
    CTimerCommandAdapter &operator=(const CTimerCommandAdapter &) = delete;
    ~CTimerCommandAdapter() override;

    void Execute() override;
    virtual void Tick();
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override;
    // Returns whether the adapter is active afterwards; pending requests wait for the resume.
    bool Suspend(bool suspend);
    bool IsSuspended() const;

private:
    std::atomic<bool> m_pending{false};
    ITimerProvider *m_timers;
    Core::TOwnership<Core::ICommand> m_command;
    Core::ICommand *m_tick;
    std::atomic<bool> m_active{true};
    int m_period = 50;
};

} // namespace Wexel::System
