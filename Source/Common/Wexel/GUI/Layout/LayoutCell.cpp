/*
 * Implements the size limits, the layout requests and the change notifications that leaf and group
 * cells share. Setters store a value and mark the cell dirty; RequestLayout then recomputes the
 * size through UpdateSize and either hands the work to the parent or places the cell where it
 * already is. Position and size listeners are held back during that pass, so they hear of its net
 * result only.
 */
#include "Wexel/GUI/Layout/LayoutCell.h"

#include "Wexel/GUI/Layout/BaseGroupLayoutCell.h"
#include "Wexel/GUI/Layout/LayoutOptions.h"

#include <algorithm>

namespace Wexel::Layout {

CLayoutCell::CLayoutCell() {
    m_dirty.SetDirty();
}

// A fixed side ignores the wanted value but is still limited: with a fixed width of 300 and a
// maximum of 200 the width becomes 200. With a maximum of 100 and a minimum of 150, a wanted 200
// goes to 100 and then to 150, as the minimum is applied last.
void CLayoutCell::SetSize(const Core::C2DSize &size) {
    Core::C2DSize result = size;
    if (m_fixedWidth)
        result.width = m_size.width;
    if (m_fixedHeight)
        result.height = m_size.height;
    if (m_maxSize.width >= 0)
        result.width = std::min(result.width, m_maxSize.width);
    if (m_maxSize.height >= 0)
        result.height = std::min(result.height, m_maxSize.height);
    if (m_minSize.width >= 0)
        result.width = std::max(result.width, m_minSize.width);
    if (m_minSize.height >= 0)
        result.height = std::max(result.height, m_minSize.height);
    if (result == m_size)
        return;
    m_size = result;
    m_dirty.SetDirty();
    m_sizeChanged.Notify();
}

void CLayoutCell::Update() {
    Layout(m_origin);
}

void CLayoutCell::Layout(const Core::C2DPoint &origin) {
    UpdateSize();
    Place(origin, Core::C2DPoint(0, 0));
}

void CLayoutCell::SetParent(IGroupLayoutCell *parent, ILayoutOptions *options) {
    m_parent = parent;
    m_options = options;
}

void CLayoutCell::RemoveFromParent() {
    if (!m_parent)
        return;
    // Cleared before the call because the parent owns the options and may drop them while removing
    // the cell.
    m_options = nullptr;
    m_parent->RemoveCell(this, false);
    m_parent = nullptr;
}

void CLayoutCell::SetDisplay(bool display) {
    if (display == m_display)
        return;
    m_display = display;
    // Stays set while automatic layout is off, so the first pass that does run still tells the
    // parent.
    m_displayChanged = true;
    RequestLayout();
}

bool CLayoutCell::IsDisplayed() const {
    if (!m_display)
        return false;
    return m_parent ? m_parent->IsDisplayed() : true;
}

void CLayoutCell::SetAutoLayout(bool autoLayout) {
    m_autoLayout = autoLayout;
    if (autoLayout && m_dirty.IsDirty())
        RequestLayout();
}

void CLayoutCell::RequestLayout() {
    m_dirty.SetDirty();
    if (!m_autoLayout)
        return;
    // Remembers the earlier state, so a caller that had already switched notifications off finds
    // them still off afterwards.
    const bool notificationsWereOn = EnableNotifications(false);
    const Core::C2DSize previousSize = m_size;
    UpdateSize();
    // A child sized by a fraction of its parent keeps that size: the parent sets it again.
    if (m_options && m_options->GetFlex() == 0.0f) {
        // Only the sides with a fraction go back to the earlier size; a negative fraction means
        // the side has none.
        Core::C2DSize kept = m_size;
        bool keep = false;
        if (m_options->GetWidthFraction() >= 0.0f) {
            kept.width = previousSize.width;
            keep = true;
        }
        if (m_options->GetHeightFraction() >= 0.0f) {
            kept.height = previousSize.height;
            keep = true;
        }
        if (keep)
            SetSize(kept);
    }
    bool parentLaysOut;
    // A display change concerns the parent even when the size is the same or the cell is now
    // hidden; otherwise a hidden cell's size change stays local.
    if (m_displayChanged)
        parentLaysOut = m_parent != nullptr;
    else
        parentLaysOut = m_size != previousSize && m_parent && m_display;
    if (parentLaysOut)
        m_parent->RequestLayout();
    else
        Place(m_origin, m_position);
    m_displayChanged = false;
    if (notificationsWereOn)
        EnableNotifications(true);
}

bool CLayoutCell::EnableNotifications(bool enable) {
    if (enable == m_notificationsEnabled)
        return enable;
    m_notificationsEnabled = enable;
    m_sizeChanged.EnableNotifications(enable);
    m_positionChanged.EnableNotifications(enable);
    if (!enable) {
        // The baseline for switching on again: a width going 100, 120, 100 in between notifies
        // nobody.
        m_savedPosition = m_position;
        m_savedSize = m_size;
    } else {
        if (m_size != m_savedSize)
            m_sizeChanged.Notify();
        if (m_position != m_savedPosition)
            m_positionChanged.Notify();
    }
    return !enable;
}

void CLayoutCell::SetFixedSize(const Core::C2DSize &size) {
    m_fixedWidth = true;
    m_fixedHeight = true;
    if (size == m_size)
        return;
    m_size = size;
    OnFixedSizeChanged();
}

void CLayoutCell::SetHeight(const Core::C2DSize &size) {
    m_fixedHeight = true;
    if (size.height == m_size.height)
        return;
    m_size.height = size.height;
    OnFixedSizeChanged();
}

void CLayoutCell::SetWidth(const Core::C2DSize &size) {
    m_fixedWidth = true;
    if (size.width == m_size.width)
        return;
    m_size.width = size.width;
    OnFixedSizeChanged();
}

void CLayoutCell::SetMaxSize(const Core::C2DSize &size) {
    if (size == m_maxSize)
        return;
    m_maxSize = size;
    RequestLayout();
}

void CLayoutCell::SetMinSize(const Core::C2DSize &size) {
    if (size == m_minSize)
        return;
    m_minSize = size;
    RequestLayout();
}

void CLayoutCell::SetOffset(const Core::C2DVector &offset) {
    if (offset == m_offset)
        return;
    m_offset = offset;
    Place(m_origin, m_position);
}

// Goes straight to the parent because m_size already holds the new value: this cell's own
// RequestLayout would take it as the previous size and could see no change to pass up.
void CLayoutCell::OnFixedSizeChanged() {
    m_dirty.SetDirty();
    m_sizeChanged.Notify();
    if (!m_autoLayout)
        return;
    if (m_parent)
        m_parent->RequestLayout();
    else
        Place(m_origin, m_position);
}

void CLayoutCell::StorePosition(const Core::C2DPoint &position) {
    if (position == m_position)
        return;
    m_position = position;
    m_positionChanged.Notify();
}

} // namespace Wexel::Layout
