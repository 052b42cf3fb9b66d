// The settings dialog's pages on their own, in a pane of the test window: the control pages'
// headings and "All Parameters " row, whole-column changes, learning and the "use global" switch,
// and the general page's skin path and refresh rate.
#include "Wexel/Audio/Plugin/Editor/GeneralSettingsPane.h"
#include "Wexel/Audio/Plugin/Editor/MIDICCSettingsPane.h"
#include "Wexel/Audio/Plugin/MIDICCMessage.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/CaptureText.h"
#include "Wexel/DataModel/GUIWidgets/GUIParamTextWidgets.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamControls.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamTextEditBox.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SettingsPanesTest {

using Wexel::Audio::Plugin::CMIDICCSetting;
using Wexel::Audio::Plugin::CMIDICCSettingsPane;
using Wexel::Audio::Plugin::IMIDICCSetting;
using Wexel::DataModel::Objects::CParamInfo;
namespace ParamType = Wexel::DataModel::Objects::ParamType;
using CSettings = Wexel::CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;

// Row controls are handed out as IEnable, so the window is reached by a cast across to CWidget. A
// null control, or one that is no widget, gives a null handle.
HWND HandleOf(Wexel::Core::IEnable *control) {
    auto *widget = dynamic_cast<Wexel::GUI::CWidget *>(control);
    return widget ? widget->GetHandle() : nullptr;
}

// The sent click is handled before SendMessageA returns; pumping then lets messages posted in
// response run before the test looks at the result.
void Click(Wexel::Core::IEnable *control) {
    SendMessageA(HandleOf(control), BM_CLICK, 0, 0);
    GUITest::PumpMessages();
}

// Selecting everything first makes the first character replace the old text, and the final '\r' is
// the Enter that commits the entry. The cast to unsigned char keeps characters above 127 from
// being sign-extended in the message parameter.
void Type(Wexel::Core::IEnable *control, const char *text) {
    auto *box = dynamic_cast<Wexel::GUI::Widgets::CTextEditBoxBase *>(control);
    ASSERT_NE(nullptr, box);
    SendMessageA(box->GetHandle(), EM_SETSEL, 0, -1);
    for (const char *character = text; *character; ++character)
        SendMessageA(box->GetHandle(), WM_CHAR, static_cast<unsigned char>(*character), 1);
    SendMessageA(box->GetHandle(), WM_CHAR, '\r', 1);
    GUITest::PumpMessages();
}

std::string TextOf(HWND window) {
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The texts of the page by line (their top), left to right.
std::map<int, std::vector<std::string>> TextsByLine(Wexel::GUI::ILightWidget &root) {
    // Only direct children that are text widgets are collected. They are sorted by top and then by
    // left edge before being grouped, so each line's texts come out left to right. Grouping goes
    // by the exact top: texts one pixel apart count as two lines.
    std::vector<std::pair<Wexel::Core::C2DPoint, std::string>> texts;
    std::unique_ptr<Wexel::Containers::IIterator<Wexel::GUI::ILightWidget>> children(root.CreateChildrenIterator());
    for (children->Reset(); !children->IsDone(); children->Next())
        if (auto *text = dynamic_cast<Wexel::GUI::LightWidgets::CTextLightWidget *>(&children->GetValue()))
            texts.emplace_back(text->GetPosition(), text->GetTextValue().GetValue());
    std::sort(texts.begin(), texts.end(), [](const auto &a, const auto &b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    std::map<int, std::vector<std::string>> lines;
    for (const auto &[place, text] : texts)
        lines[place.y].push_back(text);
    return lines;
}

// The headings above the first row's texts, column by column, top line first.
std::vector<std::string> Headings(Wexel::GUI::ILightWidget &root) {
    const auto lines = TextsByLine(root);
    // The first row is recognised by a line that holds nothing but "All Parameters ", trailing
    // blank included. If there is none, this stays 0, so no text at 0 or below is taken for a
    // heading.
    int firstRow = 0;
    for (const auto &[top, texts] : lines)
        if (texts == std::vector<std::string>{"All Parameters "})
            firstRow = top;
    std::vector<std::pair<Wexel::Core::C2DPoint, std::string>> headings;
    std::unique_ptr<Wexel::Containers::IIterator<Wexel::GUI::ILightWidget>> children(root.CreateChildrenIterator());
    for (children->Reset(); !children->IsDone(); children->Next())
        if (auto *text = dynamic_cast<Wexel::GUI::LightWidgets::CTextLightWidget *>(&children->GetValue());
            text && text->GetPosition().y < firstRow)
            headings.emplace_back(text->GetPosition(), text->GetTextValue().GetValue());
    // Here the left edge is compared first, so the parts of a stacked heading such as "Channel"
    // over "(0-16)" follow each other. That needs them to share exactly the same left edge.
    std::sort(headings.begin(), headings.end(), [](const auto &a, const auto &b) {
        return a.first.x != b.first.x ? a.first.x < b.first.x : a.first.y < b.first.y;
    });
    std::vector<std::string> texts;
    for (const auto &heading : headings)
        texts.push_back(heading.second);
    return texts;
}

// A page over six parameters' settings (the level in dB) in a pane of the test window.
class ControlPage : public ::testing::Test {
protected:
    // Channel 1 lies within the range of both sides, 0 to 16 for input and 1 to 16 for output, so
    // either page can open on these settings.
    ControlPage() : m_settings(6), m_window(760, 420) {
        const char *const names[] = {"Drive", "Tone", "Level", "Gate", "Ratio", "Mix"};
        for (int i = 0; i < 6; ++i) {
            m_records.push_back(std::make_unique<CParamInfo>(ParamType::Real, -24, 24, 0, names[i], "dB", nullptr));
            m_settings[i].SetMin(-24);
            m_settings[i].SetMax(24);
            m_settings[i].SetChannel(1);
        }
    }
    // The page goes first, and the messages left over from it are handled while the test window
    // and the settings still exist.
    ~ControlPage() override {
        m_pane.reset();
        GUITest::PumpMessages();
    }
    // Opens a page on the shared settings in place of the one before, so changes made through an
    // earlier page are still there in the next. The side and the size are set before the page's
    // window is created. The check is an EXPECT because a fatal assertion cannot be used in a
    // method that returns a value.
    CMIDICCSettingsPane &Open(bool output, Wexel::Core::TValue<bool> *useGlobal = nullptr) {
        std::vector<const Wexel::DataModel::Objects::IConstParamInfo *> records;
        for (const auto &record : m_records)
            records.push_back(record.get());
        m_pane = std::make_unique<CMIDICCSettingsPane>(m_message, records, m_settings, useGlobal);
        m_pane->SetOutputPane(output);
        m_pane->SetSize(Wexel::Core::C2DSize(740, 400));
        EXPECT_TRUE(m_pane->CreateInParent(*Wexel::GUI::GetWidgetOfWindow(m_window.Handle())));
        GUITest::PumpMessages();
        return *m_pane;
    }
    // Row 0 is the "All Parameters " row, so the parameter at index i of m_settings is in row i +
    // 1.
    std::vector<Wexel::Core::IEnable *> Row(int row) { return m_pane->GetRowControls(row); }

    // The page is given the message, the records and the settings, so they are declared before it
    // and outlive it.
    Wexel::Audio::Plugin::CMIDICCMessage m_message;
    std::vector<std::unique_ptr<CParamInfo>> m_records;
    CSettings m_settings;
    GUITest::CTestWindow m_window;
    std::unique_ptr<CMIDICCSettingsPane> m_pane;
};

// The headings, the channel hint and the response names follow the page's side; the output page
// has the automation column more.
TEST_F(ControlPage, HeadingsAndColumnsFollowTheSide) {
    // In the order Headings returns them, column by column: "Channel" and "(0-16)" are one column,
    // as are "Control" and "Min".
    const std::vector<std::string> inputHeadings = {
        "Parameter Name", "Enable", "MIDI", "Channel", "(0-16)", "CC",  "(0-127)",
        "Control",        "Response", "Control", "Min", "Control", "Max"};
    std::vector<std::string> outputHeadings = inputHeadings;
    // Index 4 is the channel hint only until the insertion below moves it to 6, so it is replaced
    // first.
    outputHeadings[4] = "(1-16)";
    outputHeadings.insert(outputHeadings.begin() + 1, {"Enable", "Autom."});
    // An input row holds, from index 0, the MIDI check box, channel, controller number, Learn,
    // response, minimum and maximum. The output row's automation check box makes eight, and each
    // of the others is then found one index higher.
    const struct {
        bool output;
        std::vector<std::string> headings;
        size_t rowControls;
        const char *firstResponse;
    } cases[] = {
        {false, inputHeadings, 7, "Fast 5"},
        {true, outputHeadings, 8, "Slow 5"},
    };
    for (const auto &c : cases) {
        CMIDICCSettingsPane &pane = Open(c.output);
        Wexel::GUI::ILightWidget &root = *pane.GetContentHost().GetRootWidget();
        EXPECT_EQ(c.headings, Headings(root)) << c.output;
        const auto lines = TextsByLine(root);
        std::vector<std::string> names;
        // A parameter's name is the only text on its line, while heading lines with several texts
        // are skipped by the size. "Parameter Name" also stands alone and has to be left out by
        // its text. The map is ordered by top, so the names come in row order.
        for (const auto &[top, texts] : lines)
            if (texts.size() == 1 && texts[0] != "Parameter Name")
                names.push_back(texts[0]);
        EXPECT_EQ((std::vector<std::string>{"All Parameters ", "Drive", "Tone", "Level", "Gate", "Ratio", "Mix"}), names)
            << c.output;

        EXPECT_EQ(c.output ? 4u : 3u, Row(0).size()) << "the All row's check boxes, channel and response";
        ASSERT_EQ(c.rowControls, Row(1).size()) << c.output;
        EXPECT_EQ(c.rowControls, Row(6).size()) << "six parameter rows";
        // Rows 0 to 6 exist; asking for one past the last gives an empty list.
        EXPECT_TRUE(Row(7).empty());
        HWND list = HandleOf(Row(1)[c.output ? 5 : 4]);
        char first[16] = {};
        // CB_GETLBTEXT takes no buffer length, so the array must have room for the whole entry:
        // "Slow 5" needs 7 bytes with its terminator.
        SendMessageA(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
        EXPECT_STREQ(c.firstResponse, first);
        EXPECT_EQ(13, SendMessageA(list, CB_GETCOUNT, 0, 0));
        auto *maximum = dynamic_cast<Wexel::DataModel::GUIWidgets::CGUIParamTextControl *>(Row(1).back());
        ASSERT_NE(nullptr, maximum);
        EXPECT_STREQ("24.00 dB", maximum->GetTextViewer().GetValue()) << "the value with a blank and the unit";
        GUITest::CWindowPicture(pane.GetHandle(), c.output ? "settings-page-output" : "settings-page-input");
    }
}

// An "All Parameters " control sets its column of every row; a row's own change leaves it.
TEST_F(ControlPage, AllParametersSetsAColumnOfEveryRow) {
    Open(false);
    Click(Row(0)[0]);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(m_settings[i].IsMIDIEnabled()) << i;
    // Row 2 is the parameter at index 1. Its box was ticked through the All row, so this click
    // clears it.
    Click(Row(2)[0]);
    EXPECT_FALSE(m_settings[1].IsMIDIEnabled());
    EXPECT_EQ(BST_CHECKED, SendMessageA(HandleOf(Row(0)[0]), BM_GETCHECK, 0, 0)) << "the All box stays ticked";

    // Typed into the All channel box of a page opened afresh, one after the other; the box keeps
    // the channel within the page's range.
    const struct {
        bool output;
        std::vector<std::pair<const char *, int>> typed;
    } channels[] = {{false, {{"20", 16}, {"0", 0}}}, {true, {{"5", 5}, {"0", 1}}}};
    for (const auto &c : channels) {
        Open(c.output);
        for (const auto &[typed, stored] : c.typed) {
            // The output page's All row has two check boxes ahead of the channel, the input page's
            // only one.
            Type(Row(0)[c.output ? 2 : 1], typed);
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(stored, m_settings[i].GetChannel()) << typed << " " << i;
        }
    }
}

// One row learns at a time, and takes the channel and controller of the next control change.
TEST_F(ControlPage, OneRowLearnsTheNextControlChange) {
    Open(false);
    const int learn = 3;
    // Row 5 is learn parameter 4. Starting row 2 afterwards has to clear both that parameter and
    // the button on screen.
    Click(Row(5)[learn]);
    EXPECT_EQ(1.0, m_pane->GetLearnParam(4)->GetValue());
    Click(Row(2)[learn]);
    EXPECT_EQ(1.0, m_pane->GetLearnParam(1)->GetValue());
    EXPECT_EQ(0.0, m_pane->GetLearnParam(4)->GetValue()) << "row 5 stopped learning";
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(HandleOf(Row(5)[learn]), BM_GETCHECK, 0, 0));

    // These setters play the part of an incoming control change. The messages are pumped before
    // checking, so that the row's controller box has caught up with the setting too.
    m_message.SetChannel(3);
    m_message.SetController(74);
    m_message.SetValue(10);
    GUITest::PumpMessages();
    EXPECT_EQ(3, m_settings[1].GetChannel());
    EXPECT_EQ(74, m_settings[1].GetNumber());
    EXPECT_EQ("74", TextOf(HandleOf(Row(2)[2])));
    // The controller numbers of the other rows are still 0, including index 4, which was learning
    // before row 2 took over.
    for (int i : {0, 2, 3, 4, 5})
        EXPECT_EQ(0, m_settings[i].GetNumber()) << i;

    // A second click on the button ends the learning, so controller 75 must leave the stored 74
    // alone.
    Click(Row(2)[learn]);
    m_message.SetController(75);
    EXPECT_EQ(74, m_settings[1].GetNumber()) << "learning stopped";
}

// "Use global setting" ticked makes every control of the table read-only.
TEST_F(ControlPage, UseGlobalSettingDisablesTheTable) {
    // True before the page opens, so the table has to start out disabled, without any change of
    // the value to trigger it.
    Wexel::Core::TValue<bool> useGlobal(true);
    Open(true, &useGlobal);
    ASSERT_NE(nullptr, m_pane->GetUseGlobalBox());
    // Checks each control through its interface, the All row included, and one of them through
    // Win32 as well, since IsEnabled alone does not prove that the window itself refuses input. On
    // the output page index 4 is the Learn button.
    const auto everyControl = [&](bool enabled) {
        for (int row = 0; row <= 6; ++row)
            for (Wexel::Core::IEnable *control : Row(row))
                EXPECT_EQ(enabled, control->IsEnabled()) << row;
        EXPECT_EQ(enabled, IsWindowEnabled(HandleOf(Row(3)[4])) != FALSE) << "the Learn button";
    };
    everyControl(false);
    GUITest::CWindowPicture(m_pane->GetHandle(), "settings-page-global");
    // Unticking the box must reach both sides: the value handed to the page and the enabled state
    // of the table.
    Click(dynamic_cast<Wexel::Core::IEnable *>(m_pane->GetUseGlobalBox()));
    EXPECT_FALSE(useGlobal.GetValue());
    everyControl(true);
}

// The general page: the refresh rate within 1 to 500 Hz in the global variant; the path greyed
// out while the preset uses the global skin.
TEST(GeneralPage, RefreshRateIsLimitedAndTheGlobalSkinGreysThePath) {
    GUITest::CTestWindow window(720, 200);
    Wexel::DataModel::CCaptureText skinFile("C:\\skins\\dark.xml");
    Wexel::Core::TValue<double> rate(20);
    {
        // The null pointer for the skin switch and the given rate make this the global variant: it
        // has a rate box and no "use global skin" box. The inner block ends its life before the
        // preset page opens in the same window.
        Wexel::Audio::Plugin::CGeneralSettingsPane global(skinFile, nullptr, &rate);
        global.SetSize(Wexel::Core::C2DSize(695, 180));
        ASSERT_TRUE(global.CreateInParent(*Wexel::GUI::GetWidgetOfWindow(window.Handle())));
        EXPECT_EQ(nullptr, global.GetUseGlobalSkinBox());
        ASSERT_NE(nullptr, global.GetRefreshRateBox());
        EXPECT_EQ("20", TextOf(global.GetRefreshRateBox()->GetHandle()));
        EXPECT_EQ("C:\\skins\\dark.xml", TextOf(global.GetSkinFileBox().GetHandle()));
        EXPECT_TRUE(IsWindowEnabled(global.GetBrowseButton().GetHandle()));
        GUITest::CWindowPicture(global.GetHandle(), "settings-general-global");
        // The entries run in this order on one box: 1000 is cut to 500, 0 is raised to 1, and 60
        // is taken as typed. "fast" is no number, so the 60 from the entry before it stays and is
        // shown again.
        const struct {
            const char *typed;
            double stored;
            const char *shown;
        } cases[] = {{"1000", 500, "500"}, {"0", 1, "1"}, {"60", 60, "60"}, {"fast", 60, "60"}};
        for (const auto &c : cases) {
            Type(global.GetRefreshRateBox(), c.typed);
            EXPECT_EQ(c.stored, rate.GetValue()) << c.typed;
            EXPECT_EQ(c.shown, TextOf(global.GetRefreshRateBox()->GetHandle())) << c.typed;
        }
        Type(&global.GetSkinFileBox(), "C:\\skins\\light.xml");
        EXPECT_STREQ("C:\\skins\\light.xml", skinFile.GetValue());
    }
    Wexel::Core::TValue<bool> useGlobalSkin(false);
    // The opposite pair of arguments gives the preset variant, with the skin switch and no rate
    // box. The switch starts false, so the path can be edited at first.
    Wexel::Audio::Plugin::CGeneralSettingsPane preset(skinFile, &useGlobalSkin, nullptr);
    preset.SetSize(Wexel::Core::C2DSize(695, 180));
    ASSERT_TRUE(preset.CreateInParent(*Wexel::GUI::GetWidgetOfWindow(window.Handle())));
    EXPECT_EQ(nullptr, preset.GetRefreshRateBox());
    ASSERT_NE(nullptr, preset.GetUseGlobalSkinBox());
    EXPECT_TRUE(IsWindowEnabled(preset.GetSkinFileBox().GetHandle()));
    Click(preset.GetUseGlobalSkinBox());
    EXPECT_TRUE(useGlobalSkin.GetValue());
    EXPECT_FALSE(IsWindowEnabled(preset.GetSkinFileBox().GetHandle()));
    EXPECT_FALSE(IsWindowEnabled(preset.GetBrowseButton().GetHandle()));
    GUITest::CWindowPicture(preset.GetHandle(), "settings-general-preset");
    // The second click turns the switch off again, which must bring back both the path box and the
    // browse button.
    Click(preset.GetUseGlobalSkinBox());
    EXPECT_TRUE(IsWindowEnabled(preset.GetSkinFileBox().GetHandle()));
    EXPECT_TRUE(IsWindowEnabled(preset.GetBrowseButton().GetHandle()));
}

} // namespace SettingsPanesTest
