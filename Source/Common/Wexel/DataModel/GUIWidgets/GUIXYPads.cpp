/*
 * Turns mouse places into parameter positions. Enter and Move pass through WritePlace, which
 * scales the point to 0..1 on each axis and writes x and y as separate short gestures. The zoom
 * selector adds a drag on top: the press captures the zoom and offset parameters, each Drag
 * redraws the outline, and the release computes new zooms and offsets before letting the captures
 * go. Every capture of these four needs its matching release, so the press and release handlers
 * have to stay paired.
 */
#include "Wexel/DataModel/GUIWidgets/GUIXYPads.h"

#include "Wexel/GUI/Events/Event.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include <algorithm>
#include <cstdlib>

namespace Wexel::DataModel::GUIWidgets {

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget *next, Graphics::IConst2DSize &size,
                                                             Controls::IParamControl &x, Controls::IParamControl &y)
    : CMouseTarget(next), m_size(size), m_x(x), m_y(y) {}

void CMouseCoordinatesMouseControl::Enter(const GUI::IMouseEvent &event) {
    WritePlace(event);
    CMouseTarget::Enter(event);
}

void CMouseCoordinatesMouseControl::Move(const GUI::IMouseEvent &event) {
    WritePlace(event);
    CMouseTarget::Move(event);
}

void CMouseCoordinatesMouseControl::Leave(const GUI::IEvent &event) {
    // Forgetting the place lets the pointer come back at the very same pixel and still write it.
    m_written.reset();
    CMouseTarget::Leave(event);
}

void CMouseCoordinatesMouseControl::WritePlace(const GUI::IMouseEvent &event) {
    Core::C2DSize size;
    m_size.GetSize(size);
    const Core::C2DPoint point = event.GetPosition();
    // A window entered over the pad tells the same place as Enter and as Move.
    if (m_written == point)
        return;
    // Remembered before the bounds test, so a point outside also replaces the last one and a
    // return to the earlier pixel is written again.
    m_written = point;
    if (point.x >= 0 && point.x < size.width && point.y >= 0 && point.y < size.height) {
        // Dividing by width - 1 makes the last pixel reach exactly 1: in a width of 101, x = 50
        // gives 0.5 and x = 100 gives 1. A width of 1 would divide by zero, so that axis is
        // skipped.
        if (size.width > 1) {
            m_x.Capture();
            m_x.SetNormalizedPosition(double(point.x) / (size.width - 1));
            m_x.Release();
        }
        if (size.height > 1) {
            m_y.Capture();
            // Pixels count downwards but the value grows upwards: in a height of 101, y = 0 gives
            // 1 and y = 100 gives 0.
            m_y.SetNormalizedPosition(double(size.height - point.y - 1) / (size.height - 1));
            m_y.Release();
        }
    }
}

CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(Objects::ICaptureParam &x, Objects::ICaptureParam &y)
    : m_x(x), m_y(y), m_graphics(true), m_mouse(&CLightWidget::GetMouseHandler(), m_graphics, m_x, m_y) {
    ConnectGraphics();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates() {
    DisconnectGraphics();
}

// The + 1 counts both end pixels: from (5, 8) to (2, 8) the result is x 2, y 8, width 4, height 1,
// so a click without movement still covers one pixel.
Core::C2DRectangle SelectionBetween(const Core::C2DPoint &p, const Core::C2DPoint &q) {
    return Core::C2DRectangle(std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x) + 1, std::abs(q.y - p.y) + 1);
}

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics() : m_relay(this, &CGUIXYZoomSelectorGraphics::Relay) {
    m_rectangle.GetRedrawEventProvider().AddListener(m_relay);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics() {
    m_rectangle.GetRedrawEventProvider().RemoveListener(m_relay);
}

// The outline reports areas in its own coordinates; adding the position turns them into this
// drawing's coordinates, matching the translation in Draw.
void CGUIXYZoomSelectorGraphics::Relay(const Core::C2DRectangle &rectangle) {
    RequestRedraw(
        Core::C2DRectangle(rectangle.x + m_position.x, rectangle.y + m_position.y, rectangle.width, rectangle.height));
}

Core::C2DRectangle CGUIXYZoomSelectorGraphics::GetSelection() const {
    Core::C2DSize size;
    m_rectangle.GetSize(size);
    return Core::C2DRectangle(m_position, size);
}

void CGUIXYZoomSelectorGraphics::SetSelection(const Core::C2DRectangle &selection) {
    const Core::C2DRectangle old = GetSelection();
    if (old.x == selection.x && old.y == selection.y && old.width == selection.width && old.height == selection.height)
        return;
    m_position = Core::C2DPoint(selection.x, selection.y);
    const Core::C2DSize size(selection.width, selection.height);
    m_rectangle.SetSize(size);
    // Both areas are needed: the old one to erase the previous outline, the new one to show the
    // moved one.
    RequestRedraw(old);
    RequestRedraw(selection);
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface &surface) {
    surface.SaveState();
    surface.GetTransform().Translate(m_position.x, m_position.y);
    m_rectangle.Draw(surface);
    surface.RestoreState();
}

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget *next, CGUIXYZoomSelector &selector)
    : CMouseCoordinatesMouseControl(next, selector.GetSelectorGraphics(), selector.GetXControl(),
                                    selector.GetYControl()),
      m_selector(selector), m_resetModifier(GUI::ModifierAlt) {}

void CGUIXYZoomSelectorMouseControl::CaptureZoom() {
    m_selector.GetXZoomControl().Capture();
    m_selector.GetYZoomControl().Capture();
    m_selector.GetXOffsetControl().Capture();
    m_selector.GetYOffsetControl().Capture();
}

void CGUIXYZoomSelectorMouseControl::ReleaseZoom() {
    m_selector.GetXZoomControl().Release();
    m_selector.GetYZoomControl().Release();
    m_selector.GetXOffsetControl().Release();
    m_selector.GetYOffsetControl().Release();
}

// The reset branch captures and releases within the press and leaves m_dragging false, so the
// following LeftUp neither zooms nor releases a second time. The drag branch keeps its captures
// until LeftUp.
void CGUIXYZoomSelectorMouseControl::LeftDown(const GUI::IMouseEvent &event) {
    if (event.IsModifierDown(m_resetModifier)) {
        CaptureZoom();
        for (Controls::CParamControl *control : {&m_selector.GetXZoomControl(), &m_selector.GetYZoomControl(),
                                                 &m_selector.GetXOffsetControl(), &m_selector.GetYOffsetControl()})
            control->ResetToDefault();
        ReleaseZoom();
    } else {
        m_dragging = true;
        m_start = event.GetPosition();
        m_selector.GetSelectorGraphics().SetSelection(SelectionBetween(m_start, m_start));
        CaptureZoom();
    }
    CMouseTarget::LeftDown(event);
}

void CGUIXYZoomSelectorMouseControl::Drag(const GUI::IMouseEvent &event) {
    if (m_dragging)
        m_selector.GetSelectorGraphics().SetSelection(SelectionBetween(m_start, event.GetPosition()));
    WritePlace(event);
    CMouseTarget::Drag(event);
}

// The selection's centre comes to the middle of the graph, zoomed so that the selection fills it.
void CGUIXYZoomSelectorMouseControl::Zoom(const Core::C2DPoint &release) {
    Core::C2DSize size;
    m_selector.GetSelectorGraphics().GetSize(size);
    const double w = size.width, h = size.height;
    if (w <= 1 || h <= 1)
        return;
    const Controls::CParamControl &xAxis = m_selector.GetXControl();
    const Controls::CParamControl &yAxis = m_selector.GetYControl();
    const double zx = xAxis.GetZoom(), ox = xAxis.GetOffset();
    const double zy = yAxis.GetZoom(), oy = yAxis.GetOffset();
    // The release point is held to the pixels that show the parameters' full range.
    Core::C2DPoint point = release;
    // The bounds are the pixels of the full range's two ends at the current view. With w = 101, a
    // zoom of 1 gives 0 to 100; a zoom of 2 at offset 0.5 gives -49 to 150, so the release may lie
    // outside the graph.
    point.x =
        std::min(std::max(int(0.5 - (w - 1) * (zx - 1) * ox), point.x), int((zx - (zx - 1) * ox) * (w - 1) + 0.5));
    point.y = std::min(std::max(int(0.5 - (h - 1) * (1 - oy) * (zy - 1)), point.y),
                       int((zy - (1 - oy) * (zy - 1)) * (h - 1) + 0.5));
    const Core::C2DRectangle selection = SelectionBetween(m_start, point);
    m_selector.GetSelectorGraphics().SetSelection(selection);
    const double cx = selection.x + selection.width / 2.0;
    const double cy = selection.y + selection.height / 2.0;
    // Undoes the current view to find the centre's place in the full range. With w = 101, zoom 2
    // and offset 0.5, cx = 50 gives (0.5 + 0.5) / 2 = 0.5. The y line does the same after flipping
    // the axis.
    const double nx = (cx / (w - 1) + (zx - 1) * ox) / zx;
    const double ny = ((1 - cy / (h - 1)) + (zy - 1) * oy) / zy;
    // A selection one pixel wide keeps the factor at 1, so a plain click moves the centre without
    // multiplying the zoom by the whole width.
    const double fx = selection.width > 1 ? w / selection.width : 1;
    const double fy = selection.height > 1 ? h / selection.height : 1;
    Objects::ICaptureParam &xZoom = m_selector.GetXZoomControl().GetControlledObject();
    Objects::ICaptureParam &yZoom = m_selector.GetYZoomControl().GetControlledObject();
    xZoom.SetValue(zx * fx);
    yZoom.SetValue(zy * fy);
    // A zoom of exactly 1 has no offset: the formula would divide by zero.
    const double zx2 = xZoom.GetValue(), zy2 = yZoom.GetValue();
    // Solves zoom * n - (zoom - 1) * offset = 0.5 for the offset, which puts the centre in the
    // middle. For zoom 4 and n = 0.25 it is (1 - 0.5) / 3, about 0.167.
    if (zx2 != 1)
        m_selector.GetXOffsetControl().GetControlledObject().SetValue((zx2 * nx - 0.5) / (zx2 - 1));
    if (zy2 != 1)
        m_selector.GetYOffsetControl().GetControlledObject().SetValue((zy2 * ny - 0.5) / (zy2 - 1));
}

void CGUIXYZoomSelectorMouseControl::LeftUp(const GUI::IMouseEvent &event) {
    if (m_dragging) {
        m_dragging = false;
        Zoom(event.GetPosition());
        ReleaseZoom();
        // An empty selection at the release point replaces the outline once the drag is over.
        m_selector.GetSelectorGraphics().SetSelection(Core::C2DRectangle(event.GetPosition(), Core::C2DSize(0, 0)));
    }
    CMouseTarget::LeftUp(event);
}

void CGUIXYZoomSelectorMouseControl::RightDown(const GUI::IMouseEvent &) {
    CaptureZoom();
}

void CGUIXYZoomSelectorMouseControl::RightUp(const GUI::IMouseEvent &) {
    for (Controls::CParamControl *control : {&m_selector.GetXZoomControl(), &m_selector.GetYZoomControl(),
                                             &m_selector.GetXOffsetControl(), &m_selector.GetYOffsetControl()})
        control->ResetToDefault();
    ReleaseZoom();
}

// The mouse control must stay the last member: its constructor already asks this half-built object
// for the graphics and the x and y controls.
CGUIXYZoomSelector::CGUIXYZoomSelector(Objects::ICaptureParam &x, Objects::ICaptureParam &y,
                                       Objects::ICaptureParam &xZoom, Objects::ICaptureParam &xOffset,
                                       Objects::ICaptureParam &yZoom, Objects::ICaptureParam &yOffset)
    : m_x(x), m_y(y), m_xZoom(xZoom), m_yZoom(yZoom), m_xOffset(xOffset), m_yOffset(yOffset),
      m_mouse(&CLightWidget::GetMouseHandler(), *this) {
    ConnectGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
