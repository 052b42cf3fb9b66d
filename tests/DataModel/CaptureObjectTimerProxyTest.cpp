// Timer proxies of the curve, surface, string and custom-property kinds: the source's changes and
// gestures batched into ticks (capture, value, release), the value read lazily into the proxy's
// own copy, pause, activity, the refresh period, and writes and gestures passed straight through.
#include "Wexel/DataModel/Objects/CaptureObjectTimerProxies.h"

#include "Objects/CaptureTestSupport.h"
#include "Support/LambdaCommand.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace CaptureObjectTimerProxyTest {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;
using WexelTest::CCaptureEventCounter;
using WexelTest::CLambdaCommand;

namespace {

// A timer provider that only records its timers; the tests tick them by hand.
class CManualTimers : public System::ITimerProvider {
public:
    struct Timer {
        int milliseconds;
        Core::ICommand *command;
    };
    // The entry keeps the raw pointer and the period just as given, so a test can check what the
    // proxy asked for, including zero or negative periods.
    void AddTimer(int milliseconds, Core::ICommand *command) override { timers.push_back({milliseconds, command}); }
    void RemoveTimer(Core::ICommand *command, bool deleteCommand) override {
        // Erases just the first entry holding this command. The break must follow the erase at
        // once, because erasing invalidates the iterator the loop would advance.
        for (auto timer = timers.begin(); timer != timers.end(); ++timer)
            if (timer->command == command) {
                timers.erase(timer);
                break;
            }
        // Counts calls, not erased entries: it goes up even when no timer matched, and a test that
        // compares the count before and after sees each request to remove.
        ++removals;
        // The caller decides here whether the command's ownership ends with the removal; with
        // false the command stays alive and belongs to whoever made it.
        if (deleteCommand)
            delete command;
    }
    void Tick() {
        // Walks a copy so that a command may add or remove timers while it runs without
        // invalidating the loop. A timer removed during the tick is still executed from the copy,
        // so no command may delete another one that comes later in the same tick.
        std::vector<Timer> current = timers;
        for (const Timer &timer : current)
            timer.command->Execute();
    }
    std::vector<Timer> timers;
    int removals = 0;
};

// A custom-property value holding one number.
class CNumberValue final : public IDynamicPropertyValue {
public:
    static constexpr const char *ClassID = "{9D4E2B17-6A3C-4E58-B1F0-7C25A8E3D416}";
    explicit CNumberValue(int number) : number(number) {}
    // Gives the object only for its own ClassID and null for other ids; the casts from void
    // pointer in IsEqual and in CustomPropertyKind::Read rely on this.
    const void *GetInterface(const char *id) const override {
        return CoreUtilities::StrEqual(id, ClassID) ? this : nullptr;
    }
    void *GetInterface(const char *id) override { return CoreUtilities::StrEqual(id, ClassID) ? this : nullptr; }
    const char *GetTypeID() const override { return ClassID; }
    // Both serialization calls report success and leave the stream alone; the number is const, so
    // loading could not change it anyway.
    bool SerializeTo(Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Serialization::IReadDataStream &) override { return true; }
    IDynamicPropertyValue *Clone() const override { return new CNumberValue(number); }
    bool IsEqual(const IDynamicPropertyValue &other) const override {
        // A value of another type answers null for this ClassID, and the check of the pointer
        // before the number makes it compare as unequal.
        const auto *same = static_cast<const CNumberValue *>(other.GetInterface(ClassID));
        return same && same->number == number;
    }
    const int number;
};

// Each kind's values, numbered: a kind writes the number n as its own value and reads it back.
struct StringKind {
    using Source = CCaptureString;
    using Proxy = CCaptureStringTimerProxy;
    // The temporary string lives only until the end of this statement, so the pointer passed in is
    // valid during the call and no longer.
    template <class Target> static void Write(Target &target, int n) { target.SetValue(std::to_string(n).c_str()); }
    static int Read(const char *value) { return std::atoi(value); }
};
struct CurveKind {
    using Source = CCaptureCurve;
    using Proxy = CCaptureCurveTimerProxy;
    template <class Target> static void Write(Target &target, int n) { target.SetValue(Math::CConstantFunction(n)); }
    // A constant function gives the same result at every point, so 0.0 serves as well as another
    // argument, and an int survives the trip through double exactly.
    static int Read(const Math::IFunction &value) { return static_cast<int>(value.Compute(0.0)); }
};
struct SurfaceKind {
    using Source = CCaptureSurface;
    using Proxy = CCaptureSurfaceTimerProxy;
    template <class Target> static void Write(Target &target, int n) {
        target.SetValue(Math::CConstantBinaryFunction(n));
    }
    static int Read(const Math::IBinaryFunction &value) { return static_cast<int>(value.Compute(0.0, 0.0)); }
};
struct CustomPropertyKind {
    using Source = CCaptureCustomProperty;
    using Proxy = CCaptureCustomPropertyTimerProxy;
    // The value passed is a temporary that is gone after the call, so a target can hold on to it
    // only by taking a clone.
    template <class Target> static void Write(Target &target, int n) { target.SetValue(CNumberValue(n)); }
    static int Read(const IDynamicPropertyValue &value) {
        const auto *number = static_cast<const CNumberValue *>(value.GetInterface(CNumberValue::ClassID));
        // The tests write positive numbers only, so -1 stands out as a value of a foreign type
        // instead of passing for a real one.
        return number ? number->number : -1;
    }
};

// A writable proxy over a source holding 1, ticked by hand; the log shows the proxy's events in
// order, each value event with the value its listener read.
template <class Kind> class TimerProxyKinds : public ::testing::Test {
protected:
    // Written before SetUp creates the proxy, so this first value is the starting state and not a
    // change waiting for a tick.
    TimerProxyKinds() { Kind::Write(source, 1); }
    void SetUp() override {
        // Lives on the heap so that a test can destroy it early, while the source, the timers and
        // the listeners are still there to be checked.
        proxy = new typename Kind::Proxy(&source, &timers);
        proxy->GetValueChangedEventProvider().AddListener(onValue);
        proxy->GetCaptureEvent().AddListener(onCapture);
        proxy->GetReleaseEvent().AddListener(onRelease);
    }
    // Runs before the fixture's members are destroyed, so the proxy goes while its source and
    // provider still exist. A test that deletes the proxy itself must set the pointer to null,
    // which makes this delete do nothing.
    void TearDown() override { delete proxy; }
    std::string Tick() {
        timers.Tick();
        return Take();
    }
    std::string Take() {
        std::string taken;
        // Swapping empties the log, so each expectation sees only the events since the last Take
        // or Tick.
        taken.swap(log);
        return taken;
    }
    int Read() { return Kind::Read(proxy->GetValue()); }

    typename Kind::Source source;
    CManualTimers timers;
    typename Kind::Proxy *proxy = nullptr;
    std::string log;
    // Reads through the proxy from inside the notification, so the log shows the value a listener
    // would get at that moment: "v4" means one event during which the proxy read 4.
    CLambdaCommand onValue{[this] { log += "v" + std::to_string(Read()); }};
    CLambdaCommand onCapture{[this] { log += "c"; }};
    CLambdaCommand onRelease{[this] { log += "r"; }};
};

using Kinds = ::testing::Types<StringKind, CurveKind, SurfaceKind, CustomPropertyKind>;
TYPED_TEST_SUITE(TimerProxyKinds, Kinds);

} // namespace

TYPED_TEST(TimerProxyKinds, StartsFromTheSourceWithA50MillisecondTickAndTheSourcesRecord) {
    EXPECT_EQ(1, this->Read());
    // Compares addresses: the proxy hands out the source's own record and not an equal copy.
    EXPECT_EQ(&this->source.GetInfo(), &this->proxy->GetInfo());
    ASSERT_EQ(1u, this->timers.timers.size());
    EXPECT_EQ(50, this->timers.timers[0].milliseconds);
    EXPECT_EQ(50, this->proxy->GetRefreshTime());
    // The starting value is not announced; a tick without a change since then stays silent.
    EXPECT_EQ("", this->Tick());
}

TYPED_TEST(TimerProxyKinds, ManySourceChangesGiveOneEventOnTheNextTick) {
    // Writes 2, 3 and 4 before a single tick. One event follows, and its listener reads 4, so the
    // values in between are not seen.
    for (int n = 2; n <= 4; ++n)
        TypeParam::Write(this->source, n);
    EXPECT_EQ("v4", this->Tick());
    EXPECT_EQ("", this->Tick());
    // The value last announced was 4, and 5 then 4 ends there again. The event still comes, so the
    // tick goes by whether a change happened and not by comparing values.
    TypeParam::Write(this->source, 5);
    TypeParam::Write(this->source, 4);
    EXPECT_EQ("v4", this->Tick()) << "a change back to the value before is still one event";
}

// The copy is read when a listener first asks and stays the proxy's own while the source moves on
// between ticks.
TYPED_TEST(TimerProxyKinds, TheValueIsReadLazilyIntoACopyOfTheProxysOwn) {
    // Reading here fills the copy with 1 before the source moves, which is what the next
    // expectation depends on.
    EXPECT_EQ(1, this->Read());
    TypeParam::Write(this->source, 2);
    EXPECT_EQ(1, this->Read()) << "the copy, until a change is announced";
    EXPECT_EQ("v2", this->Tick());
    // Held across the source's writes on purpose. For strings this keeps the returned pointer, for
    // the other kinds a reference to the value; if the proxy had passed on the source's own value,
    // reading it later would show the change or touch replaced storage.
    const auto &held = this->proxy->GetValue();
    TypeParam::Write(this->source, 3);
    TypeParam::Write(this->source, 8);
    EXPECT_EQ(2, TypeParam::Read(held)) << "the source replaced its own value twice; the copy stays";
    EXPECT_EQ("v8", this->Tick());
}

TYPED_TEST(TimerProxyKinds, ACaptureComesBeforeItsValueAndTheReleaseAfterTheLastValue) {
    // A capture and a release that both fall between two ticks cancel out, because the tick
    // reports the state reached and not each step on the way.
    this->source.Capture();
    this->source.Release();
    EXPECT_EQ("", this->Tick()) << "no gesture between two ticks";
    this->source.Capture();
    TypeParam::Write(this->source, 2);
    EXPECT_EQ("cv2", this->Tick());
    EXPECT_TRUE(this->proxy->IsCaptured());
    // The write and the release share one tick. The value goes out first, so a listener that
    // closes its edit on the release already has the 3.
    TypeParam::Write(this->source, 3);
    this->source.Release();
    EXPECT_EQ("v3r", this->Tick());
    EXPECT_FALSE(this->proxy->IsCaptured());
}

TYPED_TEST(TimerProxyKinds, PausedTicksDoNothingAndResumingDeliversTheNet) {
    this->proxy->SetPaused(true);
    EXPECT_TRUE(this->proxy->IsPaused());
    this->source.Capture();
    TypeParam::Write(this->source, 2);
    TypeParam::Write(this->source, 3);
    this->source.Release();
    // The source ends up captured after capture, release and capture again. On resuming, that
    // gives a single capture and then the last value, hence "cv3" and not "crcv3".
    this->source.Capture();
    EXPECT_EQ("", this->Tick());
    this->proxy->SetPaused(false);
    EXPECT_EQ("cv3", this->Tick());
}

TYPED_TEST(TimerProxyKinds, AnInactiveProxyHoldsItsValueButNotItsGesture) {
    this->proxy->SetActive(false);
    this->source.Capture();
    TypeParam::Write(this->source, 2);
    // The tick passes the capture on but holds the value back. The change stays pending, and the
    // first tick after activation delivers it as "v2".
    EXPECT_EQ("c", this->Tick());
    this->proxy->SetActive(true);
    EXPECT_EQ("v2", this->Tick());
}

TYPED_TEST(TimerProxyKinds, AWriteIsAnnouncedAtOnceAndNotAgainByTheTick) {
    TypeParam::Write(*this->proxy, 6);
    EXPECT_EQ("v6", this->Take());
    EXPECT_EQ(6, TypeParam::Read(this->source.GetValue()));
    // The write changed the source, which is just what a tick looks for; the proxy has to treat
    // that change as already told, or listeners would hear it twice.
    EXPECT_EQ("", this->Tick());
}

TYPED_TEST(TimerProxyKinds, GesturesReachTheSourceEveryTimeAndAreAnnouncedOnTransitions) {
    // Listens at the source itself, so the test can tell the proxy's announcements from those of
    // the source. Two calls of each kind leave one capture and one release there.
    CCaptureEventCounter sourceEvents(this->source);
    this->proxy->Capture();
    this->proxy->Capture();
    EXPECT_EQ("c", this->Take());
    EXPECT_TRUE(this->source.IsCaptured());
    EXPECT_EQ("", this->Tick());
    this->proxy->Release();
    this->proxy->Release();
    EXPECT_EQ("r", this->Take());
    EXPECT_FALSE(this->source.IsCaptured());
    EXPECT_EQ("", this->Tick());
    EXPECT_EQ(1, sourceEvents.captures.load());
    EXPECT_EQ(1, sourceEvents.releases.load());
}

TYPED_TEST(TimerProxyKinds, ANewPeriodRegistersTheTickAgainEvenWhenUnchanged) {
    // Starts with 50, the period already set, to show that an equal value registers again too.
    // Zero and a negative number go to the provider without being clamped.
    for (int period : {50, 0, -5, 120}) {
        const int removals = this->timers.removals;
        this->proxy->SetRefreshTime(period);
        EXPECT_EQ(removals + 1, this->timers.removals);
        ASSERT_EQ(1u, this->timers.timers.size());
        EXPECT_EQ(period, this->timers.timers[0].milliseconds) << "passed on unchanged";
        EXPECT_EQ(period, this->proxy->GetRefreshTime());
    }
    // After four new registrations the proxy must still be following its source, with one tick and
    // therefore one event.
    TypeParam::Write(this->source, 2);
    EXPECT_EQ("v2", this->Tick());
}

// A capture made through the proxy ends at the source when the proxy goes or turns inactive;
// the source would otherwise stay captured with nobody to release it. The teardown leaves the
// source and the provider with nothing of the proxy's.
TYPED_TEST(TimerProxyKinds, ACaptureMadeThroughTheProxyIsReleasedWhenItGoesOrTurnsInactive) {
    this->proxy->Capture();
    this->proxy->SetActive(false);
    EXPECT_FALSE(this->source.IsCaptured());
    // Turning inactive does announce the release, unlike the deletion further down, where the log
    // ends with the capture.
    EXPECT_EQ("cr", this->Take());
    this->proxy->SetActive(true);
    this->proxy->Capture();
    delete this->proxy;
    // TearDown deletes this pointer again, so it has to be null by then.
    this->proxy = nullptr;
    EXPECT_FALSE(this->source.IsCaptured());
    EXPECT_EQ("c", this->Take()) << "the teardown announces no release";
    EXPECT_TRUE(this->timers.timers.empty());
    // Both calls make the source notify its listeners. Had the proxy left a listener behind, they
    // would call into freed memory.
    TypeParam::Write(this->source, 9);
    this->source.Capture();
}

} // namespace CaptureObjectTimerProxyTest
