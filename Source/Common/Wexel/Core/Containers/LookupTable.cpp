/*
 * Fills the node buffer of a lookup table, either by sampling a function or from given values, and
 * maintains the factor that turns x into a node position. The buffer holds leading guards, nodes
 * and trailing guards in that order, as the interpolator dictates. Changing the count or an end of
 * the range does not resample the nodes, so Fill or SetValues has to follow.
 */
#include "Wexel/Core/Containers/LookupTable.h"

namespace Wexel::Core {

template <class T, class TInterpolator>
TLookupTable<T, TInterpolator>::TLookupTable(int count, FillFunction fill, T min, T max)
    : m_count(0), m_data(nullptr), m_min(T(0)), m_max(T(0)), m_factor(T(0)) {
    Resize(count);
    if (fill) {
        Fill(min, max, fill);
        return;
    }
    // SetMin works out a provisional factor against the initial max of 0; SetMax then replaces it
    // unless the ends are equal.
    SetMin(min);
    SetMax(max);
    for (int i = 0; i < m_count + kGuardEntries; ++i)
        m_data[i] = T(0);
}

// m_data must point into this table's own storage, not other's; this relies on m_storage being
// declared before m_data.
template <class T, class TInterpolator>
TLookupTable<T, TInterpolator>::TLookupTable(const TLookupTable &other)
    : m_count(other.m_count), m_storage(other.m_storage), m_data(m_storage.GetData()), m_min(other.m_min),
      m_max(other.m_max), m_factor(other.m_factor) {}

template <class T, class TInterpolator>
TLookupTable<T, TInterpolator> &TLookupTable<T, TInterpolator>::operator=(const TLookupTable &other) {
    if (this != &other) {
        Resize(other.m_count);
        for (int i = 0; i < m_count + kGuardEntries; ++i)
            m_data[i] = other.m_data[i];
        // The factor is copied, not recomputed, because with equal ends it cannot be derived from
        // the range.
        m_min = other.m_min;
        m_max = other.m_max;
        m_factor = other.m_factor;
    }
    return *this;
}

template <class T, class TInterpolator> TLookupTable<T, TInterpolator>::~TLookupTable() = default;

template <class T, class TInterpolator> void TLookupTable<T, TInterpolator>::Resize(int count) {
    m_count = count < 0 ? 0 : count;
    m_storage.SetSize(m_count + kGuardEntries, true);
    // SetSize may have moved the buffer, so the cached pointer is fetched again.
    m_data = m_storage.GetData();
}

// Five nodes over [0, 2] give 4 / 2 = 2, so x = 1.5 lands on position 3.
template <class T, class TInterpolator> void TLookupTable<T, TInterpolator>::UpdateFactor() {
    // Equal ends, or ends that do not compare (NaN), keep the previous factor.
    if (m_max < m_min || m_max > m_min)
        m_factor = static_cast<T>(m_count - 1) / (m_max - m_min);
}

template <class T, class TInterpolator> void TLookupTable<T, TInterpolator>::SetCount(int count) {
    Resize(count);
    UpdateFactor();
}

template <class T, class TInterpolator> void TLookupTable<T, TInterpolator>::SetMin(T min) {
    m_min = min;
    UpdateFactor();
}

template <class T, class TInterpolator> void TLookupTable<T, TInterpolator>::SetMax(T max) {
    m_max = max;
    UpdateFactor();
}

template <class T, class TInterpolator> void TLookupTable<T, TInterpolator>::Fill(T min, T max, FillFunction fill) {
    m_min = min;
    m_max = max;
    UpdateFactor();
    // The single node of a one-node table stands at min.
    const T r = m_count > 1 ? T(1) / static_cast<T>(m_count - 1) : T(0);
    T *e = m_data;
    for (int i = 0; i < kLeadingGuards; ++i)
        *e++ = fill(min);
    // With five nodes over [0, 2], r is 0.25 and node 3 samples 0.75 * 2 + 0 = 1.5.
    for (int k = 0; k < m_count; ++k)
        *e++ = fill((static_cast<T>(k) * r) * (max - min) + min);
    for (int i = 0; i < TInterpolator::kTrailingGuards; ++i)
        *e++ = fill(max);
}

// Leaves the range as it is. values needs count entries and must not point into this table, since
// SetCount may free the old buffer. With the spline's guards, 3, 5, 9 is stored as 3, 3, 5, 9, 9,
// 9.
template <class T, class TInterpolator> void TLookupTable<T, TInterpolator>::SetValues(const T *values, int count) {
    SetCount(count);
    if (m_count == 0)
        return;
    T *e = m_data;
    for (int i = 0; i < kLeadingGuards; ++i)
        *e++ = values[0];
    for (int k = 0; k < m_count; ++k)
        *e++ = values[k];
    for (int i = 0; i < TInterpolator::kTrailingGuards; ++i)
        *e++ = values[m_count - 1];
}

template class TLookupTable<float, TNearestInterpolator<float, float>>;
template class TLookupTable<float, TLinearInterpolator<float, float>>;
template class TLookupTable<float, TConstrainedSplineInterpolator<float, float>>;
template class TLookupTable<double, TNearestInterpolator<double, double>>;
template class TLookupTable<double, TLinearInterpolator<double, double>>;
template class TLookupTable<double, TConstrainedSplineInterpolator<double, double>>;

} // namespace Wexel::Core
