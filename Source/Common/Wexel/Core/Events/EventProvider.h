#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/ListenerList.h"

#include <cstdint>

namespace Wexel {
namespace Core {

// A list of listener commands (not owned) that an event runs.
class IEventProvider {
public:
    // Forwards to AddListener (&command).
    virtual void AddListener(ICommand &command) = 0;
    virtual void AddListener(ICommand *command) = 0;
    // Removes every entry of the command.
    virtual void RemoveListener(ICommand &command) = 0;
    // Removes the first entry of the command; with deleteCommand the command is deleted (found or
    // not) and the caller's pointer cleared. A null pointer does nothing.
    virtual void RemoveListener(ICommand *&command, bool deleteCommand) = 0;
    virtual ~IEventProvider() = default;
};

class INotify {
public:
    virtual void Notify() = 0;
    virtual ~INotify() = default;
};

// The event without argument: runs its listeners synchronously in insertion order. Listeners
// may add or remove listeners, themselves included, and notify again while they run; a listener
// never runs while it is already running. A listener may also delete the provider: the
// notification then ends at once.
class CEventProvider : public virtual IEventProvider, public virtual INotify {
public:
    CEventProvider() = default;
    // Listeners belong to one provider: a copy starts without listeners.
    CEventProvider(const CEventProvider &other);
    CEventProvider &operator=(const CEventProvider &other);
    ~CEventProvider() override = default;

    void AddListener(ICommand &command) override;
    void AddListener(ICommand *command) override;
    void RemoveListener(ICommand &command) override;
    void RemoveListener(ICommand *&command, bool deleteCommand) override;
    void Notify() override;

    // While disabled, Notify only counts; enabling resets the count and sends nothing.
    void EnableNotifications(bool enable);
    bool IsEnabled() const { return m_enabled; }
    bool HasListeners() const { return !m_listeners.IsEmpty(); }
    int32_t GetPendingNotifications() const { return m_pendingNotifications; }

private:
    TListenerList<ICommand, true> m_listeners;
    int32_t m_pendingNotifications = 0;
    bool m_enabled = true;
};

} // namespace Core
} // namespace Wexel
