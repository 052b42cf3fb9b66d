#pragma once

#include <cstdint>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/System/Sync/CurrentThread.h"

namespace Wexel::System {

// A thin object over one Win32 thread that runs a plain callback with its user data. It refers to
// the last thread it started; its teardown neither stops nor waits for that thread. A running
// thread keeps the module that holds its code loaded until it has left that code.
class CThread {
public:
    using Callback = bool (*)(void *userData);

    CThread(Callback callback, void *userData, bool startNow);
    CThread(const CThread &) = delete;
    CThread &operator=(const CThread &) = delete;

    // Returns the new thread's handle, null when the system refused to create it.
    virtual void *Start();
    virtual bool Terminate();
    // The system's wait result: 0 when the thread ended, a time-out code otherwise.
    virtual std::uint32_t Wait(std::uint32_t milliseconds);
    virtual std::uint32_t GetThreadId() const;
    virtual bool IsCurrentThread() const;
    virtual ~CThread();

private:
    static unsigned long __stdcall StartRoutine(void *parameter);

    void *m_handle = nullptr;
    void *m_userData;
    Callback m_callback;
    std::uint32_t m_threadId = 0;
};

// A thread that runs one command object; the command is deleted with the thread object when owned.
class CCommandThread : public CThread {
public:
    CCommandThread(Core::ICommand *command, int ownership, bool startNow);
    ~CCommandThread() override;

private:
    static bool RunCommand(void *self);

    Core::TOwnership<Core::ICommand> m_command;
};

bool IsSameThread(std::uint32_t first, std::uint32_t second);
void WaitForThread(std::uint32_t threadId);
// The Win32 priority level for a normalised value: 0 is idle, 0.5 normal, 1 time-critical.
int NormalizedToThreadPriority(float value);
bool SetNormalizedThreadPriority(std::uint32_t threadId, float value);

} // namespace Wexel::System
