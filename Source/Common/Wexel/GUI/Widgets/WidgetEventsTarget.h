#pragma once

namespace Wexel::GUI {

class IEvent;
class IEnableEvent;
class IPositionEvent;
class ISizeEvent;
class IWindowCreateEvent;

// Receives the size, place and enable changes of a window or a native widget.
class IWidgetBaseEventsTarget {
public:
    virtual void OnSize(const ISizeEvent &event) = 0;
    virtual void OnMove(const IPositionEvent &event) = 0;
    virtual void OnEnable(const IEnableEvent &event) = 0;
    // A message that no dispatcher of the toolkit translates.
    virtual void OnOtherEvent(const IEvent &event) = 0;
    virtual ~IWidgetBaseEventsTarget() = default;
};

// Adds the window's creation and destruction.
class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget {
public:
    // False makes the creation fail.
    virtual bool OnCreate(const IWindowCreateEvent &event) = 0;
    virtual void OnDestroy(const IEvent &event) = 0;
    // For senders of their own; the toolkit's dispatchers never call it.
    virtual void OnCustomEvent(const IEvent &event) = 0;
};

// The base of custom events targets: forwards every event, not overridden, to the target given
// (usually the built-in handler of the window or widget), and returns its verdict.
class CWidgetEventsTarget : public virtual IWidgetEventsTarget {
public:
    explicit CWidgetEventsTarget(IWidgetEventsTarget *target) : m_target(target) {}

    void OnSize(const ISizeEvent &event) override { m_target->OnSize(event); }
    void OnMove(const IPositionEvent &event) override { m_target->OnMove(event); }
    void OnEnable(const IEnableEvent &event) override { m_target->OnEnable(event); }
    void OnOtherEvent(const IEvent &event) override { m_target->OnOtherEvent(event); }
    bool OnCreate(const IWindowCreateEvent &event) override { return m_target->OnCreate(event); }
    void OnDestroy(const IEvent &event) override { m_target->OnDestroy(event); }
    void OnCustomEvent(const IEvent &event) override { m_target->OnCustomEvent(event); }

protected:
    IWidgetEventsTarget *GetTarget() const { return m_target; }

private:
    IWidgetEventsTarget *const m_target;
};

} // namespace Wexel::GUI
