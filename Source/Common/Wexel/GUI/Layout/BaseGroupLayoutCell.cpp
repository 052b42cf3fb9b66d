/*
 * Keeps the settings that groups and tables share and turns them into the cell's size. A setter
 * that changes something requests a layout; UpdateSize then has the derived class compute
 * m_neededSize and takes each dimension from it or from the explicit size. The arithmetic helpers
 * hold results within 32 bits, so extreme sizes saturate instead of overflowing.
 */
#include "Wexel/GUI/Layout/BaseGroupLayoutCell.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Wexel::Layout {

namespace LayoutArithmetic {

namespace {

// Converts a value already without fraction, saturating at the 32-bit limits: a float outside
// them (a huge share from a tiny total flex) has no int value.
int32_t SaturatedInt(float whole) {
    // Not a number fails both range comparisons below and would reach the cast, which is undefined
    // for it.
    if (std::isnan(whole))
        return 0;
    // The bound is 2^31 because a float cannot hold 2147483647 exactly. The lower test is strict,
    // as -2^31 itself is a valid int.
    if (whole >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (whole < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

} // namespace

int32_t RoundHalfAway(float value) {
    // Adding the half toward the value's own sign before truncating gives 2.5 -> 3 and -2.5 -> -3.
    return SaturatedInt(value >= 0.0f ? std::trunc(value + 0.5f) : std::trunc(value - 0.5f));
}

int32_t Truncate(float value) {
    return SaturatedInt(std::trunc(value));
}

int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t AlignOffset(int align, int32_t freeSpace) {
    switch (align) {
    case 1:
        // Free space is negative when the content is larger than the cell, and the block then
        // moves back before the start: -5 gives -2.
        return freeSpace / 2;
    case 2:
        return freeSpace;
    default:
        return 0;
    }
}

} // namespace LayoutArithmetic

CBaseGroupLayoutCell::CBaseGroupLayoutCell(const Core::C2DSize &explicitSize, int hMargin, int vMargin)
    : m_relayout(this, &CBaseGroupLayoutCell::RequestLayout), m_hMargin(hMargin), m_vMargin(vMargin),
      m_explicitSize(explicitSize) {}

void CBaseGroupLayoutCell::SetAutoWidth(bool autoWidth) {
    if (autoWidth == m_autoWidth)
        return;
    m_autoWidth = autoWidth;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetAutoHeight(bool autoHeight) {
    if (autoHeight == m_autoHeight)
        return;
    m_autoHeight = autoHeight;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetAutoSize(bool autoSize) {
    // Both flags are compared and set together, so a change of both costs one layout request.
    if (autoSize == m_autoWidth && autoSize == m_autoHeight)
        return;
    m_autoWidth = autoSize;
    m_autoHeight = autoSize;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetExplicitSize(const Core::C2DSize &size) {
    if (size == m_explicitSize)
        return;
    m_explicitSize = size;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetInternalAlign(const std::pair<int, int> &align) {
    if (align.first == m_internalHAlign && align.second == m_internalVAlign)
        return;
    m_internalHAlign = align.first;
    m_internalVAlign = align.second;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetInternalHAlign(int align) {
    if (align == m_internalHAlign)
        return;
    m_internalHAlign = align;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetInternalVAlign(int align) {
    if (align == m_internalVAlign)
        return;
    m_internalVAlign = align;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetHMargin(int margin) {
    if (margin == m_hMargin)
        return;
    m_hMargin = margin;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetVMargin(int margin) {
    if (margin == m_vMargin)
        return;
    m_vMargin = margin;
    RequestLayout();
}

void CBaseGroupLayoutCell::UpdateSize() {
    // A clean cell keeps the m_neededSize of its last computation and does not visit its children.
    if (!m_dirty.IsDirty())
        return;
    ComputeNeededSize(true);
    Core::C2DSize size = m_neededSize;
    if (!m_autoWidth)
        size.width = m_explicitSize.width;
    if (!m_autoHeight)
        size.height = m_explicitSize.height;
    SetSize(size);
    m_dirty.ClearDirty();
}

void CBaseGroupLayoutCell::GetChildNeededSize(Core::C2DSize &size, const CCellEntry &entry, bool update) {
    if (update)
        entry.cell->UpdateSize();
    entry.cell->GetSize(size);
    // Without update the child's present size counts, even for a child sized by fraction, because
    // the group has already sized it while placing.
    if (!update)
        return;
    const Core::C2DSize minimum = entry.cell->GetMinSize();
    // A fraction is taken from the group's size, which is still being computed here, so the child
    // contributes its minimum: 40 for a minimum of 40, 0 for a negative one. A negative fraction
    // means that none is set.
    if (entry.options.GetWidthFraction() >= 0.0f)
        size.width = minimum.width > 0 ? minimum.width : 0;
    if (entry.options.GetHeightFraction() >= 0.0f)
        size.height = minimum.height > 0 ? minimum.height : 0;
}

} // namespace Wexel::Layout
