#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Serialization/DataStream.h"

#include <cstdint>

namespace Wexel::Math {

// The time ring shared by the swept values and the swept curves. The owner keeps the sample values
// in a buffer parallel to the sample times held here; both have a power of two of slots, a slot
// being an index AND mask. The valid samples are the indices currentIndex - pointsCount + 1 up to
// currentIndex, oldest first, and their times strictly increase.
class CSweptHistory {
public:
    typedef Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CDoubles;

    // The number of slots for a wanted capacity: n itself when it is a power of two of at least 2,
    // otherwise the next power of two above n (0 gives 1). Capacities above 2^30 are taken as 2^30.
    static int RingSize(std::uint32_t n);

    // The span of time the owner wants the history to cover; stored, never used here.
    void SetDuration(double duration) { m_duration = duration; }
    double GetDuration() const { return m_duration; }

    // Shifts every time slot, valid or not, so that the newest sample's time becomes t.
    void SetCurrentTime(double t);

    int GetSlotCount() const { return m_times.GetCount(); }
    int GetCurrentIndex() const { return m_currentIndex; }
    int GetMask() const { return m_mask; }
    int GetPointsCount() const { return m_pointsCount; }
    // Samples per time unit over the valid history.
    double GetPointsPerSecond() const { return m_pointsPerSecond; }

protected:
    CSweptHistory() = default;
    ~CSweptHistory() = default;

    // Sizes the time ring to RingSize(n) slots and forgets the history; returns the slot count.
    int Resize(std::uint32_t n);
    // Releases the time ring: no sample can be added until the next Resize.
    void Release();
    // Releases the time ring after a stored history was rejected.
    void Drop();

    // Takes the time of a new sample and returns the slot that receives its value, overwriting the
    // oldest sample when the ring is full; -1 refuses the sample (a time not after the newest one,
    // or a ring never sized).
    int Advance(double time);

    // The history x time units from the newest sample: valueAt(slot) gives the value of a slot,
    // defaultValue() the value where the history holds nothing. Between two samples the value is
    // interpolated linearly in time, the newer slot being read first.
    template <class FValueAt, class FDefault>
    double Read(double x, const FValueAt &valueAt, const FDefault &defaultValue) const;

    // The stored form: "times" is written after the owner's "values", the state after "times".
    bool WriteTimes(Serialization::IWriteDataStream &stream) const;
    bool WriteState(Serialization::IWriteDataStream &stream) const;
    // A missing "times" keeps the ring as it is.
    bool ReadTimes(const Serialization::IReadDataStream &stream);
    void EmptyTimes() { m_times.SetSize(0, true); }
    // Reads the newest index, the mask, the sample count, the duration and the rate; on a full
    // stream one that cannot be read becomes 0. True when all five were read.
    bool ReadState(const Serialization::IReadDataStream &stream);
    // Whether a history read from a stream may be kept beside a value buffer of valuesCount slots:
    // both buffers hold mask + 1 slots, a power of two of at least 2, and the newest index and the
    // sample count lie within them.
    bool IsConsistent(int valuesCount) const;

    // A vector of doubles as the child key: "<item>Count", then one double "<item><index>" each.
    static bool WriteDoubles(Serialization::IWriteDataStream &stream, const char *key, const CDoubles &values,
                             const char *itemName);
    // Reads a vector written by WriteDoubles. The stored count resizes it, but grows it only when
    // every item beyond the current size is stored: a negative count or a missing new item fails the
    // read and changes nothing. Without a count a differential stream updates the current slots and
    // the read fails, and a full stream changes nothing.
    static bool ReadDoubles(const Serialization::IReadDataStream &stream, const char *key, CDoubles &values,
                            const char *itemName);

private:
    // The segment [i, i + 1] whose times enclose target = newest time + x (x < 0), found from the
    // measured rate and two short walks; currentIndex - pointsCount when target lies before the
    // oldest sample. Needs pointsCount >= 2.
    int FindSegment(double target, double x) const;

    CDoubles m_times;
    int m_currentIndex = -1;
    int m_mask = 0;
    int m_pointsCount = 0;
    double m_duration = 0.0;
    double m_pointsPerSecond = 0.0;
};

template <class FValueAt, class FDefault>
double CSweptHistory::Read(double x, const FValueAt &valueAt, const FDefault &defaultValue) const {
    if (m_pointsCount <= 0 || m_times.GetCount() == 0)
        return defaultValue();
    const int c = m_currentIndex;
    if (x >= 0.0)
        return valueAt(c & m_mask);
    if (m_pointsCount == 1)
        return defaultValue();
    const double target = m_times[c & m_mask] + x;
    const int i = FindSegment(target, x);
    if (i <= c - m_pointsCount)
        return defaultValue();
    const double t0 = m_times[i & m_mask];
    const double t1 = m_times[(i + 1) & m_mask];
    const double b = valueAt((i + 1) & m_mask);
    const double a = valueAt(i & m_mask);
    return (target - t0) / (t1 - t0) * (b - a) + a;
}

} // namespace Wexel::Math
