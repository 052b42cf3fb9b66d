#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"
#include "Wexel/Graphics/Drawers/RectangleGraphics.h"
#include "Wexel/GUI/Input/MouseTarget.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

#include <optional>

// The pads that turn where the mouse is over an area into parameter values: the XY pad writes the
// mouse's place into x and y; the zoom selector does the same and lets the user drag a selection
// over a zoomable graph, which its zoom and offset parameters then show whole. The parameters are
// not owned.

namespace Wexel::DataModel::GUIWidgets {

// Writes the mouse's place inside the size source into x (left to right) and y (bottom to top),
// each write one gesture on the parameter; outside the area nothing is written. The place where
// the pointer enters counts as one: the light widgets' router tells it as Enter, not Move.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget {
public:
    CMouseCoordinatesMouseControl(GUI::IMouseTarget *next, Graphics::IConst2DSize &size, Controls::IParamControl &x,
                                  Controls::IParamControl &y);

    void Enter(const GUI::IMouseEvent &event) override;
    void Move(const GUI::IMouseEvent &event) override;
    void Leave(const GUI::IEvent &event) override;

protected:
    void WritePlace(const GUI::IMouseEvent &event);

private:
    Graphics::IConst2DSize &m_size;
    Controls::IParamControl &m_x;
    Controls::IParamControl &m_y;
    std::optional<Core::C2DPoint> m_written;
};

// The XY pad of the skins (XY_PARAM_PAD): invisible, it takes the mouse over its whole rectangle.
class CGUIParamMouseCoordinates : public GUI::CLightWidget {
public:
    CGUIParamMouseCoordinates(Objects::ICaptureParam &x, Objects::ICaptureParam &y);
    ~CGUIParamMouseCoordinates() override;

    Controls::CParamControl &GetXControl() { return m_x; }
    Controls::CParamControl &GetYControl() { return m_y; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_mouse; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Graphics::C2DEmptyGraphics m_graphics;
    CMouseCoordinatesMouseControl m_mouse;
};

// The zoom selector's drawing: the selection's one-pixel outline where the selection is.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase {
public:
    CGUIXYZoomSelectorGraphics();
    ~CGUIXYZoomSelectorGraphics() override;

    // Repaints where the selection was and where it is; an equal selection does nothing.
    void SetSelection(const Core::C2DRectangle &selection);
    Core::C2DRectangle GetSelection() const;
    Graphics::C2DRectangleGraphics &GetRectangle() { return m_rectangle; }

    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &) override { return true; }
    bool SetOpacity(double opacity) override { return m_rectangle.SetOpacity(opacity); }
    bool IsTransparent() override { return true; }

private:
    void Relay(const Core::C2DRectangle &rectangle);

    Graphics::C2DRectangleGraphics m_rectangle;
    Core::C2DPoint m_position;
    Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle &> m_relay;
};

// The rectangle that covers the pixels from p to q, both included, whichever way the drag went.
Core::C2DRectangle SelectionBetween(const Core::C2DPoint &p, const Core::C2DPoint &q);

class CGUIXYZoomSelector;

// The zoom selector's gestures: a left drag draws the selection and its release zooms the graph on
// it (the zoom and offset parameters, one gesture); a right click, or a left press with the reset
// modifier, resets the zoom and offsets.
class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl {
public:
    CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget *next, CGUIXYZoomSelector &selector);

    void SetResetModifierKey(int modifier) { m_resetModifier = modifier; }
    int GetResetModifierKey() const { return m_resetModifier; }

    void LeftDown(const GUI::IMouseEvent &event) override;
    void LeftUp(const GUI::IMouseEvent &event) override;
    void RightDown(const GUI::IMouseEvent &event) override;
    void RightUp(const GUI::IMouseEvent &event) override;
    void Drag(const GUI::IMouseEvent &event) override;

private:
    void CaptureZoom();
    void ReleaseZoom();
    void Zoom(const Core::C2DPoint &release);

    CGUIXYZoomSelector &m_selector;
    Core::C2DPoint m_start;
    bool m_dragging = false;
    int m_resetModifier;
};

// The zoom selector of the skins (XY_ZOOM_SELECT_PAD).
class CGUIXYZoomSelector : public GUI::CLightWidget {
public:
    // In the order x, y, x zoom, x offset, y zoom, y offset.
    CGUIXYZoomSelector(Objects::ICaptureParam &x, Objects::ICaptureParam &y, Objects::ICaptureParam &xZoom,
                       Objects::ICaptureParam &xOffset, Objects::ICaptureParam &yZoom, Objects::ICaptureParam &yOffset);
    ~CGUIXYZoomSelector() override;

    Controls::CParamControl &GetXControl() { return m_x; }
    Controls::CParamControl &GetYControl() { return m_y; }
    Controls::CParamControl &GetXZoomControl() { return m_xZoom; }
    Controls::CParamControl &GetYZoomControl() { return m_yZoom; }
    Controls::CParamControl &GetXOffsetControl() { return m_xOffset; }
    Controls::CParamControl &GetYOffsetControl() { return m_yOffset; }
    CGUIXYZoomSelectorGraphics &GetSelectorGraphics() { return m_graphics; }
    CGUIXYZoomSelectorMouseControl &GetMouseControl() { return m_mouse; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_mouse; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_xZoom;
    Controls::CParamControl m_yZoom;
    Controls::CParamControl m_xOffset;
    Controls::CParamControl m_yOffset;
    CGUIXYZoomSelectorGraphics m_graphics;
    CGUIXYZoomSelectorMouseControl m_mouse;
};

} // namespace Wexel::DataModel::GUIWidgets
