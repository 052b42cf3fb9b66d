/*
 * Plots one curve against another by reading both at evenly spaced arguments and drawing the
 * results as dots or line segments. The viewer owns a binding per curve, and the graphics refer to
 * those two, listening to their zoom and update events from construction to destruction. Each
 * paint samples both bindings afresh into a reused point buffer, then strokes or fills from that
 * buffer.
 */
#include "Wexel/DataModel/GUIWidgets/XYCurvesViewer.h"

#include "Wexel/DataModel/GUIWidgets/GraphPixels.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

namespace Wexel::DataModel::GUIWidgets {

namespace {

// cairo's antialias modes.
constexpr int XYAntialiasNone = 1, XYAntialiasGood = 5;
// No more points than this, whatever a skin asks: a paint must end.
constexpr int MaxXYPositions = 1 << 20;

} // namespace

CXYCurvesGraphics::CXYCurvesGraphics(Controls::ICurveViewer &x, Controls::ICurveViewer &y) : m_x(x), m_y(y) {
    for (Controls::ICurveViewer *viewer : {&m_x, &m_y}) {
        viewer->GetZoomChangedEvent().AddListener(m_forward);
        viewer->GetUpdateEvent().AddListener(m_redraw);
    }
}

// Both bindings still exist here when the viewer owns them: it declares them before m_graphics,
// and members are destroyed in reverse order.
CXYCurvesGraphics::~CXYCurvesGraphics() {
    for (Controls::ICurveViewer *viewer : {&m_x, &m_y}) {
        viewer->GetZoomChangedEvent().RemoveListener(m_forward);
        viewer->GetUpdateEvent().RemoveListener(m_redraw);
    }
}

// Zoom 1 gives 0; zoom 3 at width 200 gives 400.
double CXYCurvesGraphics::GetXExtraPixels() const {
    return (m_x.GetYConfig().GetZoom() - 1) * Size().width;
}

double CXYCurvesGraphics::GetYExtraPixels() const {
    return (m_y.GetYConfig().GetZoom() - 1) * Size().height;
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface &surface) {
    const int count = m_positionsCount < MaxXYPositions ? m_positionsCount : MaxXYPositions;
    // A single position would make the step below divide by zero.
    if (count <= 1)
        return;
    const Core::C2DSize size = Size();
    surface.SaveState();
    Graphics::SetSourceColor(surface, m_color, Opacity());
    surface.GetSettings().SetAntialias(m_antiAlias ? XYAntialiasGood : XYAntialiasNone);
    m_points.resize(static_cast<size_t>(count) * 2);
    const double step = 1.0 / (count - 1);
    double t = 0;
    for (int i = 0; i < count; ++i, t += step) {
        // A position of 0.5 on a side of 101 pixels lands on 50. The y coordinate is subtracted
        // from the last row, so position 0 is at the bottom and 1 at the top.
        m_points[2 * i] = static_cast<float>(FinitePosition(m_x.GetPositionAt(t, false)) * (size.width - 1));
        m_points[2 * i + 1] =
            static_cast<float>((size.height - 1) - FinitePosition(m_y.GetPositionAt(t, false)) * (size.height - 1));
    }
    Graphics::IDrawPath &path = surface.GetPath();
    path.Clear();
    if (m_graphStyle == kCurve) {
        // Each segment is its own stroke.
        for (int i = 1; i < count; ++i) {
            // Drops the previous segment, so that this stroke holds one line only.
            path.Clear();
            path.MoveTo(m_points[2 * i - 2], m_points[2 * i - 1]);
            path.LineTo(m_points[2 * i], m_points[2 * i + 1]);
            surface.StrokePath();
        }
    } else {
        for (int i = 0; i < count; ++i)
            path.Rectangle(m_points[2 * i], m_points[2 * i + 1], 1, 1);
        surface.FillPath();
    }
    surface.RestoreState();
}

CXYCurvesViewer::CXYCurvesViewer(Objects::IConstCaptureCurve &x, Objects::IConstCaptureCurve &y)
    : m_x(x), m_y(y), m_graphics(m_x, m_y) {
    SetFocusOnClick(false);
    ConnectGraphics();
}

CXYCurvesViewer::~CXYCurvesViewer() {
    // Done while m_graphics is still alive; the base destructor runs after it is gone.
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
