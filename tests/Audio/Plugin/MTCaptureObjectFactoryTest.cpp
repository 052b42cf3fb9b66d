// The output factories: the DSP's own objects borrowed and copied under the output-objects lock,
// their changes notified by whoever publishes them.
#include "Wexel/Audio/Plugin/MTCaptureObjectFactory.h"

#include "Audio/Plugin/FactoryTestSupport.h"
#include "DataModel/Objects/CaptureTestSupport.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace MTCaptureObjectFactoryTest {

using namespace Wexel::Audio::Plugin;
using namespace Wexel::DataModel::Objects;
using PluginTest::CCountedCurve;
using WexelTest::CCaptureEventCounter;

namespace {

using CStringFactory = TMTCaptureObjectFactory<IConstStringInfo, CStringInfo>;
using CCurveFactory = TMTCaptureObjectFactory<IConstCurveInfo, CCurveInfo>;

TEST(MTCaptureObjectFactory, ANullTextReadsAsNull) {
    CStringFactory factory;
    factory.SetReferenceValue(nullptr);
    EXPECT_EQ(nullptr, factory.CreateValue());
}

// The factory keeps a pointer to the DSP's object, not a copy, so a change made after it was
// handed over shows in the next value created. The caller owns what it gets: a curve is freed with
// delete, a text with delete[].
TEST(MTCaptureObjectFactory, ReadersCopyTheDSPsObjectAsItIsNow) {
    Wexel::Math::CConstantFunction dspCurve(1.0);
    CCurveFactory factory;
    factory.SetReferenceValue(&dspCurve);
    dspCurve.SetValue(2.0);
    Wexel::Math::IFunction *copy = factory.CreateValue();
    EXPECT_NE(&dspCurve, copy);
    EXPECT_EQ(2.0, copy->Compute(0.0));
    delete copy;

    char dspText[] = "ready";
    CStringFactory texts;
    texts.SetReferenceValue(dspText);
    dspText[0] = 'R';
    char *text = texts.CreateValue();
    EXPECT_STREQ("Ready", text);
    delete[] text;
}

// A new factory already counts as pending. Handing over an object tells no listener; the later
// call does, clears the mark and returns whether there was anything to tell.
TEST(MTCaptureObjectFactory, APendingChangeIsNotifiedOnceByThePublisher) {
    Wexel::Math::CConstantFunction dspCurve(1.0);
    CCurveFactory factory;
    CCaptureEventCounter events(factory);
    EXPECT_TRUE(factory.IsChangePending());
    factory.SetReferenceValue(&dspCurve);
    EXPECT_EQ(0, events.changes);
    EXPECT_TRUE(factory.NotifyPendingChange());
    EXPECT_FALSE(factory.NotifyPendingChange());
    EXPECT_EQ(1, events.changes);

    // The same pointer counts as a new change, since the object behind it may have been rewritten
    // in place.
    factory.SetReferenceValue(&dspCurve);
    EXPECT_TRUE(factory.NotifyPendingChange());
    EXPECT_EQ(2, events.changes);
}

// The live count shows who owns what. The DSP's curve makes one, the written curve two, and the
// factory's copy of it three.
TEST(MTCaptureObjectFactory, AWrittenValueIsAnOwnedCopyUntilTheDSPsObjectReturns) {
    const int aliveBefore = CCountedCurve::alive;
    CCountedCurve dspCurve(1.0);
    {
        CCurveFactory factory;
        factory.SetReferenceValue(&dspCurve);
        factory.NotifyPendingChange();
        CCaptureEventCounter events(factory);

        // Writing the very object that is borrowed is no change, so nothing is notified.
        factory.SetValue(dspCurve);
        EXPECT_EQ(0, events.changes);
        CCountedCurve written(3.0);
        factory.SetValue(written);
        // A written value is notified at once, without waiting for a publisher, and leaves nothing
        // pending.
        EXPECT_EQ(1, events.changes);
        EXPECT_EQ(aliveBefore + 3, CCountedCurve::alive);
        EXPECT_FALSE(factory.IsChangePending());

        // Going back to the DSP's object frees the owned copy, which takes the count from three to
        // two. The write after it makes a new copy, which the factory's destructor has to free.
        factory.SetReferenceValue(&dspCurve);
        EXPECT_EQ(aliveBefore + 2, CCountedCurve::alive);
        factory.SetValue(written);
    }
    // Only the DSP's curve is left. It was borrowed, so the factory must not have deleted it.
    EXPECT_EQ(aliveBefore + 1, CCountedCurve::alive);
    EXPECT_EQ(1.0, dspCurve.Compute(0.0));
}

// Texts are compared by content, as the literal lies at another address than the array. Null is a
// value of its own: going to it is one change, and writing it again is none.
TEST(MTCaptureObjectFactory, AWrittenTextEqualToTheHeldOneIsNoChange) {
    char dspText[] = "same";
    CStringFactory factory;
    factory.SetReferenceValue(dspText);
    CCaptureEventCounter events(factory);
    factory.SetValue("same");
    EXPECT_EQ(0, events.changes);
    factory.SetValue(nullptr);
    EXPECT_EQ(1, events.changes);
    EXPECT_EQ(nullptr, factory.CreateValue());
    factory.SetValue(nullptr);
    EXPECT_EQ(1, events.changes);
}

// The DSP rewrites its text under the output-objects lock and publishes it while an editor thread
// copies it: every copy is one whole text.
TEST(MTCaptureObjectFactory, ReadersNeverSeeAHalfWrittenDSPObject) {
    Wexel::System::CCriticalSection outputLock;
    char dspText[33] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    CStringFactory factory;
    // The factory is given the same lock that the writer holds, so a reader copies either before
    // or after a rewrite. It is set before the second thread starts.
    factory.SetLock(&outputLock);
    factory.SetReferenceValue(dspText);
    std::atomic<bool> done{false};
    std::atomic<int> notifications{0};
    WexelTest::CLambdaCommand listener([&] { ++notifications; });
    factory.GetValueChangedEventProvider().AddListener(listener);

    std::thread dsp([&] {
        for (int i = 0; i < 2000; ++i) {
            outputLock.Lock();
            // The text starts as all a and the first round writes b, so each round really changes
            // it and a copy made halfway would hold both letters.
            const char fill = i % 2 ? 'a' : 'b';
            for (int k = 0; k < 32; ++k)
                dspText[k] = fill;
            factory.SetReferenceValue(dspText);
            outputLock.Unlock();
            // The notification comes after the lock is released, so listeners don't run while it
            // is held. Each round publishes once and notifies once, which gives the 2000 counted
            // below.
            factory.NotifyPendingChange();
        }
        done = true;
    });
    int torn = 0;
    while (!done) {
        char *copy = factory.CreateValue();
        const std::string text = copy;
        delete[] copy;
        if (text != std::string(32, 'a') && text != std::string(32, 'b'))
            ++torn;
    }
    // Joining first ensures that the last notification has been counted before the totals are
    // compared. The listener runs on the DSP's thread, which is why its counter is atomic, while
    // the torn count belongs to this thread alone.
    dsp.join();
    EXPECT_EQ(0, torn);
    EXPECT_EQ(2000, notifications);
    factory.GetValueChangedEventProvider().RemoveListener(listener);
}

} // namespace

} // namespace MTCaptureObjectFactoryTest
