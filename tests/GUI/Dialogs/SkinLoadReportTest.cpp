/*
 * Checks how the messages logged while a skin loads become a report for the user.
 * ComposeSkinLoadReport turns a log into a kind, a title and a text, and ReportSkinLoadMessages
 * shows the same in a real box. The cases fill a fresh log each, so none sees another's entries.
 * Composing also writes to the log: a result of kind None or Info adds a closing success entry.
 */
#include "Wexel/GUI/Dialogs/SkinLoadReport.h"
#include "Wexel/Core/System/MessageLog.h"

#include "GUI/Support/DialogDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace SkinLoadReportTest {

using Wexel::CoreUtilities::CMemMessageLog;
using Wexel::GUI::Dialogs::ComposeSkinLoadReport;
using Wexel::GUI::Dialogs::CSkinLoadReport;
using Wexel::GUI::Dialogs::ReportSkinLoadMessages;

// The type numbers passed to AddMessage. Entries of type M appear in none of the expected texts.
enum { E = 0, W = 1, I = 2, M = 3 };
using CEntries = std::vector<std::pair<int, const char *>>;

// The types are interleaved on purpose: the expected text keeps the order of logging and does not
// group errors before warnings.
const CEntries Mixed = {{I, "3 images"}, {W, "no font 'Tahoma'"},  {E, "unknown element FOO"},
                        {M, "plain"},    {W, "unused variable X"}, {E, "bad colour"}};

void Fill(CMemMessageLog &log, const CEntries &entries) {
    // All entries go in at level 0; what the level does has a test of its own.
    for (const auto &entry : entries)
        log.AddMessage(entry.first, entry.second, 0);
}

TEST(SkinLoadReport, TheBoxListsWhatTheLoadersLoggedAsAsked) {
    struct SCase {
        const char *name;
        CEntries entries;
        // Errors are listed whatever these two flags say. Unwanted warnings also have no say in
        // the kind: a warning and an information entry with just info set give Info, not Warning.
        bool warnings;
        bool info;
        // Just the last part is shown, with either kind of slash and with a closing one ignored:
        // "C:\\Skins\\Dark\\" becomes "Dark". An empty path reads "the skin".
        const char *path;
        CSkinLoadReport::EKind kind;
        const char *title;
        // Entries carry a prefix such as "info: " in error and warning reports, but none in a
        // report of kind Info.
        const char *text;
    };
    const SCase cases[] = {
        {"errors without warnings", Mixed, false, false, "C:\\Skins\\Dark.xml", CSkinLoadReport::Error,
         "WEXML Loading Error",
         "There were errors while loading Dark.xml:\n- error: unknown element FOO\n- error: bad colour"},
        {"errors with everything", Mixed, true, true, "C:\\Skins\\Dark.xml", CSkinLoadReport::Error,
         "WEXML Loading Error",
         "There were errors while loading Dark.xml:\n- info: 3 images\n- warning: no font 'Tahoma'\n- error: unknown "
         "element FOO\n- warning: unused variable X\n- error: bad colour"},
        {"errors of a skin without a path",
         {{E, "no root"}},
         false,
         false,
         "",
         CSkinLoadReport::Error,
         "WEXML Loading Error",
         "There were errors while loading the skin:\n- error: no root"},
        {"a folder's skin",
         {{E, "no root"}},
         false,
         false,
         "C:\\Skins\\Dark\\",
         CSkinLoadReport::Error,
         "WEXML Loading Error",
         "There were errors while loading Dark:\n- error: no root"},
        {"warnings with information",
         {{W, "w1"}, {I, "i1"}, {W, "w2"}},
         true,
         true,
         "Dark.xml",
         CSkinLoadReport::Warning,
         "WEXML Warning",
         "There were warnings while loading Dark.xml:\n- warning: w1\n- info: i1\n- warning: w2"},
        {"warnings alone",
         {{W, "w1"}, {I, "i1"}},
         true,
         false,
         "Dark.xml",
         CSkinLoadReport::Warning,
         "WEXML Warning",
         "There were warnings while loading Dark.xml:\n- warning: w1"},
        {"warnings unwanted", {{W, "w1"}}, false, false, "Dark.xml", CSkinLoadReport::None, "", ""},
        {"warnings unwanted, information wanted",
         {{W, "w1"}, {I, "i1"}},
         false,
         true,
         "Dark.xml",
         CSkinLoadReport::Info,
         "WEXML Info",
         "Information logged while loading Dark.xml:\n- i1\n- Skin loading successful"},
        {"a clean load",
         {},
         true,
         true,
         "C:/Skins/Dark.xml",
         CSkinLoadReport::Info,
         "WEXML Info",
         "Information logged while loading Dark.xml:\n- Skin loading successful"},
        {"a clean load, information unwanted", {{M, "m"}}, true, false, "Dark.xml", CSkinLoadReport::None, "", ""},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        CMemMessageLog log;
        Fill(log, c.entries);
        const CSkinLoadReport report = ComposeSkinLoadReport(log, c.warnings, c.info, c.path);
        EXPECT_EQ(c.kind, report.kind);
        EXPECT_STREQ(c.title, report.title.GetCString());
        EXPECT_STREQ(c.text, report.text.GetCString());
        const bool success = c.kind == CSkinLoadReport::None || c.kind == CSkinLoadReport::Info;
        // A warning and an information entry with warnings unwanted make 2 + 1 = 3 entries, while
        // a report of errors leaves the count alone. This has to be an assertion that stops the
        // test, since the count is used as an index below.
        ASSERT_EQ(c.entries.size() + (success ? 1 : 0), size_t(log.GetEntryCount())) << "only a success is logged";
        if (success) {
            const CMemMessageLog::CEntry &last = log.GetEntry(log.GetEntryCount() - 1);
            EXPECT_EQ(I, last.type);
            EXPECT_STREQ("Skin loading successful", last.text.GetCString());
            EXPECT_EQ(0u, last.level);
        }
    }
}

TEST(SkinLoadReport, EntriesAboveTheLogsThresholdAreNotTold) {
    CMemMessageLog log;
    log.AddMessage(E, "told", 0);
    // With the threshold at 1, the entry of level 2 is left out and the one of level 1 stays, as
    // the limit itself is included. The entry logged before the change is kept too.
    log.SetLevel(1);
    log.AddMessage(E, "too detailed", 2);
    log.AddMessage(W, "also told", 1);
    EXPECT_STREQ("There were errors while loading Dark.xml:\n- error: told\n- warning: also told",
                 ComposeSkinLoadReport(log, true, false, "Dark.xml").text.GetCString());
}

// The real box of each kind, read and closed by a second thread.
TEST(SkinLoadReport, TheBoxOfEachKindShowsTheReport) {
    struct SCase {
        CEntries entries;
        const char *title;
        const char *text;
    };
    const SCase cases[] = {
        {{{E, "unknown element FOO"}},
         "WEXML Loading Error",
         "There were errors while loading Dark.xml:\n- error: unknown element FOO"},
        {{{W, "unused variable X"}},
         "WEXML Warning",
         "There were warnings while loading Dark.xml:\n- warning: unused variable X"},
        {{}, "WEXML Info", "Information logged while loading Dark.xml:\n- Skin loading successful"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.title);
        CMemMessageLog log;
        Fill(log, c.entries);
        std::string title, texts;
        // Made before the report is shown, because the call below returns only when the driver has
        // closed the box.
        GUITest::CDialogDriver driver([&title, &texts](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                title = GUITest::CDialogDriver::TextOf(box);
                texts = GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        // Both flags are set so that each case brings up a box: without them the warning and the
        // empty log would give kind None.
        ReportSkinLoadMessages(log, nullptr, true, true, "C:\\Skins\\Dark.xml");
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(c.title, title);
        // Searched for and not compared whole, because texts gathers what the box's controls show
        // and may hold more than the message.
        EXPECT_NE(std::string::npos, texts.find(c.text)) << texts;
    }
}

} // namespace SkinLoadReportTest
