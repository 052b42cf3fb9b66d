#pragma once

#include "Wexel/GUI/Widgets/NativeTargets.h"
#include "Wexel/GUI/Windows/WindowBase.h"

namespace Wexel::GUI {

class ILightWidget;

// The concrete base of every top-level window: it makes the native window with one of the
// toolkit's window classes (frame, dialog, generic) and hands the window's messages as typed events
// to two exchangeable targets (window events and keyboard), with Tab moving the focus among the
// child windows and keys nobody takes passed on to the owner window.
class CWindow : public CWindowBase, public virtual ICreatableWindow {
public:
    CWindow();

    // IChildCreate
    bool CreateChildCell(ILightWidget &parent) override;
    bool CreateChild(IWindow &parent) override;
    bool CreateChildObject(IWidget &parent) override;
    // ICreatableWindow: makes the native window under the owner; false when none was made.
    bool Create(HWND__ *owner) override = 0;
    virtual IWidgetEventsTarget &GetEventsTarget() { return m_eventsHandler; }
    virtual IKeyboardTarget &GetKeyboardTarget() { return m_keyboardTarget; }

    void DispatchNativeEvent(const INativeEvent &event) override;

    // The generic window's flags.
    enum EGenericFlags {
        CloseBox = 0x01,
        MinimizeBox = 0x02,
        MaximizeBox = 0x04,
        Borderless = 0x08,
        SystemMenu = 0x10,
        TitleBar = 0x20,
        Floating = 0x40,
        Resizable = 0x80
    };

protected:
    // A resizable overlapped window of the frame class.
    bool CreateFrameWindow(HWND__ *owner, unsigned long extraStyle, unsigned long extendedStyle);
    bool CreateToolWindow(HWND__ *owner);
    // A tool window of the dialog class, in the dialog face colour.
    bool CreateDialogWindow(HWND__ *owner, unsigned long extraStyle);
    // A window whose frame parts the generic flags choose.
    bool CreateGenericWindow(HWND__ *owner, int flags);

private:
    bool CreateOfClass(const char *suffix, unsigned int classStyle, int background, unsigned long style,
                       unsigned long extendedStyle, HWND__ *owner);
    void MoveFocusByTab();
    // A key the keyboard target does not take goes to the owner window.
    void ForwardKey(const INativeEvent &event);

    CNativeWidgetEventsHandler m_eventsHandler;
    CNativeKeyboardTarget m_keyboardTarget;
};

// A resizable frame window (the hosted plug-ins' editor windows).
class CFrameWindow : public CWindow {
public:
    bool Create(HWND__ *owner) override { return CreateFrameWindow(owner, 0, 0); }
};

// The window of a skin's WINDOW element; its flags (EGenericFlags) are read at creation.
class CGenericWindow : public CWindow {
public:
    bool Create(HWND__ *owner) override { return CreateGenericWindow(owner, m_flags); }
    void SetFlags(int flags) { m_flags = flags; }
    int GetFlags() const { return m_flags; }

private:
    int m_flags = 0;
};

} // namespace Wexel::GUI
