#include "Wexel/Core/System/Sync/CriticalSection.h"

namespace Wexel {
namespace System {

bool CCriticalSection::TryLock() {
    return m_mutex.try_lock();
}

void CCriticalSection::Lock() {
    m_mutex.lock();
}

void CCriticalSection::Unlock() {
    m_mutex.unlock();
}

} // namespace System
} // namespace Wexel
