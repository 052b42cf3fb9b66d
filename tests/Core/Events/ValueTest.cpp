// Observable values notify only on a real change.
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/Events/CallbackHelper.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"

#include <gtest/gtest.h>

namespace ValueTest {

using namespace Wexel::Core;

namespace {

// Checks an observable value holding a double, a text and a polymorphic object. Each of these
// tests adds a command that calls CCounter::Count to the change event, sets equal and different
// values, and compares the count with the number of real changes. IShape, CShape and SameSize
// supply a cloneable object and the equality rule for the object case. The last test is separate
// and implements the capture interface over two event providers.
class CCounter {
public:
    void Count() { ++count; }
    int count = 0;
};

TEST(Value, NotifiesOnlyWhenTheValueChanges) {
    TValue<double> value(1.0);
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Count);
    Wexel::CoreUtilities::CCallbackHelper listening(value.GetValueChangedEventProvider(), command);
    value.SetValue(1.0);
    EXPECT_EQ(0, counter.count);
    value.SetValue(2.0);
    EXPECT_EQ(1, counter.count);
    EXPECT_EQ(2.0, value.GetValue());
}

TEST(Value, TextValueKeepsAPrivateCopyAndComparesContent) {
    TValue<const char *, Wexel::System::CMTEventProvider> value("abc");
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Count);
    value.GetValueChangedEventProvider().AddListener(command);
    // The same characters at another address: the silent set below shows that content is compared,
    // not the pointer.
    char text[] = "abc";
    value.SetValue(text);
    EXPECT_EQ(0, counter.count);
    text[0] = 'x';
    value.SetValue(text);
    // Changing the buffer after the set must not reach the value, which still reads "xbc" below
    // because it holds a copy.
    text[0] = 'y';
    EXPECT_EQ(1, counter.count);
    EXPECT_STREQ("xbc", value.GetValue());
    // Null differs from any text, so going from "xbc" to null is one more change.
    value.SetValue(nullptr);
    EXPECT_EQ(2, counter.count);
    EXPECT_EQ(nullptr, value.GetValue());
}

} // namespace

namespace {

class IShape {
public:
    virtual ~IShape() = default;
    virtual IShape *Clone() const = 0;
    virtual int Size() const = 0;
};

class CShape : public IShape {
public:
    explicit CShape(int size) : m_size(size) {}
    IShape *Clone() const override { return new CShape(m_size); }
    int Size() const override { return m_size; }

private:
    int m_size;
};

// Equality rule given to the value. A null on either side yields false, so even two nulls count as
// different.
struct SameSize {
    bool operator()(const IShape *held, const IShape *candidate) const {
        return held && candidate && held->Size() == candidate->Size();
    }
};

TEST(Value, ObjectValueHoldsAClonePerChange) {
    CShape first(1);
    TValue<const IShape &, CEventProvider, SameSize> value(first);
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Count);
    value.GetValueChangedEventProvider().AddListener(command);
    // The constructor clones already, so the value does not refer to first itself.
    EXPECT_NE(&first, &value.GetValue());
    EXPECT_EQ(1, value.GetValue().Size());
    CShape same(1), other(2);
    value.SetValue(same);
    EXPECT_EQ(0, counter.count);
    value.SetValue(other);
    EXPECT_EQ(1, counter.count);
    EXPECT_EQ(2, value.GetValue().Size());
    EXPECT_NE(&other, &value.GetValue());

    CShape borrowed(3);
    // With false the value refers to the caller's object itself instead of a clone, since borrowed
    // lives on the stack and must not be deleted.
    value.Set(&borrowed, false);
    EXPECT_EQ(&borrowed, &value.GetValue());
    EXPECT_EQ(2, counter.count);
    // Size 3 against size 3 is no change, so the count stays at 2.
    value.Set(&borrowed, false);
    EXPECT_EQ(2, counter.count);
}

TEST(Value, CaptureInterfacesCanBeImplemented) {
    class CCaptured : public ICapture {
    public:
        IEventProvider &GetCaptureEvent() const override { return m_capture; }
        IEventProvider &GetReleaseEvent() const override { return m_release; }
        bool IsCaptured() const override { return m_captured; }
        void Capture() override {
            // The flag changes before the event is raised, so a listener that asks IsCaptured sees
            // the new state.
            m_captured = true;
            m_capture.Notify();
        }
        void Release() override {
            m_captured = false;
            m_release.Notify();
        }

    private:
        // Mutable because the const getters hand out non-const references to the events.
        mutable CEventProvider m_capture, m_release;
        bool m_captured = false;
    } captured;
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Count);
    // Listens to the release event alone, so a Capture and a Release together count 1, not 2.
    captured.GetReleaseEvent().AddListener(command);
    captured.Capture();
    EXPECT_TRUE(captured.IsCaptured());
    captured.Release();
    EXPECT_FALSE(captured.IsCaptured());
    EXPECT_EQ(1, counter.count);
}

} // namespace

} // namespace ValueTest
