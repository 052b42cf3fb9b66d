#pragma once

namespace Wexel::Core {

// Something attached to other objects (a link, a wrapper) that can be detached from all of them.
class IDisconnect {
public:
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() = default;
};

} // namespace Wexel::Core
