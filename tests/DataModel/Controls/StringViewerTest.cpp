/*
 * Checks viewers and controls bound to a string object. Reads go straight through to the object's
 * text, and its changes are relayed to the viewer's listeners; a control also writes to the object
 * and passes its gestures on. Connecting to another object moves all of this over and drops the
 * old one. Objects are declared before their viewers, and so outlive them.
 */
#include "Wexel/DataModel/Controls/StringViewer.h"
#include "Wexel/DataModel/Objects/CaptureString.h"

#include "Support/EventCounter.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace StringViewerTest {

using namespace Wexel::DataModel::Controls;
using namespace Wexel::DataModel::Objects;
using WexelTest::CEventCounter;
using WexelTest::CLambdaCommand;

TEST(StringViewer, ReadsTheObjectsTextAtOnceAndRelaysItsChanges) {
    CCaptureString string("first");
    CStringViewer viewer(string);
    CEventCounter changed(viewer.GetValueChangedEventProvider());
    string.SetValue("second");
    EXPECT_EQ(1, changed.Take());
    EXPECT_STREQ("second", viewer.GetValue()) << "no update step between the object and the viewer";
    // The info is the object's own record, so a default set there is seen through the viewer.
    string.GetInfoRecord().SetDefaultValue("default");
    EXPECT_STREQ("default", viewer.GetInfo().GetDefaultValue());
    string.Capture();
    EXPECT_FALSE(viewer.IsCaptured()) << "a plain viewer's gesture state is its own";
}

// What counts is the text shown before and after the rebinding, not that the object is another
// one. The empty text is compared like any other.
TEST(StringViewer, RebindingNotifiesOnlyWhenTheTextDiffers) {
    struct {
        const char *from, *to;
        int notifications;
    } const cases[] = {{"same", "same", 0}, {"one", "other", 1}, {"", "x", 1}, {"x", "", 1}};
    for (const auto &test : cases) {
        CCaptureString from(test.from), to(test.to);
        CStringViewer viewer(from);
        CEventCounter changed(viewer.GetValueChangedEventProvider());
        viewer.Connect(to);
        EXPECT_EQ(test.notifications, changed.Take()) << test.from << " to " << test.to;
        // Changes of the old object must stay unheard even after the count above has been taken.
        from.SetValue("changed after");
        EXPECT_EQ(0, changed.Take()) << "the old object is no longer heard";
        to.SetValue("changed too");
        EXPECT_EQ(1, changed.Take());
    }
}

TEST(StringControl, OneGestureCapturesTheObjectOnceAndWritesThrough) {
    CCaptureString string("text");
    CStringControl control(string);
    std::vector<std::string> log;
    // The log records the object's text and not the control's, which shows that the write has
    // arrived there.
    CLambdaCommand captured([&] { log.push_back("capture"); }), released([&] { log.push_back("release"); }),
        changed([&] { log.push_back(string.GetValue()); });
    string.GetCaptureEvent().AddListener(captured);
    string.GetReleaseEvent().AddListener(released);
    string.GetValueChangedEventProvider().AddListener(changed);
    // Counted on the control itself: a repeated capture must not be announced there either.
    CEventCounter ownCapture(control.GetCaptureEvent()), viewerChanged(control.GetValueChangedEventProvider());
    control.Capture();
    control.Capture();
    control.SetValue("text");
    control.SetValue("typed");
    control.Release();
    control.Release();
    EXPECT_EQ((std::vector<std::string>{"capture", "typed", "release"}), log)
        << "the same text writes nothing; a second capture or release does nothing";
    EXPECT_EQ(1, ownCapture.Count());
    EXPECT_EQ(1, viewerChanged.Count());
    // The commands are destroyed before the string they listen to, so they are taken off while
    // both still exist.
    string.GetCaptureEvent().RemoveListener(captured);
    string.GetReleaseEvent().RemoveListener(released);
    string.GetValueChangedEventProvider().RemoveListener(changed);
}

TEST(StringControl, ConnectMovesWritesToTheNewObject) {
    CCaptureString first("a"), second("b");
    CStringControl control(first);
    control.Connect(second);
    // The control has to write to the object it shows; writing to the old one would leave the
    // shown text unchanged.
    control.SetValue("written");
    EXPECT_STREQ("a", first.GetValue());
    EXPECT_STREQ("written", second.GetValue());
    EXPECT_STREQ("written", control.GetValue());
    EXPECT_EQ(&second, &control.GetControlledObject());
}

} // namespace StringViewerTest
