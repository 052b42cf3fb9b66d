#pragma once

#include "Wexel/GUI/Widgets/ChildCreate.h"
#include "Wexel/GUI/Widgets/NativeMouseTarget.h"
#include "Wexel/GUI/Widgets/NativeTargets.h"
#include "Wexel/GUI/Widgets/WidgetBase.h"

#include <functional>
#include <memory>

struct HRGN__;

namespace Wexel::Graphics {
class CDDBOffscreen;
class CDIBBitmap;
class I2DGraphics;
} // namespace Wexel::Graphics

namespace Wexel::GUI {

class ILightWidget;
class IWindow;

// A widget that makes its native window inside a parent window, widget or light-widget host.
class ICreatableWidget : public virtual IChildCreate {};

// The native child widget everything else builds on: a child window of one of the toolkit's two
// private classes (with or without double clicks) that hands each message as a typed event to
// three exchangeable targets (widget events, mouse, keyboard) and paints its content drawable
// through the drawing layer. Buffer mode 0 paints straight into the window; modes 1 (a
// device-dependent offscreen) and 2 (a 32-bit bitmap) keep the last rendering, redraw only what
// the widget invalidated itself and copy the rest. A transparent child is composed over its parent
// and the siblings below it by drawing them first.
class CWidget : public CWidgetBase, public virtual ICreatableWidget {
public:
    CWidget();
    ~CWidget() override;

    // Creates under the light widget's native host, at the light widget's place in it.
    virtual bool CreateInLightWidgetHost(ILightWidget &lightWidget);
    // Creates under the window's widget and becomes the window's content (not owned).
    virtual bool CreateInWindow(IWindow &window);
    virtual bool CreateInParent(IWidget &parent) = 0;
    // What the widget draws; null for none.
    virtual Graphics::I2DGraphics *GetContentGraphics() { return nullptr; }
    virtual IWidgetEventsTarget &GetEventsTarget() { return m_eventsHandler; }
    virtual IMouseTarget &GetMouseTarget() { return m_mouseTarget; }
    virtual IKeyboardTarget &GetKeyboardTarget() { return m_keyboardTarget; }
    // Whether the widget takes the mouse at the point, in client coordinates.
    virtual bool HitTestClient(const Core::C2DPoint &point);

    // IChildCreate
    bool CreateChild(IWindow &parent) override { return CreateInWindow(parent); }
    bool CreateChildObject(IWidget &parent) override { return CreateInParent(parent); }
    bool CreateChildCell(ILightWidget &parent) override { return CreateInLightWidgetHost(parent); }

    bool IsTransparent() override;
    void InvalidateWindow(const Core::C2DRectangle &rectangle, bool allChildren) override;
    void SetBufferMode(int mode) override;
    int GetBufferMode() const { return m_bufferMode; }
    void SetDrawOnErase(bool drawOnErase) override { m_drawOnErase = drawOnErase; }
    void SetSize(const Core::C2DSize &size) override;
    void DrawTo(HDC__ *dc) override;
    bool SetContentOpacity(double opacity) override;
    void DispatchNativeEvent(const INativeEvent &event) override;

    // Draws the widget, and first, when it is a transparent child, its parent and the siblings
    // below it, into the device context; the region is in the widget's coordinates.
    void DrawTree(HDC__ *dc, HRGN__ *region);
    // Draws the widget and its child windows' widgets that meet the region.
    void DrawWithChildren(HDC__ *dc, HRGN__ *region);
    // Runs the change and shows what it invalidates at once: drawn into the 32-bit offscreen and
    // copied to the window without asking the window to paint (a widget that changes at a timer's
    // pace; a paint message's round trips cost several times the drawing under Wine). What the
    // window was asked to paint for other reasons (an uncovered part) is left to WM_PAINT, and so is
    // everything for a widget without such an offscreen, without a window or hidden.
    void PaintChangeNow(const std::function<void()> &change);

protected:
    // Makes a window of the toolkit's child classes; false when none was made.
    bool CreateChildWindow(HWND__ *parent, bool clipChildren, bool doubleClicks, unsigned int classStyle);
    bool CreateChildWindow(IWidget &parent, bool clipChildren, bool doubleClicks, unsigned int classStyle);
    // Makes a native control of a system class and binds it.
    bool CreateControl(unsigned long extendedStyle, const char *className, const char *windowName, unsigned long style,
                       IWidget *parent);

private:
    void Paint();
    // Draws the part of the region that waits to be drawn again into the target and takes it off
    // the waiting region.
    void DrawPending(HDC__ *target, HRGN__ *region);
    // Draws what waits to be drawn again and copies it to the window; false when it cannot.
    bool PaintPendingNow();
    void EnsureOffscreen(const Core::C2DSize &size);
    void DeleteOffscreens();
    void DeletePendingRegion();
    void OnMoveMessage();
    void OnSizeMessage(const Core::C2DSize &size);
    void Press();
    void Release();

    int m_bufferMode = 0;
    std::unique_ptr<Graphics::CDIBBitmap> m_bitmap;
    std::unique_ptr<Graphics::CDDBOffscreen> m_offscreen;
    HRGN__ *m_pending = nullptr;
    CNativeWidgetEventsHandler m_eventsHandler;
    CNativeMouseTarget m_mouseTarget;
    CNativeKeyboardTarget m_keyboardTarget;
    Core::C2DRectangle m_lastRectangle;
    bool m_drawOnErase = false;
    bool m_rightDown = false;
    bool m_leftDown = false;
    bool m_middleDown = false;
};

} // namespace Wexel::GUI
