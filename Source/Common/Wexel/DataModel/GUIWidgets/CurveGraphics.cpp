#include "Wexel/DataModel/GUIWidgets/CurveGraphics.h"

#include "Wexel/DataModel/Controls/CurveViewer.h"
#include "Wexel/DataModel/GUIWidgets/GraphPixels.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include <algorithm>
#include <cmath>

namespace Wexel::DataModel::GUIWidgets {

namespace {

// cairo's antialias modes.
constexpr int AntialiasNone = 1, AntialiasBest = 6;
// No finer sampling than this many samples per pixel, whatever a skin asks: a paint must end.
constexpr int MaxSamplesPerPixel = 16;

} // namespace

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer &viewer) : m_viewer(viewer) {
    m_viewer.GetZoomChangedEvent().AddListener(m_forward);
    m_viewer.GetUpdateEvent().AddListener(m_redraw);
}

CCurveGraphics::~CCurveGraphics() {
    m_viewer.GetUpdateEvent().RemoveListener(m_redraw);
    m_viewer.GetZoomChangedEvent().RemoveListener(m_forward);
}

double CCurveGraphics::GetXExtraPixels() const {
    return (m_viewer.GetXConfig().GetZoom() - 1) * Size().width;
}

double CCurveGraphics::GetYExtraPixels() const {
    return (m_viewer.GetYConfig().GetZoom() - 1) * Size().height;
}

double CCurveGraphics::ValueAt(double position) const {
    return FinitePosition(m_viewer.GetPositionAt(position, false));
}

void CCurveGraphics::Draw(Graphics::IDrawSurface &surface) {
    const Core::C2DSize size = Size();
    if (size.width < 1 || size.height < 1)
        return;
    const bool vertical = m_viewer.IsVertical();
    const int length = vertical ? size.height : size.width;
    // The samples and their steps along the width and along the height.
    const float baseStep = m_sampleRate == 0 ? 0.0f : 1.0f / m_sampleRate;
    double horizontalStep = baseStep, verticalStep = baseStep;
    int32_t count = TruncatePixel(m_viewer.GetXConfig().GetVisiblePositionsCount());
    const int32_t maxCount = MaxSamplesPerPixel * length + 1;
    if (count == -1) {
        count = TruncatePixel(static_cast<float>(length) * m_sampleRate + 0.5f);
        if (count > maxCount)
            count = maxCount, horizontalStep = verticalStep = 1.0 / MaxSamplesPerPixel;
    } else if (count > 1) {
        count = std::min(count, maxCount);
        horizontalStep = static_cast<double>(size.width - 1) / (count - 1);
        verticalStep = static_cast<double>(size.height - 1) / (count - 1);
    }
    if (!(count > 1 && horizontalStep > 0 && verticalStep > 0))
        return;

    Graphics::SetSourceColor(surface, m_color, Opacity());
    surface.GetSettings().SetLineWidth(m_lineWidth);
    surface.GetSettings().SetAntialias(m_antiAlias ? AntialiasBest : AntialiasNone);
    // Curve space: x along the curve's axis, values upwards, on the pixels' centres.
    Graphics::IDrawTransform &transform = surface.GetTransform();
    if (vertical)
        transform.Rotate(90);
    else
        transform.Translate(0, size.height);
    transform.Scale(1, -1);
    transform.Translate(0.5, 0.5);

    const double extent = vertical ? size.height : size.width, valueExtent = vertical ? size.width : size.height;
    const double step = vertical ? verticalStep : horizontalStep;
    auto valueAt = [&](double u) { return ValueAt(u / (extent - 1)) * (valueExtent - 1); };
    const double origin = FinitePosition(m_viewer.GetYConfig().GetDefaultPosition(false)) * (valueExtent - 1);
    // Only the samples of the repaint, with one step on each side.
    const Graphics::CDrawRectangle clip = surface.GetClipping().GetClipExtents();
    double u = 0;
    int32_t i = 0;
    while (i < count && u < clip.x - step)
        ++i, u += step;
    const double windowEnd = clip.x + clip.width + step;

    Graphics::IDrawPath &path = surface.GetPath();
    path.Clear();
    if (m_graphStyle == kBarGraph) {
        for (const double end = std::min(extent, windowEnd); u < end; u += step) {
            const double value = valueAt(u);
            if (value == origin)
                continue;
            path.Clear();
            path.MoveTo(u, origin);
            path.LineTo(u, value);
            surface.StrokePath();
        }
        return;
    }
    const bool filled = m_graphStyle == kFilled;
    m_samples.clear();
    for (; i < count && u < windowEnd; ++i, u += step)
        m_samples.push_back({u, valueAt(u)});
    // The samples ran out before the end of the axis: the curve goes on to the end.
    if (!m_samples.empty() && u < windowEnd && u - step < extent - 1)
        m_samples.push_back({extent - 1, ValueAt(1.0) * (valueExtent - 1)});
    if (m_samples.empty())
        return;
    if (filled)
        path.MoveTo(m_samples.front()[0], origin);
    AddSimplifiedLine(path, filled);
    if (!filled) {
        surface.StrokePath();
        return;
    }
    path.LineTo(m_samples.back()[0], origin);
    path.Close();
    surface.FillPath();
}

void CCurveGraphics::AddSimplifiedLine(Graphics::IDrawPath &path, bool continued) {
    // The drawing library's strokes slow down by orders of magnitude once the segments get shorter
    // than the line is wide: samples that lie within a small fraction of a pixel of the segment
    // that skips them are left out. A skipped run is bounded, so that the check stays linear.
    constexpr double Tolerance = 0.05;
    constexpr std::size_t MaxRun = 64;
    const std::size_t count = m_samples.size();
    std::size_t anchor = 0;
    auto emit = [&](std::size_t index, bool first) {
        if (first && !continued)
            path.MoveTo(m_samples[index][0], m_samples[index][1]);
        else
            path.LineTo(m_samples[index][0], m_samples[index][1]);
    };
    // Whether every sample strictly between the anchor and the end lies within the tolerance of
    // the segment joining them; values off the finite range are never skipped.
    auto within = [&](std::size_t end) {
        const double x0 = m_samples[anchor][0], y0 = m_samples[anchor][1];
        const double dx = m_samples[end][0] - x0, dy = m_samples[end][1] - y0;
        const double length = std::hypot(dx, dy);
        if (!(length > 0) || !std::isfinite(length))
            return false;
        for (std::size_t k = anchor + 1; k < end; ++k) {
            const double distance = std::fabs(dx * (m_samples[k][1] - y0) - dy * (m_samples[k][0] - x0)) / length;
            if (!(distance <= Tolerance))
                return false;
        }
        return true;
    };
    emit(0, true);
    for (std::size_t end = 2; end < count; ++end) {
        if (end - anchor <= MaxRun && within(end))
            continue;
        anchor = end - 1;
        emit(anchor, false);
    }
    if (count > 1)
        emit(count - 1, false);
}

bool CCurveGraphics::HitTest(const Core::C2DPoint &point) {
    const Core::C2DSize size = Size();
    const double value = ValueAt(static_cast<double>(point.x) / (size.width - 1));
    const int32_t row = TruncatePixel((size.height - 1) * (1 - value) + 0.5);
    if (m_graphStyle != kBarGraph && m_graphStyle != kFilled)
        return row - 2 <= point.y && point.y < row + 2;
    const double origin = FinitePosition(m_viewer.GetYConfig().GetDefaultPosition(false));
    const int32_t originRow = TruncatePixel((size.height - 1) * (1 - origin) + 0.5);
    return point.y < originRow ? point.y >= row : point.y <= row;
}

} // namespace Wexel::DataModel::GUIWidgets
