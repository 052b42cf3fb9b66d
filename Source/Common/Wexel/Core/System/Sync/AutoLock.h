#pragma once

#include "Wexel/Core/System/Sync/Lock.h"

namespace Wexel {
namespace Core {

// Scoped lock: takes the lock when built, releases it when destroyed. The lock must outlive it.
class CAutoLock {
public:
    explicit CAutoLock(ILock *lock) : m_lock(lock) { m_lock->Lock(); }
    explicit CAutoLock(ILock &lock) : CAutoLock(&lock) {}
    CAutoLock(const CAutoLock &) = delete;
    CAutoLock &operator=(const CAutoLock &) = delete;
    virtual ~CAutoLock() { m_lock->Unlock(); }

private:
    ILock *m_lock;
};

} // namespace Core
} // namespace Wexel
