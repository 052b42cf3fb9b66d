#include "Wexel/Core/System/Threads/TimerWithThreadSynchronization.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

#include <vector>

namespace Wexel::System {

struct CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CTimer {
    explicit CTimer(Core::ICommand *userCommand) : command(userCommand) {}

    // Runs the user's command on the target thread unless the timer was removed.
    void Run() {
        Core::CAutoLock running(&runLock);
        if (removed)
            return;
        {
            Core::CAutoLock lock(&stateLock);
            idle = true;
        }
        command->Execute();
    }

    // Waits for a tick that runs meanwhile (at once on the target thread itself); no tick runs
    // afterwards.
    void Remove() {
        Core::CAutoLock running(&runLock);
        removed = true;
    }

    Core::ICommand *command;
    // Held while the command runs on the target thread.
    CCriticalSection runLock;
    bool removed = false;
    // Guards idle and skipped between the source thread and the target thread.
    CCriticalSection stateLock;
    bool idle = true;
    int skipped = 0;
};

class CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CPostedTick : public Core::ICommand {
public:
    explicit CPostedTick(std::shared_ptr<CTimer> timer) : m_timer(std::move(timer)) {}
    void Execute() override { m_timer->Run(); }

private:
    std::shared_ptr<CTimer> m_timer;
};

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider *source, IThreadInvoker *target)
    : m_source(source), m_target(target), m_adapters(16) {
    m_adapters.max_load_factor(1.0f);
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization() {
    std::vector<CThreadSyncCommandAdapter *> adapters;
    {
        Core::CAutoLock lock(&m_adaptersLock);
        for (auto &entry : m_adapters)
            adapters.push_back(entry.second);
        m_adapters.clear();
    }
    // Outside the map's lock: a tick that runs meanwhile may still add or remove timers.
    for (CThreadSyncCommandAdapter *adapter : adapters) {
        adapter->m_timer->Remove();
        delete adapter;
    }
}

void CTimerWithThreadSynchronization::AddTimer(int milliseconds, Core::ICommand *command) {
    if (!command)
        return;
    CThreadSyncCommandAdapter *adapter;
    {
        Core::CAutoLock lock(&m_adaptersLock);
        CThreadSyncCommandAdapter *&entry = m_adapters[command];
        if (!entry)
            entry = new CThreadSyncCommandAdapter(command, this);
        adapter = entry;
    }
    m_source->AddTimer(milliseconds, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(Core::ICommand *command, bool deleteCommand) {
    CThreadSyncCommandAdapter *adapter = nullptr;
    {
        Core::CAutoLock lock(&m_adaptersLock);
        auto found = m_adapters.find(command);
        if (found != m_adapters.end()) {
            adapter = found->second;
            m_adapters.erase(found);
        }
    }
    if (adapter) {
        std::shared_ptr<CThreadSyncCommandAdapter::CTimer> timer = adapter->m_timer;
        m_source->RemoveTimer(adapter, true);
        // The command may go only after a tick of this timer that runs on the target thread
        // returned.
        timer->Remove();
    }
    if (deleteCommand && command)
        delete command;
}

void CTimerWithThreadSynchronization::RunSynchronizedCommand(Core::ICommand *command) {
    if (!command)
        return;
    std::shared_ptr<CThreadSyncCommandAdapter::CTimer> timer;
    {
        Core::CAutoLock lock(&m_adaptersLock);
        auto found = m_adapters.find(command);
        if (found == m_adapters.end())
            return;
        timer = found->second->m_timer;
    }
    timer->Run();
}

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    Core::ICommand *command, CTimerWithThreadSynchronization *owner)
    : m_timer(std::make_shared<CTimer>(command)), m_owner(owner) {}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute() {
    {
        Core::CAutoLock lock(&m_timer->stateLock);
        if (!m_timer->idle && m_timer->skipped < 16) {
            ++m_timer->skipped;
            return;
        }
        m_timer->idle = false;
        m_timer->skipped = 0;
    }
    m_owner->m_target->InvokeAsync(new CPostedTick(m_timer), true);
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::SetIdle() {
    Core::CAutoLock lock(&m_timer->stateLock);
    m_timer->idle = true;
}

} // namespace Wexel::System
