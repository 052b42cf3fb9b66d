// The text capture object: private copies, null versus empty text, change detection.
#include "Wexel/DataModel/Objects/CaptureString.h"

#include "DataModel/Objects/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CaptureStringTest {

using namespace Wexel::DataModel::Objects;
using WexelTest::CCaptureEventCounter;

namespace {

// Counts the texts that reach ApplyText.
class CCountingString : public CCaptureString {
public:
    using CCaptureString::CCaptureString;
    int applied = 0;

protected:
    // The base stores the text; the count shows that unchanged texts are turned away before this
    // call.
    void ApplyText(const char *text) override {
        CCaptureString::ApplyText(text);
        ++applied;
    }
};

TEST(CaptureString, ConstructionStoresACopyOrTheEmptyText) {
    // A writable array, so that changing its first letter afterwards shows whether the object kept
    // the pointer or a copy.
    char text[] = "abc";
    CCaptureString given(text);
    text[0] = 'x';
    EXPECT_STREQ("abc", given.GetValue());
    const CCaptureString none;
    ASSERT_NE(nullptr, none.GetValue());
    EXPECT_STREQ("", none.GetValue());
}

TEST(CaptureString, WritesNotifyOnlyTextsThatDiffer) {
    // Null and the empty text are different values: going from one to the other counts as a change
    // in both directions, while null over null does not. Letter case and a trailing space count
    // too.
    const struct {
        const char *held;
        const char *written;
        int changes;
    } cases[] = {
        {"Gain", "Gain", 0}, {"Gain", "gain", 1}, {"Gain", nullptr, 1}, {nullptr, nullptr, 0},
        {nullptr, "", 1},    {"", nullptr, 1},    {"", "", 0},          {"Gain", "Gain ", 1},
    };
    for (const auto &c : cases) {
        CCountingString object("start");
        // Goes through SetValue because default construction gives the empty text and not null.
        // The write itself reaches ApplyText, hence the reset of applied before the tested write.
        object.SetValue(c.held);
        object.applied = 0;
        CCaptureEventCounter events(object);
        object.SetValue(c.written);
        const std::string what = std::string(c.held ? c.held : "<null>") + " <- " + (c.written ? c.written : "<null>");
        EXPECT_EQ(c.changes, events.changes) << what;
        EXPECT_EQ(c.changes, object.applied) << what;
        if (c.written)
            EXPECT_STREQ(c.written, object.GetValue()) << what;
        else
            EXPECT_EQ(nullptr, object.GetValue()) << what;
    }
}

TEST(CaptureString, ACopyHoldsItsOwnText) {
    CCaptureString original("abc");
    original.Capture();
    CCaptureString copy(original);
    // Compares the pointers, not the letters: with a shared buffer, a later write to the original
    // could pull the text away from the copy.
    EXPECT_NE(original.GetValue(), copy.GetValue());
    EXPECT_STREQ("abc", copy.GetValue());
    EXPECT_TRUE(copy.IsCaptured());
    original.SetValue(nullptr);
    CCaptureString copyOfNull(original);
    EXPECT_EQ(nullptr, copyOfNull.GetValue());
}

} // namespace

} // namespace CaptureStringTest
