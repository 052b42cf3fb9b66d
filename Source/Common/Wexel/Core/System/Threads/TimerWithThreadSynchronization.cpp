#include "Wexel/Core/System/Threads/TimerWithThreadSynchronization.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

namespace Wexel::System {

struct CTimerWithThreadSynchronization::CLifetime {
    CCriticalSection lock;
    CTimerWithThreadSynchronization *owner;
};

class CTimerWithThreadSynchronization::CPostedTick : public Core::ICommand {
public:
    CPostedTick(std::shared_ptr<CLifetime> lifetime, Core::ICommand *command)
        : m_lifetime(std::move(lifetime)), m_command(command) {}

    void Execute() override {
        Core::CAutoLock lock(&m_lifetime->lock);
        if (m_lifetime->owner)
            m_lifetime->owner->RunSynchronizedCommand(m_command);
    }

private:
    std::shared_ptr<CLifetime> m_lifetime;
    Core::ICommand *m_command;
};

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider *source, IThreadInvoker *target)
    : m_source(source), m_target(target), m_adapters(16), m_lifetime(std::make_shared<CLifetime>()) {
    m_adapters.max_load_factor(1.0f);
    m_lifetime->owner = this;
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization() {
    {
        Core::CAutoLock lock(&m_lifetime->lock);
        m_lifetime->owner = nullptr;
    }
    Core::CAutoLock lock(&m_adaptersLock);
    for (auto &entry : m_adapters)
        delete entry.second;
    m_adapters.clear();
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
        m_source->RemoveTimer(adapter, true);
        // A tick of this timer may be running on the target thread: the command may go only after
        // it returned. On the target thread itself the lock is taken again at once.
        Core::CAutoLock waitForRunningTick(&m_lifetime->lock);
    }
    if (deleteCommand && command)
        delete command;
}

void CTimerWithThreadSynchronization::RunSynchronizedCommand(Core::ICommand *command) {
    if (!command)
        return;
    {
        Core::CAutoLock lock(&m_adaptersLock);
        auto found = m_adapters.find(command);
        if (found == m_adapters.end())
            return;
        found->second->SetIdle();
    }
    command->Execute();
}

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    Core::ICommand *command, CTimerWithThreadSynchronization *owner)
    : m_command(command), m_owner(owner) {}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute() {
    {
        Core::CAutoLock lock(&m_lock);
        if (!m_idle && m_skipped < 16) {
            ++m_skipped;
            return;
        }
        m_idle = false;
        m_skipped = 0;
    }
    m_owner->m_target->InvokeAsync(new CPostedTick(m_owner->m_lifetime, m_command), true);
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::SetIdle() {
    Core::CAutoLock lock(&m_lock);
    m_idle = true;
}

} // namespace Wexel::System
