#include "Wexel/Core/System/Sync/CriticalSection.h"

#ifdef _WIN32
#include <pthread.h>
#endif

namespace Wexel {
namespace System {

CCriticalSection::~CCriticalSection() {
#ifdef _WIN32
    // mingw-w64's threads library makes a lock's record on the heap at its first use, and the
    // standard library's recursive_mutex never destroys its lock: each one used and destroyed would
    // keep 24 bytes for good (an editor's opening makes and ends about a hundred).
    pthread_mutex_destroy(m_mutex.native_handle());
#endif
}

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
