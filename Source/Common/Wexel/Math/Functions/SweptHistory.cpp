#include "Wexel/Math/Functions/SweptHistory.h"

#include "Wexel/Core/Serialization/ItemNames.h"

#include <cmath>

namespace Wexel::Math::SweptHistory {

int RingSize(std::uint32_t n) {
    const std::uint32_t largest = 1u << 30;
    if (n >= largest)
        return static_cast<int>(largest);
    if (n >= 2 && (n & (n - 1)) == 0)
        return static_cast<int>(n);
    std::uint32_t size = 1;
    while (size <= n)
        size <<= 1;
    return static_cast<int>(size);
}

bool IsConsistent(int valuesCount, int timesCount, int mask, int currentIndex, int pointsCount) {
    const int size = valuesCount;
    if (size != timesCount || mask < 1 || size - 1 != mask || (size & mask) != 0)
        return false;
    return currentIndex >= -1 && currentIndex <= mask && pointsCount >= 0 && pointsCount <= size;
}

int FindSegment(const double *times, int mask, int currentIndex, int pointsCount, double pointsPerSecond, double target,
                double x) {
    const int c = currentIndex;
    const int lo = c - pointsCount;
    // The guess is kept within the valid samples before it becomes an integer.
    const double offset = std::trunc(x * pointsPerSecond + 0.5);
    int i;
    if (!(offset >= static_cast<double>(lo + 1 - c)))
        i = lo + 1;
    else if (offset > 0.0)
        i = c;
    else
        i = c + static_cast<int>(offset);
    while (i < c - 1 && target > times[i & mask])
        ++i;
    while (i > lo && target < times[i & mask])
        --i;
    return i;
}

double MeasureRate(const double *times, int mask, int currentIndex, int pointsCount) {
    const double newest = times[currentIndex & mask];
    const double oldest = times[(currentIndex - pointsCount + 1) & mask];
    return static_cast<double>(pointsCount - 1) / (newest - oldest);
}

bool CDoublesSerializer::SerializeTo(Serialization::IWriteDataStream &stream) const {
    const int count = m_values.GetCount();
    bool ok = stream.WriteInt(Serialization::ItemCountName(m_itemName).c_str(), count);
    for (int i = 0; i < count; ++i)
        ok = stream.WriteDouble(Serialization::ItemName(m_itemName, i).c_str(), m_values[i]) && ok;
    return ok;
}

bool CDoublesDeSerializer::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    std::int32_t count = 0;
    const bool countRead = stream.ReadInt(Serialization::ItemCountName(m_itemName).c_str(), &count);
    if (countRead) {
        if (count < 0)
            return false;
        const int current = m_values.GetCount();
        m_values.SetSize(count, true);
        for (int i = current; i < count; ++i)
            m_values[i] = 0.0;
    } else if (!stream.IsDifferential()) {
        return false;
    }
    bool ok = countRead;
    for (int i = 0; i < m_values.GetCount(); ++i)
        ok = stream.ReadDouble(Serialization::ItemName(m_itemName, i).c_str(), &m_values[i]) && ok;
    return ok || (countRead && stream.IsDifferential());
}

} // namespace Wexel::Math::SweptHistory
