#pragma once

#include "Wexel/Core/Events/EventProvider.h"

namespace Wexel {
namespace Core {

// Read side of a capturable object: a user holds it during a gesture (capture .. release).
class IConstCapture {
public:
    virtual IEventProvider &GetCaptureEvent() const = 0;
    virtual IEventProvider &GetReleaseEvent() const = 0;
    virtual bool IsCaptured() const = 0;
    virtual ~IConstCapture() = default;
};

class ICapture : public virtual IConstCapture {
public:
    virtual void Capture() = 0;
    virtual void Release() = 0;
};

} // namespace Core
} // namespace Wexel
