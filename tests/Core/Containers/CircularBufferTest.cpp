/*
 * Checks a ring buffer whose size is a power of two, so that index & (size - 1) wraps positions,
 * negative ones included, and follows its write index through writes, clearing, copying and
 * resizing.
 */
#include "Wexel/Core/Containers/CircularBuffer.h"

#include <gtest/gtest.h>

namespace CircularBufferTest {

using Wexel::Core::TCircularBuffer;

TEST(CircularBuffer, SizeIsThePowerOfTwoAtOrAboveTheCount) {
    const struct {
        int count, size;
    } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {2206, 4096}, {4096, 4096}, {4097, 8192}};
    for (const auto &c : cases) {
        TCircularBuffer<double> buffer;
        buffer.SetCount(c.count);
        EXPECT_EQ(c.size, buffer.GetCount()) << c.count;
        EXPECT_EQ(c.size - 1, buffer.GetMask()) << c.count;
    }
    EXPECT_EQ(1, TCircularBuffer<int>().GetCount());
}

TEST(CircularBuffer, WritesAdvanceFirstAndWrapThroughTheMask) {
    TCircularBuffer<int> buffer;
    buffer.SetCount(4);
    // Each write advances the index before storing: 1, 2 and 3 land in slots 1 to 3, 4 wraps to
    // slot 0, and 5 and 6 overwrite slots 1 and 2.
    for (int i = 1; i <= 6; ++i)
        buffer.Write(i);
    EXPECT_EQ(2, buffer.GetWriteIndex());
    EXPECT_EQ(6, buffer[buffer.GetWriteIndex()]);
    EXPECT_EQ(5, buffer[(buffer.GetWriteIndex() - 1) & buffer.GetMask()]);
    EXPECT_EQ(3, buffer[(buffer.GetWriteIndex() - 3) & buffer.GetMask()]);

    // Clear(2) puts the write index back to 0 and zeroes two slots counted backwards from there, 0
    // and 3; slot 2 keeps its 6.
    buffer.Clear(2);
    EXPECT_EQ(0, buffer.GetWriteIndex());
    EXPECT_EQ(0, buffer[3]);
    EXPECT_EQ(0, buffer[0]);
    EXPECT_EQ(6, buffer[2]);
    buffer.Clear(buffer.GetCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, buffer[i]);
}

TEST(CircularBuffer, ResizingKeepsTheWriteIndexAndCopiesAreIndependent) {
    TCircularBuffer<double> buffer;
    buffer.SetCount(8);
    for (int i = 0; i < 5; ++i)
        buffer.Write(i + 0.5);
    TCircularBuffer<double> copy(buffer);
    buffer.Write(9);
    EXPECT_EQ(5, copy.GetWriteIndex());
    EXPECT_EQ(4.5, copy[5]);
    EXPECT_EQ(9.0, buffer[6]);
    EXPECT_EQ(0.0, copy[6]);

    // 7 rounds up to the present size of 8, so the contents stay.
    buffer.SetCount(7);
    EXPECT_EQ(9.0, buffer[6]);
    buffer.SetCount(16);
    EXPECT_EQ(6, buffer.GetWriteIndex());
    EXPECT_EQ(0.0, buffer[6]);
}

} // namespace CircularBufferTest
