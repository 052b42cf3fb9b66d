#pragma once

#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"

#include <memory>

namespace Wexel {
namespace System {

// The event provider shared between threads: every operation, listeners included, runs with the
// provider's own (recursive) critical section held. A listener may delete the provider from the
// notifying thread; deleting it while another thread uses it is the caller's fault.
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

    CCriticalSection &GetLock() { return *m_lock; }

private:
    std::shared_ptr<CCriticalSection> m_lock = std::make_shared<CCriticalSection>();
};

} // namespace System
} // namespace Wexel
