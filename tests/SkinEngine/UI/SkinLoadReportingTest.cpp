// What a skin load tells its author: the load's messages in order, the lookup errors, unknown
// elements, and the failure of a skin that cannot load, through the real report box.
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "GUI/Support/DialogDriver.h"

#include <gtest/gtest.h>

namespace SkinLoadReportingTest {

using namespace SkinUITest;

// Each test opens a small skin while a dialog driver waits for the report box, copies its title
// and texts into m_title and m_texts and presses OK. The checks then read those two strings, the
// result of the load and the state of the widget. The strings outlast one open, so a test that
// opens several skins has to clear them in between.
class SkinLoadReporting : public ::testing::Test, public CSkinFixture {
protected:
    // Opens the skin with its report shown, and reads and closes the box.
    bool OpenReported(const std::string &name, const std::string &skin) {
        Widget().SetShowReport(true);
        bool opened = false;
        // The driver has to exist before Open, because the box comes up during the load and waits
        // for its OK.
        GUITest::CDialogDriver driver([this](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                m_title = GUITest::CDialogDriver::TextOf(box);
                m_texts = GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        opened = Open(name, skin);
        EXPECT_EQ("", driver.Finish());
        return opened;
    }

    std::string m_title;
    std::string m_texts;
};

TEST_F(SkinLoadReporting, ALoadTellsItsStepsInOrder) {
    ASSERT_TRUE(OpenReported("steps", "<SKIN show_info='true'><ROW/></SKIN>"));
    EXPECT_EQ("WEXML Info", m_title);
    const char *const steps[] = {"- Pre-Parsing the model...", "- Parsing the skin...", "- Building widgets...",
                                 "- Executing Post Open Commands", "- Skin loading successful"};
    // Each search starts where the previous step was found, so a step that stands only before its
    // predecessor fails. A missing step leaves the position alone, and the later ones are still
    // checked.
    std::size_t at = 0;
    for (const char *step : steps) {
        const std::size_t found = m_texts.find(step, at);
        EXPECT_NE(std::string::npos, found) << step << " in\n" << m_texts;
        if (found != std::string::npos)
            at = found;
    }
}

TEST_F(SkinLoadReporting, ElementsOfLaterPartsAreSkippedByName) {
    ASSERT_TRUE(OpenReported("skipped", "<SKIN show_info='true'><IMAGE_PARAM_KNOB param_id='x'/></SKIN>"));
    EXPECT_NE(std::string::npos, m_texts.find("Skipping 'IMAGE_PARAM_KNOB': unknown tag")) << m_texts;
}

TEST_F(SkinLoadReporting, ASkinThatFailsIsRefusedWithItsReasons) {
    struct SCase {
        const char *name;
        const char *skin;
        const char *reason;
    };
    const SCase cases[] = {
        {"row-outside-table", "<SKIN><TABLE_ROW/></SKIN>",
         "- error: Cannot TABLE_ROW element outside a TABLE element."},
        {"font-without-file", "<SKIN><LOAD_FONT/></SKIN>", "- error: Cannot load font. \"file\" attribute missing."},
        {"unknown-action", "<SKIN right_click_action='nothing'/>",
         "- error: nothing: Unknown identifier (object does not exist)."},
        {"action-of-another-type",
         "<SKIN right_click_action='volume'><MODEL><PARAM id='volume' exposed='true'/></MODEL></SKIN>",
         "- error: volume: Unknown action identifier (wrong object type)."},
        {"not-a-skin", "<MODEL/>", "- error: Fatal error: skin loading failed"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, a case that shows no box would be checked against the texts of the
        // case before it.
        m_title.clear();
        m_texts.clear();
        EXPECT_FALSE(OpenReported(c.name, c.skin));
        EXPECT_FALSE(Widget().IsLoaded());
        EXPECT_EQ("WEXML Loading Error", m_title);
        EXPECT_NE(std::string::npos, m_texts.find(c.reason)) << m_texts;
        // A specific reason does not replace the closing fatal line. For "not-a-skin" both checks
        // look for the same text.
        EXPECT_NE(std::string::npos, m_texts.find("- error: Fatal error: skin loading failed")) << m_texts;
        // A failed load must leave no child window behind in the pane.
        EXPECT_EQ(0, CountDescendants(Pane()));
    }
}

} // namespace SkinLoadReportingTest
