/*
 * Queues asynchronous commands under one lock and drains them in Execute, which the timer provider
 * calls while the serializer is started. A second lock spans the whole batch, so discarding from
 * another thread waits until the batch has ended. Synchronous calls bypass the queue and can
 * therefore overtake commands queued earlier.
 */
#include "Wexel/Core/System/Threads/ThreadInvokerSerializer.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

namespace Wexel::System {

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker *target, ITimerProvider *timers, int milliseconds)
    : m_timers(timers), m_target(target), m_period(milliseconds) {}

CThreadInvokerSerializer::~CThreadInvokerSerializer() {
    DiscardQueuedCommands();
}

bool CThreadInvokerSerializer::InvokeSync(Core::ICommand *command, bool owned) {
    if (!m_target) {
        if (owned)
            delete command;
        return false;
    }
    return m_target->InvokeSync(command, owned);
}

bool CThreadInvokerSerializer::InvokeAsync(Core::ICommand *command, bool owned) {
    Core::CAutoLock lock(&m_queueLock);
    m_queue.push_back({command, owned});
    return true;
}

bool CThreadInvokerSerializer::IsInvokerThread() const {
    return m_target && m_target->IsInvokerThread();
}

void CThreadInvokerSerializer::Execute() {
    // Held through a share of its own: a command may delete the serializer, lock included.
    std::shared_ptr<CCriticalSection> processingLock = m_processingLock;
    Core::CAutoLock processing(*processingLock);
    Core::CDeletionWatch::CScope alive(m_watch);
    // Checked before each command, so a Stop during the batch leaves the rest queued.
    while (m_active) {
        Record record;
        {
            // Released before the command runs, so other threads can post meanwhile; whatever is
            // posted before the queue runs empty joins this batch.
            Core::CAutoLock lock(&m_queueLock);
            if (m_queue.empty())
                break;
            record = m_queue.front();
            m_queue.pop_front();
        }
        if (record.command) {
            record.command->Execute();
            // The record is a local copy, so it stays usable even if the command deleted the
            // serializer.
            if (record.owned)
                delete record.command;
            if (alive.IsDeleted())
                return;
        }
    }
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds) {
    if (milliseconds == m_period)
        return;
    m_period = milliseconds;
    if (m_active) {
        // While this is false, a batch running on another thread ends after its current command.
        m_active = false;
        m_timers->RemoveTimer(this, false);
        m_active = true;
        m_timers->AddTimer(m_period, this);
    }
}

int CThreadInvokerSerializer::GetRefreshTime() const {
    return m_period;
}

void CThreadInvokerSerializer::Start() {
    m_active = true;
    m_timers->AddTimer(m_period, this);
}

void CThreadInvokerSerializer::Stop() {
    m_active = false;
    m_timers->RemoveTimer(this, false);
}

void CThreadInvokerSerializer::DiscardQueuedCommands() {
    std::list<Record> discarded;
    {
        // Same lock order as in Execute. The commands are deleted only after both locks are
        // released.
        Core::CAutoLock processing(*m_processingLock);
        Core::CAutoLock lock(&m_queueLock);
        discarded.swap(m_queue);
    }
    for (const Record &record : discarded)
        if (record.owned)
            delete record.command;
}

} // namespace Wexel::System
