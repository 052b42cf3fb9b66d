// The input factories: values in reference-counted items, retired items purged once nobody else
// holds them (only on their own thread when confined), notifications outside the locks.
#include "Wexel/Audio/Plugin/MTRefCountCaptureObjectFactory.h"

#include "Audio/Plugin/FactoryTestSupport.h"
#include "DataModel/Objects/CaptureTestSupport.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Sync/CurrentThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace MTRefCountCaptureObjectFactoryTest {

using namespace Wexel::Audio::Plugin;
using namespace Wexel::DataModel::Objects;
using PluginTest::CCountedCurve;
using PluginTest::CNumberValue;
using WexelTest::CCaptureEventCounter;
using WexelTest::CCountingLock;
using WexelTest::CLambdaCommand;

namespace {

using CStringFactory = TMTRefCountCaptureObjectFactory<const char *, IConstStringInfo, CStringInfo>;
using CCurveFactory = TMTRefCountCaptureObjectFactory<const Wexel::Math::IFunction &, IConstCurveInfo, CCurveInfo>;
using CCustomFactory =
    TMTRefCountCaptureObjectFactory<const IDynamicPropertyValue &, IConstCustomPropertyInfo, CCustomPropertyInfo>;

// CreateValue hands out an array the caller owns, hence the delete[] here. A null result becomes
// "<null>", since building a std::string from a null pointer is undefined and the odd text shows
// plainly in a failed comparison.
std::string Read(const CStringFactory &factory) {
    char *copy = factory.CreateValue();
    std::string text = copy ? copy : "<null>";
    delete[] copy;
    return text;
}

// The change flag starts set although there is no item yet, so a pending change does not by itself
// promise a non-null item.
TEST(MTRefCountCaptureObjectFactory, ANewFactoryHasNoValueAndAChangePending) {
    CStringFactory factory;
    EXPECT_EQ(nullptr, factory.CreateValue());
    EXPECT_EQ(nullptr, factory.GetCurrentItem());
    EXPECT_TRUE(factory.IsChangePending());
    EXPECT_STREQ("", factory.GetInfo().GetName());
}

TEST(MTRefCountCaptureObjectFactory, AnEqualTextIsNoChange) {
    CStringFactory factory;
    factory.SetValue("one");
    // Taking the item clears the pending change left by the first SetValue; without this the
    // IsChangePending check below could not tell whether the equal text had set it again.
    factory.TakeChangedItem();
    Wexel::Core::IRefCountItem<const char *> *item = factory.GetCurrentItem();
    CCaptureEventCounter events(factory);

    // An array of its own has another address than the literal, so the two can be found equal only
    // by comparing characters, not pointers.
    char sameText[] = "one";
    factory.SetValue(sameText);
    EXPECT_EQ(item, factory.GetCurrentItem());
    EXPECT_FALSE(factory.IsChangePending());
    EXPECT_EQ(0, events.changes);

    factory.SetValue("two");
    // The item of "one" had no other holder and may be gone by now, so the old pointer is compared
    // as an address and not read.
    EXPECT_NE(item, factory.GetCurrentItem());
    EXPECT_EQ(1, events.changes);
    EXPECT_EQ("two", Read(factory));
    // A changed item is given out once: the first call returns the current item and clears the
    // change, the second gives null.
    EXPECT_EQ(factory.GetCurrentItem(), factory.TakeChangedItem());
    EXPECT_EQ(nullptr, factory.TakeChangedItem());
}

// The copies differ from each other and from the text inside the item, so a reader may delete its
// own while the factory keeps its value.
TEST(MTRefCountCaptureObjectFactory, ReadersGetCopiesOfTheirOwn) {
    CStringFactory factory;
    factory.SetValue("text");
    char *first = factory.CreateValue();
    char *second = factory.CreateValue();
    EXPECT_NE(first, second);
    EXPECT_NE(factory.GetCurrentItem()->GetValue(), first);
    EXPECT_STREQ("text", first);
    delete[] first;
    delete[] second;
}

// Curves are compared by identity, not by what they compute. Handing the held curve back is no
// change, while another curve built from the same 0.5 is one.
TEST(MTRefCountCaptureObjectFactory, OnlyAnotherCurveObjectIsAChange) {
    // The live count is a static shared by the whole test program, so the tests compare it with
    // its value at their start instead of with zero.
    const int aliveBefore = CCountedCurve::alive;
    {
        // The block ends the life of the factory and both local curves before the last check, so
        // that a clone left behind would show as a higher count.
        CCurveFactory factory;
        CCountedCurve curve(0.5);
        factory.SetValue(curve);
        const Wexel::Math::IFunction &held = factory.GetCurrentItem()->GetValue();
        EXPECT_NE(&curve, &held);
        CCaptureEventCounter events(factory);

        factory.SetValue(held);
        EXPECT_EQ(0, events.changes);
        CCountedCurve sameValues(0.5);
        factory.SetValue(sameValues);
        EXPECT_EQ(1, events.changes);

        Wexel::Math::IFunction *copy = factory.CreateValue();
        EXPECT_EQ(0.5, copy->Compute(0.0));
        EXPECT_NE(&factory.GetCurrentItem()->GetValue(), copy);
        delete copy;
    }
    EXPECT_EQ(aliveBefore, CCountedCurve::alive);
}

// Unlike curves, these values are compared by content: a second CNumberValue(4) counts as the same
// value whether it comes owned or as a reference.
TEST(MTRefCountCaptureObjectFactory, AnOwnedValueThatIsNoChangeIsDestroyedAtOnce) {
    const int aliveBefore = CNumberValue::alive;
    CCustomFactory factory;
    factory.SetOwnedValue(new CNumberValue(4));
    auto *current = factory.GetCurrentItem();
    EXPECT_EQ(aliveBefore + 1, CNumberValue::alive);
    CCaptureEventCounter events(factory);

    // Ownership passes even when the value is refused. The count stays at one above the start and
    // nothing is retired, so the new object was deleted inside the call.
    factory.SetOwnedValue(new CNumberValue(4));
    EXPECT_EQ(aliveBefore + 1, CNumberValue::alive);
    EXPECT_EQ(current, factory.GetCurrentItem());
    EXPECT_EQ(0, factory.GetRetiredCount());
    EXPECT_EQ(0, events.changes);

    const CNumberValue equal(4);
    factory.SetValue(equal);
    EXPECT_EQ(current, factory.GetCurrentItem());
    EXPECT_EQ(0, events.changes);
}

// SetOwnedValue installs the very object it gets, where SetValue stores a copy. The test therefore
// must not delete value or text itself.
TEST(MTRefCountCaptureObjectFactory, AnOwnedValueBecomesTheCurrentValueItself) {
    CCustomFactory factory;
    auto *value = new CNumberValue(5);
    factory.SetOwnedValue(value);
    EXPECT_EQ(value, &factory.GetCurrentItem()->GetValue());
    // A null pointer neither clears the value nor replaces the item.
    factory.SetOwnedValue(nullptr);
    EXPECT_EQ(value, &factory.GetCurrentItem()->GetValue());

    CStringFactory texts;
    // Four characters hold "own" and its terminator. The text comes from new[], like the arrays
    // CreateValue gives out.
    char *text = new char[4];
    std::strcpy(text, "own");
    texts.SetOwnedValue(text);
    EXPECT_EQ(text, texts.GetCurrentItem()->GetValue());
}

// Handing over the object the current item already holds once made a second owner of it: the
// purge deleted it under the current item, and the factory deleted it again at its end. Natively
// the sanitizers stop at the read of the deleted value; under Wine the factory is then left
// alive, so that the second delete does not take the program down.
TEST(MTRefCountCaptureObjectFactory, TheHeldObjectHandedOverAgainStaysTheCurrentValue) {
    const int aliveBefore = CNumberValue::alive;
    auto *factory = new CCustomFactory;
    auto *value = new CNumberValue(7);
    factory->SetOwnedValue(value);
    auto *current = factory->GetCurrentItem();
    int changes = 0;
    {
        CCaptureEventCounter events(*factory);
        factory->SetOwnedValue(value);
        factory->PurgeRetired();
        // The counter ends with this block, ahead of the factory it listens to, so its count is
        // copied out for the checks below.
        changes = events.changes;
    }
    EXPECT_EQ(7, static_cast<const CNumberValue &>(factory->GetCurrentItem()->GetValue()).number);
    EXPECT_EQ(current, factory->GetCurrentItem());
    EXPECT_EQ(0, factory->GetRetiredCount());
    EXPECT_EQ(0, changes);
    if (CNumberValue::alive != aliveBefore + 1) {
        ADD_FAILURE() << "the held object was deleted under the current item";
        return;
    }
    delete factory;
    EXPECT_EQ(aliveBefore, CNumberValue::alive);
}

// Setting 2 retires item 1, which the test still holds, and setting 3 retires item 2, which nobody
// holds. SetValue purges by itself, so the retired count is 1 and not 2.
TEST(MTRefCountCaptureObjectFactory, ARetiredItemLivesUntilItsLastOtherHolderLetsGo) {
    const int aliveBefore = CNumberValue::alive;
    CCustomFactory factory;
    factory.SetValue(CNumberValue(1));
    // GetCurrentItem adds no reference of its own; the AddRef below is what keeps the item alive
    // past the next SetValue.
    auto *held = factory.GetCurrentItem();
    held->AddRef();

    factory.SetValue(CNumberValue(2));
    factory.SetValue(CNumberValue(3));
    EXPECT_EQ(1, factory.GetRetiredCount());
    EXPECT_EQ(1, static_cast<const CNumberValue &>(held->GetValue()).number);
    factory.PurgeRetired();
    EXPECT_EQ(1, factory.GetRetiredCount());

    held->Release();
    // Letting go does not destroy the item yet, because the factory's own reference remains until
    // a purge. The two values alive are the current 3 and the retired 1.
    EXPECT_EQ(aliveBefore + 2, CNumberValue::alive);
    factory.PurgeRetired();
    EXPECT_EQ(0, factory.GetRetiredCount());
    EXPECT_EQ(aliveBefore + 1, CNumberValue::alive);
}

// With a purge thread set, other threads may still write, but what they replace waits in the
// retired list until the chosen thread purges.
TEST(MTRefCountCaptureObjectFactory, AConfinedFactoryPurgesOnlyOnItsOwnThread) {
    const int aliveBefore = CNumberValue::alive;
    CCustomFactory factory;
    factory.SetValue(CNumberValue(1));
    factory.SetPurgeThread(Wexel::System::GetCurrentThreadID());

    std::thread other([&factory] {
        // This value equals the current one, so without confinement it would be deleted at once.
        // Here even the unused duplicate is retired, because deleting it on this thread is not
        // allowed.
        factory.SetOwnedValue(new CNumberValue(1));
        factory.SetValue(CNumberValue(2));
        factory.PurgeRetired();
    });
    other.join();
    // The two retired are the duplicate 1 and the former current 1. Together with the new current
    // 2 that makes three values alive.
    EXPECT_EQ(2, factory.GetRetiredCount());
    EXPECT_EQ(aliveBefore + 3, CNumberValue::alive);

    factory.PurgeRetired();
    EXPECT_EQ(0, factory.GetRetiredCount());
    EXPECT_EQ(aliveBefore + 1, CNumberValue::alive);

    // Zero lifts the confinement, so the SetValue on the other thread purges the retired 2 itself
    // and leaves nothing for this one.
    factory.SetPurgeThread(0);
    std::thread unconfined([&factory] { factory.SetValue(CNumberValue(3)); });
    unconfined.join();
    EXPECT_EQ(0, factory.GetRetiredCount());
}

// Destruction does not ask for the purge thread: retired and current items lose the factory's
// reference on whatever thread destroys it, and an item held elsewhere lives on without the
// factory.
TEST(MTRefCountCaptureObjectFactory, DestructionReleasesEveryItemButThoseHeldElsewhere) {
    const int aliveBefore = CNumberValue::alive;
    Wexel::Core::IRefCountItem<const IDynamicPropertyValue &> *held = nullptr;
    {
        CCustomFactory factory;
        // An ID other than this thread's keeps SetValue from purging, so 1 and 2 are both still
        // retired when the factory ends.
        factory.SetPurgeThread(Wexel::System::GetCurrentThreadID() + 1);
        factory.SetValue(CNumberValue(1));
        held = factory.GetCurrentItem();
        held->AddRef();
        factory.SetValue(CNumberValue(2));
        factory.SetValue(CNumberValue(3));
        EXPECT_EQ(2, factory.GetRetiredCount());
    }
    EXPECT_EQ(aliveBefore + 1, CNumberValue::alive);
    held->Release();
    EXPECT_EQ(aliveBefore, CNumberValue::alive);
}

// Events mark a change of state, not calls: releasing a factory that is not captured and capturing
// it a second time raise nothing.
TEST(MTRefCountCaptureObjectFactory, CaptureAndReleaseNotifyOnlyWhenTheStateChanges) {
    CStringFactory factory;
    CCaptureEventCounter events(factory);
    factory.Release();
    factory.Capture();
    factory.Capture();
    EXPECT_TRUE(factory.IsCaptured());
    factory.Release();
    factory.Release();
    EXPECT_EQ(1, events.captures);
    EXPECT_EQ(1, events.releases);
    EXPECT_EQ(0, events.changes);
}

TEST(MTRefCountCaptureObjectFactory, ChangesAreNotifiedOnTheWritingThreadOutsideTheLock) {
    CCountingLock lock;
    CStringFactory factory;
    factory.SetLock(&lock);
    // Starts as true so that the check below fails if the listener is never run.
    bool heldInListener = true;
    uint32_t listenerThread = 0;
    CLambdaCommand listener([&] {
        heldInListener = lock.IsHeld();
        listenerThread = Wexel::System::GetCurrentThreadID();
    });
    factory.GetValueChangedEventProvider().AddListener(listener);

    uint32_t writerThread = 0;
    std::thread writer([&] {
        writerThread = Wexel::System::GetCurrentThreadID();
        factory.SetValue("value");
    });
    writer.join();
    // Proves that the factory took the lock at all; otherwise finding it free in the listener
    // would mean nothing.
    EXPECT_GT(lock.locks, 0);
    EXPECT_FALSE(heldInListener);
    EXPECT_EQ(writerThread, listenerThread);
    // The listener is declared after the factory and so is destroyed before it; it has to be
    // removed while both exist.
    factory.GetValueChangedEventProvider().RemoveListener(listener);
}

// A writer installs texts while a reader copies them and an audio thread takes the current item
// under the lock and drops it later, as the DSP does between blocks.
TEST(MTRefCountCaptureObjectFactory, ThreadsReadWriteAndHoldItemsAtOnce) {
    // Declared before the factory, so the lock outlives the object that uses it.
    Wexel::System::CCriticalSection lock;
    CStringFactory factory;
    factory.SetLock(&lock);
    // A first value must be there before the threads start, since the audio thread calls AddRef on
    // the current item without a null check.
    factory.SetValue("aaaaaaaaaaaaaaaa");
    // Confinement to this thread means the writer only piles up retired items; the loop below does
    // the deleting while the audio thread still holds some.
    factory.SetPurgeThread(Wexel::System::GetCurrentThreadID());
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};

    std::thread writer([&] {
        // The texts differ in length, 16 and 32 characters, so a mix of the two is noticed. They
        // alternate from the b's at i = 0, which makes every call a real change.
        for (int i = 0; i < 3000; ++i)
            factory.SetValue(i % 2 ? "aaaaaaaaaaaaaaaa" : "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
        done = true;
    });
    std::thread audio([&] {
        Wexel::Core::IRefCountItem<const char *> *held = nullptr;
        while (!done) {
            // The lock spans both getting the item and adding the reference. Between the two the
            // writer could otherwise retire the item and this test's main thread purge it.
            lock.Lock();
            auto *item = factory.GetCurrentItem();
            item->AddRef();
            lock.Unlock();
            // Read without the lock: the reference taken above keeps the text alive even after the
            // writer has replaced it.
            const std::string text = item->GetValue();
            if (text != "aaaaaaaaaaaaaaaa" && text != "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb")
                ++torn;
            // The previous item is dropped one round late, so the factory often meets retired
            // items that are still in use.
            if (held)
                held->Release();
            held = item;
        }
        if (held)
            held->Release();
    });
    while (!done) {
        const std::string text = Read(factory);
        if (text != "aaaaaaaaaaaaaaaa" && text != "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb")
            ++torn;
        factory.PurgeRetired();
    }
    writer.join();
    audio.join();
    EXPECT_EQ(0, torn);
    // With both threads joined nobody else holds an item, so a single purge must empty the list.
    factory.PurgeRetired();
    EXPECT_EQ(0, factory.GetRetiredCount());
}

} // namespace

} // namespace MTRefCountCaptureObjectFactoryTest
