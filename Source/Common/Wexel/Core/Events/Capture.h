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

// The state of one gesture: capturing a captured object or releasing a released one does nothing,
// so listeners see exactly one capture and one release per gesture.
class CCapture : public virtual ICapture {
public:
    IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return m_captured; }
    void Capture() override {
        if (m_captured)
            return;
        m_captured = true;
        m_captureEvent.Notify();
    }
    void Release() override {
        if (!m_captured)
            return;
        m_captured = false;
        m_releaseEvent.Notify();
    }

private:
    mutable CEventProvider m_captureEvent;
    mutable CEventProvider m_releaseEvent;
    bool m_captured = false;
};

} // namespace Core
} // namespace Wexel
