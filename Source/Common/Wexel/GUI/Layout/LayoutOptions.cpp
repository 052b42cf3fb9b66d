/*
 * Keeps the layout values of one child and tells the listeners of m_changed when a setter really
 * alters one. The setters pass through StoreLayoutOption, whose result decides whether to notify,
 * so storing an equal value stays silent. The two position setters also record that a position was
 * given at all.
 */
#include "Wexel/GUI/Layout/LayoutOptions.h"

namespace Wexel::Layout {

namespace {

template <class T> bool StoreLayoutOption(T &field, T value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

CLayoutOptions::CLayoutOptions(const CLayoutOptions &other)
    : ILayoutOptions(), m_hAlign(other.m_hAlign), m_vAlign(other.m_vAlign), m_hPosition(other.m_hPosition),
      m_vPosition(other.m_vPosition), m_hPositionSet(other.m_hPositionSet), m_vPositionSet(other.m_vPositionSet),
      m_widthFraction(other.m_widthFraction), m_heightFraction(other.m_heightFraction), m_flex(other.m_flex) {}

void CLayoutOptions::SetVAlign(int align) {
    if (StoreLayoutOption<int32_t>(m_vAlign, align))
        m_changed.Notify();
}

void CLayoutOptions::SetHAlign(int align) {
    if (StoreLayoutOption<int32_t>(m_hAlign, align))
        m_changed.Notify();
}

void CLayoutOptions::SetHPosition(int position) {
    // Read before the flag is raised: a first SetHPosition(0) equals the default 0, so
    // StoreLayoutOption returns false, yet the option went from unset to set and listeners must
    // hear of it.
    const bool wasSet = m_hPositionSet;
    m_hPositionSet = true;
    if (StoreLayoutOption<int32_t>(m_hPosition, position) || !wasSet)
        m_changed.Notify();
}

void CLayoutOptions::SetVPosition(int position) {
    const bool wasSet = m_vPositionSet;
    m_vPositionSet = true;
    if (StoreLayoutOption<int32_t>(m_vPosition, position) || !wasSet)
        m_changed.Notify();
}

void CLayoutOptions::SetWidthFraction(float fraction) {
    if (StoreLayoutOption(m_widthFraction, fraction))
        m_changed.Notify();
}

void CLayoutOptions::SetHeightFraction(float fraction) {
    if (StoreLayoutOption(m_heightFraction, fraction))
        m_changed.Notify();
}

void CLayoutOptions::SetFlex(float flex) {
    // The comparison is written so that NaN fails it and becomes 0 as well.
    if (StoreLayoutOption(m_flex, flex >= 0.0f ? flex : 0.0f))
        m_changed.Notify();
}

} // namespace Wexel::Layout
