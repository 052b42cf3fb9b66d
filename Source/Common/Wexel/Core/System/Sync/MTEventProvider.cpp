/*
 * Wraps each operation of the event provider in the provider's own lock and then hands it to the
 * base class, so calls from several threads run one after another. A listener may call back in
 * from Notify, since its thread already holds the lock.
 */
#include "Wexel/Core/System/Sync/MTEventProvider.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

namespace Wexel {
namespace System {

using Core::CAutoLock;

void CMTEventProvider::AddListener(Core::ICommand &command) {
    CAutoLock lock(*m_lock);
    // Goes to the pointer overload, which takes the lock a second time.
    AddListener(&command);
}

void CMTEventProvider::AddListener(Core::ICommand *command) {
    CAutoLock lock(*m_lock);
    CEventProvider::AddListener(command);
}

void CMTEventProvider::RemoveListener(Core::ICommand &command) {
    CAutoLock lock(*m_lock);
    CEventProvider::RemoveListener(command);
}

void CMTEventProvider::RemoveListener(Core::ICommand *&command, bool deleteCommand) {
    CAutoLock lock(*m_lock);
    CEventProvider::RemoveListener(command, deleteCommand);
}

void CMTEventProvider::Notify() {
    // Held through a share of its own: a listener may delete the provider, lock included.
    std::shared_ptr<CCriticalSection> lock = m_lock;
    // Declared after the share, so it unlocks before the share can free the lock.
    CAutoLock guard(*lock);
    CEventProvider::Notify();
}

void CMTEventProvider::EnableNotifications(bool enable) {
    CAutoLock lock(*m_lock);
    CEventProvider::EnableNotifications(enable);
}

} // namespace System
} // namespace Wexel
