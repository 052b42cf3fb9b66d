/*
 * Implements the argument-free event as a thin layer over a listener list, which does the storing
 * and walking. A flag decides whether a notification reaches the list or is merely counted.
 */
#include "Wexel/Core/Events/EventProvider.h"

namespace Wexel {
namespace Core {

// The copy takes over the enabled flag, but its pending count starts at zero.
CEventProvider::CEventProvider(const CEventProvider &other) : IEventProvider(), INotify(), m_enabled(other.m_enabled) {}

// The target keeps its own listeners, flag and count.
CEventProvider &CEventProvider::operator=(const CEventProvider &) {
    return *this;
}

void CEventProvider::AddListener(ICommand &command) {
    AddListener(&command);
}

void CEventProvider::AddListener(ICommand *command) {
    m_listeners.Add(command);
}

void CEventProvider::RemoveListener(ICommand &command) {
    m_listeners.RemoveAll(&command);
}

void CEventProvider::RemoveListener(ICommand *&command, bool deleteCommand) {
    if (!command)
        return;
    m_listeners.RemoveFirst(command);
    if (deleteCommand) {
        delete command;
        command = nullptr;
    }
}

void CEventProvider::Notify() {
    if (!m_enabled) {
        ++m_pendingNotifications;
        return;
    }
    m_listeners.Walk([](ICommand &command) { command.Execute(); });
}

void CEventProvider::EnableNotifications(bool enable) {
    if (m_enabled == enable)
        return;
    m_enabled = enable;
    // Three notifications while disabled leave the count at 3; it drops to 0 here without running
    // a listener.
    if (enable)
        m_pendingNotifications = 0;
}

} // namespace Core
} // namespace Wexel
