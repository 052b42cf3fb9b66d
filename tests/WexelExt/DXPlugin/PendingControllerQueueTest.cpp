/*
 * Checks a queue that keeps controller events from a host's event queue until the audio block they
 * fall in. Append copies the controller events out of the fake host queue as raw MIDI messages.
 * TakeDue then maps each examined tick to a sample position and hands over the entries inside the
 * block. Both steps share the pending list, so what one call leaves behind decides what the next
 * one sees. The last test covers the plain list type in which due entries are handed over.
 */
#include "WexelExt/DXPlugin/PendingControllerQueue.h"

#include "Support/MfxHostFakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace PendingControllerQueueTest {

using namespace DXPluginTest;
using WexelExt::DXPlugin::CMfxDataQueue;
using WexelExt::DXPlugin::CPendingControllerQueue;

namespace {

// Ticks are samples here.
const auto kSamplesOfTicks = [](LONG ticks) { return static_cast<int64_t>(ticks); };

// Reads through the result-code calls; count starts at 0, so a failed GetCount gives an empty list
// as well as a test failure.
std::vector<LONG> Times(CMfxDataQueue &queue) {
    std::vector<LONG> times;
    int count = 0;
    EXPECT_EQ(S_OK, queue.GetCount(&count));
    for (int i = 0; i < count; ++i) {
        MfxData item{};
        EXPECT_EQ(S_OK, queue.GetAt(i, &item));
        times.push_back(item.time);
    }
    return times;
}

std::vector<LONG> Times(const CPendingControllerQueue &queue) {
    std::vector<LONG> times;
    for (int i = 0; i < queue.GetCount(); ++i)
        times.push_back(queue.GetAt(i).time);
    return times;
}

TEST(PendingControllerQueue, OnlyControllerEventsAreQueuedAsControlChanges) {
    CFakeEventQueue host;
    host.Note(10, 1, 60, 100).PitchWheel(20, 2, 100).Controller(30, 0x13, 7, 99);
    CPendingControllerQueue queue;
    EXPECT_EQ(S_OK, queue.Append(host));
    ASSERT_EQ(1, queue.GetCount());
    const MfxData &entry = queue.GetAt(0);
    EXPECT_EQ(30, entry.time);
    // 0x13 masked to four bits is 3, and 0xB0 | 3 gives 0xB3.
    EXPECT_EQ(0xB3, entry.status) << "the channel is kept to four bits";
    EXPECT_EQ(7, entry.data1);
    EXPECT_EQ(99, entry.data2);
}

TEST(PendingControllerQueue, AFailingHostQueueStopsAndIsTheResult) {
    CFakeEventQueue host;
    host.Controller(1, 0, 1, 1).Controller(2, 0, 2, 2).Controller(3, 0, 3, 3);
    CPendingControllerQueue queue;
    host.countResult = E_UNEXPECTED;
    EXPECT_EQ(E_UNEXPECTED, queue.Append(host));
    EXPECT_EQ(0, queue.GetCount());
    host.countResult = S_OK;
    // Index 1 fails after index 0 has been copied, so the entry at time 1 stays queued although
    // Append returns the error.
    host.failAt = 1;
    EXPECT_EQ(E_FAIL, queue.Append(host));
    EXPECT_EQ((std::vector<LONG>{1}), Times(queue));
}

TEST(PendingControllerQueue, EntriesOfTheBlockAreDueEarlierOnesDroppedLaterOnesWait) {
    CFakeEventQueue host;
    host.Controller(90, 0, 1, 0).Controller(100, 0, 2, 0).Controller(163, 0, 3, 0).Controller(164, 0, 4, 0);
    host.Controller(300, 0, 5, 0);
    CPendingControllerQueue queue;
    ASSERT_EQ(S_OK, queue.Append(host));

    // The block is half-open, [100, 164): 90 has passed and is dropped, 100 and 163 are due, and
    // 164 belongs to the next block.
    CMfxDataQueue &due = queue.TakeDue(100, 164, kSamplesOfTicks);
    EXPECT_EQ((std::vector<LONG>{100, 163}), Times(due));
    EXPECT_EQ((std::vector<LONG>{164, 300}), Times(queue));

    EXPECT_EQ((std::vector<LONG>{164}), Times(queue.TakeDue(164, 228, kSamplesOfTicks)));
    // The previous call delivered 164, yet this result is empty: due entries do not pile up from
    // call to call.
    EXPECT_TRUE(queue.TakeDue(228, 292, kSamplesOfTicks).IsEmpty());
    EXPECT_EQ((std::vector<LONG>{300}), Times(queue));
}

TEST(PendingControllerQueue, AnEntryBehindALaterOneWaitsForIt) {
    CFakeEventQueue host;
    host.Controller(500, 0, 1, 0).Controller(10, 0, 2, 0).Controller(520, 0, 3, 0);
    CPendingControllerQueue queue;
    ASSERT_EQ(S_OK, queue.Append(host));
    // The front entry at 500 is not due yet, which ends the search, so 10 stays queued even though
    // it lies inside [0, 64).
    EXPECT_TRUE(queue.TakeDue(0, 64, kSamplesOfTicks).IsEmpty());
    EXPECT_EQ(3, queue.GetCount());
    // Once the front entry is due, the one behind it is examined: its time has passed.
    EXPECT_EQ((std::vector<LONG>{500, 520}), Times(queue.TakeDue(500, 564, kSamplesOfTicks)));
    EXPECT_EQ(0, queue.GetCount());
}

TEST(PendingControllerQueue, PositionsComeFromTheGivenMapping) {
    CFakeEventQueue host;
    host.Controller(10, 0, 1, 0).Controller(11, 0, 2, 0);
    CPendingControllerQueue queue;
    ASSERT_EQ(S_OK, queue.Append(host));
    const auto tenSamplesATickFrom1000 = [](LONG ticks) { return ticks * 10 - 1000; };
    // Tick 10 maps to 10 * 10 - 1000 = -900, the first sample of the block; tick 11 maps to -890,
    // past its end at -895. Negative positions are compared like others.
    EXPECT_EQ((std::vector<LONG>{10}), Times(queue.TakeDue(-900, -895, tenSamplesATickFrom1000)));
    EXPECT_EQ((std::vector<LONG>{11}), Times(queue));
}

TEST(MfxDataQueue, AnswersNoInterfaceCountsNoReferenceAndRefusesReadsOutsideIt) {
    CMfxDataQueue queue;
    // Starts non-null so that the check below proves the failing call clears it.
    void *out = &queue;
    EXPECT_EQ(E_FAIL, queue.QueryInterface(IID_IUnknown, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(0u, queue.AddRef());
    // Release destroys nothing: the queue lives on the stack and is still used below.
    EXPECT_EQ(0u, queue.Release());
    EXPECT_EQ(S_OK, queue.Add(MfxData{7, 0xB0, 1, 2, 0}));
    EXPECT_EQ(S_OK, queue.Add(MfxData{8, 0xB1, 3, 4, 0}));
    int count = 0;
    EXPECT_EQ(S_OK, queue.GetCount(&count));
    EXPECT_EQ(2, count);
    MfxData item{};
    EXPECT_EQ(S_OK, queue.GetAt(1, &item));
    EXPECT_EQ(8, item.time);
    EXPECT_EQ(0xB1, item.status);
    EXPECT_EQ(E_FAIL, queue.GetAt(2, &item));
    EXPECT_EQ(E_FAIL, queue.GetAt(-1, &item));
    queue.Clear();
    EXPECT_EQ(E_FAIL, queue.GetAt(0, &item));
}

} // namespace

} // namespace PendingControllerQueueTest
