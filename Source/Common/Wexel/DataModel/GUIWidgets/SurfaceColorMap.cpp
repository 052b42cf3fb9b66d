/*
 * Paints a surface as a bitmap with one pixel per sample, stretched over the drawable. Each Draw
 * works out the grid from the visible positions or the sample rate, samples the viewer again when
 * the grid is large enough, and paints. An update of the viewer or a new orientation calls for a
 * redraw.
 */
#include "Wexel/DataModel/GUIWidgets/SurfaceColorMap.h"

#include "Wexel/DataModel/GUIWidgets/GraphPixels.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include <algorithm>
#include <utility>

namespace Wexel::DataModel::GUIWidgets {

namespace {

// No more samples along an axis than this many per pixel, whatever a skin asks.
constexpr int MaxMapSamplesPerPixel = 4;

int32_t SamplesAlong(const Controls::IParamViewerConfig &config, int extent, float rate) {
    const double positions = config.GetVisiblePositionsCount();
    // A count of -1 means that the axis has no positions. Positions are rounded to the nearest
    // whole number, while 100 pixels at a rate of 0.5 give 50 samples; an extent of 100 caps
    // either at 404.
    const int32_t count =
        positions != -1 ? TruncatePixel(positions + 0.5) : TruncatePixel(static_cast<float>(extent) * rate);
    return std::min(count, MaxMapSamplesPerPixel * extent + 4);
}

} // namespace

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer &viewer)
    : CColorMapDrawerBase(viewer.GetXConfig(), viewer.GetYConfig(), viewer.GetZoomChangedEvent()), m_viewer(viewer) {
    m_viewer.GetUpdateEvent().AddListener(m_redraw);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer() {
    m_viewer.GetUpdateEvent().RemoveListener(m_redraw);
}

void CGUISurfaceColorMapDrawer::SetOrientation(int orientation) {
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    RedrawAll();
}

void CGUISurfaceColorMapDrawer::Sample() {
    const int columns = m_samples.width, rows = m_samples.height;
    auto *pixels = static_cast<uint32_t *>(m_bitmap.GetBits());
    if (!pixels)
        return;
    const int alpha = OpacityAlpha(m_opacity);
    // Dividing by one less than the count puts samples on both edges: 5 rows give steps of 0.25,
    // from v = 0 in the last row to v = 1 in row 0. Both counts must be above 1, which Draw
    // checks.
    const double columnStep = 1.0 / (columns - 1), rowStep = 1.0 / (rows - 1);
    uint8_t rgb[3] = {0, 0, 0};
    double u = 0;
    for (int i = 0; i < columns; ++i, u += columnStep) {
        double v = 0;
        for (int j = rows - 1; j >= 0; --j, v += rowStep) {
            const double z =
                m_orientation == 1 ? m_viewer.GetPositionAt(v, u, true) : m_viewer.GetPositionAt(u, v, true);
            m_gradient.GetColorAt(ColorPosition(z), rgb);
            // Rows are addressed with columns as the stride, so the bitmap must be exactly as wide
            // as the grid.
            pixels[j * columns + i] = PremultipliedPixel(rgb, alpha);
        }
    }
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface &surface) {
    const Core::C2DSize size = Size();
    int32_t columns = SamplesAlong(m_viewer.GetXConfig(), size.width, m_sampleRate);
    int32_t rows = SamplesAlong(m_viewer.GetYConfig(), size.height, m_sampleRate);
    // When vertical, the columns follow the surface's y axis and the rows its x axis, as in
    // Sample, so the counts change places.
    if (m_orientation == 1)
        std::swap(columns, rows);
    if (columns > 1 && rows > 1) {
        m_samples = Core::C2DSize(columns, rows);
        Core::C2DSize bitmapSize;
        if (m_bitmap.GetSize(bitmapSize) != m_samples)
            m_bitmap.SetSize(m_samples);
        Sample();
    }
    // With fewer than two samples on an axis the last samples stay.
    Graphics::PaintBitmapScaled(surface, m_bitmap, Core::C2DRectangle(Core::C2DPoint(), m_samples),
                                Core::C2DRectangle(Core::C2DPoint(), size), Graphics::kFilterBilinear, 1.0,
                                Graphics::kExtendPad);
}

// The viewer is declared before the drawer, so it exists when the drawer adds its listener and
// still exists when the drawer's destructor removes it.
CGUISurfaceColorMap::CGUISurfaceColorMap(Objects::IConstCaptureSurface &surface)
    : m_viewer(surface), m_drawer(m_viewer) {
    SetFocusOnClick(false);
    ConnectGraphics();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
