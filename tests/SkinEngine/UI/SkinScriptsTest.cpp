// A skin's scripts in a real skin widget: script actions run on the skin's objects, a script
// that does not compile is in the load's report at its file and line, and a script that never
// ends at load is aborted with a message while the host goes on.
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"

#include "SkinEngine/UI/SkinUITestSupport.h"

#include "GUI/Support/DialogDriver.h"

#include <gtest/gtest.h>

#include <chrono>

namespace SkinScriptsTest {

using namespace SkinUITest;

class SkinScripts : public ::testing::Test, public CSkinFixture {
protected:
    // Opens the skin with its report shown, and reads and closes the box.
    bool OpenReported(const std::string &name, const std::string &skin) {
        Widget().SetShowReport(true);
        GUITest::CDialogDriver driver([this](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                m_title = GUITest::CDialogDriver::TextOf(box);
                m_texts = GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        const bool opened = Open(name, skin);
        EXPECT_EQ("", driver.Finish());
        return opened;
    }
    const Wexel::AppEngine::IConstAppObjectsDictionary &Objects() {
        return Widget().GetSkinUI().GetSkinModel().GetObjectsDictionary();
    }

    std::string m_title;
    std::string m_texts;
};

TEST_F(SkinScripts, ScriptActionsRunOnTheSkinsObjects) {
    WriteFile("scripts-main.as", "void Boost(double by) { level += by; }\n");
    ASSERT_TRUE(Open("scripts-run", "<SKIN><MODEL><PARAM id='level' max='10' exposed='true'/>"
                                    "<SCRIPT src='scripts-main.as'/>"
                                    "<ACTION type='Script' id='boost' script='Boost(2); this.runs++;'/>"
                                    "<PARAM id='boost.runs' max='10' exposed='true'/></MODEL><ROW/></SKIN>"));
    auto *action = Objects().GetAction("boost", false);
    ASSERT_NE(action, nullptr);
    dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
    dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
    EXPECT_EQ(4, Objects().GetParam("level", false)->GetValue());
    EXPECT_EQ(2, Objects().GetParam("boost.runs", false)->GetValue());
}

// The model is built once, at the end of the skin: objects made after MODEL (a model element
// outside it, a widget's property) are script globals like those inside it.
TEST_F(SkinScripts, ObjectsMadeAfterTheModelElementAreScriptGlobals) {
    ASSERT_TRUE(Open("scripts-late", "<SKIN><MODEL><ACTION type='Script' id='move' exposed='true'"
                                     " requires='late;box.h_offset' script='late += 3; box.h_offset = late;'/>"
                                     "</MODEL><PARAM id='late' max='10'/>"
                                     "<ROW id='box'><TEXT text='x'/></ROW></SKIN>"));
    auto *action = Objects().GetAction("move", false);
    ASSERT_NE(action, nullptr);
    dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
    dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
    EXPECT_EQ(6, Objects().GetParam("late", false)->GetValue());
    EXPECT_EQ(6, Objects().GetParam("box.h_offset", false)->GetValue());
}

TEST_F(SkinScripts, ASyntaxErrorIsInTheLoadReportAtItsLine) {
    const std::string script = WriteFile("scripts-broken.as", "void Ok() {}\n\nvoid Broken() { int = 1; }\n");
    EXPECT_FALSE(OpenReported("scripts-broken", "<SKIN><MODEL><SCRIPT src='scripts-broken.as'/></MODEL></SKIN>"));
    EXPECT_EQ("WEXML Loading Error", m_title);
    EXPECT_NE(std::string::npos, m_texts.find("- error: Error: Expected '(' in " + script + "(3:21)")) << m_texts;
    EXPECT_FALSE(Widget().IsLoaded());
}

TEST_F(SkinScripts, ATriggersScriptErrorIsInTheLoadReportAtTheSkinsLine) {
    const std::string skin = SkinPath("scripts-trigger.xml");
    EXPECT_FALSE(OpenReported("scripts-trigger", "<SKIN>\n<MODEL><PARAM id='p'/>\n\n"
                                                 "<ACTION_TRIGGER event_id='p.value_changed' script='int = 1;'/>\n"
                                                 "</MODEL><ROW/></SKIN>"));
    EXPECT_EQ("WEXML Loading Error", m_title);
    EXPECT_NE(std::string::npos, m_texts.find("- error: Error: Expected '(' in " + skin + "(4:5)")) << m_texts;
}

TEST_F(SkinScripts, AScriptThatNeverEndsAtLoadIsAbortedAndTheHostGoesOn) {
    WriteFile("scripts-forever.as", "int Forever() { while (true) {} return 0; }\nint started = Forever();\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(OpenReported("scripts-forever", "<SKIN><MODEL><SCRIPT src='scripts-forever.as'/></MODEL></SKIN>"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_NE(std::string::npos, m_texts.find("script aborted: it ran longer than 1000 ms")) << m_texts;
    // The thread goes on: a new skin widget loads a skin with scripts as usual.
    m_widget = std::make_unique<CGUISkinWidget>();
    m_widget->SetShowReport(false);
    EXPECT_TRUE(Open("scripts-after", "<SKIN><MODEL><ACTION type='Script' id='a' script='int x = 1;'/></MODEL>"
                                      "<ROW/></SKIN>"));
}

} // namespace SkinScriptsTest
