#pragma once

#include "Wexel/Core/Events/EventProvider.h"

namespace Wexel::Core {

// The reading half of an object that can be switched on and off, with an event notified when
// its state changes.
class IConstEnable {
public:
    virtual bool IsEnabled() const = 0;
    virtual IEventProvider &GetEnableChangedEvent() = 0;
    virtual ~IConstEnable() = default;
};

// The writing half: switches the object on or off.
class IEnable : public virtual IConstEnable {
public:
    virtual void Enable(bool enable) = 0;
};

} // namespace Wexel::Core
