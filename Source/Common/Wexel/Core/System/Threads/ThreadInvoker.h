#pragma once

#include "Wexel/Core/Events/Command.h"

namespace Wexel::System {

// Runs commands on one particular thread. An owned command is deleted by the invoker after it ran,
// or as soon as it can no longer run; a borrowed command is never deleted.
class IThreadInvoker {
public:
    // Runs the command on the invoker's thread; returns true once it has run there.
    virtual bool InvokeSync(Core::ICommand *command, bool owned) = 0;
    // Queues the command and returns at once; true when it was queued.
    virtual bool InvokeAsync(Core::ICommand *command, bool owned) = 0;
    virtual bool IsInvokerThread() const = 0;
    virtual ~IThreadInvoker() = default;
};

} // namespace Wexel::System
