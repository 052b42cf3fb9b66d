#pragma once

#include "Wexel/Core/Containers/Count.h"
#include "Wexel/Core/Containers/DynamicVector.h"

namespace Wexel::Core {

// Interpolators of lookup tables. Each one fixes how a position between nodes becomes a value and
// how many guard entries surround the nodes in the storage, so that a lookup needs no bounds test:
// the guards repeat the first and the last node value.

// Reads the node nearest to the position.
template <class TValue, class TPosition> struct TNearestInterpolator {
    static constexpr int kLeadingGuards = 0;
    static constexpr int kTrailingGuards = 0;

    // p lies in [0, n - 1]; e points at the first storage entry.
    static TValue Lookup(const TValue *e, TPosition p) { return e[static_cast<int>(p + TPosition(0.5))]; }
};

// Joins neighbouring nodes by straight lines.
template <class TValue, class TPosition> struct TLinearInterpolator {
    static constexpr int kLeadingGuards = 0;
    static constexpr int kTrailingGuards = 1;

    static TValue Lookup(const TValue *e, TPosition p) {
        const int i = static_cast<int>(p);
        const TPosition t = p - static_cast<TPosition>(i);
        return (e[i + 1] - e[i]) * t + e[i];
    }
};

// Joins neighbouring nodes by cubic segments whose end slopes never make the curve overshoot.
template <class TValue, class TPosition> struct TConstrainedSplineInterpolator {
    static constexpr int kLeadingGuards = 1;
    static constexpr int kTrailingGuards = 2;

    static TValue Lookup(const TValue *e, TPosition p) {
        const TPosition q = p + TPosition(1);
        const int i = static_cast<int>(q);
        const TPosition t = q - static_cast<TPosition>(i);
        return Interpolate(e[i - 1], e[i], e[i + 1], e[i + 2], t);
    }

    // The cubic Hermite segment from b (t = 0) to c (t = 1) whose slope at each end is the harmonic
    // mean of the neighbouring differences when they agree in sign, and 0 otherwise.
    static TValue Interpolate(TValue a, TValue b, TValue c, TValue d, TPosition t) {
        const TValue K = TValue(2) / TValue(3);
        const TValue D = c - b;
        const TValue g = (d - c) * D;
        const TValue h = g > TValue(0) ? g * K / (d - b) : TValue(0);
        const TValue l = (b - a) * D;
        const TValue m = l > TValue(0) ? l * K / (c - a) : TValue(0);
        const TValue o = D - ((m + m) + h);
        const TValue r = (((h + h) + m) - D) - o;
        const TValue s = (D - o * TValue(3)) - r;
        return (s * t + (r * t + o * TValue(3)) * (t * t)) + b;
    }
};

// A function of one variable sampled at n equally spaced nodes over [min, max], read back with the
// interpolation of TInterpolator. Lookups clamp x to the range and cost one multiplication, one
// truncation and a few reads. Owners that produce node values themselves write them through
// GetData (node k is at GetData()[k + kLeadingGuards]).
template <class T, class TInterpolator>
class TLookupTable : public virtual Containers::ICount, public virtual Containers::IConstCount {
public:
    typedef T ValueType;
    typedef T (*FillFunction)(T);

    static constexpr int kLeadingGuards = TInterpolator::kLeadingGuards;
    static constexpr int kGuardEntries = TInterpolator::kLeadingGuards + TInterpolator::kTrailingGuards;

    TLookupTable(int count, FillFunction fill, T min, T max);
    TLookupTable(const TLookupTable &other);
    TLookupTable &operator=(const TLookupTable &other);
    ~TLookupTable() override;

    int GetCount() const override { return m_count; }
    void SetCount(int count) override;

    T GetMin() const { return m_min; }
    T GetMax() const { return m_max; }
    T GetFactor() const { return m_factor; }
    void SetMin(T min);
    void SetMax(T max);

    void Fill(T min, T max, FillFunction fill);
    void SetValues(const T *values, int count);

    T GetValue(T x) const { return GetValueAtPosition(GetPosition(x)); }

    // The position of x between the nodes: 0 at min, n - 1 at max.
    T GetPosition(T x) const {
        // A NaN x fails both comparisons and reads min.
        const T c = x > m_max ? m_max : (x > m_min ? x : m_min);
        return (c - m_min) * m_factor;
    }

    // The interpolated value at a position; positions outside [0, n - 1], NaN among them, read the
    // nearest end so that no lookup leaves the storage. A table without nodes reads 0.
    T GetValueAtPosition(T p) const {
        if (m_count <= 0)
            return T(0);
        const T last = static_cast<T>(m_count - 1);
        if (!(p >= T(0)))
            p = T(0);
        else if (p > last)
            p = last;
        return TInterpolator::Lookup(m_data, p);
    }

    // Value of node k, k being clamped to the nodes; 0 for a table without nodes.
    T GetNodeValue(int k) const {
        if (m_count <= 0)
            return T(0);
        if (k < 0)
            k = 0;
        else if (k >= m_count)
            k = m_count - 1;
        return m_data[k + kLeadingGuards];
    }

    T *GetData() { return m_data; }
    const T *GetData() const { return m_data; }

private:
    typedef TDynamicVector<T, CStepGrowthStrategy, TMemoryCopier> Storage;

    void Resize(int count);
    void UpdateFactor();

    int m_count;
    Storage m_storage;
    T *m_data;
    T m_min;
    T m_max;
    T m_factor;
};

extern template class TLookupTable<float, TNearestInterpolator<float, float>>;
extern template class TLookupTable<float, TLinearInterpolator<float, float>>;
extern template class TLookupTable<float, TConstrainedSplineInterpolator<float, float>>;
extern template class TLookupTable<double, TNearestInterpolator<double, double>>;
extern template class TLookupTable<double, TLinearInterpolator<double, double>>;
extern template class TLookupTable<double, TConstrainedSplineInterpolator<double, double>>;

} // namespace Wexel::Core
