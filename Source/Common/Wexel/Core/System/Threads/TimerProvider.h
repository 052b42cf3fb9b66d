#pragma once

#include "Wexel/Core/Events/Command.h"

namespace Wexel::System {

// Runs commands periodically. The command pointer is the timer's identity: adding a command that
// already has a timer changes its period. The provider never owns its commands.
class ITimerProvider {
public:
    virtual void AddTimer(int milliseconds, Core::ICommand *command) = 0;
    // Removes the command's timer; deletes the command when asked, even when it had no timer.
    virtual void RemoveTimer(Core::ICommand *command, bool deleteCommand) = 0;
    virtual ~ITimerProvider() = default;
};

} // namespace Wexel::System
