#include "Wexel/Core/System/Sync/MTEventProvider.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

namespace Wexel {
namespace System {

using Core::CAutoLock;

void CMTEventProvider::AddListener(Core::ICommand &command) {
    CAutoLock lock(m_lock);
    AddListener(&command);
}

void CMTEventProvider::AddListener(Core::ICommand *command) {
    CAutoLock lock(m_lock);
    CEventProvider::AddListener(command);
}

void CMTEventProvider::RemoveListener(Core::ICommand &command) {
    CAutoLock lock(m_lock);
    CEventProvider::RemoveListener(command);
}

void CMTEventProvider::RemoveListener(Core::ICommand *&command, bool deleteCommand) {
    CAutoLock lock(m_lock);
    CEventProvider::RemoveListener(command, deleteCommand);
}

void CMTEventProvider::Notify() {
    CAutoLock lock(m_lock);
    CEventProvider::Notify();
}

void CMTEventProvider::EnableNotifications(bool enable) {
    CAutoLock lock(m_lock);
    CEventProvider::EnableNotifications(enable);
}

} // namespace System
} // namespace Wexel
