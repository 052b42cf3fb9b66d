/*
 * Checks an in-memory message log by what it stores, counts and prints. Each message carries a
 * type, a text and a level, and the tests read it back in three ways: through the stored entries,
 * through the counts, and through captured standard output. The threshold acts twice, once when a
 * message is added and again when messages are counted or printed, so the stored entries and the
 * visible ones can differ.
 */
#include "Wexel/Core/System/MessageLog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace MessageLogTest {

using Wexel::Core::IMessageLog;
using Wexel::CoreUtilities::CMemMessageLog;

namespace {

// Walks the entries by index, which the threshold does not hide, so a test can compare what is
// stored with what the counts report.
std::vector<std::pair<int, std::string>> EntriesOf(const CMemMessageLog &log) {
    std::vector<std::pair<int, std::string>> entries;
    for (int i = 0; i < log.GetEntryCount(); ++i)
        entries.emplace_back(log.GetEntry(i).type, log.GetEntry(i).text.GetCString());
    return entries;
}

// GoogleTest allows one capture of standard output at a time, so the callable must not call
// Printed itself.
template <class Print> std::string Printed(Print print) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(MessageLog, TypeNames) {
    // Numbers outside 0 to 3, such as 7 and -1, fall back to the same name as type 3.
    const std::pair<int, const char *> cases[] = {
        {0, "Error"}, {1, "Warning"}, {2, "Info"}, {3, "Message"}, {7, "Message"}, {-1, "Message"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(c.second, IMessageLog::GetTypeName(c.first)) << c.first;
}

TEST(MessageLog, NewLogKeepsEveryMessageInOrderWithACopyOfItsText) {
    CMemMessageLog log;
    std::string text = "missing attribute";
    IMessageLog &sink = log;
    sink.AddMessage(IMessageLog::kError, text.c_str(), 0);
    // If the log had kept only the pointer, reusing the string here would change the first entry.
    text = "overwritten";
    // The highest 32-bit level is still kept, so a new log's threshold shuts nothing out.
    sink.AddMessage(IMessageLog::kInfo, "loaded", UINT32_MAX);
    // A null text is stored as an entry with an empty text; it is not skipped.
    sink.AddMessage(IMessageLog::kWarning, nullptr, 5);

    const std::vector<std::pair<int, std::string>> expected = {{0, "missing attribute"}, {2, "loaded"}, {1, ""}};
    EXPECT_EQ(expected, EntriesOf(log));
    EXPECT_EQ(3, log.GetMessagesCount());
    EXPECT_EQ(1, log.GetMessagesCount(IMessageLog::kError));
    EXPECT_EQ(0, log.GetMessagesCount(IMessageLog::kMessage));
}

TEST(MessageLog, ThresholdDropsNewMessagesAndHidesKeptOnes) {
    CMemMessageLog log;
    // A message is kept when its level is not above the threshold: with 1, level 2 is dropped for
    // good and level 1 is stored.
    log.SetLevel(1);
    log.AddMessage(IMessageLog::kError, "level two", 2);
    log.AddMessage(IMessageLog::kError, "level one", 1);
    ASSERT_EQ(1, log.GetEntryCount());
    EXPECT_EQ(1, log.GetMessagesCount(IMessageLog::kError));

    // Level 1 is now above the threshold, so counts and prints leave the entry out although it
    // stays stored.
    log.SetLevel(0);
    EXPECT_EQ(0, log.GetMessagesCount(IMessageLog::kError));
    EXPECT_EQ(0, log.GetMessagesCount());
    EXPECT_EQ("", Printed([&] { log.Print(); }));
    EXPECT_EQ("", Printed([&] { log.PrintLast(); }));
    EXPECT_EQ(1, log.GetEntryCount());

    // Raising the threshold brings back the hidden entry but not the one refused when it was
    // added.
    log.SetLevel(1);
    EXPECT_EQ(1, log.GetMessagesCount(IMessageLog::kError));
    EXPECT_EQ("Error: level one\n", Printed([&] { log.Print(); }));
}

TEST(MessageLog, RemoveMessagesOfOneTypeKeepsTheOthersInOrder) {
    CMemMessageLog log;
    const std::pair<int, const char *> added[] = {
        {1, "w1"}, {0, "e1"}, {1, "w2"}, {2, "i1"}, {0, "e2"}, {1, "w3"},
    };
    for (const auto &message : added)
        log.AddMessage(message.first, message.second, 0);

    // The warnings stand at indexes 0, 2 and 5, so the removal covers both ends and the middle.
    log.RemoveMessages(IMessageLog::kWarning);
    const std::vector<std::pair<int, std::string>> expected = {{0, "e1"}, {2, "i1"}, {0, "e2"}};
    EXPECT_EQ(expected, EntriesOf(log));

    log.Clear();
    EXPECT_EQ(0, log.GetEntryCount());
    EXPECT_EQ(0, log.GetMessagesCount());
}

TEST(MessageLog, PrintsTypeNameColonBlankTextAndLineEnd) {
    CMemMessageLog log;
    log.AddMessage(IMessageLog::kError, "bad colour", 0);
    log.AddMessage(7, "plain", 0);
    // The percent sign must come out unchanged, which fails if the text is used as a format
    // string.
    log.AddMessage(IMessageLog::kWarning, "100% width", 3);
    log.AddMessage(IMessageLog::kInfo, "done", 0);

    EXPECT_EQ("Error: bad colour\nMessage: plain\nWarning: 100% width\nInfo: done\n", Printed([&] { log.Print(); }));
    EXPECT_EQ("Info: done\n", Printed([&] { log.PrintLast(); }));
    // The search goes by the stored number, not the printed name: type 7 prints as "Message", yet
    // asking for kMessage finds nothing.
    EXPECT_EQ("Message: plain\n", Printed([&] { log.PrintLast(7); }));
    EXPECT_EQ("", Printed([&] { log.PrintLast(IMessageLog::kMessage); }));

    // The warning has level 3 and is now hidden, so asking for the last warning prints nothing
    // instead of another message.
    log.SetLevel(2);
    EXPECT_EQ("", Printed([&] { log.PrintLast(IMessageLog::kWarning); }));
    EXPECT_EQ("Error: bad colour\nMessage: plain\nInfo: done\n", Printed([&] { log.Print(); }));
}

} // namespace MessageLogTest
