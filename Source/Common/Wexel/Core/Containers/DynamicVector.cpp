/*
 * Capacity arithmetic behind the vectors' Resize, which reallocates only when the returned
 * capacity differs from the current one.
 */
#include "Wexel/Core/Containers/DynamicVector.h"

namespace Wexel {
namespace Core {

namespace {

int32_t RoundUpToFour(int32_t value) {
    return value == 0 ? 0 : (value - 1) / 4 * 4 + 4;
}

} // namespace

int32_t CExpGrowthStrategy::ComputeCapacity(int32_t count, int32_t capacity) {
    if (count > capacity) {
        const int32_t grown = capacity * 3 / 2;
        return RoundUpToFour(count > grown ? count : grown);
    }
    // With capacity 12, counts 8 to 12 keep the buffer, while count 7 gives 8.
    if (count >= 2 * capacity / 3)
        return capacity;
    return RoundUpToFour(count);
}

int32_t CStepGrowthStrategy::ComputeCapacity(int32_t count, int32_t capacity) const {
    if (count > capacity) {
        const int32_t grown = capacity + m_step;
        return count > grown ? count : grown;
    }
    // With step 4 and capacity 10, count 6 keeps 10 and count 5 shrinks to 5.
    return count < capacity - m_step ? count : capacity;
}

} // namespace Core
} // namespace Wexel
