#pragma once

namespace Wexel::GUI {

class IEvent;
class IKeyEvent;
class IHotKeyEvent;

// Receives the keyboard input and focus changes of a native or light widget. A native widget asks
// AcceptsKey before OnKeyDown and OnKeyUp; a key that is not accepted goes to the parent window.
class IKeyboardTarget {
public:
    // Key presses and characters.
    virtual void OnKeyDown(const IKeyEvent &event) = 0;
    virtual void OnKeyUp(const IKeyEvent &event) = 0;
    virtual void OnHotKey(const IHotKeyEvent &event) = 0;
    virtual bool AcceptsKey(const IKeyEvent &event) = 0;
    virtual void OnFocus(const IEvent &event) = 0;
    virtual void OnFocusLost(const IEvent &event) = 0;
    virtual ~IKeyboardTarget() = default;
};

// A link of a chain of keyboard targets, as CMouseTarget: without a next link every key is refused.
class CKeyboardTarget : public IKeyboardTarget {
public:
    explicit CKeyboardTarget(IKeyboardTarget *next) : m_next(next) {}

    void OnKeyDown(const IKeyEvent &event) override {
        if (m_next)
            m_next->OnKeyDown(event);
    }
    void OnKeyUp(const IKeyEvent &event) override {
        if (m_next)
            m_next->OnKeyUp(event);
    }
    void OnHotKey(const IHotKeyEvent &event) override {
        if (m_next)
            m_next->OnHotKey(event);
    }
    bool AcceptsKey(const IKeyEvent &event) override { return m_next && m_next->AcceptsKey(event); }
    void OnFocus(const IEvent &event) override {
        if (m_next)
            m_next->OnFocus(event);
    }
    void OnFocusLost(const IEvent &event) override {
        if (m_next)
            m_next->OnFocusLost(event);
    }

protected:
    IKeyboardTarget *GetNextTarget() const { return m_next; }

private:
    IKeyboardTarget *const m_next;
};

} // namespace Wexel::GUI
