/*
 * Draws a bar by copying parts of two pictures side by side, split at a pixel computed from the
 * value. The setters store their setting and request a redraw, and Draw works out the split afresh
 * from the stored fields. FilledLength serves both Draw and the test whether a new value would
 * look different, so the two agree on the rounding.
 */
#include "Wexel/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"

#include <algorithm>

namespace Wexel::DataModel::GUIWidgets {

CMultiBitmapLinearDrawer::CMultiBitmapLinearDrawer() : m_background(0), m_selected(0) {}

template <class T> void CMultiBitmapLinearDrawer::Change(T &field, T value) {
    if (field == value)
        return;
    field = value;
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

void CMultiBitmapLinearDrawer::SetValue(float value) {
    // The value is stored even when nothing is redrawn, so GetValue stays exact. The comparison
    // needs the old value and must come before the assignment.
    if (ShowsAlike(value))
        m_value = value;
    else
        Change(m_value, value);
}

int CMultiBitmapLinearDrawer::FilledLength(float value) const {
    const int length = (m_horizontal ? Size().width : Size().height) - m_marginAfter - m_marginBefore;
    return static_cast<int>(static_cast<float>(length) * value + 0.5f);
}

// The ends show lit only at the value's extremes.
bool CMultiBitmapLinearDrawer::ShowsAlike(float value) const {
    // Equal lengths are not enough: over 100 pixels both 0 and 0.001 fill none, yet the minimum
    // margin changes its picture between them.
    return FilledLength(value) == FilledLength(m_value) && (value == 0.0f) == (m_value == 0.0f) &&
           (value == 1.0f) == (m_value == 1.0f);
}

void CMultiBitmapLinearDrawer::SetImageIndex(int index) {
    Change(m_imageIndex, index);
}

void CMultiBitmapLinearDrawer::SetReversed(bool reversed) {
    Change(m_reversed, reversed);
}

void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal) {
    Change(m_horizontal, horizontal);
}

void CMultiBitmapLinearDrawer::SetMarginBefore(int margin) {
    Change(m_marginBefore, margin);
}

void CMultiBitmapLinearDrawer::SetMarginAfter(int margin) {
    Change(m_marginAfter, margin);
}

Core::C2DSize CMultiBitmapLinearDrawer::GetMaxImageSize() const {
    // Pictures of 20 x 100 and 30 x 80 give 30 x 100, a size that neither has.
    const Core::C2DSize background = m_background.GetMaxImageSize(), selected = m_selected.GetMaxImageSize();
    return Core::C2DSize(std::max(background.width, selected.width), std::max(background.height, selected.height));
}

void CMultiBitmapLinearDrawer::DrawCell(Graphics::CImageCatalog &catalog, Graphics::IDrawSurface &surface,
                                        const Core::C2DRectangle &source, const Core::C2DPoint &position) {
    // A margin of 0 or an empty part of the bar draws nothing.
    if (source.width > 0 && source.height > 0)
        catalog.DrawPart(m_imageIndex, surface, source, position, m_opacity);
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface &surface) {
    // Reversing swaps the pictures, not the geometry: at 0.3 over 100 pixels the background takes
    // the 30 at the minimum end and the selected picture the other 70.
    Graphics::CImageCatalog &fill = m_reversed ? m_background : m_selected;
    Graphics::CImageCatalog &remainder = m_reversed ? m_selected : m_background;
    const int w = Size().width, h = Size().height, before = m_marginBefore, after = m_marginAfter;
    const int length = (m_horizontal ? w : h) - after - before;
    const int filled = FilledLength(m_value);
    const int rest = length - filled;
    // Between the extremes the minimum margin matches the filled part and the maximum margin the
    // rest. At exactly 0 or 1 both margins show the same picture.
    Graphics::CImageCatalog &minimumEnd = m_value == 0.0f ? remainder : fill;
    Graphics::CImageCatalog &maximumEnd = m_value == 1.0f ? fill : remainder;
    if (m_horizontal) {
        DrawCell(minimumEnd, surface, Core::C2DRectangle(0, 0, before, h), Core::C2DPoint(0, 0));
        // The lit picture is aligned on the bar's right end: a picture narrower or wider than the
        // bar shifts its source.
        const int sourceX = before + fill.GetImageSize(m_imageIndex).width - w;
        // With a bar 100 wide, a margin of 5 and a picture 120 wide, the source starts at 5 + 120
        // - 100 = 25.
        DrawCell(fill, surface, Core::C2DRectangle(sourceX, 0, filled, h), Core::C2DPoint(before, 0));
        DrawCell(remainder, surface, Core::C2DRectangle(before + filled, 0, rest, h),
                 Core::C2DPoint(before + filled, 0));
        DrawCell(maximumEnd, surface, Core::C2DRectangle(w - after, 0, after, h), Core::C2DPoint(w - after, 0));
    } else {
        // From top to bottom come the maximum margin, the rest, the filled part and the minimum
        // margin, which add up to the height. With a height of 110, margins of 5 and 30 filled,
        // the rest is 70 and the filled part starts at row 75.
        DrawCell(maximumEnd, surface, Core::C2DRectangle(0, 0, w, after), Core::C2DPoint(0, 0));
        DrawCell(remainder, surface, Core::C2DRectangle(0, after, w, rest), Core::C2DPoint(0, after));
        DrawCell(fill, surface, Core::C2DRectangle(0, after + rest, w, filled), Core::C2DPoint(0, after + rest));
        DrawCell(minimumEnd, surface, Core::C2DRectangle(0, h - before, w, before), Core::C2DPoint(0, h - before));
    }
}

bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint &point) {
    const Core::C2DSize size = m_background.GetImageSize(m_imageIndex);
    const Graphics::CImageCatalog *catalog;
    if (m_horizontal)
        catalog = point.x < static_cast<int>(size.width * m_value + 0.5f) ? &m_selected : &m_background;
    else
        catalog = point.y < static_cast<int>(size.height * m_value + 0.5f) ? &m_background : &m_selected;
    return catalog->HitTest(m_imageIndex, point, 0.2f, Core::C2DPoint());
}

bool CMultiBitmapLinearDrawer::SetOpacity(double opacity) {
    m_opacity = opacity;
    return true;
}

bool CMultiBitmapLinearDrawer::IsTransparent() {
    // One transparent picture is enough, as both can take part in the same bar.
    return m_background.IsTransparent(m_imageIndex) || m_selected.IsTransparent(m_imageIndex);
}

} // namespace Wexel::DataModel::GUIWidgets
