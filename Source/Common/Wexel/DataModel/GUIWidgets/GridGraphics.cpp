/*
 * Paints a graph's grid as filled rectangles one pixel thick. Draw takes the line count and the
 * origin of each axis for the current size and hands them to two line routines, which walk away
 * from the origin once in each direction. The vertical lines come first, then the horizontal ones,
 * and the X origin line last, so that it lies over both. Positions run from 0 to 1 along an axis
 * and become pixels only when a line is drawn.
 */
#include "Wexel/DataModel/GUIWidgets/GridGraphics.h"

#include "Wexel/DataModel/GUIWidgets/AxisPositions.h"
#include "Wexel/DataModel/GUIWidgets/GraphPixels.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

namespace Wexel::DataModel::GUIWidgets {

// A changed configuration redraws the grid, while a zoom change is passed on as a change of the
// extra pixels. Both commands belong to the base class, so they exist before this body runs and
// still do in the destructor.
CGridGraphics::CGridGraphics(Controls::IParamViewerConfig &x, Controls::IParamViewerConfig &y) : m_x(x), m_y(y) {
    for (Controls::IParamViewerConfig *config : {&m_x, &m_y}) {
        config->GetChangedEvent().AddListener(m_redraw);
        config->GetZoomChangedEvent().AddListener(m_forward);
    }
}

// The configurations are not owned and must outlive the grid, since their events are used here
// once more.
CGridGraphics::~CGridGraphics() {
    for (Controls::IParamViewerConfig *config : {&m_x, &m_y}) {
        config->GetChangedEvent().RemoveListener(m_redraw);
        config->GetZoomChangedEvent().RemoveListener(m_forward);
    }
}

// A zoom of 1 gives 0; a zoom of 2.5 on a width of 200 gives 300.
double CGridGraphics::GetXExtraPixels() const {
    return (m_x.GetZoom() - 1) * Size().width;
}

double CGridGraphics::GetYExtraPixels() const {
    return (m_y.GetZoom() - 1) * Size().height;
}

void CGridGraphics::SelectColor(Graphics::IDrawSurface &surface, const Graphics::CRGBColor &color) {
    Graphics::SetSourceColor(surface, color, Opacity());
}

void CGridGraphics::Draw(Graphics::IDrawSurface &surface) {
    const Core::C2DSize size = Size();
    // Returns before the state is saved, so that saving and restoring stay paired.
    if (size.width < 1 || size.height < 1)
        return;
    surface.SaveState();
    surface.GetSettings().SetLineWidth(1);
    const double xCount = AxisLinesCount(m_x, size.width), yCount = AxisLinesCount(m_y, size.height);
    const double xOrigin = AxisOrigin(m_x);
    // The line routines divide by the count less one, so a count of 1 must not reach them. The X
    // origin line below needs no step and is drawn for such an axis too.
    if (xCount > 1 && m_showX)
        DrawVerticalLines(surface, xCount, xOrigin);
    if (yCount > 1 && m_showY)
        DrawHorizontalLines(surface, yCount, AxisOrigin(m_y));
    if (xCount > 0 && m_showX) {
        const int32_t x = TruncatePixel(xOrigin * (size.width - 1) + 0.5);
        SelectColor(surface, m_originColor);
        if (x >= 0 && x < size.width)
            Graphics::FillRectangle(surface, Core::C2DRectangle(x, 0, 1, size.height));
    }
    surface.RestoreState();
}

void CGridGraphics::DrawVerticalLines(Graphics::IDrawSurface &surface, double count, double origin) {
    const int width = Size().width, height = Size().height;
    // Five lines lie 1 / 4 = 0.25 apart.
    const double step = 1 / (count - 1);
    auto column = [width](double t) { return TruncatePixel(t * (width - 1) + 0.5); };
    // The distance of a subdivision from its grid line, rounded apart from the line's own column.
    // With a step of 0.25, one subdivision and a width of 101, it is 0.125 x 100 + 0.5 = 13
    // pixels.
    auto subdivision = [&](int i) { return TruncatePixel(i * step / (m_xSubdivCount + 1) * (width - 1) + 0.5); };
    auto line = [&](int32_t x, const Graphics::CRGBColor &color) {
        if (x < 0 || x >= width)
            return;
        SelectColor(surface, color);
        Graphics::FillRectangle(surface, Core::C2DRectangle(x, 0, 1, height));
    };
    for (double direction : {1.0, -1.0}) {
        double t = origin + direction * step * AxisFirstStep(origin, step, direction);
        int32_t x = column(t);
        for (; direction > 0 ? x < width : x >= 0; t += direction * step, x = column(t)) {
            // Subdivisions go on the side facing the origin, and before the grid line, which
            // therefore covers one that falls on its column.
            for (int i = 1; i <= m_xSubdivCount; ++i)
                line(direction > 0 ? x - subdivision(i) : x + subdivision(i), m_subdivColor);
            line(x, m_color);
        }
        // The subdivisions between the last line inside and the first one beyond the edge.
        for (int i = 1; i <= m_xSubdivCount; ++i)
            line(direction > 0 ? x - subdivision(i) : x + subdivision(i), m_subdivColor);
    }
}

void CGridGraphics::DrawHorizontalLines(Graphics::IDrawSurface &surface, double count, double origin) {
    const int width = Size().width, height = Size().height;
    const double step = 1 / (count - 1);
    // Turns the axis over: at a height of 101, position 0 gives row 100 at the bottom and position
    // 1 gives row 0.
    auto row = [height](double t) { return height - TruncatePixel(t * (height - 1) + 0.5) - 1; };
    auto subdivision = [&](int i) { return TruncatePixel(i * step / (m_ySubdivCount + 1) * (height - 1) + 0.5); };
    auto line = [&](int32_t y, const Graphics::CRGBColor &color) {
        if (y < 0 || y >= height)
            return;
        SelectColor(surface, color);
        Graphics::FillRectangle(surface, Core::C2DRectangle(0, y, width, 1));
    };
    line(row(origin), m_originColor);
    // Upwards (towards row 0) first, then downwards.
    for (double direction : {1.0, -1.0}) {
        double t = origin + direction * step * AxisFirstStep(origin, step, direction);
        int32_t y = row(t);
        // Rows shrink as the position grows, so the upward walk ends below row 0 and the downward
        // one at the height.
        for (; direction > 0 ? y >= 0 : y < height; t += direction * step, y = row(t)) {
            for (int i = 1; i <= m_ySubdivCount; ++i)
                line(direction > 0 ? y + subdivision(i) : y - subdivision(i), m_subdivColor);
            line(y, m_color);
        }
        for (int i = 1; i <= m_ySubdivCount; ++i)
            line(direction > 0 ? y + subdivision(i) : y - subdivision(i), m_subdivColor);
    }
}

} // namespace Wexel::DataModel::GUIWidgets
