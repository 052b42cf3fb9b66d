// Commands, counters and fakes shared by the thread and timer tests.
#pragma once

#include "Support/QueueingInvoker.h"
#include "Support/LambdaCommand.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace SystemTest {

// Generous limit for anything a test waits for: only a broken implementation reaches it.
constexpr int WaitLimit = 20000;

// Gives another thread a moment to reach a blocking call, so that a test shows what it is meant
// to; the tests stay correct when that thread comes later.
inline void LetOtherThreadBlock() {
    Sleep(50);
}

using WexelTest::CLambdaCommand;

// Runs the call on a thread of its own and tells whether it returned within the limit. A call that
// hangs is left behind and the test fails, instead of stalling the whole program; any other has its
// thread joined (under Wine, a thread started just after a detached one ended can be lost).
inline bool ReturnsInTime(std::function<void()> call, int limit = WaitLimit) {
    auto done = std::make_shared<Wexel::System::CEvent>(false);
    std::thread thread([call = std::move(call), done] {
        call();
        done->Set();
    });
    if (!done->WaitSignaled(limit)) {
        thread.detach();
        return false;
    }
    thread.join();
    return true;
}

// A command that holds the thread that runs it until the test releases it, then runs what it was
// given. It tells when it has begun and when it has returned.
class CBlockingCommand : public Wexel::Core::ICommand {
public:
    explicit CBlockingCommand(std::function<void()> afterRelease = {}) : m_afterRelease(std::move(afterRelease)) {}
    void Execute() override {
        m_begun.Set();
        m_release.Wait(WaitLimit);
        if (m_afterRelease)
            m_afterRelease();
        m_returned = true;
    }
    bool WaitUntilBegun() { return m_begun.WaitSignaled(WaitLimit); }
    void Release() { m_release.Set(); }
    bool HasReturned() const { return m_returned; }

private:
    std::function<void()> m_afterRelease;
    Wexel::System::CEvent m_begun{false};
    Wexel::System::CEvent m_release{false};
    std::atomic<bool> m_returned{false};
};

// Makes a call on another thread while the command is held, then releases the command; true when
// the call returned only after the command had returned.
inline bool CallWaitsForTheHeldCommand(CBlockingCommand &command, const std::function<void()> &call) {
    std::atomic<bool> sawReturned{false};
    std::thread caller([&] {
        call();
        sawReturned = command.HasReturned();
    });
    LetOtherThreadBlock();
    command.Release();
    caller.join();
    return sawReturned;
}

// A command that counts its runs and tells when it is deleted.
class CTrackedCommand : public Wexel::Core::ICommand {
public:
    CTrackedCommand(std::atomic<int> &runs, std::atomic<int> &deletions) : m_runs(runs), m_deletions(deletions) {}
    ~CTrackedCommand() override { ++m_deletions; }
    void Execute() override { ++m_runs; }

private:
    std::atomic<int> &m_runs;
    std::atomic<int> &m_deletions;
};

// A timer provider that only records what it is asked; tests tick its commands by hand.
class CRecordingTimerProvider : public Wexel::System::ITimerProvider {
public:
    struct Timer {
        int milliseconds;
        Wexel::Core::ICommand *command;
    };

    void AddTimer(int milliseconds, Wexel::Core::ICommand *command) override {
        ++adds;
        for (Timer &timer : timers)
            if (timer.command == command) {
                timer.milliseconds = milliseconds;
                return;
            }
        timers.push_back({milliseconds, command});
    }
    void RemoveTimer(Wexel::Core::ICommand *command, bool deleteCommand) override {
        ++removes;
        for (auto timer = timers.begin(); timer != timers.end(); ++timer)
            if (timer->command == command) {
                timers.erase(timer);
                break;
            }
        if (deleteCommand)
            delete command;
    }
    // The period registered for the command, or -1.
    int PeriodOf(Wexel::Core::ICommand *command) const {
        for (const Timer &timer : timers)
            if (timer.command == command)
                return timer.milliseconds;
        return -1;
    }
    void TickAll() {
        std::vector<Timer> current = timers;
        for (const Timer &timer : current)
            timer.command->Execute();
    }

    std::vector<Timer> timers;
    int adds = 0;
    int removes = 0;
};

using WexelTest::CQueueingInvoker;

} // namespace SystemTest
