// The audio I/O window of the slot's plug-in, opened from the slot's menu on the test effect's
// property page: its title, the counts and channels its lists offer, and the map it leaves in the
// instance's kept state.
#include "Audio/PluginSlotDX/Support/PluginSlotDXEditor.h"

#include "Audio/PluginHost/Support/AudioPluginIOWindowDriver.h"

namespace PluginSlotDXEditorIOTest {

using namespace PluginSlotDX;
using Lines = std::vector<std::string>;

// A list's items, "[x] " before the selected one.
Lines Items(HWND list) {
    Lines items;
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    const int selected = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        SendMessageA(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        items.push_back((i == selected ? "[x] " : "") + std::string(text));
    }
    return items;
}

// The lists the window shows, top to bottom, then left to right.
std::vector<HWND> ShownLists(HWND window) {
    std::vector<HWND> shown;
    for (HWND list : AudioPluginIOWindowDriver::Lists(window))
        if (IsWindowVisible(list))
            shown.push_back(list);
    return shown;
}

class PluginSlotDXEditorIO : public CSlotEditorTest {};

// The window offers the plug-in's counts and, for each used channel, the channels the instance
// runs with; the user's map is kept only when confirmed, and the plug-in stays loaded with it. (The
// new value made for the map was read from the running one's stored form as a document is, which
// let go of a module the user had chosen outside the plug-ins folder: the test VST3 module always
// lies outside the VST3 folder.)
TEST_F(PluginSlotDXEditorIO, TheWindowOffersCountsAndChannelsAndKeepsAConfirmedMap) {
    const struct {
        const char *what;
        bool vst3;
        int inputs; // the plug-in's widest input
    } cases[] = {{"VST 2", false, 2}, {"VST3", true, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open());
        ASSERT_EQ("", c.vst3 ? LoadVST3() : LoadVST2());
        // The instance has run in a graph with two channels each way, which the channel lists offer.
        filter->AddRef();
        EXPECT_FALSE(Stream(filter, Signal(4410)).empty());
        host->PumpFor(200);
        Lines inputs = {"[x] Automatic (2)", "0 Inputs", "1 Input"};
        for (int count = 2; count <= c.inputs; ++count)
            inputs.push_back(std::to_string(count) + " Inputs");
        Lines twoInputs = inputs;
        twoInputs[0] = "Automatic (2)";
        twoInputs[3] = "[x] 2 Inputs";
        const Lines outputs = {"[x] Automatic (2)", "0 Outputs", "1 Output", "2 Outputs"};

        for (const char *button : {"Cancel", "Ok"}) {
            SCOPED_TRACE(button);
            std::string title;
            std::vector<Lines> offered, chosen;
            GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
                HWND window = driver.WaitForDialog(nullptr, FrameworkDialogClass);
                if (!window)
                    return;
                title = GUITest::CDialogDriver::TextOf(window);
                for (HWND list : ShownLists(window))
                    offered.push_back(Items(list));
                AudioPluginIOWindowDriver::Choose(ShownLists(window)[0], 3);
                GUITest::CDialogDriver::WaitUntil([&] { return ShownLists(window).size() == 4; });
                if (ShownLists(window).size() == 4)
                    AudioPluginIOWindowDriver::Choose(ShownLists(window)[3], 0);
                for (HWND list : ShownLists(window))
                    chosen.push_back(Items(list));
                PostMessageA(FindWindowExA(window, nullptr, "Button", button), BM_CLICK, 0, 0);
                driver.WaitUntilGone(window);
            });
            Menu({"Audio I/O..."});
            EXPECT_EQ("", driver.Finish());
            EXPECT_EQ("Wexel Test Gain Audio I/O", title);
            EXPECT_EQ((std::vector<Lines>{inputs, outputs}), offered) << "no channel rows while automatic";
            EXPECT_EQ((std::vector<Lines>{twoInputs,
                                          outputs,
                                          {"None", "[x] Channel 1", "Channel 2"},
                                          {"[x] None", "Channel 1", "Channel 2"}}),
                      chosen);
            const std::string kept = StateText(SaveState(filter));
            EXPECT_NE(std::string::npos,
                      kept.find(std::string(button) == "Ok" ? "<ioMap inputsCount=\"2\" outputsCount=\"-1\"><inputsMap "
                                                              "inCount=\"2\" in0=\"0\" in1=\"-1\"/></ioMap>"
                                                            : "<ioMap inputsCount=\"-1\" outputsCount=\"-1\"/>"))
                << kept;
            EXPECT_EQ("Wexel Test Gain", SlotName()) << "the plug-in stays loaded";
        }
    }
}

} // namespace PluginSlotDXEditorIOTest
