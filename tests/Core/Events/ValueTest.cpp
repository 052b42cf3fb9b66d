// Observable values notify only on a real change.
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Core/Events/CallbackHelper.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/System/MTEventProvider.h"

#include <gtest/gtest.h>

using namespace Wexel::Core;

namespace {

class CCounter {
public:
    void Count() { ++count; }
    int count = 0;
};

TEST(Value, NotifiesOnlyWhenTheValueChanges) {
    TValue<double> value(1.0);
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Count);
    Wexel::CoreUtilities::CCallbackHelper listening(value.GetValueChangedEvent(), command);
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
    value.GetValueChangedEvent().AddListener(command);
    char text[] = "abc";
    value.SetValue(text);
    EXPECT_EQ(0, counter.count);
    text[0] = 'x';
    value.SetValue(text);
    text[0] = 'y';
    EXPECT_EQ(1, counter.count);
    EXPECT_STREQ("xbc", value.GetValue());
    value.SetValue(nullptr);
    EXPECT_EQ(2, counter.count);
    EXPECT_EQ(nullptr, value.GetValue());
}

} // namespace
