#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <cstdint>

namespace Wexel::Math::SweptHistory {

// The ring-buffer arithmetic shared by the swept values and the swept curves: a buffer of a power
// of two slots, a slot being an index AND mask, the valid samples being the indices
// currentIndex - pointsCount + 1 up to currentIndex, oldest first.

typedef Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CTimes;

// The number of slots for a wanted capacity: n itself when it is a power of two of at least 2,
// otherwise the next power of two above n (0 gives 1). Capacities above 2^30 are taken as 2^30.
int RingSize(std::uint32_t n);

// True when a stored ring is one the reader may keep: both buffers hold mask + 1 slots, a power of
// two of at least 2, and the newest index and the sample count lie within the buffer.
bool IsConsistent(int valuesCount, int timesCount, int mask, int currentIndex, int pointsCount);

// The index i of the segment [i, i + 1] whose times enclose newest time + x (x < 0), found from
// the measured rate and two short walks; lo = currentIndex - pointsCount when the moment lies
// before the oldest sample. Needs pointsCount >= 2.
int FindSegment(const double *times, int mask, int currentIndex, int pointsCount, double pointsPerSecond, double target,
                double x);

// The samples per time unit over the valid history (pointsCount >= 2).
double MeasureRate(const double *times, int mask, int currentIndex, int pointsCount);

// Writes a vector of doubles as "<item>Count" and one double "<item><index>" each.
class CDoublesSerializer : public Serialization::ISerialize {
public:
    CDoublesSerializer(const CTimes &values, const char *itemName) : m_values(values), m_itemName(itemName) {}
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;

private:
    const CTimes &m_values;
    const char *m_itemName;
};

// Reads a vector of doubles: the stored count resizes it (new slots 0), then every item is read
// over the slot it names. Without a count a differential stream updates the current slots and the
// read fails; a full stream changes nothing.
class CDoublesDeSerializer : public Serialization::IDeSerialize {
public:
    CDoublesDeSerializer(CTimes &values, const char *itemName) : m_values(values), m_itemName(itemName) {}
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    CTimes &m_values;
    const char *m_itemName;
};

} // namespace Wexel::Math::SweptHistory
