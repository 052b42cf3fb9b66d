/*
 * Turns the strip index and the frame number into an offset inside the strip's picture. Drawing
 * and hit-testing both use that offset, so the mouse is tested against the frame on show. The
 * frame setter asks for a redraw but checks no range.
 */
#include "Wexel/Graphics/Drawers/MultiFilmStripDrawer.h"

#include <cstdint>

namespace Wexel::Graphics {

CMultiFilmStripDrawer::CMultiFilmStripDrawer() : m_catalog(0) {}

Core::C2DVector CMultiFilmStripDrawer::GetFrameOffset() const {
    // Without frames the offset stays zero, which also keeps the divisions below from dividing by
    // zero.
    if (m_framesCount < 1)
        return Core::C2DVector();
    const Core::C2DSize size = m_catalog.GetImageSize(m_stripIndex);
    // Multiplied first, in 64 bits: a tall strip times a late frame passes 32 bits.
    if (m_vertical)
        return Core::C2DVector(0, static_cast<int32_t>(int64_t(m_frame) * size.height / m_framesCount));
    // Frame 3 of 4 in a strip 200 wide starts at 3 * 200 / 4 = 150.
    return Core::C2DVector(static_cast<int32_t>(int64_t(m_frame) * size.width / m_framesCount), 0);
}

void CMultiFilmStripDrawer::SetStripIndex(int index) {
    if (index == m_stripIndex)
        return;
    const int previous = m_stripIndex;
    m_stripIndex = index;
    // The index is already stored here, so a skipped redraw still leaves later drawings on the new
    // strip.
    if (!m_catalog.IsSameImage(index, previous))
        RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

void CMultiFilmStripDrawer::SetFrame(int frame) {
    if (frame == m_frame)
        return;
    m_frame = frame;
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

void CMultiFilmStripDrawer::FitSizeToStrips() {
    Core::C2DSize largest = m_catalog.GetMaxImageSize();
    // The division drops the remainder: a vertical strip 1000 high with 3 frames gives a height of
    // 333.
    if (m_framesCount > 0) {
        if (m_vertical)
            largest.height /= m_framesCount;
        else
            largest.width /= m_framesCount;
    }
    SetSize(largest);
}

void CMultiFilmStripDrawer::Draw(IDrawSurface &surface) {
    const Core::C2DVector offset = GetFrameOffset();
    const Core::C2DRectangle source(offset.x, offset.y, Size().width, Size().height);
    m_catalog.DrawPart(m_stripIndex, surface, source, Core::C2DPoint(), m_opacity);
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint &point) {
    const Core::C2DVector offset = GetFrameOffset();
    return m_catalog.HitTest(m_stripIndex, Core::C2DPoint(point.x + offset.x, point.y + offset.y), 0.2f,
                             Core::C2DPoint());
}

bool CMultiFilmStripDrawer::SetOpacity(double opacity) {
    m_opacity = opacity;
    return true;
}

} // namespace Wexel::Graphics
