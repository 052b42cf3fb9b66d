/*
 * Draws a widget into a device context with its opacity. An opaque widget, or one whose content
 * applies the opacity itself, draws directly; otherwise it draws into a kept bitmap that is then
 * blended onto the target. Saving and restoring the context around this keeps the added clipping
 * from reaching the caller.
 */
#include "Wexel/GUI/Widgets/WidgetDrawer.h"

#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/AdaptedCairoSurface.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/GUI/Widgets/WidgetBase.h"

#include <windows.h>

namespace Wexel::GUI {

CWidgetDrawer::CWidgetDrawer(CWidgetBase &widget)
    : m_widget(widget), m_opacityCommand(this, &CWidgetDrawer::OnOpacityChanged) {
    m_widget.GetOpacityChangedEvent().AddListener(m_opacityCommand);
}

CWidgetDrawer::~CWidgetDrawer() {
    m_widget.GetOpacityChangedEvent().RemoveListener(m_opacityCommand);
}

void CWidgetDrawer::OnOpacityChanged() {
    if (m_widget.GetOpacity() == 1.0f)
        m_bitmap.reset();
}

bool CWidgetDrawer::Draw(HDC dc) {
    if (!m_widget.IsVisible())
        return false;
    const int saved = SaveDC(dc);
    RECT window;
    GetWindowRect(m_widget.GetHandle(), &window);
    const Core::C2DSize size(window.right - window.left, window.bottom - window.top);
    IntersectClipRect(dc, 0, 0, size.width, size.height);
    // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 0.999 already gives 255 and
    // takes the direct path.
    const int alpha = static_cast<int>(m_widget.GetOpacity() * 255.0 + 0.5);
    if (alpha == 255 || m_widget.SetContentOpacity(m_widget.GetOpacity())) {
        m_widget.DrawTo(dc);
    } else {
        if (m_bitmap) {
            Core::C2DSize bitmapSize;
            m_bitmap->GetSize(bitmapSize);
            if (bitmapSize != size)
                m_bitmap.reset();
        }
        if (!m_bitmap)
            m_bitmap = std::make_unique<Graphics::CDIBBitmap>(size, 32);
        // The bitmap is reused between paints, so the previous picture must go before blending.
        m_bitmap->Clear();
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, m_bitmap->GetHandle());
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn answers in device coordinates, while the bitmap starts at (0, 0): with a
        // viewport origin of (30, 20), a clip edge at (40, 25) moves to (10, 5).
        if (GetClipRgn(dc, clip) == 1) {
            POINT origin;
            GetViewportOrgEx(dc, &origin);
            OffsetRgn(clip, -origin.x, -origin.y);
            SelectClipRgn(memory, clip);
        }
        DeleteObject(clip);
        m_widget.DrawTo(memory);
        // A bitmap must be deselected before its memory context is deleted.
        SelectObject(memory, previous);
        DeleteDC(memory);
        std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(Graphics::CreateAdaptedSurface(dc));
        if (surface) {
            Graphics::PaintBitmapWithAlpha(*surface, *m_bitmap, Core::C2DPoint(), Core::C2DPoint(), size, alpha);
            surface->Detach();
        }
    }
    return RestoreDC(dc, saved) != 0;
}

bool CWidgetDrawer::HitTest(const Core::C2DPoint &point) {
    HWND window = m_widget.GetHandle();
    if (!window)
        return false;
    const LRESULT answer = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    return answer != HTERROR && answer != HTTRANSPARENT && answer != HTNOWHERE;
}

} // namespace Wexel::GUI
