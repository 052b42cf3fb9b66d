/*
 * Exercises the process's one clipboard object against the real system clipboard: storing, reading
 * back, listing formats, refusing bad arguments and meeting another holder. The fixture holds a
 * session-wide mutex meanwhile, so test programs running side by side do not overwrite each
 * other's data. COtherOwner plays a second program, both to block an operation and, through
 * OthersCanOpen, to detect one that left the clipboard open.
 */
#include "Wexel/Core/System/Clipboard/Clipboard.h"

#include "Wexel/Core/System/Sync/OwnWait.h"

#include "ClipboardTestSupport.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace SystemClipboardTest {

using namespace Wexel::System;

namespace {

// The iterator is owned here and destroyed at return, which ends its hold on the clipboard. A null
// iterator gives an empty list, so a caller cannot tell a failed open from a clipboard without
// formats.
std::vector<std::string> FormatNames(IClipboard &clipboard) {
    std::vector<std::string> names;
    std::unique_ptr<Wexel::Containers::IConstValueIterator<const char *>> formats(clipboard.GetFormats());
    if (formats == nullptr)
        return names;
    // Reset has to come first: a new iterator reports that it is done until then.
    for (formats->Reset(); !formats->IsDone(); formats->Next())
        names.push_back(formats->GetValue());
    return names;
}

std::string DataOf(IClipboard &clipboard, const char *format) {
    std::unique_ptr<Wexel::Core::IConstBuffer> data(clipboard.GetData(format));
    if (data == nullptr)
        return "<none>";
    // The text is cut at its first zero byte because the block may be larger than what was stored,
    // so this suits only data stored with its terminator.
    return std::string(static_cast<const char *>(data->GetData()),
                       std::strlen(static_cast<const char *>(data->GetData())));
}

// Whether another thread could open the clipboard now (it closes it again at once).
bool OthersCanOpen() {
    // The probe opens for a window of its own, so it also fails while this process's clipboard
    // object holds the clipboard.
    COtherOwner other;
    return other.IsOpen();
}

const char kFormat[] = "Wexel.ClipboardTest.Text";

} // namespace

TEST_F(ClipboardTest, StoredDataIsReadBackUnderItsRegisteredName) {
    IClipboard &clipboard = *CClipboard::GetInstance();
    ASSERT_EQ(&clipboard, CClipboard::GetInstance());
    ASSERT_TRUE(clipboard.Clear());
    EXPECT_FALSE(clipboard.IsFormatAvailable(kFormat));
    // Taken after Clear, so that only SetData can account for the change.
    const uint32_t sequence = clipboard.GetSequenceNumber();

    // Six bytes are the five letters and the terminator that DataOf relies on.
    ASSERT_TRUE(clipboard.SetData("hello", 6, kFormat));
    EXPECT_NE(sequence, clipboard.GetSequenceNumber());
    EXPECT_TRUE(clipboard.IsFormatAvailable(kFormat));
    EXPECT_EQ("hello", DataOf(clipboard, kFormat));
    std::unique_ptr<Wexel::Core::IConstBuffer> data(clipboard.GetData(kFormat));
    ASSERT_NE(nullptr, data);
    EXPECT_GE(data->GetSize(), 6u);
    // DataOf calls GetData twice, for the start and for the length, and needs the same pointer
    // both times.
    EXPECT_EQ(data->GetData(), data->GetData());

    const std::vector<std::string> names = FormatNames(clipboard);
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), kFormat));

    EXPECT_TRUE(clipboard.Clear());
    EXPECT_FALSE(clipboard.IsFormatAvailable(kFormat));
    EXPECT_EQ(nullptr, clipboard.GetData(kFormat));
    EXPECT_TRUE(OthersCanOpen());
}

TEST_F(ClipboardTest, InvalidArgumentsFail) {
    IClipboard &clipboard = *CClipboard::GetInstance();
    EXPECT_FALSE(clipboard.SetData(nullptr, 4, kFormat));
    EXPECT_FALSE(clipboard.SetData("abc", 0, kFormat));
    EXPECT_FALSE(clipboard.SetData("abc", -1, kFormat));
    EXPECT_FALSE(clipboard.SetData("abc", 4, nullptr));
    EXPECT_FALSE(clipboard.IsFormatAvailable(nullptr));
    EXPECT_EQ(nullptr, clipboard.GetData(nullptr));
    // A refused call must not leave the clipboard open either.
    EXPECT_TRUE(OthersCanOpen());
}

TEST_F(ClipboardTest, AFormatWalkKeepsTheClipboardOpenAcrossNestedOperations) {
    IClipboard &clipboard = *CClipboard::GetInstance();
    ASSERT_TRUE(clipboard.Clear());
    ASSERT_TRUE(clipboard.SetData("walked", 7, kFormat));

    std::unique_ptr<Wexel::Containers::IConstValueIterator<const char *>> formats(clipboard.GetFormats());
    ASSERT_NE(nullptr, formats);
    EXPECT_TRUE(formats->IsDone());
    // The hold begins with GetFormats, not with Reset.
    EXPECT_FALSE(OthersCanOpen());

    std::string found;
    // DataOf opens and closes the clipboard inside the walk; its close must not end the walk's own
    // hold, which the check after the loop confirms.
    for (formats->Reset(); !formats->IsDone(); formats->Next())
        if (std::strcmp(formats->GetValue(), kFormat) == 0)
            found = DataOf(clipboard, formats->GetValue());
    EXPECT_EQ("walked", found);
    EXPECT_FALSE(OthersCanOpen());

    formats->Close();
    EXPECT_TRUE(formats->IsDone());
    // After Close the value is an empty string, not null, so it can still be read as text.
    EXPECT_STREQ("", formats->GetValue());
    formats.reset();
    EXPECT_TRUE(OthersCanOpen());
}

TEST_F(ClipboardTest, AClipboardHeldElsewhereFailsEachOperationUntilReleased) {
    IClipboard &clipboard = *CClipboard::GetInstance();
    ASSERT_TRUE(clipboard.Clear());
    ASSERT_TRUE(clipboard.SetData("kept", 5, kFormat));
    {
        COtherOwner other;
        ASSERT_TRUE(other.IsOpen());
        EXPECT_FALSE(clipboard.Clear());
        EXPECT_FALSE(clipboard.SetData("lost", 5, kFormat));
        EXPECT_FALSE(clipboard.IsFormatAvailable(kFormat));
        EXPECT_EQ(nullptr, clipboard.GetData(kFormat));
        EXPECT_EQ(nullptr, clipboard.GetFormats());
    }
    // The failed Clear and SetData left the earlier content in place.
    EXPECT_EQ("kept", DataOf(clipboard, kFormat));
    EXPECT_TRUE(OthersCanOpen());
}

// Another program that holds the clipboard for a moment (as the system's clipboard service does
// after each change) makes an operation wait, not fail. The other program lets go once the
// operation waits for it, whatever the time the machine gives each.
TEST_F(ClipboardTest, AClipboardHeldForAMomentIsWaitedFor) {
    IClipboard &clipboard = *CClipboard::GetInstance();
    COtherOwner other;
    ASSERT_TRUE(other.IsOpen());
    int waits = 0;
    COwnWaitObserver letGo([&] {
        // Release joins the other thread, so the clipboard is closed by the time the callback
        // returns. Later waits need nothing more.
        if (++waits == 1)
            other.Release();
    });
    EXPECT_TRUE(clipboard.SetData("waited", 7, kFormat));
    EXPECT_GE(waits, 1) << "the operation did not wait";
    EXPECT_EQ("waited", DataOf(clipboard, kFormat));
}

} // namespace SystemClipboardTest
