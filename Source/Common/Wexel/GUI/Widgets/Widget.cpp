/*
 * Gives a widget its native child window, turns that window's messages into calls on the event,
 * mouse and keyboard targets, and paints it. Invalidated areas gather in m_pending; Paint and
 * PaintPendingNow draw only those into an off-screen buffer and copy the result to the window.
 * Buffer mode 0 draws straight to the window, mode 1 keeps m_offscreen and mode 2 keeps m_bitmap,
 * with EnsureOffscreen matching the buffer to the mode and the client size. DrawTree paints what
 * lies beneath a transparent widget before the widget itself, because the system does not blend
 * child windows.
 */
#include "Wexel/GUI/Widgets/Widget.h"

#include "Wexel/Core/System/ModuleInfo.h"
#include "Wexel/Core/System/Windowing/ActivationContext.h"
#include "Wexel/Core/System/Windowing/Win32WindowClassManager.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/AdaptedCairoSurface.h"
#include "Wexel/Graphics/Drawable/2DGraphics.h"
#include "Wexel/Graphics/Offscreen/Offscreen.h"
#include "Wexel/Graphics/Resources/Cursor.h"
#include "Wexel/GUI/Native/SystemCursors.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/GUI/Events/TargetDispatch.h"
#include "Wexel/GUI/Events/Win32Events.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Widgets/ObjectProperty.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Widgets/WidgetDrawer.h"
#include "Wexel/GUI/Windows/WindowInterfaces.h"

#include <windows.h>

#include <vector>

namespace Wexel::GUI {

namespace {

// Raises a new child to the top of its siblings without moving, resizing, activating or redrawing
// it. SWP_ASYNCWINDOWPOS posts the request when the window belongs to a thread with another input
// queue, so the caller does not wait for that thread.
constexpr UINT ChildAsyncTopPlacement = SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS |
                                        SWP_NOOWNERZORDER | SWP_DEFERERASE | SWP_ASYNCWINDOWPOS;

// Binds a new window to its object. CreateChildWindow passes the object as the creation parameter,
// and WM_CREATE arrives while the creating call is still running, so the widget is attached before
// that call returns. Earlier messages such as WM_NCCREATE get default handling.
LRESULT CALLBACK ChildClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE && lParam && !CWidgetBase::FromHandle(window)) {
        auto *object = static_cast<CWidgetBase *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
        if (object) {
            object->Attach(window);
            CWin32NativeEvent event(window, message, wParam, lParam);
            // The object was not yet attached when this message was sent, so it is handed over
            // here by hand. Afterwards only the window handle and the local event are used, not
            // the object, which its handler may have deleted.
            object->OnNativeEvent(event);
            if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)
                SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, ChildAsyncTopPlacement);
            return event.GetResult();
        }
    }
    return CallWindowProcA(DefWindowProcA, window, message, wParam, lParam);
}

// The caller owns the copy and must delete it. CombineRgn writes into an existing region only,
// hence the empty one made first.
HRGN CopyWidgetRegion(HRGN region) {
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, region, nullptr, RGN_COPY);
    return copy;
}

// Clips the device context to the region, given in logical coordinates.
void ClipWidgetDCToRegion(HDC dc, HRGN region) {
    // Clip regions are in device coordinates, so the region is shifted by the viewport origin:
    // with the origin at (10, 5), a rectangle (0, 0)-(20, 20) clips at (10, 5)-(30, 25). RGN_AND
    // can only narrow the clip already set. The context takes a copy, so the region can be shifted
    // back for the caller.
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    OffsetRgn(region, origin.x, origin.y);
    ExtSelectClipRgn(dc, region, RGN_AND);
    OffsetRgn(region, -origin.x, -origin.y);
}

// Copies the region's rectangles from the memory context to the same places of the target.
void CopyRegion(HDC target, HDC memory, HRGN region) {
    // The first call, without a buffer, only returns the size needed; the second fills the buffer.
    // Zero from either means failure, and then nothing is copied.
    const DWORD bytes = GetRegionData(region, 0, nullptr);
    std::vector<char> data(bytes);
    auto *rectangles = reinterpret_cast<RGNDATA *>(data.data());
    if (!bytes || !GetRegionData(region, bytes, rectangles))
        return;
    const RECT *rectangle = reinterpret_cast<const RECT *>(rectangles->Buffer);
    // Going rectangle by rectangle leaves target pixels outside the region alone, where one copy
    // of the bounding box of an L-shaped region would overwrite its empty corner.
    for (DWORD i = 0; i < rectangles->rdh.nCount; ++i, ++rectangle)
        BitBlt(target, rectangle->left, rectangle->top, rectangle->right - rectangle->left,
               rectangle->bottom - rectangle->top, memory, rectangle->left, rectangle->top, SRCCOPY);
}

bool IsWidgetRegionEmpty(HRGN region) {
    RECT box;
    return GetRgnBox(region, &box) == NULLREGION;
}

Core::C2DSize WidgetSizeOf(IWidget &widget) {
    Core::C2DSize size;
    widget.GetSize(size);
    return size;
}

// The part of the region, moved into the child's coordinates, that lies on the child; null when
// there is none.
HRGN WidgetRegionOnChild(HRGN region, const Core::C2DPoint &position, const Core::C2DSize &size) {
    // A region (0, 0)-(100, 100) and a child of 50 by 50 at (80, 90) give (-80, -90)-(20, 10)
    // after the shift and (0, 0)-(20, 10) after the cut. The given region stays unchanged; the
    // caller deletes the returned one.
    HRGN part = CopyWidgetRegion(region);
    OffsetRgn(part, -position.x, -position.y);
    HRGN bounds = CreateRectRgn(0, 0, size.width, size.height);
    const int kind = CombineRgn(part, part, bounds, RGN_AND);
    DeleteObject(bounds);
    if (kind == NULLREGION || kind == ERROR) {
        DeleteObject(part);
        return nullptr;
    }
    return part;
}

// Draws one widget lying under a transparent one, with its children when it is one of ours.
void DrawWidgetUnder(IWidget &widget, HDC dc, HRGN region) {
    // CWidget is tested first because it derives from CWidgetBase: the second branch would draw it
    // without its children. A widget of neither type is skipped.
    if (auto *nativeWidget = dynamic_cast<CWidget *>(&widget))
        nativeWidget->DrawWithChildren(dc, region);
    else if (auto *base = dynamic_cast<CWidgetBase *>(&widget))
        base->GetDrawer().Draw(dc);
}

// The child windows of a window from the bottom of the z-order up to (not including) the last one.
std::vector<HWND> ChildWindowsFromBottom(HWND parent, HWND last) {
    // GW_CHILD gives the topmost child, so the walk jumps to the last sibling and climbs with
    // GW_HWNDPREV. With A, B, C from top to bottom and A as the last one, the result is C, B; a
    // null last one returns all three. Painting in this order lets upper windows cover lower ones.
    std::vector<HWND> children;
    HWND first = GetWindow(parent, GW_CHILD);
    for (HWND child = first ? GetWindow(first, GW_HWNDLAST) : nullptr; child && child != last;
         child = GetWindow(child, GW_HWNDPREV))
        children.push_back(child);
    return children;
}

} // namespace

// The three members are the widget's default targets. Press and Release compare the current mouse
// target with m_mouseTarget to learn whether another one has been set.
CWidget::CWidget() : m_eventsHandler(*this), m_mouseTarget(*this), m_keyboardTarget(*this) {
    CCursor arrow(GetSystemCursorHandle(CursorArrow), false);
    SetCursor(&arrow);
}

// m_pending is a raw GDI handle that nothing else frees when the widget goes.
CWidget::~CWidget() {
    DeleteOffscreens();
    DeletePendingRegion();
}

// A light widget has no window of its own, so the new window becomes a child of its host. The
// widget's position counts from the light widget: (5, 5) in one placed at (100, 40) becomes (105,
// 45). The move comes first because the window is created at the widget's current position.
// Without a host nothing is moved.
bool CWidget::CreateInLightWidgetHost(ILightWidget &lightWidget) {
    IWidget *host = lightWidget.GetHostObject();
    if (!host)
        return false;
    const Core::C2DPoint offset = lightWidget.GetPositionInHost();
    Move(Core::C2DVector(offset.x, offset.y));
    return CreateInParent(*host);
}

bool CWidget::CreateInWindow(IWindow &window) {
    IWidget *parent = GetWidgetOfWindow(window.GetHandle());
    const bool created = parent && CreateInParent(*parent);
    // The widget becomes the window's content even when its own window could not be made; the
    // result reports only the creation.
    window.SetContent(this, false);
    return created;
}

bool CWidget::CreateChildWindow(IWidget &parent, bool clipChildren, bool doubleClicks, unsigned int classStyle) {
    return CreateChildWindow(parent.GetHandle(), clipChildren, doubleClicks, classStyle);
}

bool CWidget::CreateChildWindow(HWND parent, bool clipChildren, bool doubleClicks, unsigned int classStyle) {
    // One object never holds two native windows: an existing one goes before the new one is made.
    if (m_handle)
        Destroy();
    // Double clicks need a class of their own, since Windows sends the double-click messages only
    // to windows whose class has CS_DBLCLKS.
    const char *className = GetModuleClassName(doubleClicks ? "::_Wexel_GUI_DoubleClickChildWindowClass64_"
                                                            : "::_Wexel_GUI_ChildWindowClass64_");
    HINSTANCE instance = System::CModuleInfo().GetInstance();
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = classStyle | (doubleClicks ? CS_DBLCLKS : 0);
    windowClass.lpfnWndProc = ChildClassProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    CWin32WindowClassManager::Register(windowClass);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    // Visibility and enabling set before the window existed go in through the style, so the window
    // starts in the right state.
    if (IsShown())
        style |= WS_VISIBLE;
    if (clipChildren)
        style |= WS_CLIPCHILDREN;
    if (!IsEnabled())
        style |= WS_DISABLED;
    const Core::C2DPoint position = GetPositionInParent();
    // The pointer is cast to CWidgetBase before it becomes a void pointer, because
    // ChildClassProcedure casts it back to exactly that type; the address of another base could
    // differ. Attaching happens inside this call, so only the result is checked here.
    HWND window =
        IsolationAwareCreateWindowExA(0, className, nullptr, style, position.x, position.y, m_size.width, m_size.height,
                                      parent, nullptr, instance, static_cast<CWidgetBase *>(this));
    return window != nullptr;
}

bool CWidget::CreateControl(unsigned long extendedStyle, const char *className, const char *windowName,
                            unsigned long style, IWidget *parent) {
    if (m_handle)
        Destroy();
    if (IsShown())
        style |= WS_VISIBLE;
    if (!IsEnabled())
        style |= WS_DISABLED;
    const Core::C2DPoint position = GetPositionInParent();
    HWND window =
        IsolationAwareCreateWindowExA(extendedStyle, className, windowName, style, position.x, position.y, m_size.width,
                                      m_size.height, parent ? parent->GetHandle() : nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return false;
    // The class of a control has its own window procedure, which knows nothing of the widget, so
    // the widget is attached once creation has returned. Messages sent during creation do not
    // reach it.
    Attach(window);
    if (IsChild())
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, ChildAsyncTopPlacement);
    return true;
}

// Only a child window can let something show through, as DrawTree paints its parent beneath it. An
// opacity below 1 makes even opaque content transparent; at full opacity the content decides, and
// a widget without content counts as opaque.
bool CWidget::IsTransparent() {
    if (!m_handle || !IsChild())
        return false;
    if (GetOpacity() < 1.0f)
        return true;
    Graphics::I2DGraphics *content = GetContentGraphics();
    return content && content->IsTransparent();
}

void CWidget::InvalidateWindow(const Core::C2DRectangle &rectangle, bool allChildren) {
    CWidgetBase::InvalidateWindow(rectangle, allChildren);
    // Mode 0 repaints whatever Windows asks for and needs no record. In the other modes each
    // rectangle joins m_pending in client coordinates: 30 by 40 at (10, 20) adds (10, 20)-(40,
    // 60). What is missing from m_pending is not redrawn into the buffer.
    if (rectangle.width == 0 || rectangle.height == 0 || m_bufferMode == 0)
        return;
    if (!m_pending)
        m_pending = CreateRectRgn(0, 0, 0, 0);
    HRGN added = CreateRectRgn(rectangle.x, rectangle.y, rectangle.x + rectangle.width, rectangle.y + rectangle.height);
    CombineRgn(m_pending, m_pending, added, RGN_OR);
    DeleteObject(added);
}

// Only mode 0 frees the buffers at once. A switch between modes 1 and 2 takes effect when
// EnsureOffscreen next runs.
void CWidget::SetBufferMode(int mode) {
    m_bufferMode = mode;
    if (mode == 0) {
        DeleteOffscreens();
        DeletePendingRegion();
    }
}

void CWidget::SetSize(const Core::C2DSize &size) {
    // Without a window no WM_SIZE comes, so the content is sized here; with one, OnSizeMessage
    // does it.
    if (!m_handle) {
        if (Graphics::I2DGraphics *content = GetContentGraphics())
            content->SetSize(size);
    }
    CWidgetBase::SetSize(size);
}

// Draws the content alone, without anything beneath it. A false result from SetContentOpacity
// makes the content fully opaque instead.
void CWidget::DrawTo(HDC dc) {
    Graphics::I2DGraphics *content = GetContentGraphics();
    if (!content) {
        CWidgetBase::DrawTo(dc);
        return;
    }
    if (!SetContentOpacity(GetOpacity()))
        content->SetOpacity(1.0);
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(Graphics::CreateAdaptedSurface(dc));
    if (!surface)
        return;
    content->Draw(*surface);
    // The drawing has to reach the context before the surface lets go of it; the context itself
    // stays the caller's.
    surface->Flush();
    surface->Detach();
}

bool CWidget::SetContentOpacity(double opacity) {
    Graphics::I2DGraphics *content = GetContentGraphics();
    return content && content->SetOpacity(opacity);
}

// A false result becomes HTTRANSPARENT in WM_NCHITTEST, which passes the mouse on to a window
// beneath. A widget that takes no focus on click lets every point through. Only a transparent
// child asks its content about the point, and not while it holds the capture, so a drag goes on
// over its empty parts.
bool CWidget::HitTestClient(const Core::C2DPoint &point) {
    if (!IsFocusOnClick())
        return false;
    if (!IsTransparent() || !IsChild())
        return true;
    Graphics::I2DGraphics *content = GetContentGraphics();
    if (!content || GetCapture() == m_handle)
        return true;
    return content->HitTest(point);
}

// Setting the focus runs listeners that may delete the widget, hence the check before the capture.
// Capture is taken only for a mouse target other than the default one, so that a drag keeps
// reporting outside the window.
void CWidget::Press() {
    Core::CDeletionWatch::CScope alive(m_deletionWatch);
    if (IsFocusOnClick())
        SetFocus(true);
    if (!alive.IsDeleted() && &GetMouseTarget() != &m_mouseTarget)
        SetCapture(m_handle);
}

// The caller clears its button flag first. With left and right both down, letting go of the left
// one keeps the capture until the right one is up as well.
void CWidget::Release() {
    if (&GetMouseTarget() != &m_mouseTarget && !m_leftDown && !m_rightDown && !m_middleDown)
        ReleaseCapture();
}

// Each target's handler, a change of focus or capture and a listener may delete the widget
// (IObject): nothing of it is touched once one did.
void CWidget::DispatchNativeEvent(const INativeEvent &event) {
    const Core::CDeletionWatch::CScope alive(m_deletionWatch);
    const WPARAM wParam = event.GetWParam();
    switch (event.GetMessageId()) {
    case WM_CREATE:
        // What was pending so far is dropped; the WM_SIZE that Windows sends after WM_CREATE marks
        // the whole client area again in a buffered mode.
        if (DispatchCreate(event, GetEventsTarget()) && !alive.IsDeleted())
            DeletePendingRegion();
        return;
    case WM_DESTROY:
        GetEventsTarget().OnDestroy(Private::CEvent(event));
        if (!alive.IsDeleted())
            DeletePendingRegion();
        return;
    case WM_MOVE:
        OnMoveMessage();
        GetEventsTarget().OnMove(CWin32PositionEvent(event));
        return;
    case WM_SIZE: {
        const CWin32SizeEvent size(event);
        // The content gets its new size first, so the target's handler already finds it adjusted.
        OnSizeMessage(size.GetSize());
        if (!alive.IsDeleted())
            GetEventsTarget().OnSize(size);
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_HOTKEY:
        DispatchFocusEnableOrHotKey(event, GetEventsTarget(), GetKeyboardTarget());
        return;
    case WM_PAINT:
        // A widget with neither content nor transparency, such as a plain system control, leaves
        // painting to its default procedure.
        if (GetContentGraphics() || (IsTransparent() && IsChild()))
            Paint();
        else
            CallDefaultProc(event);
        return;
    case WM_ERASEBKGND:
        if (!GetContentGraphics()) {
            CallDefaultProc(event);
            return;
        }
        // The flag is down while the tree is drawn, so an erase message arriving meanwhile is only
        // answered and does not start the drawing again.
        if (m_drawOnErase) {
            m_drawOnErase = false;
            HDC dc = reinterpret_cast<HDC>(wParam);
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            GetClipRgn(dc, region);
            const int saved = SaveDC(dc);
            POINT origin;
            GetViewportOrgEx(dc, &origin);
            // GetClipRgn answers in device coordinates, while DrawTree expects the region relative
            // to the viewport origin.
            OffsetRgn(region, -origin.x, -origin.y);
            DrawTree(dc, region);
            RestoreDC(dc, saved);
            DeleteObject(region);
            m_drawOnErase = true;
        }
        // A nonzero result tells Windows that the background is done, so it does not erase over
        // the content.
        event.SetResult(1);
        return;
    case WM_NCHITTEST: {
        const LPARAM lParam = event.GetLParam();
        // Screen coordinates are signed: left of the primary monitor the low word 0xFFF6 means
        // -10, which without the cast to short would read as 65526.
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(m_handle, &point);
        if (HitTestClient(Core::C2DPoint(point.x, point.y)))
            CallDefaultProc(event);
        else
            event.SetResult(HTTRANSPARENT);
        return;
    }
    case WM_GETDLGCODE:
        if (!DispatchDialogCode(event, GetKeyboardTarget(), m_keyboardTarget))
            CallDefaultProc(event);
        return;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_KEYUP:
        if (DispatchKey(event, GetKeyboardTarget(), *this))
            return;
        // A key that was not handled goes to the parent window, and a parent of this class passes
        // it further up in the same way. Posting lets this handler finish before the parent sees
        // the key.
        if (HWND parent = GetParent(m_handle))
            PostMessageA(parent, event.GetMessageId(), wParam, event.GetLParam());
        return;
    case WM_MOUSEMOVE: {
        const CWin32MouseEvent mouse(event);
        // Windows has no message for the mouse entering, so the first move after a leave stands
        // for it. The flag is set before the handler runs, so a move arriving meanwhile does not
        // enter twice.
        if (!m_mouseInside) {
            m_mouseInside = true;
            GetMouseTarget().Enter(mouse);
            if (alive.IsDeleted())
                return;
            m_mouseInsideChanged.Notify();
            if (alive.IsDeleted())
                return;
        }
        GetMouseTarget().Move(mouse);
        if (!alive.IsDeleted() && (m_leftDown || m_rightDown || m_middleDown))
            GetMouseTarget().Drag(mouse);
        return;
    }
    case WM_LBUTTONDOWN:
        m_leftDown = true;
        // Focus and capture are settled before the target hears of the button.
        Press();
        if (!alive.IsDeleted())
            GetMouseTarget().LeftDown(CWin32MouseEvent(event));
        return;
    case WM_LBUTTONUP: {
        // A click needs both press and release on this widget: a release after a press elsewhere
        // gives LeftUp alone. The flag is cleared before Release, which keeps the capture while
        // any button flag is set.
        const bool wasDown = m_leftDown;
        m_leftDown = false;
        Release();
        if (alive.IsDeleted())
            return;
        const CWin32MouseEvent mouse(event);
        GetMouseTarget().LeftUp(mouse);
        if (wasDown && !alive.IsDeleted())
            GetMouseTarget().LeftClick(mouse);
        return;
    }
    case WM_LBUTTONDBLCLK:
        // The left flag stays down here, so the release that follows makes no second click. Down,
        // up, double click, up gives one LeftClick, one LeftDoubleClick and two LeftUp calls.
        GetMouseTarget().LeftDoubleClick(CWin32MouseEvent(event));
        return;
    case WM_RBUTTONDOWN:
        m_rightDown = true;
        // Unlike with the left button, the target is told before focus and capture change.
        GetMouseTarget().RightDown(CWin32MouseEvent(event));
        if (!alive.IsDeleted())
            Press();
        return;
    case WM_RBUTTONUP: {
        const bool wasDown = m_rightDown;
        m_rightDown = false;
        Release();
        if (alive.IsDeleted())
            return;
        const CWin32MouseEvent mouse(event);
        GetMouseTarget().RightUp(mouse);
        if (wasDown && !alive.IsDeleted())
            GetMouseTarget().RightClick(mouse);
        return;
    }
    case WM_RBUTTONDBLCLK:
        GetMouseTarget().RightDoubleClick(CWin32MouseEvent(event));
        return;
    case WM_MBUTTONDOWN:
        // The middle button reaches no button handler of the target, but it moves the focus, takes
        // the capture and turns moves into drags like the others.
        m_middleDown = true;
        Press();
        return;
    case WM_MBUTTONUP:
        m_middleDown = false;
        Release();
        return;
    case WM_MOUSEWHEEL:
        GetMouseTarget().Wheel(CWin32MouseWheelEvent(event));
        return;
    case WM_MOUSEHOVER:
        GetMouseTarget().Hover(CWin32MouseEvent(event));
        return;
    case WM_MOUSELEAVE:
        m_mouseInside = false;
        GetMouseTarget().Leave(CWin32MouseEvent(event));
        if (!alive.IsDeleted())
            m_mouseInsideChanged.Notify();
        return;
    case WM_PRINTCLIENT:
        if (GetContentGraphics()) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            // GetClipRgn returns 1 only when the context has a clip region; without one, or with
            // an empty one, nothing is drawn.
            if (GetClipRgn(dc, region) == 1 && !IsWidgetRegionEmpty(region))
                DrawTo(dc);
            DeleteObject(region);
        } else {
            CallDefaultProc(event);
        }
        return;
    default:
        if (m_handle)
            CallDefaultProc(event);
        return;
    }
}

// Both the new place and the one just left need repainting. The old one is given relative to the
// new position: after a move from (10, 10) to (30, 10) it starts at (-20, 0). m_lastRectangle must
// therefore be updated last.
void CWidget::OnMoveMessage() {
    if (IsChild() && IsVisible()) {
        const Core::C2DSize size = WidgetSizeOf(*this);
        const Core::C2DPoint position = GetPosition();
        Invalidate(Core::C2DRectangle(Core::C2DPoint(), size));
        Invalidate(
            Core::C2DRectangle(Core::C2DPoint(m_lastRectangle.x - position.x, m_lastRectangle.y - position.y), size));
    }
    m_lastRectangle = Core::C2DRectangle(GetPosition(), WidgetSizeOf(*this));
}

void CWidget::OnSizeMessage(const Core::C2DSize &size) {
    if (Graphics::I2DGraphics *content = GetContentGraphics())
        content->SetSize(size);
    // A buffer of the old size is replaced at the next paint and the new one starts without the
    // widget's picture, so the whole client area becomes pending.
    if (m_bufferMode != 0) {
        RECT client;
        GetClientRect(m_handle, &client);
        DeletePendingRegion();
        m_pending = CreateRectRgnIndirect(&client);
    }
    if (IsChild() && IsVisible()) {
        Invalidate(Core::C2DRectangle(Core::C2DPoint(), size));
        Invalidate(Core::C2DRectangle(Core::C2DPoint(), m_lastRectangle.GetSize()));
        // The parent repaints the former rectangle, part of which a shrunken widget no longer
        // covers.
        if (CWidgetBase *parent = CWidgetBase::FromHandle(GetParent(m_handle)))
            parent->Invalidate(m_lastRectangle);
    }
    m_lastRectangle = Core::C2DRectangle(GetPosition(), WidgetSizeOf(*this));
}

void CWidget::Paint() {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // The update region must be read before BeginPaint, which validates the window and leaves the
    // region empty.
    GetUpdateRgn(m_handle, region, FALSE);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_handle, &paint);
    HRGN painted = CreateRectRgnIndirect(&paint.rcPaint);
    CombineRgn(region, region, painted, RGN_AND);
    DeleteObject(painted);
    if (dc && !IsWidgetRegionEmpty(region)) {
        if (m_bufferMode == 0) {
            const int saved = SaveDC(dc);
            ClipWidgetDCToRegion(dc, region);
            DrawTree(dc, region);
            RestoreDC(dc, saved);
        } else {
            RECT client;
            GetClientRect(m_handle, &client);
            EnsureOffscreen(Core::C2DSize(client.right, client.bottom));
            // At most one of the two buffers exists after EnsureOffscreen. Without either, as with
            // an empty client area, the pending part is drawn straight to the window.
            HBITMAP bitmap = m_bitmap ? m_bitmap->GetHandle() : m_offscreen ? m_offscreen->GetHandle() : nullptr;
            HDC memory = bitmap ? CreateCompatibleDC(dc) : nullptr;
            HGDIOBJ previous = memory ? SelectObject(memory, bitmap) : nullptr;
            // Only pending parts are redrawn; the rest of the region comes from the buffer as it
            // was. A window merely uncovered has nothing pending and costs just the copy.
            DrawPending(memory ? memory : dc, region);
            if (memory) {
                if (m_bitmap) {
                    CopyRegion(dc, memory, region);
                } else {
                    Core::C2DSize size;
                    m_offscreen->GetSize(size);
                    // The whole buffer is copied in mode 1; the clip set by BeginPaint keeps it to
                    // the area being painted.
                    BitBlt(dc, 0, 0, size.width, size.height, memory, 0, 0, SRCCOPY);
                }
                // A bitmap can be selected into only one memory context at a time, so it is taken
                // out before the context goes.
                SelectObject(memory, previous);
                DeleteDC(memory);
            }
        }
    }
    EndPaint(m_handle, &paint);
    DeleteObject(region);
}

// Draws the overlap of region and pending area. With (0, 0)-(50, 50) asked for and (40, 40)-(80,
// 80) pending, it draws (40, 40)-(50, 50), and the rest stays pending for a later paint. A null
// m_pending means that nothing is waiting.
void CWidget::DrawPending(HDC target, HRGN region) {
    if (!m_pending)
        return;
    HRGN redraw = CreateRectRgn(0, 0, 0, 0);
    if (CombineRgn(redraw, region, m_pending, RGN_AND) != NULLREGION && target) {
        const int saved = SaveDC(target);
        ClipWidgetDCToRegion(target, redraw);
        DrawTree(target, redraw);
        RestoreDC(target, saved);
    }
    CombineRgn(m_pending, m_pending, redraw, RGN_DIFF);
    DeleteObject(redraw);
    if (IsWidgetRegionEmpty(m_pending))
        DeletePendingRegion();
}

// Runs a change and shows its result before returning, without waiting for a paint message. This
// works only in mode 2 with a visible window; otherwise the change just runs. When the direct
// paint fails, the pending area goes to RedrawWindow and is painted the ordinary way.
void CWidget::PaintChangeNow(const std::function<void()> &change) {
    const bool direct = m_handle && m_bufferMode == 2 && !m_holdInvalidation && IsWindowVisible(m_handle);
    m_holdInvalidation = direct;
    change();
    m_holdInvalidation = false;
    if (direct && !PaintPendingNow() && m_pending && m_handle)
        RedrawWindow(m_handle, nullptr, m_pending, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN);
}

bool CWidget::PaintPendingNow() {
    if (!m_pending)
        return true;
    RECT client;
    GetClientRect(m_handle, &client);
    EnsureOffscreen(Core::C2DSize(client.right, client.bottom));
    // There is no bitmap when the client area is empty or the mode is not 2; m_pending is then
    // kept for the caller.
    if (!m_bitmap)
        return false;
    HDC dc = GetDC(m_handle);
    if (!dc)
        return false;
    HRGN region = CreateRectRgnIndirect(&client);
    CombineRgn(region, region, m_pending, RGN_AND);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, m_bitmap->GetHandle());
    DrawPending(memory, region);
    CopyRegion(dc, memory, region);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(m_handle, dc);
    // The window shows it now: no paint message is to come for it.
    ValidateRgn(m_handle, region);
    DeleteObject(region);
    return true;
}

// Leaves at most one buffer, of the kind the mode asks for and of exactly this size. A buffer that
// still fits is kept, since its picture is reused for areas that are not pending. For an empty
// area none is made.
void CWidget::EnsureOffscreen(const Core::C2DSize &size) {
    const bool hasArea = size.width != 0 && size.height != 0;
    if (m_bufferMode == 1) {
        m_bitmap.reset();
        if (m_offscreen) {
            Core::C2DSize current;
            if (m_offscreen->GetSize(current) != size)
                m_offscreen.reset();
        }
        if (!m_offscreen && hasArea) {
            HDC windowDC = GetDC(m_handle);
            std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(Graphics::CreateAdaptedSurface(windowDC));
            m_offscreen = std::make_unique<Graphics::CDDBOffscreen>(size, surface.get());
            // The surface only wraps the window's context to serve as a model for the off-screen,
            // so it is detached and destroyed before that context is released.
            if (surface)
                surface->Detach();
            surface.reset();
            ReleaseDC(m_handle, windowDC);
        }
    } else if (m_bufferMode == 2) {
        m_offscreen.reset();
        if (m_bitmap) {
            Core::C2DSize current;
            if (m_bitmap->GetSize(current) != size)
                m_bitmap.reset();
        }
        // 32 bits, not 24: cairo draws straight into the section's pixels, where at 24 bits it
        // had to copy the window's area out and back for every paint.
        if (!m_bitmap && hasArea)
            m_bitmap = std::make_unique<Graphics::CDIBBitmap>(size, 32);
    } else {
        DeleteOffscreens();
        DeletePendingRegion();
    }
}

void CWidget::DeleteOffscreens() {
    m_bitmap.reset();
    m_offscreen.reset();
}

void CWidget::DeletePendingRegion() {
    if (m_pending)
        DeleteObject(m_pending);
    // Null lets the next InvalidateWindow start a fresh region and keeps a second call from
    // deleting the handle twice.
    m_pending = nullptr;
}

void CWidget::DrawTree(HDC dc, HRGN region) {
    HWND parentWindow = IsChild() ? GetParent(m_handle) : nullptr;
    IWidget *parent = parentWindow && IsTransparent() ? GetWidgetOfWindow(parentWindow) : nullptr;
    if (parent) {
        const int saved = SaveDC(dc);
        const Core::C2DPoint position = GetPosition();
        POINT origin;
        // Aligns the parent's coordinates with the widget's: for a widget at (30, 20) the origin
        // moves by (-30, -20), so the parent's point (30, 20) falls on the widget's (0, 0). The
        // region moves the opposite way, into the parent's coordinates.
        OffsetViewportOrgEx(dc, -position.x, -position.y, &origin);
        HRGN inParent = CopyWidgetRegion(region);
        OffsetRgn(inParent, position.x, position.y);
        // A transparent parent in turn draws its own parent first, so the recursion climbs to the
        // first opaque one.
        if (auto *nativeParent = dynamic_cast<CWidget *>(parent))
            nativeParent->DrawTree(dc, inParent);
        else if (auto *baseParent = dynamic_cast<CWidgetBase *>(parent))
            baseParent->GetDrawer().Draw(dc);
        // Siblings above this widget are left out, as they are not part of what shows through it.
        for (HWND siblingWindow : ChildWindowsFromBottom(parentWindow, m_handle)) {
            IWidget *sibling = GetWidgetOfWindow(siblingWindow);
            if (!sibling || !sibling->IsVisible())
                continue;
            const Core::C2DPoint siblingPosition = sibling->GetPosition();
            HRGN part = WidgetRegionOnChild(inParent, siblingPosition, WidgetSizeOf(*sibling));
            if (!part)
                continue;
            const int siblingSaved = SaveDC(dc);
            POINT siblingOrigin;
            OffsetViewportOrgEx(dc, siblingPosition.x, siblingPosition.y, &siblingOrigin);
            DrawWidgetUnder(*sibling, dc, part);
            SetViewportOrgEx(dc, siblingOrigin.x, siblingOrigin.y, nullptr);
            RestoreDC(dc, siblingSaved);
            DeleteObject(part);
        }
        DeleteObject(inParent);
        SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        RestoreDC(dc, saved);
    }
    GetDrawer().Draw(dc);
}

// Works downwards only: the widget, then its visible children from the bottom up, each limited to
// its part of the region. Calling DrawTree here instead would paint a transparent widget's parent
// again, over siblings already drawn.
void CWidget::DrawWithChildren(HDC dc, HRGN region) {
    GetDrawer().Draw(dc);
    for (HWND childWindow : ChildWindowsFromBottom(m_handle, nullptr)) {
        IWidget *child = GetWidgetOfWindow(childWindow);
        if (!child || !child->IsVisible())
            continue;
        const Core::C2DPoint position = child->GetPosition();
        HRGN part = WidgetRegionOnChild(region, position, WidgetSizeOf(*child));
        if (!part)
            continue;
        const int saved = SaveDC(dc);
        POINT origin;
        OffsetViewportOrgEx(dc, position.x, position.y, &origin);
        DrawWidgetUnder(*child, dc, part);
        SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        RestoreDC(dc, saved);
        DeleteObject(part);
    }
}

} // namespace Wexel::GUI
