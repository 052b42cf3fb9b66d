#pragma once

#include <memory>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/Core/System/Threads/TimerSerializer.h"

namespace Wexel::System {

// A worker thread that runs commands posted from other threads and periodic timer commands timed
// with the performance counter. Queued commands and due timers run alternately until both are
// exhausted; then the thread sleeps until the earliest due time or the next post. The loop's
// running state is shared by the object and its thread, so one of its own commands or timers may
// delete the loop: the thread then ends by itself, and the module waits for it before it unloads.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider {
public:
    CMessageLoop();
    CMessageLoop(const CMessageLoop &) = delete;
    CMessageLoop &operator=(const CMessageLoop &) = delete;
    ~CMessageLoop() override;

    // Starts the worker thread and returns once the loop runs on it.
    bool Start();
    // Starts the worker thread and returns at once: starting a thread costs its creator several
    // milliseconds more when it waits for the thread to run. Until the loop runs, posted commands
    // and timers wait for it, IsRunning is false, and Stop ends the loop all the same.
    bool StartInBackground();
    // Ends the loop and, unless called from the loop itself, waits until it has ended.
    void Stop();
    // Asks the loop to end without waiting for it.
    void RequestStop();
    // Runs the loop on the calling thread until it is stopped.
    void RunInCurrentThread();
    bool IsRunning() const;
    CTimerSerializer &GetTimerSerializer() { return m_serializer; }

    // A synchronous invocation returns false, without running the command, when the loop is not
    // running or stops before it reaches the command.
    bool InvokeSync(Core::ICommand *command, bool owned) override;
    // Commands posted while the loop is stopped wait for the next start.
    bool InvokeAsync(Core::ICommand *command, bool owned) override;
    bool IsInvokerThread() const override;

    void AddTimer(int milliseconds, Core::ICommand *command) override;
    void RemoveTimer(Core::ICommand *command, bool deleteCommand) override;

private:
    class CCore;

    std::shared_ptr<CCore> m_core;
    CTimerSerializer m_serializer;
};

} // namespace Wexel::System
