#pragma once

namespace Wexel {
namespace Core {

// A lock that the owning thread may take again; it releases it as many times as it took it.
class ILock {
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~ILock() = default;
};

} // namespace Core
} // namespace Wexel
