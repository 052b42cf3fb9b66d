// Capture value wrappers: an owner's property read and written as a capture object, its events
// relayed, the edit gesture through the owner or kept locally, and detaching from the owner.
#include "Wexel/DataModel/CaptureValueWrappers.h"

#include "Objects/CaptureTestSupport.h"
#include "Support/FreedObjectCanary.h"
#include "Support/LambdaCommand.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace CaptureValueWrapperTest {

using namespace Wexel::DataModel;
using Wexel::Core::CEventProvider;
using Wexel::DataModel::Objects::CCaptureParam;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::CStringInfo;
using Wexel::DataModel::Objects::IConstParamInfo;
using Wexel::DataModel::Objects::IConstStringInfo;
using WexelTest::CCaptureEventCounter;
using WexelTest::CLambdaCommand;

namespace {

// The tests rely on the order: Star is 2 and Hexagon is 3 when read or written as a number.
enum class EShape { Round, Square, Star, Hexagon };

// Only the width is reached through a wrapper. The height is there to show whether a write to one
// field leaves the other as it was.
struct SSize {
    int width;
    int height;
    int GetWidth() const { return width; }
    void SetWidth(int value) { width = value; }
};

// An owner with properties of every kind a wrapper converts, one event for all of them, an edit
// gesture with its events, and a record of every call its setters receive.
class COwner {
public:
    // The fields are public so that tests can change them behind a wrapper's back, with no setter
    // call and no event.
    bool flag = false;
    int count = 0;
    float level = 0.0f;
    double amount = 0.0;
    EShape shape = EShape::Round;
    // A bare pointer, so comparing addresses shows whether a wrapper passes the text on or copies
    // it.
    const char *text = "owned";
    SSize size{300, 200};
    bool captured = false;
    int captureCalls = 0;
    int releaseCalls = 0;
    // Gets one entry for each SetSize call, so a test can see both how often the structure was set
    // and what it held.
    std::vector<SSize> sizesSet;
    // No setter here fires this event; a test calls Notify itself when it wants a change to be
    // heard.
    CEventProvider changed;
    CEventProvider captureEvent;
    CEventProvider releaseEvent;

    bool IsFlag() const { return flag; }
    void SetFlag(bool value) { flag = value; }
    int GetCount() const { return count; }
    void SetCount(int value) { count = value; }
    float GetLevel() const { return level; }
    void SetLevel(float value) { level = value; }
    double GetAmount() const { return amount; }
    // Keeps the amount within 0..10, as a parameter would.
    void SetAmount(double value) { amount = std::fmax(0.0, std::fmin(10.0, value)); }
    EShape GetShape() const { return shape; }
    // Takes an int although the getter returns the enumeration, which is why a wrapper needs a
    // separate type for the setter.
    void SetShape(int value) { shape = static_cast<EShape>(value); }
    const char *GetText() const { return text; }
    void SetText(const char *value) { text = value; }
    SSize GetSize() const { return size; }
    void SetSize(const SSize &value) {
        size = value;
        sizesSet.push_back(value);
    }
    void Capture() {
        // Counts the call before looking at the flag, so repeated calls that change nothing are
        // recorded as well.
        ++captureCalls;
        if (!captured) {
            // The flag moves before the event fires, so a listener that asks the owner finds the
            // new state. Release keeps the same order.
            captured = true;
            captureEvent.Notify();
        }
    }
    void Release() {
        ++releaseCalls;
        if (captured) {
            captured = false;
            releaseEvent.Notify();
        }
    }
};

// TSet is the type the setter takes. It defaults to the getter's type and differs only for a
// property such as the shape, read as an enumeration and written as an int.
template <class T, class TSet = T>
using TOwnerParamWrapper = TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, T, TSet>;
using COwnerTextWrapper = TCaptureValueWrapper<COwner, IConstStringInfo, CStringInfo, const char *>;

// The wrapper's own events in order: v value, c capture, r release; each capture and release
// notes whether the wrapper already reads captured.
class CEventLog {
public:
    // Storing the question as a function keeps the class itself free of the wrapper's type. The
    // wrapper is held by reference, so the capture and release listeners may run only while it
    // exists.
    template <class W> explicit CEventLog(W &wrapper) : m_captured([&wrapper] { return wrapper.IsCaptured(); }) {
        wrapper.GetValueChangedEventProvider().AddListener(m_onValue);
        wrapper.GetCaptureEvent().AddListener(m_onCapture);
        wrapper.GetReleaseEvent().AddListener(m_onRelease);
    }
    std::string Take() {
        std::string taken;
        taken.swap(m_log);
        return taken;
    }

private:
    std::function<bool()> m_captured;
    std::string m_log;
    CLambdaCommand m_onValue{[this] { m_log += "v"; }};
    // An exclamation mark shows an event that came before the flag moved, so a plain "c" or "r" in
    // an expected log also checks the order.
    CLambdaCommand m_onCapture{[this] { m_log += m_captured() ? "c" : "c!"; }};
    CLambdaCommand m_onRelease{[this] { m_log += m_captured() ? "r!" : "r"; }};
};

} // namespace

TEST(CaptureValueWrapper, ReadsTheOwnersPropertyAsANumberOrItsOwnText) {
    COwner owner;
    owner.flag = true;
    owner.count = -5;
    owner.level = 0.1f;
    owner.shape = EShape::Hexagon;
    TConstCaptureParamWrapper<COwner, bool> flag(&owner, &COwner::IsFlag, nullptr, nullptr, nullptr);
    TConstCaptureParamWrapper<COwner, int> count(&owner, &COwner::GetCount, nullptr, nullptr, nullptr);
    TConstCaptureParamWrapper<COwner, float> level(&owner, &COwner::GetLevel, nullptr, nullptr, nullptr);
    TConstCaptureParamWrapper<COwner, EShape> shape(&owner, &COwner::GetShape, nullptr, nullptr, nullptr);
    TConstCaptureStringWrapper<COwner> text(&owner, &COwner::GetText, nullptr, nullptr, nullptr);
    // The number is reached in two steps: GetSize returns the whole structure by value, and
    // GetWidth then reads the field from it.
    TConstCaptureValueSubStructWrapper<COwner, IConstParamInfo, CParamInfo, SSize, int> width(
        &owner, &COwner::GetSize, &SSize::GetWidth, nullptr, nullptr, nullptr);
    EXPECT_EQ(1.0, flag.GetValue());
    owner.flag = false;
    EXPECT_EQ(0.0, flag.GetValue()) << "read anew each time";
    EXPECT_EQ(-5.0, count.GetValue());
    // The float nearest to 0.1 is slightly off from the double 0.1, and widening keeps that
    // difference. The expected value must therefore be widened in the same way, and the next check
    // shows that it is not rounded back.
    EXPECT_EQ(static_cast<double>(0.1f), level.GetValue());
    EXPECT_NE(0.1, level.GetValue());
    EXPECT_EQ(3.0, shape.GetValue());
    // Comparing two char pointers with EXPECT_EQ compares addresses and not characters.
    EXPECT_EQ(owner.text, text.GetValue()) << "the owner's own text, not a copy";
    EXPECT_EQ(300.0, width.GetValue());
}

TEST(CaptureValueWrapper, AWrittenValueIsConvertedForTheOwnersSetter) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A flag is true for a number other than zero, so 0.4 sets it although the same number
    // truncates to a count of 0. Truncation goes towards zero, so -2.9 gives -2. NaN gives false
    // and 0, and 1e12 stops at the largest int, where a plain cast would be undefined.
    struct Case {
        double written;
        bool flag;
        int count;
    } cases[] = {
        {2.9, true, 2},
        {-2.9, true, -2},
        {0.4, true, 0},
        {0.0, false, 0},
        {-0.0, false, 0},
        {nan, false, 0},
        {1e12, true, std::numeric_limits<int>::max()},
    };
    for (const Case &c : cases) {
        COwner owner;
        // Starts from the opposite of the expected flag, and from a count no case expects, so a
        // setter that was not called cannot pass by luck.
        owner.flag = !c.flag;
        owner.count = 99;
        TOwnerParamWrapper<bool> flag(&owner, &COwner::IsFlag, &COwner::SetFlag, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
        TOwnerParamWrapper<int> count(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
        flag.SetValue(c.written);
        count.SetValue(c.written);
        EXPECT_EQ(c.flag, owner.flag) << c.written;
        EXPECT_EQ(c.count, owner.count) << c.written;
    }
    COwner owner;
    TOwnerParamWrapper<EShape, int> shape(&owner, &COwner::GetShape, &COwner::SetShape, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
    // 2.9 truncates to 2, which is Star; rounding would have given Hexagon.
    shape.SetValue(2.9);
    EXPECT_EQ(EShape::Star, owner.shape) << "an enumeration's setter takes the truncated number";
    TOwnerParamWrapper<float> level(&owner, &COwner::GetLevel, &COwner::SetLevel, nullptr, nullptr, nullptr, nullptr,
                                    nullptr);
    level.SetValue(0.1);
    EXPECT_EQ(0.1f, owner.level) << "the nearest float";
    COwnerTextWrapper text(&owner, &COwner::GetText, &COwner::SetText, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Kept in a variable so that its address can be compared with what the owner received.
    const char *written = "new";
    text.SetValue(written);
    EXPECT_EQ(written, owner.text) << "the pointer itself";
}

TEST(CaptureValueWrapper, AWriteTheOwnerClampsReadsAsWhatTheOwnerStored) {
    COwner owner;
    TOwnerParamWrapper<double> amount(&owner, &COwner::GetAmount, &COwner::SetAmount, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
    // The record's own range allows 42, so the 10 read back can only come from the owner's setter.
    amount.GetInfoRecord().SetMax(100.0);
    amount.SetValue(42.0);
    EXPECT_EQ(10.0, amount.GetValue());
    CCaptureParam param;
    param.GetInfoRecord().SetMax(5.0);
    // Given the parameter's value event but no gesture operations or events, so the log can show
    // value changes only.
    TCaptureParamWrapper<CCaptureParam, double> wrapped(&param, &CCaptureParam::GetValue, &CCaptureParam::SetValue,
                                                        nullptr, nullptr, &param.GetValueChangedEventProvider(),
                                                        nullptr, nullptr);
    CEventLog log(wrapped);
    wrapped.SetValue(7.0);
    EXPECT_EQ(5.0, wrapped.GetValue());
    EXPECT_EQ("v", log.Take()) << "the parameter's own event, relayed once";
    // The parameter clamps 9 to 5, the value it already holds, so it sees no change. The wrapper
    // relies on the owner's event here and adds none of its own.
    wrapped.SetValue(9.0);
    EXPECT_EQ("", log.Take()) << "the parameter kept 5 and told nobody";
}

TEST(CaptureValueWrapper, WritesNotifyThroughTheOwnersEventOrOnEveryWriteWithoutOne) {
    Wexel::Core::TValue<double> value(1.0);
    // Two wrappers over the same value: this one is given the owner's change event, the next one
    // is not, and that alone decides how a write is announced.
    TCaptureParamWrapper<Wexel::Core::TValue<double>, double> observed(
        &value, &Wexel::Core::TValue<double>::GetValue, &Wexel::Core::TValue<double>::SetValue, nullptr, nullptr,
        &value.GetValueChangedEventProvider(), nullptr, nullptr);
    TCaptureParamWrapper<Wexel::Core::TValue<double>, double> unobserved(&value, &Wexel::Core::TValue<double>::GetValue,
                                                                         &Wexel::Core::TValue<double>::SetValue,
                                                                         nullptr, nullptr, nullptr, nullptr, nullptr);
    CEventLog observedLog(observed);
    CEventLog unobservedLog(unobserved);
    observed.SetValue(1.0);
    EXPECT_EQ("", observedLog.Take()) << "the owner saw no change";
    observed.SetValue(2.0);
    EXPECT_EQ("v", observedLog.Take());
    EXPECT_EQ("", unobservedLog.Take()) << "it never joined the owner's event";
    // The owner already holds 2 from the other wrapper's write, so it reports nothing, and the
    // observed log stays empty. The unobserved wrapper has no event to wait for and notifies by
    // itself on both writes.
    unobserved.SetValue(2.0);
    unobserved.SetValue(2.0);
    EXPECT_EQ("vv", unobservedLog.Take()) << "every write, equal or not";
    EXPECT_EQ("", observedLog.Take());
}

TEST(CaptureValueWrapper, TheWrappersOwnGestureNotifiesOnTransitionsWithTheFlagAlreadyMoved) {
    // An owner without a gesture: the wrapper keeps it; with operations but no events the owner
    // is called and the wrapper keeps the gesture all the same.
    struct Case {
        bool ownerOperations;
    } cases[] = {{false}, {true}};
    for (const Case &c : cases) {
        COwner owner;
        // The gesture events are null in both cases. Only the Capture and Release operations vary,
        // so the wrapper has to keep the flag and notify by itself either way.
        TOwnerParamWrapper<bool> wrapper(&owner, &COwner::IsFlag, &COwner::SetFlag,
                                         c.ownerOperations ? &COwner::Capture : nullptr,
                                         c.ownerOperations ? &COwner::Release : nullptr, nullptr, nullptr, nullptr);
        CEventLog log(wrapper);
        // A release with no capture before it changes nothing for the listeners, though an owner
        // with operations still receives the call.
        wrapper.Release();
        EXPECT_EQ("", log.Take());
        wrapper.Capture();
        wrapper.Capture();
        EXPECT_EQ("c", log.Take());
        EXPECT_TRUE(wrapper.IsCaptured());
        wrapper.Release();
        wrapper.Release();
        wrapper.Capture();
        EXPECT_EQ("rc", log.Take());
        // The owner gets every call, including those the wrapper's listeners do not hear of: two
        // captures and one more, and one release followed by two.
        EXPECT_EQ(c.ownerOperations ? 3 : 0, owner.captureCalls);
        EXPECT_EQ(c.ownerOperations ? 3 : 0, owner.releaseCalls);
    }
}

TEST(CaptureValueWrapper, TheOwnersGestureIsFollowedWhoeverMakesIt) {
    CCaptureParam param;
    // Has both the operations and the gesture events, so calls go down to the parameter and the
    // wrapper's announcements come back up through its events.
    TCaptureParamWrapper<CCaptureParam, double> wrapper(
        &param, &CCaptureParam::GetValue, &CCaptureParam::SetValue, &CCaptureParam::Capture, &CCaptureParam::Release,
        &param.GetValueChangedEventProvider(), &param.GetCaptureEvent(), &param.GetReleaseEvent());
    CEventLog log(wrapper);
    wrapper.Capture();
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_EQ("c", log.Take()) << "told by the parameter's event";
    wrapper.Capture();
    EXPECT_EQ("", log.Take()) << "the parameter ignored the second capture";
    // Goes past the wrapper: only the parameter's release event can tell it that the gesture
    // ended.
    param.Release();
    EXPECT_EQ("r", log.Take()) << "a release made elsewhere";
    EXPECT_FALSE(wrapper.IsCaptured());
    param.Capture();
    EXPECT_EQ("c", log.Take());
    // The gesture was begun at the parameter, yet an explicit release through the wrapper ends it.
    // Only the automatic release on disconnecting depends on who began it.
    wrapper.Release();
    EXPECT_EQ("r", log.Take());
}

TEST(CaptureValueWrapper, RelaysEveryOwnerNotificationToEveryWrapperOfTheOwner) {
    COwner owner;
    // Shares the owner's change event with the second wrapper, but only this one gets the gesture
    // events.
    TConstCaptureParamWrapper<COwner, int> count(&owner, &COwner::GetCount, &owner.changed, &owner.captureEvent,
                                                 &owner.releaseEvent);
    TConstCaptureParamWrapper<COwner, bool> flag(&owner, &COwner::IsFlag, &owner.changed, nullptr, nullptr);
    CEventLog countLog(count);
    CEventLog flagLog(flag);
    owner.changed.Notify();
    // Notified twice without a release between. A relayed capture is passed on each time, unlike
    // repeated calls on a wrapper that keeps the gesture itself, so the log reads "vccr".
    owner.captureEvent.Notify();
    owner.captureEvent.Notify();
    owner.releaseEvent.Notify();
    EXPECT_EQ("vccr", countLog.Take()) << "each owner event once, the flag moved before the listeners run";
    EXPECT_EQ("v", flagLog.Take()) << "a wrapper given no gesture events never captures";
    EXPECT_FALSE(flag.IsCaptured());
}

TEST(CaptureValueWrapper, StartsWithItsOwnRecordAndTakesACopyOfAPreparedOne) {
    COwner owner;
    // Made without a record, so its name is empty and its range and default are zero; a caller who
    // needs a range has to set it.
    TConstCaptureParamWrapper<COwner, int> plain(&owner, &COwner::GetCount, nullptr, nullptr, nullptr);
    const IConstParamInfo &fresh = plain.GetInfo();
    EXPECT_EQ(Wexel::DataModel::Objects::ParamType::Real, fresh.GetType());
    EXPECT_EQ(0.0, fresh.GetMin());
    EXPECT_EQ(0.0, fresh.GetMax());
    EXPECT_EQ(0.0, fresh.GetDefault());
    EXPECT_STREQ("", fresh.GetName());
    CParamInfo prepared(Wexel::DataModel::Objects::ParamType::Integer, 1.0, 8.0, 4.0, "Voices", "v", "polyphony");
    // Above the prepared maximum of 8, to show that reading does not apply the record's range.
    owner.count = 12;
    auto *created = CreateCaptureValueWrapper<TConstCaptureParamWrapper<COwner, int>>(
        prepared, &owner, &COwner::GetCount, nullptr, nullptr, nullptr);
    // Used from here on through the base type alone, including the delete at the end, which
    // therefore needs a virtual destructor.
    TIConstCaptureObjectWrapper<double, IConstParamInfo> *handed = created;
    EXPECT_STREQ("Voices", handed->GetInfo().GetName());
    EXPECT_STREQ("v", handed->GetInfo().GetUnit());
    EXPECT_EQ(8.0, handed->GetInfo().GetMax());
    EXPECT_EQ(12.0, handed->GetValue()) << "not clamped to the record's range";
    handed->Disconnect();
    // The owner still holds 12, but the wrapper no longer asks it and falls back to the default of
    // 4 from its record.
    EXPECT_EQ(4.0, handed->GetValue()) << "the copied default";
    delete handed;
}

TEST(CaptureValueWrapper, DisconnectedItReadsItsDefaultAndKeepsItsOwnEvents) {
    COwner owner;
    owner.count = 7;
    // Connected in every way, with setter, operations and all three events, so that disconnecting
    // has each of them to cut.
    TOwnerParamWrapper<int> count(&owner, &COwner::GetCount, &COwner::SetCount, &COwner::Capture, &COwner::Release,
                                  &owner.changed, &owner.captureEvent, &owner.releaseEvent);
    COwnerTextWrapper text(&owner, &COwner::GetText, &COwner::SetText, nullptr, nullptr, nullptr, nullptr, nullptr);
    text.GetInfoRecord().SetDefaultValue("fallback");
    CEventLog log(count);
    // Captured on purpose before the disconnect, which then has a gesture to drop and must do it
    // without a notification.
    count.Capture();
    EXPECT_EQ("c", log.Take());
    count.Disconnect();
    text.Disconnect();
    EXPECT_FALSE(count.IsCaptured());
    EXPECT_EQ("", log.Take()) << "no release is announced";
    owner.changed.Notify();
    // Fired directly, past the owner's own flag. A wrapper still listening would log a capture
    // here.
    owner.captureEvent.Notify();
    EXPECT_EQ("", log.Take()) << "the owner's events reach nobody";
    EXPECT_EQ(0.0, count.GetValue());
    EXPECT_STREQ("fallback", text.GetValue());
    // The owner keeps its 7 and the 3 is not stored anywhere the test can see, but the wrapper's
    // listeners are told as for a write without an owner event.
    count.SetValue(3.0);
    EXPECT_EQ(7, owner.count);
    EXPECT_EQ("v", log.Take()) << "a write to nobody still tells the listeners";
    // Taken after the disconnect, which released the owner but did not capture it; the count must
    // stay the same through the local gesture.
    const int captureCalls = owner.captureCalls;
    count.Capture();
    count.Release();
    EXPECT_EQ("cr", log.Take()) << "the gesture is kept locally";
    EXPECT_EQ(captureCalls, owner.captureCalls);
    // A second disconnect finds no owner left and has to be harmless.
    count.Disconnect();
}

// A wrapper that captured its owner and goes, by Disconnect or teardown, releases the owner: the
// owner would stay captured for good otherwise. The wrapper itself announces no release.
TEST(CaptureValueWrapper, ACaptureMadeThroughTheWrapperIsReleasedWhenItGoes) {
    // Runs the same expectations for both ways of parting, so Disconnect and the destructor have
    // to stay in step.
    for (bool disconnect : {true, false}) {
        CCaptureParam param;
        // Counts at the parameter, where exactly one release must arrive, while the wrapper's own
        // listener below must hear none.
        CCaptureEventCounter paramEvents(param);
        auto *wrapper = new TCaptureParamWrapper<CCaptureParam, double>(
            &param, &CCaptureParam::GetValue, &CCaptureParam::SetValue, &CCaptureParam::Capture,
            &CCaptureParam::Release, &param.GetValueChangedEventProvider(), &param.GetCaptureEvent(),
            &param.GetReleaseEvent());
        int wrapperReleases = 0;
        CLambdaCommand onRelease([&] { ++wrapperReleases; });
        wrapper->GetReleaseEvent().AddListener(onRelease);
        wrapper->Capture();
        ASSERT_TRUE(param.IsCaptured());
        if (disconnect)
            wrapper->Disconnect();
        else
            delete wrapper;
        EXPECT_FALSE(param.IsCaptured()) << (disconnect ? "disconnected" : "destroyed");
        EXPECT_EQ(1, paramEvents.releases.load());
        EXPECT_EQ(0, wrapperReleases);
        // After a disconnect the wrapper still exists and is deleted only now, when the checks are
        // done; in the other pass it is already gone.
        if (disconnect)
            delete wrapper;
    }
    CCaptureParam param;
    TCaptureParamWrapper<CCaptureParam, double> wrapper(
        &param, &CCaptureParam::GetValue, &CCaptureParam::SetValue, &CCaptureParam::Capture, &CCaptureParam::Release,
        &param.GetValueChangedEventProvider(), &param.GetCaptureEvent(), &param.GetReleaseEvent());
    // The wrapper is told of this capture by the event but did not ask for it. It has to keep the
    // two apart, or disconnecting would end an edit somebody else is still making.
    param.Capture();
    wrapper.Disconnect();
    EXPECT_TRUE(param.IsCaptured()) << "a gesture begun elsewhere is not the wrapper's to end";
}

TEST(CaptureValueWrapper, AFieldWriteSetsTheWholeStructureWithItsOtherFieldUnchanged) {
    COwner owner;
    // The first pair of functions reads and writes the whole structure on the owner, the second
    // pair the field inside it.
    TCaptureValueSubStructWrapper<COwner, IConstParamInfo, CParamInfo, SSize, int> width(
        &owner, &COwner::GetSize, &COwner::SetSize, &SSize::GetWidth, &SSize::SetWidth, nullptr, nullptr, nullptr,
        nullptr, nullptr);
    // The wrapper fetches the size of 300 by 200, sets its width to the truncated 250 and hands
    // the structure back, so the owner sees a single SetSize with 250 by 200.
    width.SetValue(250.7);
    ASSERT_EQ(1u, owner.sizesSet.size());
    EXPECT_EQ(250, owner.sizesSet[0].width);
    EXPECT_EQ(200, owner.sizesSet[0].height);
    EXPECT_EQ(250.0, width.GetValue());
    // Differs from the owner's width of 250, so the later read shows that the value comes from the
    // default.
    width.GetInfoRecord().SetDefault(64.0);
    width.Disconnect();
    EXPECT_EQ(64.0, width.GetValue());
}

// The teardown leaves the owner's events: an owner event after the wrapper went reaches nothing,
// which the canary's untouched memory shows.
TEST(CaptureValueWrapper, TheTeardownLeavesTheOwnersEvents) {
    COwner owner;
    WexelTest::TFreedObjectCanary<TOwnerParamWrapper<int>> canary;
    TOwnerParamWrapper<int> &wrapper =
        canary.Make(&owner, &COwner::GetCount, &COwner::SetCount, &COwner::Capture, &COwner::Release, &owner.changed,
                    &owner.captureEvent, &owner.releaseEvent);
    // Outlives the wrapper it refers to. After the teardown only Take is used, which reads the
    // log's own text and does not ask the wrapper.
    CEventLog log(wrapper);
    wrapper.Capture();
    EXPECT_EQ("c", log.Take());
    canary.Destroy();
    // The release did reach the owner, which fired its release event; the empty log in the next
    // check shows that the wrapper did not pass it on.
    EXPECT_FALSE(owner.captured) << "released by the teardown";
    EXPECT_EQ("", log.Take());
    owner.changed.Notify();
    // The teardown left the owner uncaptured, so this call and the next are both real transitions
    // and fire their events. Together with the change event, each event the wrapper was given is
    // tried once.
    owner.Capture();
    owner.Release();
    EXPECT_TRUE(canary.IsUntouched());
}

} // namespace CaptureValueWrapperTest
