// The thread-safe parameter: writes, reads and gestures from several threads at once.
#include "Wexel/DataModel/Objects/MTCaptureParam.h"

#include "DataModel/Objects/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace MTCaptureParamTest {

using namespace Wexel::DataModel::Objects;
using WexelTest::CCaptureEventCounter;
using WexelTest::CLambdaCommand;

namespace {

// Has to stay at 8 or less, because each writer is told apart by its own eighth.
constexpr int Writers = 4;
constexpr int WritesPerThread = 20000;

// Writer w writes only numbers whose fractional part is w / 8, all within 0..1000.
double WrittenBy(int writer, int i) {
    // Writer 3 at i = 1005 writes 5.375. The largest number is 999.375, so under a maximum of 1000
    // no write is clamped. Eighths are exact in binary, which lets the reader compare without a
    // tolerance.
    return (i % 1000) + writer / 8.0;
}

// Multiplies the fraction by 8 and accepts only whole results below Writers: 17.375 gives 3 and
// passes, while 17.5 gives 4 and 17.3 gives no whole number, so both fail. A value mixed from two
// writes would most likely fail here.
bool IsSomeWrittenNumber(double value) {
    const double fraction = value - std::floor(value);
    return value >= 0 && value < 1000 && fraction * 8 == std::floor(fraction * 8) && fraction * 8 < Writers;
}

TEST(MTCaptureParam, BehavesAsAParameterInOneThread) {
    CMTCaptureParam param;
    param.GetInfoRecord().SetMax(10);
    CCaptureEventCounter events(param);
    // Five writes may fire only twice. 12 is clamped to 10, the repeat and the plain 10 leave that
    // value as it is, and NaN and -3 together add one more change that ends at the minimum 0.
    for (double value : {12.0, 12.0, 10.0, std::numeric_limits<double>::quiet_NaN(), -3.0})
        param.SetValue(value);
    EXPECT_EQ(0, param.GetValue());
    EXPECT_EQ(2, events.changes);
    param.Capture();
    // Capturing is a state and not a counter: the second call fires nothing, and the single
    // Release below ends the gesture.
    param.Capture();
    param.Release();
    EXPECT_EQ(1, events.captures);
    EXPECT_EQ(1, events.releases);
}

TEST(MTCaptureParam, ACopyHasNoListenersAndNoLock) {
    WexelTest::CCountingLock lock;
    CMTCaptureParam original(&lock);
    original.GetInfoRecord().SetMax(1);
    original.SetValue(0.5);
    original.Capture();
    CCaptureEventCounter originalEvents(original);
    // Taken after the last write to the original, so any lock counted from here on would come from
    // the copying itself or from the copy still using the original's lock.
    const int locks = lock.locks;

    CMTCaptureParam copy(original);
    // The value and the running gesture are copied, although the listeners and the lock are not.
    // Releasing the copy must therefore leave the original's release count at 0.
    EXPECT_TRUE(copy.IsCaptured());
    EXPECT_EQ(0.5, copy.GetValue());
    copy.SetValue(0.75);
    copy.Release();
    EXPECT_EQ(locks, lock.locks);
    EXPECT_EQ(0, originalEvents.changes);
    EXPECT_EQ(0, originalEvents.releases);
}

TEST(MTCaptureParam, ConcurrentWritesAndReadsSeeOnlyWrittenNumbers) {
    CMTCaptureParam param;
    param.GetInfoRecord().SetMax(1000);
    // Atomic because several threads write at once and the listener may run in any of them.
    std::atomic<int> badReads{0}, badNotifiedReads{0}, notifications{0};
    CLambdaCommand onChange([&] {
        ++notifications;
        // Reading the parameter inside its own notification also proves that this does not
        // deadlock. Another writer may have moved the value on already, so the check accepts any
        // written number, not just the one that caused the call.
        if (!IsSomeWrittenNumber(param.GetValue()))
            ++badNotifiedReads;
    });
    param.GetValueChangedEventProvider().AddListener(onChange);

    std::atomic<bool> writing{true};
    std::vector<std::thread> threads;
    for (int r = 0; r < 2; ++r)
        threads.emplace_back([&] {
            while (writing) {
                const double value = param.GetValue();
                if (value != 0 && !IsSomeWrittenNumber(value))
                    ++badReads;
            }
        });
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w)
        writers.emplace_back([&param, w] {
            for (int i = 0; i < WritesPerThread; ++i)
                param.SetValue(WrittenBy(w, i));
        });
    // The writers are joined before the flag is cleared, so the readers keep polling during the
    // whole writing phase. Clearing it first could end them before any write overlaps a read.
    for (auto &t : writers)
        t.join();
    writing = false;
    for (auto &t : threads)
        t.join();
    // Being declared later, onChange is destroyed before param, so it is taken off the list while
    // both still exist.
    param.GetValueChangedEventProvider().RemoveListener(onChange);

    EXPECT_EQ(0, badReads);
    EXPECT_EQ(0, badNotifiedReads);
    EXPECT_TRUE(IsSomeWrittenNumber(param.GetValue()));
    EXPECT_GT(notifications, 0);
    // At most one notification for each of the 4 x 20000 = 80000 writes. The exact number depends
    // on the interleaving, since a write that leaves the value as it was fires nothing.
    EXPECT_LE(notifications, Writers * WritesPerThread);
}

TEST(MTCaptureParam, GesturesFromSeveralThreadsNotifyEachStateChangeOnce) {
    CMTCaptureParam param;
    CCaptureEventCounter events(param);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&param] {
            // The gestures of the threads overlap, and a Capture on an already captured parameter
            // changes no state. The number of events is therefore unpredictable, and only their
            // balance can be checked.
            for (int i = 0; i < 5000; ++i) {
                param.Capture();
                param.Release();
            }
        });
    for (auto &t : threads)
        t.join();
    // Every thread ends with a Release, so the last call of all is a Release and the parameter
    // ends up free.
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_GT(events.captures, 0);
    EXPECT_EQ(events.captures, events.releases);
}

TEST(MTCaptureParam, AListenerAddedDuringANotificationTakesPartFromTheNextOne) {
    CMTCaptureParam param;
    param.GetInfoRecord().SetMax(10);
    std::atomic<bool> inFirst{false}, releaseFirst{false};
    CLambdaCommand blocking([&] {
        // Blocks for the value 1 only, so the second write at the end of the test passes straight
        // through.
        if (param.GetValue() != 1)
            return;
        inFirst = true;
        while (!releaseFirst)
            std::this_thread::yield();
    });
    std::atomic<int> lateRuns{0};
    CLambdaCommand late([&] { ++lateRuns; });
    param.GetValueChangedEventProvider().AddListener(blocking);

    std::thread writer([&] { param.SetValue(1); });
    // Waits until the writer is inside the notification. Without this the subscriber could
    // register first and the test would prove nothing.
    while (!inFirst)
        std::this_thread::yield();
    std::atomic<bool> added{false};
    std::thread subscriber([&] {
        param.GetValueChangedEventProvider().AddListener(late);
        added = true;
    });
    // Gives the subscriber time to reach AddListener. That added is still false afterwards shows
    // that AddListener waits for the running notification.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(added);
    // Must come before the joins, because both threads are stuck until the blocking listener
    // returns.
    releaseFirst = true;
    writer.join();
    subscriber.join();
    EXPECT_EQ(0, lateRuns);
    param.SetValue(2);
    EXPECT_EQ(1, lateRuns);
    param.GetValueChangedEventProvider().RemoveListener(late);
    param.GetValueChangedEventProvider().RemoveListener(blocking);
}

TEST(MTCaptureParam, AListenerRemovedDuringANotificationIsNotCalledAfterTheRemovalReturns) {
    CMTCaptureParam param;
    param.GetInfoRecord().SetMax(10);
    std::atomic<bool> inFirst{false}, releaseFirst{false}, removed{false};
    std::atomic<int> callsAfterRemoval{0};
    CLambdaCommand blocking([&] {
        inFirst = true;
        while (!releaseFirst)
            std::this_thread::yield();
    });
    // Counts only calls made after RemoveListener has returned. A call before that moment is
    // allowed, so it is not counted.
    CLambdaCommand removedListener([&] {
        if (removed)
            ++callsAfterRemoval;
    });
    param.GetValueChangedEventProvider().AddListener(blocking);
    param.GetValueChangedEventProvider().AddListener(removedListener);

    std::thread writer([&] { param.SetValue(1); });
    while (!inFirst)
        std::this_thread::yield();
    std::thread remover([&] {
        param.GetValueChangedEventProvider().RemoveListener(removedListener);
        // Set only once RemoveListener is back, which makes the flag mark the point from which no
        // call may arrive.
        removed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    releaseFirst = true;
    writer.join();
    remover.join();
    // A further notification after the removal. The blocking listener returns at once this time,
    // because releaseFirst stays true.
    param.SetValue(2);
    EXPECT_EQ(0, callsAfterRemoval);
    param.GetValueChangedEventProvider().RemoveListener(blocking);
}

} // namespace

} // namespace MTCaptureParamTest
