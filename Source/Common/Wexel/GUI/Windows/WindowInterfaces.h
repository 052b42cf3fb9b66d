#pragma once

#include "Wexel/GUI/Widgets/ChildCreate.h"
#include "Wexel/GUI/Widgets/Object.h"

namespace Wexel::GUI {

class CDefaultButtonManager;
class IWidget;

// A top-level window of the toolkit: a title, a content widget that its client area follows, an
// owner, a default button, and modal runs.
class IWindow : public virtual IObject, public virtual ISystemObject {
public:
    virtual HWND__ *GetHandle() const = 0;
    virtual void SetTopMost() = 0;
    // Notified when the user closed the window (title bar, system menu, or Escape).
    virtual Core::IEventProvider &GetCloseEvent() = 0;
    virtual Core::IEventProvider &GetMoveEvent() = 0;
    virtual void SetTitle(const char *title) = 0;
    virtual const char *GetTitle() = 0;
    virtual IWidget *GetContent() = 0;
    // The window's client area takes the widget's size and keeps following it; an owned widget is
    // deleted with the window object. The widget must not be null.
    virtual void SetContent(IWidget *widget, bool owned) = 0;
    virtual CDefaultButtonManager &GetDefaultButtonManager() = 0;
    virtual void SetCloseOnEscape(bool closeOnEscape) = 0;
    virtual void SetOwner(HWND__ *owner) = 0;
    // Runs the thread's messages until EndModal, until the window is destroyed, or until a quit
    // message arrives (which is posted again for the loop outside). The loop is a wait for the user
    // (System::CModalWaitScope), as every dialog's: false, with the window hidden and no loop, when
    // the thread's limits refuse it (too many dialogs in a script's run, or unasked by the user).
    virtual bool RunModal(bool disableOwner) = 0;
    virtual void EndModal() = 0;
    // Disables the owner window while set.
    virtual void SetOwnerDisabled(bool disabled) = 0;
};

// A window that makes its own native window under an owner.
class ICreatableWindow : public virtual IChildCreate {
public:
    virtual bool Create(HWND__ *owner) = 0;
};

} // namespace Wexel::GUI
