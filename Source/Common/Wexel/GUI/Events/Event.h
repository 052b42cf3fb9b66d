#pragma once

#include <cstdint>

#include "Wexel/Graphics/Geometry/2DGeometry.h"

struct HWND__;

namespace Wexel::GUI {

class INativeEvent;

// A message that reached a window or a widget of the toolkit, seen through one of the typed views
// below. Events live on the dispatcher's stack for one message: nobody keeps a reference to one
// after the call that received it.
class IEvent {
public:
    // The message the event was decoded from; the same object for every view of one message.
    virtual const INativeEvent &GetNativeEvent() const = 0;
    virtual ~IEvent() = default;
};

// One native message and the result its window procedure returns.
class INativeEvent : public virtual IEvent {
public:
    virtual std::uint32_t GetMessageId() const = 0;
    virtual std::uintptr_t GetWParam() const = 0;
    virtual std::intptr_t GetLParam() const = 0;
    virtual HWND__ *GetHandle() const = 0;
    virtual std::intptr_t GetResult() const = 0;
    // The handler's verdict (or the default procedure's), returned to the system.
    virtual void SetResult(std::intptr_t result) const = 0;
};

// The event of a change made by a program rather than by a message: nothing behind it, and no
// result kept.
class CNullNativeEvent : public virtual INativeEvent {
public:
    const INativeEvent &GetNativeEvent() const override { return *this; }
    std::uint32_t GetMessageId() const override { return 0; }
    std::uintptr_t GetWParam() const override { return 0; }
    std::intptr_t GetLParam() const override { return 0; }
    HWND__ *GetHandle() const override { return nullptr; }
    std::intptr_t GetResult() const override { return 0; }
    void SetResult(std::intptr_t) const override {}
};

// The arguments of IsModifierDown.
enum EModifierKey : int { ModifierAlt = 0, ModifierShift = 1, ModifierControl = 2 };

// The arguments of IsButtonDown; ButtonExtra is either of the two extra buttons.
enum EMouseButton : int { ButtonLeft = 0, ButtonRight = 1, ButtonMiddle = 2, ButtonExtra = 3 };

// The keys a key event tells apart. KeyNone marks a character message; Control has no code of its
// own (KeyOther), although it is a modifier.
enum EKeyCode : int {
    KeyNone = 0,
    KeyEnter = 1,
    KeySpace = 2,
    KeyTab = 3,
    KeyEscape = 4,
    KeyShift = 5,
    KeyAlt = 6,
    KeyUp = 7,
    KeyDown = 8,
    KeyLeft = 9,
    KeyRight = 10,
    KeyPageUp = 11,
    KeyPageDown = 12,
    KeyDelete = 13,
    KeyBackspace = 14,
    KeyOther = 15
};

class IPositionEvent : public virtual IEvent {
public:
    virtual Core::C2DPoint GetPosition() const = 0;
};

class ISizeEvent : public virtual IEvent {
public:
    virtual Core::C2DSize GetSize() const = 0;
};

class IEnableEvent : public virtual IEvent {
public:
    virtual bool IsEnabled() const = 0;
};

class IWindowCreateEvent : public virtual IEvent {
public:
    virtual Core::C2DRectangle GetRectangle() const = 0;
};

// Positions are in the client coordinates of the window that received the message.
class IMouseEvent : public virtual IPositionEvent, public virtual IEvent {
public:
    // The key's state when asked, not when the message was sent.
    virtual bool IsModifierDown(int modifier) const = 0;
    virtual bool IsButtonDown(int button) const = 0;
    virtual bool IsAnyButtonDown() const = 0;
};

class IMouseWheelEvent : public virtual IEvent {
public:
    // Whole notches, truncated toward zero: a partial turn gives 0.
    virtual int GetWheelSteps() const = 0;
    virtual bool IsModifierDown(int modifier) const = 0;
};

class IKeyEvent : public virtual IEvent {
public:
    virtual EKeyCode GetKeyCode() const = 0;
    // The character of a character message; -1 for any other.
    virtual char GetCharacter() const = 0;
    virtual bool IsModifierDown(int modifier) const = 0;
    virtual unsigned int GetRepeatCount() const = 0;
};

class IHotKeyEvent : public virtual IEvent {
public:
    virtual unsigned int GetVirtualKey() const = 0;
    // The MOD_ flags of the hot key.
    virtual unsigned int GetModifiers() const = 0;
};

} // namespace Wexel::GUI
