// The text capture value: its own copy of the text, a notification on every write, and its own
// edit gesture.
#include "Wexel/DataModel/CaptureText.h"

#include "Objects/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace CaptureTextTest {

using Wexel::DataModel::CCaptureText;
using WexelTest::CCaptureEventCounter;

TEST(CaptureText, NeverReadsAsNullAndNotifiesEveryWrite) {
    CCaptureText text(nullptr);
    ASSERT_NE(nullptr, text.GetValue());
    EXPECT_STREQ("", text.GetValue());
    // Attached after construction, so the counts cover the three SetValue calls and nothing
    // earlier.
    CCaptureEventCounter events(text);
    char buffer[] = "gain";
    text.SetValue(buffer);
    text.SetValue(buffer);
    EXPECT_EQ(2, events.changes.load()) << "the same text again notifies again";
    // Overwrites the caller's buffer after the write; a value that had kept the pointer would now
    // read "mix".
    std::strcpy(buffer, "mix");
    EXPECT_STREQ("gain", text.GetValue()) << "its own copy";
    // Null is stored as empty text and still counts as a write, which makes the third
    // notification.
    text.SetValue(nullptr);
    ASSERT_NE(nullptr, text.GetValue());
    EXPECT_STREQ("", text.GetValue());
    EXPECT_EQ(3, events.changes.load());
}

TEST(CaptureText, TheGestureNotifiesOnlyItsTransitionsWithTheFlagAlreadyMoved) {
    CCaptureText text("t");
    bool capturedInListener = false;
    // Reads the flag during the notification, which shows whether the state had moved before the
    // listeners ran.
    CCaptureEventCounter events(text, [&] { capturedInListener = text.IsCaptured(); });
    text.Release();
    EXPECT_EQ(0, events.releases.load());
    text.Capture();
    EXPECT_TRUE(capturedInListener);
    text.Capture();
    text.Release();
    EXPECT_FALSE(capturedInListener);
    // The calls so far are capture, a repeated capture, release and this capture. The repeat and
    // the early release are ignored, leaving two captures and one release.
    text.Capture();
    EXPECT_EQ(2, events.captures.load());
    EXPECT_EQ(1, events.releases.load());
    text.SetValue("u");
    EXPECT_TRUE(text.IsCaptured()) << "writing does not end the gesture";
}

TEST(CaptureText, ACopyHasTheTextOnlyAndDestroyingACapturedValueAnnouncesNothing) {
    auto *text = new CCaptureText("path");
    CCaptureEventCounter *events = new CCaptureEventCounter(*text);
    text->Capture();
    CCaptureText copy(*text);
    EXPECT_STREQ("path", copy.GetValue());
    EXPECT_FALSE(copy.IsCaptured());
    copy.SetValue("other");
    EXPECT_EQ(0, events->changes.load()) << "listeners are not copied";
    // Goes before the text it was built on, which is deleted further down.
    delete events;
    int releases = 0;
    WexelTest::CLambdaCommand onRelease([&] { ++releases; });
    text->GetReleaseEvent().AddListener(onRelease);
    // The text is still captured here, so a destructor that ended the gesture with a notification
    // would raise the count to one.
    delete text;
    EXPECT_EQ(0, releases);
}

} // namespace CaptureTextTest
