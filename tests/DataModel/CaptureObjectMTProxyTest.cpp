// Multi-thread proxies across two real loop threads: the source lives on one, the proxy on the
// other. Values, records and gestures of the source reach the proxy's listeners on the target
// thread; writes and gestures on the proxy reach the source on its thread; pull mode, activity,
// and teardown with updates still queued.
#include "Wexel/DataModel/Objects/CaptureObjectMTProxies.h"

#include "Wexel/DataModel/CaptureValueWrappers.h"

#include "Objects/CaptureTestSupport.h"
#include "Support/FreedObjectCanary.h"
#include "Support/LambdaCommand.h"
#include "Support/LoopThread.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CaptureObjectMTProxyTest {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;
using WexelTest::CCaptureEventCounter;
using WexelTest::CLambdaCommand;
using WexelTest::CLoopThread;
using WexelTest::RunOn;

namespace {

// A custom-property value holding one number.
class CNumberValue final : public IDynamicPropertyValue {
public:
    static constexpr const char *ClassID = "{3B0D6E7A-58C1-4F2E-9A47-C2E81D5B6F90}";
    explicit CNumberValue(int number) : number(number) {}
    // The pointer leaves as a void pointer made from a CNumberValue pointer, so callers must cast
    // it back to exactly that type, as IsEqual and CustomPropertyKind::Read do. Another id gives
    // null.
    const void *GetInterface(const char *id) const override {
        return CoreUtilities::StrEqual(id, ClassID) ? this : nullptr;
    }
    void *GetInterface(const char *id) override { return CoreUtilities::StrEqual(id, ClassID) ? this : nullptr; }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Serialization::IReadDataStream &) override { return true; }
    IDynamicPropertyValue *Clone() const override { return new CNumberValue(number); }
    // Asks the other value for this ClassID first, so a value of another type yields null and
    // compares unequal instead of being read as a number.
    bool IsEqual(const IDynamicPropertyValue &other) const override {
        const auto *same = static_cast<const CNumberValue *>(other.GetInterface(ClassID));
        return same && same->number == number;
    }
    // Constant, so a new number always means a new object; Clone builds one from the same number.
    const int number;
};

// A parameter of range 0..100.
class CRangedParam : public CCaptureParam {
public:
    // The typed tests write numbers from 1 to 7, and all of them must fit the range, since a
    // parameter clamps what it stores.
    CRangedParam() { GetInfoRecord().SetMax(100.0); }
};

// Each kind's values, numbered: a kind writes the number n as its own value and reads it back.
struct ParamKind {
    using Source = CRangedParam;
    using Proxy = CCaptureParamMTProxy;
    using ConstProxy = CConstCaptureParamMTProxy;
    // Target is the source in some calls and the proxy in others, so both must take the same
    // argument to SetValue.
    template <class Target> static void Write(Target &target, int n) { target.SetValue(n); }
    static int Read(double value) { return static_cast<int>(value); }
};
struct StringKind {
    using Source = CCaptureString;
    using Proxy = CCaptureStringMTProxy;
    using ConstProxy = CConstCaptureStringMTProxy;
    // The temporary string lives until the end of the full expression, so the pointer is valid
    // throughout the SetValue call.
    template <class Target> static void Write(Target &target, int n) { target.SetValue(std::to_string(n).c_str()); }
    static int Read(const char *value) { return std::atoi(value); }
};
struct CurveKind {
    using Source = CCaptureCurve;
    using Proxy = CCaptureCurveMTProxy;
    using ConstProxy = CConstCaptureCurveMTProxy;
    // A constant function has the value n everywhere, so Read can recover the number by computing
    // it at any point; it uses 0.0.
    template <class Target> static void Write(Target &target, int n) { target.SetValue(Math::CConstantFunction(n)); }
    static int Read(const Math::IFunction &value) { return static_cast<int>(value.Compute(0.0)); }
};
struct SurfaceKind {
    using Source = CCaptureSurface;
    using Proxy = CCaptureSurfaceMTProxy;
    using ConstProxy = CConstCaptureSurfaceMTProxy;
    template <class Target> static void Write(Target &target, int n) {
        target.SetValue(Math::CConstantBinaryFunction(n));
    }
    static int Read(const Math::IBinaryFunction &value) { return static_cast<int>(value.Compute(0.0, 0.0)); }
};
struct CustomPropertyKind {
    using Source = CCaptureCustomProperty;
    using Proxy = CCaptureCustomPropertyMTProxy;
    using ConstProxy = CConstCaptureCustomPropertyMTProxy;
    template <class Target> static void Write(Target &target, int n) { target.SetValue(CNumberValue(n)); }
    static int Read(const IDynamicPropertyValue &value) {
        const auto *number = static_cast<const CNumberValue *>(value.GetInterface(CNumberValue::ClassID));
        // No test writes -1, so a value of an unexpected type shows up as a failed comparison
        // rather than a null dereference.
        return number ? number->number : -1;
    }
};

// Holds a loop thread inside one command until the test opens it, so that what others post to
// that thread meanwhile waits in its queue; once open, the command runs what it was given.
class CGate {
public:
    // Returns once the loop thread is inside the command, so anything posted afterwards queues
    // behind it. Must be called from another thread: on the loop's own thread the wait would block
    // the very thread that Open has to release. The gate must outlive the command's wait.
    void Hold(Wexel::System::IThreadInvoker &loop, std::function<void()> afterOpen = {}) {
        loop.InvokeAsync(new CLambdaCommand([this, afterOpen] {
                             {
                                 std::unique_lock<std::mutex> lock(m_mutex);
                                 m_held = true;
                                 m_changed.notify_all();
                                 m_changed.wait(lock, [this] { return m_open; });
                             }
                             // Runs outside the lock but still inside the same command, so it
                             // comes before everything that queued up while the gate was shut.
                             if (afterOpen)
                                 afterOpen();
                         }),
                         true);
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers the case where the loop thread set the flag and notified before
        // this wait began.
        m_changed.wait(lock, [this] { return m_held; });
    }
    // One-way: nothing sets m_open back to false, so a gate serves a single Hold and each test
    // case makes its own.
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    // Guards m_held and m_open, which the test thread and the held loop thread both use.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_open = false;
};

// A source of the kind on the source loop, a writable proxy of it on the target loop (in pull
// mode when asked), and the proxy's events as seen on the target thread: v value (with the value
// its listener read), c capture, r release, and whether any ran off the target thread.
template <class Kind> class MTProxyKinds : public ::testing::Test {
protected:
    using Proxy = typename Kind::Proxy;

    // The source gets its 1 before the proxy exists, so the proxy starts with that value and no
    // event is logged for it.
    void SetUp() override {
        Kind::Write(source, 1);
        MakeProxy(&target);
    }
    void TearDown() override { DestroyProxy(); }

    // A null targetInvoker gives a pull-mode proxy. Construction and listener registration happen
    // on the target thread, where the events are expected.
    void MakeProxy(Wexel::System::IThreadInvoker *targetInvoker) {
        RunOn(target, [this, targetInvoker] {
            proxy = std::make_unique<Proxy>(&source, targetInvoker, &sourceLoop);
            proxy->GetValueChangedEventProvider().AddListener(onValue);
            proxy->GetCaptureEvent().AddListener(onCapture);
            proxy->GetReleaseEvent().AddListener(onRelease);
        });
    }
    void DestroyProxy() {
        RunOn(target, [this] {
            if (!proxy)
                return;
            // Listeners come off before the reset, so nothing raised during destruction can reach
            // the log. It also has to happen before the fixture's members go, because the commands
            // are declared after the proxy and are destroyed first.
            proxy->GetValueChangedEventProvider().RemoveListener(onValue);
            proxy->GetCaptureEvent().RemoveListener(onCapture);
            proxy->GetReleaseEvent().RemoveListener(onRelease);
            proxy.reset();
        });
    }
    void OnSource(std::function<void()> function) { RunOn(sourceLoop, std::move(function)); }
    // Runs on the target thread after everything already posted to it.
    void OnTarget(std::function<void()> function) { RunOn(target, std::move(function)); }
    // Takes and clears the log on the target thread, behind updates already queued there. Each
    // call therefore reports what happened since the previous one, and an empty string means no
    // event.
    std::string Events() {
        std::string taken;
        OnTarget([&] { taken.swap(log); });
        return taken;
    }
    // The flag is atomic because it is set precisely when the caller is on the wrong thread; the
    // log is a plain string meant for the target thread.
    void Note(const std::string &event) {
        if (!target.IsInvokerThread())
            offTarget = true;
        log += event;
    }

    // Both loops are declared before the source and the proxy, so they are destroyed after them.
    CLoopThread sourceLoop;
    CLoopThread target;
    typename Kind::Source source;
    std::unique_ptr<Proxy> proxy;
    std::string log;
    std::atomic<bool> offTarget{false};
    // Reading the value inside the listener matters: it marks the change as seen, so further
    // queued updates carrying the same value announce nothing.
    CLambdaCommand onValue{[this] { Note("v" + std::to_string(Kind::Read(proxy->GetValue()))); }};
    CLambdaCommand onCapture{[this] { Note("c"); }};
    CLambdaCommand onRelease{[this] { Note("r"); }};
};

using Kinds = ::testing::Types<ParamKind, StringKind, CurveKind, SurfaceKind, CustomPropertyKind>;
TYPED_TEST_SUITE(MTProxyKinds, Kinds);

} // namespace

TYPED_TEST(MTProxyKinds, SourceChangesReachTheListenersOnTheTargetThread) {
    int initial = 0;
    this->OnTarget([&] { initial = TypeParam::Read(this->proxy->GetValue()); });
    EXPECT_EQ(1, initial);
    this->OnSource([&] { TypeParam::Write(this->source, 2); });
    EXPECT_EQ("v2", this->Events());
    CGate gate;
    // Without the gate the target could run between the writes and log several values. Held, it
    // finds the source already at 5 when the first of the three updates runs.
    gate.Hold(this->target);
    this->OnSource([&] {
        for (int n = 3; n <= 5; ++n)
            TypeParam::Write(this->source, n);
    });
    gate.Open();
    EXPECT_EQ("v5", this->Events()) << "three updates ran; the first listener's read left nothing to announce";
    EXPECT_FALSE(this->offTarget.load());
}

TYPED_TEST(MTProxyKinds, AWriteReachesTheSourceAndIsAnnouncedOnceWithoutEcho) {
    this->OnTarget([&] { TypeParam::Write(*this->proxy, 7); });
    int stored = 0;
    // Going through the source thread also gives the source's report time to be queued on the
    // target before Events looks, so an echo would show as "v7v7".
    this->OnSource([&] { stored = TypeParam::Read(this->source.GetValue()); });
    EXPECT_EQ(7, stored);
    EXPECT_EQ("v7", this->Events()) << "announced by the write, not again by the source's report";
    this->OnTarget([&] { EXPECT_EQ(7, TypeParam::Read(this->proxy->GetValue())); });
    EXPECT_EQ("", this->Events());
}

TYPED_TEST(MTProxyKinds, GesturesCrossInBothDirections) {
    CCaptureEventCounter sourceEvents(this->source);
    this->OnSource([&] { this->source.Capture(); });
    EXPECT_EQ("c", this->Events());
    this->OnSource([&] { this->source.Release(); });
    EXPECT_EQ("r", this->Events());
    this->OnTarget([&] {
        this->proxy->Capture();
        // The second Capture, like the second Release below, must add nothing: a gesture is a
        // state, not a nesting count.
        this->proxy->Capture();
        EXPECT_TRUE(this->proxy->IsCaptured());
    });
    bool sourceCaptured = false;
    this->OnSource([&] { sourceCaptured = this->source.IsCaptured(); });
    EXPECT_TRUE(sourceCaptured);
    EXPECT_EQ("c", this->Events()) << "once, and the source's report adds nothing";
    this->OnTarget([&] {
        this->proxy->Release();
        this->proxy->Release();
    });
    EXPECT_EQ("r", this->Events());
    // One capture came from the source itself and one from the proxy; the repeated proxy call is
    // not counted. The releases add up the same way.
    EXPECT_EQ(2, sourceEvents.captures.load());
    EXPECT_EQ(2, sourceEvents.releases.load());
}

TYPED_TEST(MTProxyKinds, ACaptureAndReleaseOfTheSourceBeforeTheTargetRunsIsNoGesture) {
    CGate gate;
    gate.Hold(this->target);
    // By the time the target runs, the source is uncaptured again, which matches what the proxy
    // already holds, so there is no difference to announce.
    this->OnSource([&] {
        this->source.Capture();
        this->source.Release();
    });
    gate.Open();
    EXPECT_EQ("", this->Events());
}

TYPED_TEST(MTProxyKinds, InPullModeAReadAnnouncesTheChangeAndReturnsTheNewValue) {
    // SetUp made a proxy that posts its updates, so it is replaced by one without a target
    // invoker.
    this->DestroyProxy();
    this->MakeProxy(nullptr);
    this->OnSource([&] {
        TypeParam::Write(this->source, 4);
        this->source.Capture();
    });
    EXPECT_EQ("", this->Events()) << "nothing is posted";
    int read = 0;
    this->OnTarget([&] { read = TypeParam::Read(this->proxy->GetValue()); });
    EXPECT_EQ(4, read);
    EXPECT_EQ("v4", this->Events());
    // The value read above logged "v4" without a "c": the capture is picked up and announced when
    // the captured state itself is asked for.
    this->OnTarget([&] { EXPECT_TRUE(this->proxy->IsCaptured()); });
    EXPECT_EQ("c", this->Events());
}

TYPED_TEST(MTProxyKinds, AnInactiveProxyKeepsItsCopyUntilActiveAgain) {
    this->OnTarget([&] { this->proxy->SetActive(false); });
    this->OnSource([&] { TypeParam::Write(this->source, 6); });
    int read = 0;
    // The proxy still answers 1, the value from SetUp, although the source already holds 6.
    this->OnTarget([&] { read = TypeParam::Read(this->proxy->GetValue()); });
    EXPECT_EQ(1, read);
    EXPECT_EQ("", this->Events());
    this->OnTarget([&] {
        this->proxy->SetActive(true);
        this->proxy->Update();
    });
    EXPECT_EQ("v6", this->Events());
}

// A capture made through the proxy ends at the source when the proxy goes or turns inactive; the
// source would otherwise stay captured with nobody to release it.
TYPED_TEST(MTProxyKinds, ACaptureMadeThroughTheProxyIsReleasedWhenItGoesOrTurnsInactive) {
    // Starts as true so that the check below fails if the read on the source thread does not
    // deliver false.
    bool sourceCaptured = true;
    this->OnTarget([&] {
        this->proxy->Capture();
        this->proxy->SetActive(false);
        EXPECT_FALSE(this->proxy->IsCaptured());
    });
    this->OnSource([&] { sourceCaptured = this->source.IsCaptured(); });
    EXPECT_FALSE(sourceCaptured);
    EXPECT_EQ("cr", this->Events());
    this->OnTarget([&] {
        this->proxy->SetActive(true);
        this->proxy->Capture();
    });
    this->DestroyProxy();
    this->OnSource([&] { sourceCaptured = this->source.IsCaptured(); });
    EXPECT_FALSE(sourceCaptured);
    // The proxy is gone and its listeners removed, so nothing writes the log any more and the test
    // thread reads it directly.
    EXPECT_EQ("c", this->log) << "the teardown announces no release";
}

namespace {

// A parameter of range 0..10 named "Drive" on the source loop.
class ParamMTProxy : public ::testing::Test {
protected:
    // Runs before any proxy exists. The value 5.0 lies inside 0..10 and leaves room for the tests
    // that raise it by 1.0.
    ParamMTProxy() {
        source.GetInfoRecord().SetName("Drive");
        source.GetInfoRecord().SetMax(10.0);
        source.SetValue(5.0);
    }
    CLoopThread sourceLoop;
    CLoopThread target;
    CCaptureParam source;
};

} // namespace

TEST_F(ParamMTProxy, StartsWithTheSourcesValueRecordAndGesture) {
    // Captured before the proxy is built, so the proxy must take the state over at construction
    // rather than from an event.
    source.Capture();
    RunOn(target, [&] {
        CConstCaptureParamMTProxy proxy(&source, &target, &sourceLoop);
        EXPECT_EQ(5.0, proxy.GetValue());
        EXPECT_STREQ("Drive", proxy.GetInfo().GetName());
        EXPECT_NE(&source.GetInfo(), &proxy.GetInfo()) << "a copy of its own";
        EXPECT_TRUE(proxy.IsCaptured());
    });
}

TEST_F(ParamMTProxy, ARecordChangeIsCopiedAndAnnouncedAfterTheValue) {
    std::unique_ptr<CConstCaptureParamMTProxy> proxy;
    std::string log;
    // Does not read the value, unlike the listener of the typed tests, so the change stays unread
    // and the second update announces it again.
    CLambdaCommand onValue([&] { log += "v"; });
    CLambdaCommand onInfo([&] { log += std::string("i:") + proxy->GetInfo().GetName(); });
    RunOn(target, [&] {
        proxy = std::make_unique<CConstCaptureParamMTProxy>(&source, &target, &sourceLoop);
        proxy->GetValueChangedEventProvider().AddListener(onValue);
        proxy->GetInfo().GetInfoChangedEvent().AddListener(onInfo);
    });
    CGate gate;
    gate.Hold(target);
    // Two changes make two posts. The first update finds both done and logs "v" then "i:Tone"; the
    // second logs "v" alone, because the record is already copied.
    RunOn(sourceLoop, [&] {
        source.GetInfoRecord().SetName("Tone");
        source.SetValue(2.0);
    });
    gate.Open();
    RunOn(target, [&] {
        EXPECT_EQ("vi:Tonev", log) << "each post runs an update, the value announced before the record and "
                                      "again while nobody read it";
        proxy->GetValueChangedEventProvider().RemoveListener(onValue);
        proxy->GetInfo().GetInfoChangedEvent().RemoveListener(onInfo);
        proxy.reset();
    });
}

// The proxy shows what the source stored: a written number the source clamps reads clamped.
TEST_F(ParamMTProxy, AWriteTheSourceClampsShowsWhatTheSourceStored) {
    RunOn(target, [&] {
        CCaptureParamMTProxy proxy(&source, &target, &sourceLoop);
        CCaptureEventCounter events(proxy);
        // The source stores 10.0 for 12.0, a real change from 5.0, so one event. Writing 15.0
        // leaves 10.0 stored but still raises a second event. Writing 10.0 matches the stored
        // value and raises none.
        proxy.SetValue(12.0);
        EXPECT_EQ(10.0, proxy.GetValue());
        EXPECT_EQ(1, events.changes.load());
        proxy.SetValue(15.0);
        EXPECT_EQ(10.0, proxy.GetValue());
        EXPECT_EQ(2, events.changes.load()) << "a refused write tells listeners to read again";
        proxy.SetValue(10.0);
        EXPECT_EQ(2, events.changes.load());
    });
    double stored = 0.0;
    RunOn(sourceLoop, [&] { stored = source.GetValue(); });
    EXPECT_EQ(10.0, stored);
}

// A proxy destroyed while its updates wait in the target thread's queue, on the target thread or
// on the source thread: the updates run later and touch nothing of it.
TEST_F(ParamMTProxy, UpdatesQueuedWhenTheProxyGoesNeverRun) {
    for (bool onSourceThread : {false, true}) {
        WexelTest::TFreedObjectCanary<CCaptureParamMTProxy> canary;
        int events = 0;
        CLambdaCommand onEvent([&] { ++events; });
        RunOn(target, [&] {
            CCaptureParamMTProxy &proxy = canary.Make(&source, &target, &sourceLoop);
            proxy.GetValueChangedEventProvider().AddListener(onEvent);
            proxy.GetCaptureEvent().AddListener(onEvent);
        });
        CGate gate;
        // For the source thread case the target stays held until the proxy is gone. Otherwise the
        // held command itself destroys the proxy after opening, ahead of the updates queued behind
        // it.
        if (onSourceThread)
            gate.Hold(target);
        else
            gate.Hold(target, [&] { canary.Destroy(); });
        // Changes the value, the gesture and the record while the target is held, so that each
        // kind of update is pending when the proxy goes.
        RunOn(sourceLoop, [&] {
            source.SetValue(source.GetValue() + 1.0);
            source.Capture();
            source.GetInfoRecord().SetComment("changed");
        });
        if (onSourceThread)
            RunOn(sourceLoop, [&] { canary.Destroy(); });
        gate.Open();
        // An empty call that returns after everything queued before it has run, so the checks
        // below see the final state.
        RunOn(target, [] {});
        EXPECT_TRUE(canary.IsDestroyed());
        EXPECT_TRUE(canary.IsUntouched()) << (onSourceThread ? "source thread" : "target thread");
        EXPECT_EQ(0, events);
        // Puts the source back to uncaptured and a value below the maximum, so the next pass makes
        // real changes again. It also shows that later source changes no longer reach the
        // destroyed proxy.
        RunOn(sourceLoop, [&] {
            source.Release();
            source.SetValue(0.0);
        });
        RunOn(target, [] {});
        EXPECT_TRUE(canary.IsUntouched());
    }
}

// A wrapper over a proxy's value, destroyed while an update of the proxy waits in the target
// thread's queue, on the target thread or on the source thread: the update announces the change
// to the proxy's remaining listeners and touches nothing of the wrapper.
TEST_F(ParamMTProxy, AWrapperOverAProxyDestroyedWhileItsUpdateIsQueuedIsNeverReached) {
    using CProxyWrapper = Wexel::DataModel::TCaptureParamWrapper<CCaptureParamMTProxy, double>;
    for (bool onSourceThread : {false, true}) {
        std::unique_ptr<CCaptureParamMTProxy> proxy;
        WexelTest::TFreedObjectCanary<CProxyWrapper> canary;
        int proxyEvents = 0;
        CLambdaCommand onProxyEvent([&] { ++proxyEvents; });
        RunOn(target, [&] {
            proxy = std::make_unique<CCaptureParamMTProxy>(&source, &target, &sourceLoop);
            proxy->GetValueChangedEventProvider().AddListener(onProxyEvent);
            canary.Make(proxy.get(), &CCaptureParamMTProxy::GetValue, &CCaptureParamMTProxy::SetValue,
                        &CCaptureParamMTProxy::Capture, &CCaptureParamMTProxy::Release,
                        &proxy->GetValueChangedEventProvider(), &proxy->GetCaptureEvent(), &proxy->GetReleaseEvent());
            // The gesture starts through the wrapper, so destroying the wrapper has to end it on
            // the proxy, which is checked below.
            canary.Get().Capture();
        });
        CGate gate;
        if (onSourceThread)
            gate.Hold(target);
        else
            gate.Hold(target, [&] { canary.Destroy(); });
        // Each pass raises the value by one, 5 to 6 and then 6 to 7, so it is a real change both
        // times and stays under the maximum of 10.
        RunOn(sourceLoop, [&] { source.SetValue(source.GetValue() + 1.0); });
        if (onSourceThread)
            RunOn(sourceLoop, [&] { canary.Destroy(); });
        gate.Open();
        RunOn(target, [&] {
            // Exactly one: the proxy's own listener still hears the queued update after the
            // wrapper has gone.
            EXPECT_EQ(1, proxyEvents);
            EXPECT_FALSE(proxy->IsCaptured()) << "the wrapper released the gesture it began";
            proxy->GetValueChangedEventProvider().RemoveListener(onProxyEvent);
            proxy.reset();
        });
        EXPECT_TRUE(canary.IsUntouched()) << (onSourceThread ? "source thread" : "target thread");
    }
}

} // namespace CaptureObjectMTProxyTest
