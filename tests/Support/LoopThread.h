#pragma once
// A real thread that runs the commands invoked on it, one at a time in order of arrival:
// natively a small loop on the standard library, under Wine the framework's own message loop.
// Tests of objects that cross threads run on two of these.

#include "Support/LambdaCommand.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"

#ifdef _WIN32
#include "Wexel/Core/System/Threads/MessageLoopThread.h"
#else
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

#include <functional>
#include <utility>

namespace WexelTest {

#ifdef _WIN32
using CLoopThread = Wexel::System::CMessageLoopThread;
#else
class CLoopThread : public Wexel::System::IThreadInvoker {
public:
    CLoopThread() : m_thread([this] { Run(); }) {}
    CLoopThread(const CLoopThread &) = delete;
    CLoopThread &operator=(const CLoopThread &) = delete;
    // Ends the loop; commands still queued are deleted unrun when owned.
    ~CLoopThread() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
        for (Entry &entry : m_queue) {
            if (entry.owned)
                delete entry.command;
            if (entry.waiter)
                entry.waiter->Finish(false);
        }
    }

    bool InvokeSync(Wexel::Core::ICommand *command, bool owned) override {
        if (IsInvokerThread()) {
            command->Execute();
            if (owned)
                delete command;
            return true;
        }
        CWaiter waiter;
        if (!Queue({command, owned, &waiter}))
            return false;
        return waiter.Wait();
    }
    bool InvokeAsync(Wexel::Core::ICommand *command, bool owned) override { return Queue({command, owned, nullptr}); }
    bool IsInvokerThread() const override { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    class CWaiter {
    public:
        void Finish(bool ran) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ran = ran;
            m_done = true;
            m_doneEvent.notify_all();
        }
        bool Wait() {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_doneEvent.wait(lock, [this] { return m_done; });
            return m_ran;
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_doneEvent;
        bool m_done = false;
        bool m_ran = false;
    };
    struct Entry {
        Wexel::Core::ICommand *command;
        bool owned;
        CWaiter *waiter;
    };

    bool Queue(Entry entry) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_stopping) {
                m_queue.push_back(entry);
                m_wake.notify_all();
                return true;
            }
        }
        if (entry.owned)
            delete entry.command;
        return false;
    }
    void Run() {
        for (;;) {
            Entry entry;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                entry = m_queue.front();
                m_queue.pop_front();
            }
            entry.command->Execute();
            if (entry.owned)
                delete entry.command;
            if (entry.waiter)
                entry.waiter->Finish(true);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Entry> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};
#endif

// Runs the function on the loop's thread and returns once it has run there.
inline bool RunOn(Wexel::System::IThreadInvoker &loop, std::function<void()> function) {
    CLambdaCommand command(std::move(function));
    return loop.InvokeSync(&command, false);
}

} // namespace WexelTest
