// The audio I/O window of a hosted plug-in: its count lists, its channel rows and lists, what the
// user's choices write into the map, how it ends, and its picture.
#include "Wexel/Audio/PluginHost/AudioPluginIOWindow.h"

#include "Audio/PluginHost/Support/AudioPluginIOWindowDriver.h"
#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/WindowPictures.h"
#include "Wexel/Audio/DSP/ProcessorIOMap.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace AudioPluginIOWindowTest {

using GUITest::CDialogDriver;
using Wexel::Audio::DSP::CProcessorIOMap;
using Wexel::Audio::PluginHost::CAudioPluginIOWindow;
using Texts = std::vector<std::string>;

using AudioPluginIOWindowDriver::DialogClass;
using AudioPluginIOWindowDriver::Lists;

// Offers two inputs and two outputs and runs with two inputs and one output.
class CProcessor : public Wexel::Audio::Plugin::IAudioProcessor {
public:
    // Every call returns the same member objects, so the pointers stay valid as long as the
    // processor lives; it must outlive the window that is built on it.
    const Wexel::Audio::DSP::IProcessInfo *GetProcessInfo() const override { return &m_info; }
    const Wexel::Audio::DSP::IIOConfiguration *GetCurrentIOConfiguration() const override { return &m_running; }
    int32_t GetTailLength() const override { return 0; }
    int32_t GetLatency() const override { return 0; }
    void Prepare(double, const Wexel::Audio::DSP::CFilterSetup &) override {}
    void Start() override {}
    void Process(const Wexel::Audio::DSP::CProcessContext &) override {}
    void Reset() override {}
    void Stop() override {}
    void SetBypass(bool) override {}
    bool IsBypassed() const override { return false; }
    const CConstParameters &GetParameters() const override { return m_parameters; }
    CParameters &GetParameters() override { return m_parameters; }
    void SetParameterValue(int, double) override {}

private:
    class CNoParameters : public CParameters {
    public:
        int GetCount() const override { return 0; }
        // With a count of 0 no index is valid and there is no parameter to return a reference to,
        // so a call ends the test program.
        const Wexel::DataModel::Objects::ICaptureParam &GetAt(int) const override { std::abort(); }
        Wexel::DataModel::Objects::ICaptureParam &GetAt(int) override { std::abort(); }
    };
    Wexel::Audio::DSP::CProcessInfo m_info{2, 2};
    // One output fewer than offered, so a list that mixed up the running and the offered count
    // would show it.
    Wexel::Audio::DSP::CIOConfiguration m_running{2, 1};
    CNoParameters m_parameters;
};

// Reads the texts back from the control itself, in list order, so a test compares what the user
// would see.
Texts Items(HWND list) {
    Texts items;
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT takes no buffer size: an item must fit in 64 bytes with its terminator, or
        // the message writes past the array.
        char text[64] = {};
        SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// Gives the index of the selected item, or CB_ERR (-1) when nothing is selected.
int Selection(HWND list) {
    return static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
}

// The user picks an item: the list's selection changes and its parent is told.
void Choose(HWND list, int index) {
    // CB_SETCURSEL changes the selection without sending CBN_SELCHANGE, so the notification has to
    // follow by hand. The order matters: a handler that asks the list for its selection must find
    // the new one.
    SendMessageA(list, CB_SETCURSEL, index, 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    GUITest::PumpMessages();
}

// IsWindowVisible also looks at the parents: a list counts as shown only while the dialog around
// it is visible too.
bool Shown(HWND window) {
    return IsWindowVisible(window) != FALSE;
}

// The running count appears only in the automatic item and only while the side is automatic; the
// offered count sets how far the list goes. So 1 running of 3 offered gives "Automatic (1)" and
// then 0 to 3 outputs, with the singular for 1 alone.
TEST(AudioPluginIOWindow, TheCountListsNameTheAutomaticCountAndEachCount) {
    struct Case {
        bool inputs, automatic;
        int running, offered;
        Texts items;
    } cases[] = {
        {true, true, 2, 2, {"Automatic (2)", "0 Inputs", "1 Input", "2 Inputs"}},
        {false, true, 1, 3, {"Automatic (1)", "0 Outputs", "1 Output", "2 Outputs", "3 Outputs"}},
        {true, false, 2, 1, {"Automatic", "0 Inputs", "1 Input"}},
        {false, false, 0, 0, {"Automatic", "0 Outputs"}},
    };
    for (const Case &c : cases) {
        Texts items;
        for (const auto &item : CAudioPluginIOWindow::CountItems(c.inputs, c.automatic, c.running, c.offered))
            items.emplace_back(item.GetCString());
        EXPECT_EQ(c.items, items);
    }
}

// Lists from the top: the two count lists, then row by row the input's and the output's channel list.
TEST(AudioPluginIOWindow, ChoicesGoIntoTheMapAtOnceAndShowTheRowsInUse) {
    HWND owner = GUITest::CreateTopLevel(500, 400);
    CProcessorIOMap map;
    // The inputs stay automatic while the outputs are fixed at one, which puts both kinds of side
    // in one window. Channel 5 does not exist among the host's two.
    map.SetOutputsCount(1);
    map.SetOutputMap(0, 5);
    CProcessor processor;
    CAudioPluginIOWindow window(map, processor, 2, 2);
    ASSERT_TRUE(window.Create(owner));
    window.SetTitle("Test Gain Audio I/O");
    HWND handle = window.GetHandle();
    char title[64] = {};
    GetWindowTextA(handle, title, sizeof title);
    EXPECT_STREQ("Test Gain Audio I/O", title);

    const std::vector<HWND> lists = Lists(handle);
    // Two count lists and two rows of two lists each: the lists of hidden rows exist from the
    // start and are found as well.
    ASSERT_EQ(6u, lists.size());
    const HWND inputsCount = lists[0], outputsCount = lists[1];
    const HWND in0 = lists[2], out0 = lists[3], in1 = lists[4], out1 = lists[5];
    EXPECT_EQ((Texts{"Automatic (2)", "0 Inputs", "1 Input", "2 Inputs"}), Items(inputsCount));
    EXPECT_EQ((Texts{"Automatic", "0 Outputs", "1 Output", "2 Outputs"}), Items(outputsCount));
    EXPECT_EQ(0, Selection(inputsCount));
    // Item 0 is the automatic one, so a fixed count n sits at index n + 1: one output is item 2.
    EXPECT_EQ(2, Selection(outputsCount));
    EXPECT_EQ((Texts{"None", "Channel 1", "Channel 2"}), Items(in0));
    EXPECT_FALSE(Shown(in0)) << "an automatic side shows no rows";
    EXPECT_TRUE(Shown(out0));
    EXPECT_FALSE(Shown(out1));
    EXPECT_EQ(0, Selection(out0)) << "a channel beyond the host's shows None";
    EXPECT_EQ(5, map.GetOutputMap(0)) << "and stays until the user picks another";

    // Item 3 is "2 Inputs". Leaving the automatic count fills the map one to one, input 0 from
    // channel 0 and input 1 from channel 1, and a channel list shows channel c at index c + 1
    // because "None" comes first.
    Choose(inputsCount, 3);
    EXPECT_EQ(2, map.GetInputsCount());
    EXPECT_EQ(0, map.GetInputMap(0));
    EXPECT_EQ(1, map.GetInputMap(1));
    EXPECT_TRUE(Shown(in0));
    EXPECT_TRUE(Shown(in1));
    EXPECT_EQ(1, Selection(in0));
    EXPECT_EQ(2, Selection(in1));

    // "None" is stored as -1; item 2 of the output's list is "Channel 2", stored as channel 1.
    Choose(in1, 0);
    EXPECT_EQ(-1, map.GetInputMap(1));
    Choose(out0, 2);
    EXPECT_EQ(1, map.GetOutputMap(0));
    GUITest::CWindowPicture picture(handle, "AudioPluginIOWindow");

    // Back to automatic: the count is stored as -1, not as the number of inputs running, and the
    // rows disappear again.
    Choose(inputsCount, 0);
    EXPECT_EQ(-1, map.GetInputsCount());
    EXPECT_FALSE(Shown(in0));
    window.Destroy();
    DestroyWindow(owner);
}

// Each case edits a fresh map, whose output count is -1. EditMap does not return until its dialog
// has ended, so the driver's function has to work the dialog in the meantime. The result is true
// only for a change that was confirmed; Ok alone gives false.
TEST(AudioPluginIOWindow, TheMapChangesOnlyWhenTheUserConfirmsAChange) {
    HWND owner = GUITest::CreateTopLevel(500, 400);
    CProcessor processor;
    struct Case {
        const char *name;
        bool pick;
        int key;
        const char *button;
        bool changed;
    } cases[] = {
        {"Ok after a change", true, 0, "Ok", true},
        {"Cancel after a change", true, 0, "Cancel", false},
        {"Escape after a change", true, VK_ESCAPE, nullptr, false},
        {"Ok without a change", false, 0, "Ok", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CProcessorIOMap map;
        bool ownerDisabled = false;
        bool changed;
        {
            CDialogDriver driver([&](CDialogDriver &driver) {
                HWND found = driver.WaitForDialog(nullptr, DialogClass);
                if (!found)
                    return;
                // The window shows before its modal loop disables the owner.
                for (int wait = 0; wait < 500 && !ownerDisabled; ++wait) {
                    ownerDisabled = !IsWindowEnabled(owner);
                    if (!ownerDisabled)
                        Sleep(10);
                }
                if (c.pick) {
                    // List 1 holds the output counts and its item 2 is "1 Output", hence the count
                    // of 1 expected below.
                    AudioPluginIOWindowDriver::Choose(Lists(found)[1], 2);
                }
                if (c.key)
                    CDialogDriver::PressKey(found, c.key);
                else
                    PostMessageA(FindWindowExA(found, nullptr, "Button", c.button), BM_CLICK, 0, 0);
                driver.WaitUntilGone(found);
            });
            // The map and the flag are read only after Finish, when the driver's function has done
            // its part.
            changed = CAudioPluginIOWindow::EditMap(map, processor, 2, 2, "Test Gain", owner);
            EXPECT_EQ("", driver.Finish());
        }
        EXPECT_EQ(c.changed, changed);
        EXPECT_EQ(c.changed ? 1 : -1, map.GetOutputsCount());
        EXPECT_TRUE(ownerDisabled);
        // The owner must take input again after each way of closing, or the next case would find
        // it disabled from the start.
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
    DestroyWindow(owner);
}

} // namespace AudioPluginIOWindowTest
