#pragma once

#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Graphics/Drawable/2DSize.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

struct HWND__;

namespace Wexel::Core {
class CDeletionWatch;
class IEventProvider;
template <class Arg> class TIArgEventProvider;
} // namespace Wexel::Core

namespace Wexel::System {
class ITimerProvider;
class IThreadInvoker;
} // namespace Wexel::System

namespace Wexel::GUI {

class IEvent;

// What every visible object of the toolkit offers, native widget, light widget or window: place,
// visibility, focus and opacity, each with its change event.
//
// Any handler the toolkit runs for an object (its events, mouse and keyboard targets, its handlers
// and the listeners of its events, its timers and invoker requests) may delete the object, its
// light-widget host or the window it lives in, as a listener may delete an event provider. Every
// dispatcher of the toolkit therefore keeps a CDeletionWatch::CScope on each object it still needs
// while a handler runs, and returns at once, touching none of them, when one was deleted. Code of
// one's own that calls an object's handlers and goes on afterwards does the same.
class IObject : public virtual Core::IEnable, public virtual Graphics::IConst2DSize, public virtual Graphics::I2DSize {
public:
    // The top-level window that contains the object; null without one.
    virtual HWND__ *GetOwnerHandle() = 0;
    virtual void Show(bool show) = 0;
    // The object's own flag, whatever its parents show.
    virtual bool IsShown() const = 0;
    // Really shown on the screen, its parents included.
    virtual bool IsVisible() = 0;
    virtual Core::IEventProvider &GetShowChangedEvent() = 0;
    virtual void SetPosition(const Core::C2DPoint &position) = 0;
    virtual void Move(const Core::C2DVector &offset) = 0;
    virtual Core::C2DPoint GetPosition() = 0;
    virtual void BringToFront() = 0;
    // True when the object may leave parts of its rectangle uncovered.
    virtual bool IsTransparent() = 0;
    virtual void SetFocus(bool focus) = 0;
    virtual bool HasFocus() = 0;
    virtual Core::IEventProvider &GetFocusChangedEvent() = 0;
    // Between 0 and 1.
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual Core::IEventProvider &GetOpacityChangedEvent() = 0;
    // Notified with a copy of every native message the object handled.
    virtual Core::TIArgEventProvider<const IEvent &> &GetNativeEvent() = 0;
    // Tells whoever runs the object's handlers whether one of them deleted it.
    virtual Core::CDeletionWatch &GetDeletionWatch() = 0;
};

// An object over a native window (a native widget or a window): the window's life, client area, and
// the timers and invoker that run on its thread.
class ISystemObject {
public:
    // Destroys the window; the object survives it and may make a new one.
    virtual void Destroy() = 0;
    // Notified when the window is being destroyed.
    virtual Core::IEventProvider &GetDestroyEvent() = 0;
    virtual bool IsCreated() const = 0;
    virtual Core::C2DSize GetClientSize() = 0;
    // The client area relative to the window's outer top-left.
    virtual Core::C2DRectangle GetClientRectangle() = 0;
    virtual System::ITimerProvider &GetTimerProvider() = 0;
    virtual System::IThreadInvoker &GetThreadInvoker() = 0;
    virtual ~ISystemObject() = default;
};

} // namespace Wexel::GUI
