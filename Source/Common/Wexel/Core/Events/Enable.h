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

// An enabled flag with its event: a change notifies, setting the same state does nothing.
class CEnable : public virtual IEnable {
public:
    explicit CEnable(bool enabled = true) : m_enabled(enabled) {}

    bool IsEnabled() const override { return m_enabled; }
    IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override {
        if (enable == m_enabled)
            return;
        m_enabled = enable;
        m_enableChanged.Notify();
    }

private:
    bool m_enabled;
    CEventProvider m_enableChanged;
};

} // namespace Wexel::Core
