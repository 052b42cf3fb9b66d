#pragma once

#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"

namespace Wexel {
namespace System {

// The event provider shared between threads: every operation, listeners included, runs with the
// provider's own (recursive) critical section held.
class CMTEventProvider : public Core::CEventProvider {
public:
    CMTEventProvider() = default;
    CMTEventProvider(const CMTEventProvider &other)
        : Core::IEventProvider(), Core::INotify(), Core::CEventProvider(other) {}
    CMTEventProvider &operator=(const CMTEventProvider &) { return *this; }

    void AddListener(Core::ICommand &command) override;
    void AddListener(Core::ICommand *command) override;
    void RemoveListener(Core::ICommand &command) override;
    void RemoveListener(Core::ICommand *&command, bool deleteCommand) override;
    void Notify() override;
    void EnableNotifications(bool enable);

    CCriticalSection &GetLock() { return m_lock; }

private:
    CCriticalSection m_lock;
};

} // namespace System
} // namespace Wexel
