#pragma once

#include "Wexel/Core/Events/EventProvider.h"

namespace Wexel::DataModel {

// A mapping that can run reversed, with an event notified when the direction changes.
class IReverse {
public:
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReverse() const = 0;
    virtual Core::IEventProvider &GetReverseChangedEvent() = 0;
    virtual ~IReverse() = default;
};

} // namespace Wexel::DataModel
