#pragma once

#include "Wexel/Core/System/Sync/Lock.h"

namespace Wexel {
namespace System {

// The framework's recursive lock over a Win32 critical section, embedded by value where needed.
class CCriticalSection : public virtual Core::ILock {
public:
    CCriticalSection();
    CCriticalSection(const CCriticalSection &) = delete;
    CCriticalSection &operator=(const CCriticalSection &) = delete;
    ~CCriticalSection() override;

    // True when the calling thread now holds the lock.
    virtual bool TryLock();
    void Lock() override;
    void Unlock() override;

private:
    // Room for the system's CRITICAL_SECTION, so that this header needs no Win32 header.
    alignas(8) unsigned char m_section[48];
};

} // namespace System
} // namespace Wexel
