#pragma once

#include "Wexel/Core/System/Threads/TimerProvider.h"

namespace Wexel::AppEngine {

// A timer provider that hands its timers to another, which may change: the skin widget's timers
// tick on the GUI thread's window timer or on a timer thread of their own. The source is changed
// while no timer is registered (the skin's timer serializer is disabled around the change).
class CSwitchableTimerProvider : public System::ITimerProvider {
public:
    explicit CSwitchableTimerProvider(System::ITimerProvider *source) : m_source(source) {}

    void SetSource(System::ITimerProvider *source) { m_source = source; }
    System::ITimerProvider *GetSource() const { return m_source; }
    void AddTimer(int milliseconds, Core::ICommand *command) override { m_source->AddTimer(milliseconds, command); }
    void RemoveTimer(Core::ICommand *command, bool deleteCommand) override {
        m_source->RemoveTimer(command, deleteCommand);
    }

private:
    System::ITimerProvider *m_source;
};

} // namespace Wexel::AppEngine
