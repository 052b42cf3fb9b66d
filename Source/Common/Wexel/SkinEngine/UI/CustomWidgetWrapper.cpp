/*
 * Adapts the optional graphics, keyboard and mouse parts of a custom widget to what a light widget
 * must offer. CCustomWidgetWrapper owns the widget and lends its pointer to three member objects,
 * which ask it for the part they need at each call and fall back when there is none. Keys and
 * mouse events the part declines go on to the handling of CLightWidget, while drawing and hit
 * tests have no second taker.
 */
#include "Wexel/SkinEngine/UI/CustomWidgetWrapper.h"

#include "Wexel/Graphics/Surface/DrawSurface.h"

#include <cairo.h>
#include <windows.h>

#include <cmath>

namespace Wexel::AppEngine {

// The custom widget draws with GDI on the surface's target: cairo's pending drawing goes first,
// and the target is marked changed afterwards. The widget's origin is where cairo's is.
void CCustomWidgetGraphics::Draw(Graphics::IDrawSurface &surface) {
    ICustomWidgetGraphics *part = Part();
    auto *dc = static_cast<HDC>(surface.GetInterface(Graphics::kDeviceContextId));
    if (!part || !dc)
        return;
    auto *context = static_cast<cairo_t *>(surface.GetInterface(Graphics::kCairoContextId));
    double x = 0;
    double y = 0;
    if (context) {
        // Maps the user-space point (0, 0) to device pixels to find the widget's corner: a
        // translation of (10.6, 20.2) moves the GDI origin by 11 and 20. Only the position is
        // carried over, so a cairo scale does not reach the widget's drawing. Without a context
        // the origin stays where it is.
        cairo_user_to_device(context, &x, &y);
        cairo_surface_flush(cairo_get_target(context));
    }
    // The saved state lets RestoreDC undo the shift, the clip and whatever the widget selects into
    // the context while drawing.
    const int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), nullptr);
    // Must follow the shift, because the rectangle is in logical coordinates and would otherwise
    // be clipped at the old origin.
    IntersectClipRect(dc, 0, 0, Size().width, Size().height);
    part->Draw(dc);
    RestoreDC(dc, saved);
    if (context)
        cairo_surface_mark_dirty(cairo_get_target(context));
}

bool CCustomWidgetGraphics::HitTest(const Core::C2DPoint &point) {
    ICustomWidgetGraphics *part = Part();
    return part && part->HitTest(point.x, point.y);
}

void CCustomWidgetGraphics::SetSize(const Core::C2DSize &size) {
    if (ICustomWidgetGraphics *part = Part()) {
        part->SetWidth(size.width < 1 ? 0 : size.width);
        part->SetHeight(size.height < 1 ? 0 : size.height);
    }
    // The base gets the size unclamped: a width of -1 is told to the part as 0 but passed on here
    // as -1.
    C2DGraphicsBase::SetSize(size);
}

bool CCustomWidgetGraphics::IsTransparent() {
    ICustomWidgetGraphics *part = Part();
    return !part || part->IsTransparent();
}

void CCustomWidgetKeyboardHandler::OnKeyDown(const GUI::IKeyEvent &event) {
    ICustomWidgetKeyboard *part = Part();
    if (!part || !part->OnKeyDown(event))
        CKeyboardTarget::OnKeyDown(event);
}

void CCustomWidgetKeyboardHandler::OnKeyUp(const GUI::IKeyEvent &event) {
    ICustomWidgetKeyboard *part = Part();
    if (!part || !part->OnKeyUp(event))
        CKeyboardTarget::OnKeyUp(event);
}

bool CCustomWidgetKeyboardHandler::AcceptsKey(const GUI::IKeyEvent &event) {
    ICustomWidgetKeyboard *part = Part();
    // Unlike a key press or release, a refusal by the part is final here; the base is asked only
    // when there is no part.
    return part ? part->AcceptsKey(event) : CKeyboardTarget::AcceptsKey(event);
}

void CCustomWidgetKeyboardHandler::OnFocus(const GUI::IEvent &event) {
    // Focus changes go to both the part and the base, as the part's methods return nothing that
    // could stop them.
    if (ICustomWidgetKeyboard *part = Part())
        part->OnFocus(event);
    CKeyboardTarget::OnFocus(event);
}

void CCustomWidgetKeyboardHandler::OnFocusLost(const GUI::IEvent &event) {
    if (ICustomWidgetKeyboard *part = Part())
        part->OnFocusLost(event);
    CKeyboardTarget::OnFocusLost(event);
}

// Offers the event to the part and, if there is none or it answers false, calls the next target's
// method; with no next target the event is dropped. Callers must name the same event twice:
// LeftDown and LeftUp have the same signature, so a mismatched pair would still compile.
template <class Event>
void CCustomWidgetMouseHandler::Forward(bool (ICustomWidgetMouse::*custom)(const Event &),
                                        void (IMouseTarget::*next)(const Event &), const Event &event) {
    ICustomWidgetMouse *part = m_widget ? m_widget->GetMouse() : nullptr;
    if (part && (part->*custom)(event))
        return;
    if (IMouseTarget *target = GetNextTarget())
        (target->*next)(event);
}

void CCustomWidgetMouseHandler::LeftDown(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::LeftDown, &IMouseTarget::LeftDown, event);
}
void CCustomWidgetMouseHandler::LeftUp(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::LeftUp, &IMouseTarget::LeftUp, event);
}
void CCustomWidgetMouseHandler::LeftClick(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::LeftClick, &IMouseTarget::LeftClick, event);
}
void CCustomWidgetMouseHandler::LeftDoubleClick(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::LeftDoubleClick, &IMouseTarget::LeftDoubleClick, event);
}
void CCustomWidgetMouseHandler::RightDown(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::RightDown, &IMouseTarget::RightDown, event);
}
void CCustomWidgetMouseHandler::RightUp(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::RightUp, &IMouseTarget::RightUp, event);
}
void CCustomWidgetMouseHandler::RightClick(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::RightClick, &IMouseTarget::RightClick, event);
}
void CCustomWidgetMouseHandler::RightDoubleClick(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::RightDoubleClick, &IMouseTarget::RightDoubleClick, event);
}
void CCustomWidgetMouseHandler::Enter(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::Enter, &IMouseTarget::Enter, event);
}
void CCustomWidgetMouseHandler::Move(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::Move, &IMouseTarget::Move, event);
}
void CCustomWidgetMouseHandler::Hover(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::Hover, &IMouseTarget::Hover, event);
}
// This event is a plain GUI::IEvent, so Forward is instantiated for that type instead of
// IMouseEvent.
void CCustomWidgetMouseHandler::Leave(const GUI::IEvent &event) {
    Forward(&ICustomWidgetMouse::Leave, &IMouseTarget::Leave, event);
}
void CCustomWidgetMouseHandler::Drag(const GUI::IMouseEvent &event) {
    Forward(&ICustomWidgetMouse::Drag, &IMouseTarget::Drag, event);
}
void CCustomWidgetMouseHandler::Wheel(const GUI::IMouseWheelEvent &event) {
    Forward(&ICustomWidgetMouse::Wheel, &IMouseTarget::Wheel, event);
}

// The calls are qualified with CLightWidget on purpose. Unqualified, they would reach the
// overrides here and return m_keyboard and m_mouse themselves, making each handler its own next
// target.
CCustomWidgetWrapper::CCustomWidgetWrapper(ICustomWidget *widget)
    : m_widget(widget), m_graphics(widget), m_keyboard(widget, &CLightWidget::GetKeyboardHandler()),
      m_mouse(widget, &CLightWidget::GetMouseHandler()) {
    ConnectGraphics();
}

CCustomWidgetWrapper::~CCustomWidgetWrapper() {
    // Comes before the delete, so that the graphics are detached while the widget they point to
    // still exists.
    DisconnectGraphics();
    delete m_widget;
}

void CCustomWidgetWrapper::Invalidate(int x, int y, int width, int height) {
    CLightWidget::Invalidate(Core::C2DRectangle(x, y, width, height));
}

// Only the widget's bindings are dropped. It stays alive and hosted until the destructor, so
// drawing and input can still reach it after this.
void CCustomWidgetWrapper::Disconnect() {
    if (m_widget)
        m_widget->Disconnect();
}

} // namespace Wexel::AppEngine
