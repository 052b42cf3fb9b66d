/*
 * Keeps the sample times of a ring and turns a time offset into a pair of neighbouring samples.
 * Resize gives the ring its slots and must come before the first Advance, which stores a time,
 * hands back the slot for the owner's value and measures the sample rate. FindSegment starts from
 * that rate and corrects its guess by walking. Reading a stored history fills the times and the
 * state separately, so IsConsistent has to pass before the masks and indices are used.
 */
#include "Wexel/Math/Functions/SweptHistory.h"

#include "Wexel/Core/Serialization/ItemNames.h"

#include <cmath>
#include <vector>

namespace Wexel::Math {

namespace {

typedef CSweptHistory::CDoubles CDoubles;

// Holds only a reference and a pointer, so it must not outlive the vector and the item name;
// WriteDoubles and ReadDoubles keep their adapters for a single call.
class CDoublesSerializer : public Serialization::ISerialize {
public:
    CDoublesSerializer(const CDoubles &values, const char *itemName) : m_values(values), m_itemName(itemName) {}

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        const int count = m_values.GetCount();
        bool ok = stream.WriteInt(Serialization::ItemCountName(m_itemName).c_str(), count);
        for (int i = 0; i < count; ++i)
            ok = stream.WriteDouble(Serialization::ItemName(m_itemName, i).c_str(), m_values[i]) && ok;
        return ok;
    }

private:
    const CDoubles &m_values;
    const char *m_itemName;
};

class CDoublesDeSerializer : public Serialization::IDeSerialize {
public:
    CDoublesDeSerializer(CDoubles &values, const char *itemName) : m_values(values), m_itemName(itemName) {}

    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        std::int32_t count = 0;
        const bool countRead = stream.ReadInt(Serialization::ItemCountName(m_itemName).c_str(), &count);
        if (countRead) {
            if (count < 0)
                return false;
            // The slots beyond the current ones are sized by the items the stream actually holds, so
            // that a damaged count cannot make the ring allocate more than the document itself
            // stores: every one of them must be there.
            const int current = m_values.GetCount();
            std::vector<double> added;
            for (int i = current; i < count; ++i) {
                double value = 0.0;
                // New items go to a side vector first, so a missing one ends the read with
                // m_values untouched. With 4 slots and a stored count of 8, items 4 to 7 are read
                // before the resize and items 0 to 3 after it.
                if (!stream.ReadDouble(Serialization::ItemName(m_itemName, i).c_str(), &value))
                    return false;
                added.push_back(value);
            }
            m_values.SetSize(count, true);
            for (int i = current; i < count; ++i)
                m_values[i] = added[static_cast<std::size_t>(i - current)];
            bool ok = true;
            for (int i = 0; i < current && i < count; ++i)
                ok = stream.ReadDouble(Serialization::ItemName(m_itemName, i).c_str(), &m_values[i]) && ok;
            // A differential stream may leave out items, and a slot without one is no failure
            // there.
            return ok || stream.IsDifferential();
        }
        if (!stream.IsDifferential())
            return false;
        for (int i = 0; i < m_values.GetCount(); ++i)
            stream.ReadDouble(Serialization::ItemName(m_itemName, i).c_str(), &m_values[i]);
        return false;
    }

private:
    CDoubles &m_values;
    const char *m_itemName;
};

} // namespace

int CSweptHistory::RingSize(std::uint32_t n) {
    const std::uint32_t largest = 1u << 30;
    if (n >= largest)
        return static_cast<int>(largest);
    if (n >= 2 && (n & (n - 1)) == 0)
        return static_cast<int>(n);
    std::uint32_t size = 1;
    // Since n is below 2^30 here, the doubling stops at 2^30 at the latest and cannot overflow.
    // For example 5 gives 8, and 1 gives 2.
    while (size <= n)
        size <<= 1;
    return static_cast<int>(size);
}

void CSweptHistory::SetCurrentTime(double t) {
    if (m_times.GetCount() == 0)
        return;
    // The same shift for every slot keeps the distances between samples, so the measured rate
    // still holds. Before the first sample the index -1 masks to the last slot, which Resize set
    // to 0.
    const double shift = t - m_times[m_currentIndex & m_mask];
    for (int i = 0; i < m_times.GetCount(); ++i)
        m_times[i] += shift;
}

int CSweptHistory::Resize(std::uint32_t n) {
    m_times.SetSize(0, true);
    const int size = RingSize(n);
    m_times.SetSize(size, true);
    for (int i = 0; i < size; ++i)
        m_times[i] = 0.0;
    m_pointsCount = 0;
    m_mask = size - 1;
    // With -1 there is no newest time to compare with, so the next Advance takes slot 0. The old
    // rate may stay: Read does not use it below two samples, and the second sample measures it
    // anew.
    m_currentIndex = -1;
    return size;
}

void CSweptHistory::Release() {
    m_times.SetSize(0, true);
    m_currentIndex = -1;
    m_mask = 0;
    m_pointsCount = 0;
}

void CSweptHistory::Drop() {
    m_times.SetSize(0, true);
    m_currentIndex = 0;
    m_mask = 0;
    m_pointsCount = 0;
}

int CSweptHistory::Advance(double time) {
    if (m_times.GetCount() == 0)
        return -1;
    // Written as a negated comparison so that a NaN time is refused too once there is a newest
    // sample.
    if (m_currentIndex != -1 && !(time > m_times[m_currentIndex & m_mask]))
        return -1;
    m_currentIndex = (m_currentIndex + 1) & m_mask;
    const int size = m_mask + 1;
    m_pointsCount = m_pointsCount + 1 < size ? m_pointsCount + 1 : size;
    m_times[m_currentIndex] = time;
    if (m_pointsCount > 1) {
        // The index wraps at the mask, so the oldest sample's index can be negative; the mask
        // still finds its slot. With 8 full slots and the newest at 2, it is 2 - 8 + 1 = -5, and
        // -5 & 7 is slot 3.
        const double oldest = m_times[(m_currentIndex - m_pointsCount + 1) & m_mask];
        // Counts intervals, not samples: times 0, 0.5 and 1 give 2 / 1 = 2 per time unit. The
        // divisor is above zero because the times strictly increase.
        m_pointsPerSecond = static_cast<double>(m_pointsCount - 1) / (time - oldest);
    }
    return m_currentIndex;
}

int CSweptHistory::FindSegment(double target, double x) const {
    const int c = m_currentIndex;
    const int lo = c - m_pointsCount;
    // The guess is kept within the valid samples before it becomes an integer.
    const double offset = std::trunc(x * m_pointsPerSecond + 0.5);
    int i;
    // The rate may come from a stored history, so the guess can have any size or be NaN, and
    // converting such a double to int is undefined. The negated test sends NaN to the oldest
    // sample as well.
    if (!(offset >= static_cast<double>(lo + 1 - c)))
        i = lo + 1;
    else if (offset > 0.0)
        i = c;
    else
        i = c + static_cast<int>(offset);
    // Goes up to the first time not below the target, at most to c - 1 so that i + 1 is still a
    // valid sample. The second walk then steps back to the last time not above the target. At 10
    // samples per unit and x = -0.32 the guess is c - 2, and the walk back ends at c - 4, between
    // -0.4 and -0.3.
    while (i < c - 1 && target > m_times[i & m_mask])
        ++i;
    while (i > lo && target < m_times[i & m_mask])
        --i;
    return i;
}

bool CSweptHistory::WriteTimes(Serialization::IWriteDataStream &stream) const {
    return WriteDoubles(stream, "times", m_times, "time");
}

bool CSweptHistory::WriteState(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteInt("currentIndex", m_currentIndex);
    ok = stream.WriteInt("mask", m_mask) && ok;
    ok = stream.WriteInt("pointsCount", m_pointsCount) && ok;
    ok = stream.WriteDouble("duration", m_duration) && ok;
    ok = stream.WriteDouble("pointsPerSecond", m_pointsPerSecond) && ok;
    return ok;
}

bool CSweptHistory::ReadTimes(const Serialization::IReadDataStream &stream) {
    return ReadDoubles(stream, "times", m_times, "time");
}

bool CSweptHistory::ReadState(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    auto readInt = [&](const char *name, int *value) {
        if (stream.ReadInt(name, value))
            return true;
        // A mask set to 0 this way makes IsConsistent refuse the whole history.
        if (!differential)
            *value = 0;
        return false;
    };
    auto readDouble = [&](const char *name, double *value) {
        if (stream.ReadDouble(name, value))
            return true;
        if (!differential)
            *value = 0.0;
        return false;
    };
    bool ok = readInt("currentIndex", &m_currentIndex);
    ok = readInt("mask", &m_mask) && ok;
    ok = readInt("pointsCount", &m_pointsCount) && ok;
    ok = readDouble("duration", &m_duration) && ok;
    ok = readDouble("pointsPerSecond", &m_pointsPerSecond) && ok;
    return ok;
}

bool CSweptHistory::IsConsistent(int valuesCount) const {
    const int size = m_times.GetCount();
    // A size that shares no bit with size - 1 is a power of two: 8 & 7 is 0, while 6 & 5 is 4 and
    // is refused. Any other size would make the mask skip slots.
    if (valuesCount != size || m_mask < 1 || size - 1 != m_mask || (size & m_mask) != 0)
        return false;
    // An index of -1 is accepted because a sized ring without samples has it.
    return m_currentIndex >= -1 && m_currentIndex <= m_mask && m_pointsCount >= 0 && m_pointsCount <= size;
}

bool CSweptHistory::WriteDoubles(Serialization::IWriteDataStream &stream, const char *key, const CDoubles &values,
                                 const char *itemName) {
    return stream.WriteObject(key, CDoublesSerializer(values, itemName));
}

bool CSweptHistory::ReadDoubles(const Serialization::IReadDataStream &stream, const char *key, CDoubles &values,
                                const char *itemName) {
    CDoublesDeSerializer reader(values, itemName);
    return stream.ReadObject(key, reader);
}

} // namespace Wexel::Math
