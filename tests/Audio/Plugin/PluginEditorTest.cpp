/*
 * Checks that the plug-in editor passes its work on to a GUI object: opening the editor opens the
 * GUI in the given window and then shows it, and size and size event come straight from the GUI.
 * The tests give the editor a GUI that writes its opening, showing and closing calls into a list,
 * so that both the calls and their order can be compared.
 */
#include "Wexel/Audio/Plugin/PluginEditor.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

#include "Wexel/Audio/Plugin/PluginGUI.h"
#include "Wexel/Core/Events/EventProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PluginEditorTest {

using Wexel::Audio::Plugin::CPluginEditor;

namespace {

// A GUI that notes every call made to it.
class CRecordingGUI : public Wexel::Audio::Plugin::IPluginGUI {
public:
    void Connect(Wexel::Audio::Plugin::IPluginGUIConnections *) override { calls.push_back("Connect"); }
    bool Open(void *parentWindow) override {
        calls.push_back("Open");
        parent = parentWindow;
        return opens;
    }
    void Close() override { calls.push_back("Close"); }
    void Show(bool show) override { calls.push_back(show ? "Show" : "Hide"); }
    void GetSize(int &width, int &height) const override {
        width = 640;
        height = 480;
    }
    Wexel::Core::IEventProvider &GetSizeChangedEvent() override { return sizeChanged; }
    Wexel::Core::IEventProvider &GetChangedEvent() override { return changed; }
    // Leaves no entry in calls, and neither do the getters or the serialization methods; an empty
    // list therefore says nothing about them.
    void SetRect(int, int, int, int) override {}
    const char *GetTitle() const override { return ""; }
    // Shares the changed event with GetChangedEvent, so the two cannot be told apart by address
    // here.
    Wexel::Core::IEventProvider &GetStatusEvent() override { return changed; }
    void BeginStateChange() override { calls.push_back("BeginStateChange"); }
    void EndStateChange() override { calls.push_back("EndStateChange"); }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }

    std::vector<std::string> calls;
    void *parent = nullptr;
    bool opens = true;
    Wexel::Core::CEventProvider sizeChanged;
    Wexel::Core::CEventProvider changed;
};

// A refused Open is still followed by Show, and the editor returns the GUI's own result in both
// cases.
TEST(PluginEditorTest, OpenOpensTheGUIInTheParentThenShowsItAndGivesTheOpensResult) {
    for (const bool opens : {true, false}) {
        CRecordingGUI gui;
        gui.opens = opens;
        CPluginEditor editor(gui);
        // Any distinct address serves as the parent window, because the GUI here just stores it.
        int window = 0;
        EXPECT_EQ(opens, editor.Open(&window));
        EXPECT_EQ(&window, gui.parent);
        EXPECT_EQ((std::vector<std::string>{"Open", "Show"}), gui.calls);
        editor.Close();
        EXPECT_EQ("Close", gui.calls.back());
    }
}

TEST(PluginEditorTest, SizeAndItsEventAreTheGUIsAndIdleDoesNothing) {
    CRecordingGUI gui;
    CPluginEditor editor(gui);
    Wexel::Core::C2DSize size;
    editor.GetSize(size);
    EXPECT_EQ(Wexel::Core::C2DSize(640, 480), size);
    EXPECT_EQ(&gui.sizeChanged, &editor.GetSizeChangedEvent());
    editor.Idle();
    // GetSize did reach the GUI, as 640 by 480 shows, but it is not recorded, so an entry could
    // come only from an unexpected call.
    EXPECT_TRUE(gui.calls.empty());
}

} // namespace

} // namespace PluginEditorTest
