#pragma once

#include "Wexel/Core/System/Sync/Lock.h"

#include <mutex>

namespace Wexel {
namespace System {

// The framework's recursive lock, embedded by value where needed. Plain standard library, so
// that the portable libraries (data model, DSP) may lock too.
class CCriticalSection : public virtual Core::ILock {
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection &) = delete;
    CCriticalSection &operator=(const CCriticalSection &) = delete;
    ~CCriticalSection() override;

    // True when the calling thread now holds the lock.
    virtual bool TryLock();
    void Lock() override;
    void Unlock() override;

private:
    std::recursive_mutex m_mutex;
};

} // namespace System
} // namespace Wexel
