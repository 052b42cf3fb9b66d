#pragma once

#include "Wexel/Core/Containers/CircularBuffer.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/FunctionsOperation.h"
#include "Wexel/Math/Functions/LUTFunction.h"

namespace Wexel::Math {

// A sliding-window histogram: counts per bin of the last w values added, kept in constant time
// per value by a ring of the bin indices added, and its curve, the bin table times a scale that
// Normalize sets so that the largest bin reads 1. The distortion core shows the distribution of
// its input and output values with it. A value falls into the nearest bin; values outside the
// table's range count in the end bins.
template <class TTable> class THistogram {
public:
    typedef typename TTable::ValueType ValueType;

    THistogram(int binsCount, ValueType min, ValueType max) : m_bins(binsCount, nullptr, min, max), m_curve(2, 0) {
        PointCurve();
        ClearRing();
    }

    THistogram(const THistogram &) = delete;
    THistogram &operator=(const THistogram &) = delete;

    // Keeps the last `length` values from now on: the ring gets room for them (a power of two)
    // and forgets what it held; the counts stay as they are.
    void SetWindow(int length) {
        if (length < 0)
            length = 0;
        m_ring.SetCount(length);
        ClearRing();
        m_window = length < m_ring.GetCount() ? length : m_ring.GetCount();
    }
    int GetWindow() const { return m_window; }
    int GetRingLength() const { return m_ring.GetCount(); }

    void Add(ValueType value) {
        if (m_window == 0)
            return;
        const TTable &table = m_bins.GetTable();
        const int bin = static_cast<int>(table.GetPosition(value) + ValueType(0.5));
        ValueType *counts = Counts();
        counts[bin] += ValueType(1);
        // The slot the new value takes in a window of w values holds the value that leaves it.
        const int leaving = m_ring[(m_ring.GetWriteIndex() + 1 - m_window) & m_ring.GetMask()];
        if (leaving != -1)
            counts[leaving] -= ValueType(1);
        m_ring.Write(bin);
    }

    // Counts to 0 and the ring emptied.
    void Clear() {
        ValueType *counts = Counts();
        for (int k = 0; k < m_bins.GetTable().GetCount(); ++k)
            counts[k] = ValueType(0);
        ClearRing();
    }

    // The scale that brings the largest count to 1; 0 while every bin is empty.
    void Normalize() {
        const ValueType *counts = Counts();
        ValueType largest = ValueType(0);
        for (int k = 0; k < m_bins.GetTable().GetCount(); ++k)
            largest = counts[k] > largest ? counts[k] : largest;
        m_scale.SetValue(largest > ValueType(0) ? 1.0 / static_cast<double>(largest) : 0.0);
    }

    ValueType GetBinCount(int bin) const { return m_bins.GetTable().GetNodeValue(bin); }
    const TLUTFunction<TTable> &GetBins() const { return m_bins; }
    const CConstantFunction &GetScale() const { return m_scale; }
    // The bin table times the scale, over the table's range.
    const IFunction &GetCurve() const { return m_curve; }

private:
    ValueType *Counts() { return m_bins.GetTable().GetData() + TTable::kLeadingGuards; }
    const ValueType *Counts() const { return m_bins.GetTable().GetData() + TTable::kLeadingGuards; }

    void ClearRing() {
        for (int i = 0; i < m_ring.GetCount(); ++i)
            m_ring[i] = -1;
    }

    void PointCurve() {
        m_curve.SetFunction(0, &m_bins);
        m_curve.SetFunction(1, &m_scale);
    }

    TLUTFunction<TTable> m_bins;
    CConstantFunction m_scale;
    CFunctionsProduct m_curve;
    Core::TCircularBuffer<int> m_ring;
    int m_window = 0;
};

} // namespace Wexel::Math
