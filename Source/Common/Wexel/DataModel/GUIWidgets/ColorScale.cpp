/*
 * Paints the legend by computing one pixel per band into a strip one pixel thick, then stretching
 * that strip over the whole widget. Draw decides the number of bands and ComputeStrip fills in
 * their colours at each paint, so colour, opacity and configuration changes need no cached result
 * to be cleared. Changes of the configuration arrive through its changed event and ask for a full
 * redraw.
 */
#include "Wexel/DataModel/GUIWidgets/ColorScale.h"

#include "Wexel/DataModel/GUIWidgets/GraphPixels.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include <algorithm>

namespace Wexel::DataModel::GUIWidgets {

CColorScaleGraphics::CColorScaleGraphics(Controls::IParamViewerConfig &config) : m_config(config) {
    m_config.GetChangedEvent().AddListener(m_redraw);
}

CColorScaleGraphics::~CColorScaleGraphics() {
    m_config.GetChangedEvent().RemoveListener(m_redraw);
}

void CColorScaleGraphics::RedrawAll() {
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

void CColorScaleGraphics::SetLowColor(const Graphics::CRGBColor &color) {
    m_gradient.SetLowColor(color.r, color.g, color.b);
    RedrawAll();
}

void CColorScaleGraphics::SetHighColor(const Graphics::CRGBColor &color) {
    m_gradient.SetHighColor(color.r, color.g, color.b);
    RedrawAll();
}

void CColorScaleGraphics::SetVertical(int vertical) {
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    RedrawAll();
}

bool CColorScaleGraphics::SetOpacity(double opacity) {
    m_opacity = opacity;
    return true;
}

void CColorScaleGraphics::ComputeStrip(int count) {
    const Core::C2DSize size = Size();
    Core::C2DSize stripSize;
    m_strip.GetSize(stripSize);
    // The strip is made at least as long as the widget and is replaced only when too short along
    // the current direction, so it can hold more pixels than count; the rest keep old contents.
    // Turning the scale also ends up here, since a strip lying the other way is 1 pixel long in
    // the new direction.
    const int length = std::max(count, m_vertical ? size.height : size.width);
    if (m_vertical ? stripSize.height < length : stripSize.width < length) {
        stripSize = m_vertical ? Core::C2DSize(1, length) : Core::C2DSize(length, 1);
        m_strip.SetSize(stripSize);
    }
    auto *pixels = static_cast<uint32_t *>(m_strip.GetBits());
    if (!pixels)
        return;
    const int alpha = OpacityAlpha(m_opacity);
    const double min = m_config.GetParamInfo().GetMin(), max = m_config.GetParamInfo().GetMax();
    // Needs a count of at least 2, which Draw checks before calling. With 5 bands t takes 0, 0.25,
    // 0.5, 0.75 and 1, so both ends of the axis get a band.
    const double step = 1.0 / (count - 1);
    double t = 0;
    uint8_t rgb[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i, t += step) {
        // The position is turned into a value before it is normalised, which keeps the colour
        // linear in the value on a curved axis. Row 0 is the top of a vertical strip, so t is
        // reversed there to put the start of the axis at the bottom.
        const double fraction = Math::NormalizeInRange(m_config.PositionToValue(m_vertical ? 1 - t : t), min, max);
        m_gradient.GetColorAt(ColorPosition(fraction), rgb);
        pixels[m_vertical ? i * stripSize.width : i] = PremultipliedPixel(rgb, alpha);
    }
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface &surface) {
    const Core::C2DSize size = Size();
    int count = m_vertical ? size.height : size.width;
    const double positions = m_config.GetVisiblePositionsCount();
    // -1 marks a continuous axis, which keeps one band per pixel; otherwise the count is rounded,
    // 4.9 giving 5.
    if (positions != -1)
        count = TruncatePixel(positions + 0.5);
    // No more bands than pixels: a count from a skin must not make a paint endless.
    count = std::min(count, std::max(size.width, size.height) * 4 + 4);
    if (count > 1)
        ComputeStrip(count);
    // Takes in just the pixels computed for this count, not the whole strip. Nearest filtering
    // then keeps the band edges sharp: 5 bands on a width of 200 are 40 pixels each.
    const Core::C2DRectangle source =
        m_vertical ? Core::C2DRectangle(0, 0, 1, count) : Core::C2DRectangle(0, 0, count, 1);
    Core::C2DSize stripSize;
    if (count > 0 && m_strip.GetSize(stripSize).width > 0)
        Graphics::PaintBitmapScaled(surface, m_strip, source, Core::C2DRectangle(Core::C2DPoint(), size),
                                    Graphics::kFilterNearest, 1.0, Graphics::kExtendPad);
}

// The graphics hold a reference to m_config and listen to it, so m_config must stay declared
// before m_graphics: it is then built first and destroyed last.
CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo &info)
    : m_config(info), m_graphics(m_config) {
    SetFocusOnClick(false);
    ConnectGraphics();
}

CGUIColorScaleViewer::~CGUIColorScaleViewer() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
