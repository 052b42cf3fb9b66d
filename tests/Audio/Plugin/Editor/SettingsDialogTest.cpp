// The editor's settings dialogs in real windows, driven from a second thread as a user would: the
// current preset's and the global variant's titles, sizes and pages, "Ok" applying the working
// copies and "Cancel" discarding them, the page remembered between openings, the refresh rate's
// limits; and "Save As Global Skin".
#include "Audio/Plugin/Editor/MIDIEditorFixture.h"

#include "GUI/Support/ChildWindows.h"
#include "GUI/Support/DialogDriver.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace SettingsDialogTest {

using namespace EditorTest;
using GUITest::ButtonOf;
using GUITest::CDialogDriver;
using GUITest::ControlsOf;
using Wexel::DataModel::Objects::CCaptureParam;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::ICaptureParam;
using Wexel::DataModel::Objects::IConstCaptureParam;

const char *const DialogClass = "::_Wexel_GUI_DialogWindowClass64_";

std::vector<std::string> TabsOf(HWND tabs) {
    std::vector<std::string> titles;
    const int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        titles.push_back(text);
    }
    return titles;
}

RECT PlaceIn(HWND window, HWND child) {
    RECT place = {};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&place), 2);
    return place;
}

// What the driver saw of the dialog.
struct CSeen {
    std::string title;
    std::vector<std::string> tabs;
    int selectedTab = -2;
    RECT tabsPlace = {};
    RECT client = {};
    RECT ok = {}, cancel = {};
    std::string typedShows;
};

using CUser = std::function<void(HWND dialog, CSeen &seen)>;

HWND TabControlOf(HWND dialog) {
    return ControlsOf(dialog, "SysTabControl32").front();
}

void SelectTab(HWND dialog, int index) {
    SendMessageA(TabControlOf(dialog), TCM_SETCURFOCUS, index, 0);
}

// The page that holds the control: the page windows are the tab control's children.
HWND PageOf(HWND tabs, HWND control) {
    while (control && GetParent(control) != tabs)
        control = GetParent(control);
    return control;
}

// The page that holds the button of the caption, shown or not ("Browse..." is on "General" only,
// "Learn" on the MIDI pages only).
HWND PageWithButton(HWND dialog, const char *caption) {
    for (HWND button : ControlsOf(dialog, "Button", false))
        if (CDialogDriver::TextOf(button) == caption)
            return PageOf(TabControlOf(dialog), button);
    return nullptr;
}

// Waits until the page is the only page shown. A page is shown and the one before it hidden a
// moment after its tab was selected, once the dialog's thread comes to it: until then the other
// page's controls are still the ones on screen.
bool WaitUntilOnlyPageShown(HWND dialog, HWND page) {
    HWND tabs = TabControlOf(dialog);
    return page && CDialogDriver::WaitUntil([tabs, page] {
               for (HWND child = GetWindow(tabs, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                   if ((child == page) != (IsWindowVisible(child) != FALSE))
                       return false;
               return true;
           });
}

// The page's check box, shown or not: "General" has one, "Use global skin".
HWND CheckBoxOf(HWND page) {
    for (HWND button : ControlsOf(page, "Button", false)) {
        const LONG type = GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)
            return button;
    }
    return nullptr;
}

// Types into the edit box and presses Enter in it, as the user would.
void TypeInto(HWND edit, const char *text) {
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (const char *character = text; *character; ++character)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*character), 1);
    SendMessageA(edit, WM_CHAR, '\r', 1);
}

void Press(HWND dialog, const char *button) {
    PostMessageA(ButtonOf(dialog, button), BM_CLICK, 0, 0);
}

class SettingsDialog : public MIDIEditorFixture {
protected:
    SettingsDialog() : MIDIEditorFixture(false) {}

    void SetUp() override {
        MIDIEditorFixture::SetUp();
        m_settings->SetSkinFile(UserSkin("plain.xml", ColorSkin("#3050A0", 200, 100)).c_str());
    }
    void OpenEditorWindow() {
        Connect();
        ASSERT_TRUE(OpenEditor());
    }
    void TearDown() override {
        m_editor->Close();
        MIDIEditorFixture::TearDown();
    }

    // Runs the routine while the user acts on the dialog it shows; what the driver saw.
    CSeen Run(const std::function<void()> &routine, const CUser &user, const char *picture = nullptr) {
        CSeen seen;
        {
            CDialogDriver driver([&seen, user, picture](CDialogDriver &driver) {
                HWND dialog = driver.WaitForDialog(nullptr, DialogClass);
                if (!dialog)
                    return;
                // The dialog is set up once it runs modally, its owner disabled.
                CDialogDriver::WaitUntil([dialog] { return !IsWindowEnabled(GetWindow(dialog, GW_OWNER)); });
                seen.title = CDialogDriver::TextOf(dialog);
                HWND tabs = TabControlOf(dialog);
                seen.tabs = TabsOf(tabs);
                seen.selectedTab = static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
                seen.tabsPlace = PlaceIn(dialog, tabs);
                GetClientRect(dialog, &seen.client);
                seen.ok = PlaceIn(dialog, ButtonOf(dialog, "Ok"));
                seen.cancel = PlaceIn(dialog, ButtonOf(dialog, "Cancel"));
                if (picture)
                    GUITest::CWindowPicture(dialog, picture);
                user(dialog, seen);
                driver.WaitUntilGone(dialog);
            });
            routine();
            EXPECT_EQ("", driver.Finish());
        }
        return seen;
    }

    Wexel::Audio::Plugin::CMIDIController m_midiWithoutOutputs{3, 0};
};

// The window's client area holds the 710 x 540 pages and the buttons at the right below them,
// inside margins of 4 pixels; the title names the product when there is one.
TEST_F(SettingsDialog, CurrentPresetDialogHasItsSizeTitleAndPages) {
    const Wexel::Audio::DSP::CFilterProductInfo product("Vorlin", "Quarvex", "1.0", "", "", 13, "Qx");
    const struct {
        const Wexel::Audio::DSP::IConstFilterProductInfo *product;
        bool outputs;
        const char *title;
        std::vector<std::string> tabs;
    } cases[] = {
        {&product, true, "Quarvex Current Preset Settings", {"General", "Control Input", "Control Output"}},
        {nullptr, false, "Current Preset Settings", {"General", "Control Input"}},
    };
    for (const auto &c : cases) {
        m_connections.productInfo = c.product;
        m_connections.midiController = c.outputs ? &m_midi : &m_midiWithoutOutputs;
        Connect();
        ASSERT_TRUE(OpenEditor());
        const CSeen seen =
            Run([&] { m_editor->ShowCurrentPresetSettings(-1); }, [](HWND dialog, CSeen &) { Press(dialog, "Cancel"); },
                c.outputs ? "settings-dialog-preset" : nullptr);
        EXPECT_EQ(c.title, seen.title);
        EXPECT_EQ(c.tabs, seen.tabs);
        EXPECT_EQ(0, seen.selectedTab) << "a new editor opens on \"General\"";
        EXPECT_EQ(4, seen.tabsPlace.left);
        EXPECT_EQ(4, seen.tabsPlace.top);
        EXPECT_EQ(710, seen.tabsPlace.right - seen.tabsPlace.left);
        EXPECT_EQ(540, seen.tabsPlace.bottom - seen.tabsPlace.top);
        EXPECT_EQ(718, seen.client.right) << "the window takes the size of its content";
        EXPECT_EQ(seen.client.right - 4 - 2, seen.cancel.right);
        EXPECT_EQ(seen.cancel.left - 5, seen.ok.right);
        EXPECT_GE(seen.ok.top, seen.tabsPlace.bottom + 4);
        EXPECT_FALSE(m_editor->IsChangedSincePresetLoaded()) << "Cancel changes nothing";
    }
}

// The page shown when the dialog closed, by "Ok" or "Cancel", is the page it opens on next time;
// the controls' "All Controls Settings..." open on their side's page whatever was remembered.
TEST_F(SettingsDialog, ThePageShownIsRememberedAlsoAfterCancel) {
    OpenEditorWindow();
    Run([&] { m_editor->ShowCurrentPresetSettings(-1); },
        [](HWND dialog, CSeen &) {
            SelectTab(dialog, 2);
            Press(dialog, "Cancel");
        });
    EXPECT_EQ(2, Run([&] { m_editor->ShowCurrentPresetSettings(-1); },
                     [](HWND dialog, CSeen &) {
                         SelectTab(dialog, 1);
                         Press(dialog, "Ok");
                     })
                     .selectedTab);
    EXPECT_EQ(1, Run([&] { m_editor->ShowCurrentPresetSettings(-1); },
                     [](HWND dialog, CSeen &) { Press(dialog, "Cancel"); }, "settings-dialog-input")
                     .selectedTab);
    EXPECT_EQ(2, Run([&] { m_editor->GetControlsSettingsCommand(true)->Execute(); },
                     [](HWND dialog, CSeen &) { Press(dialog, "Cancel"); })
                     .selectedTab);
    EXPECT_EQ(
        0,
        Run([&] { m_editor->ShowGlobalSettings(); }, [](HWND dialog, CSeen &) { Press(dialog, "Cancel"); }).selectedTab)
        << "the global dialog remembers a page of its own";
}

// "Ok" applies the working copies (and always marks the preset changed); "Cancel" drops them.
TEST_F(SettingsDialog, OkAppliesTheEditsAndCancelDiscardsThem) {
    OpenEditorWindow();
    for (const bool ok : {false, true}) {
        WexelTest::CEventCounter modified(m_editor->GetChangedEvent());
        const bool usedGlobalSkin = m_editor->UsesGlobalSkin();
        Run([&] { m_editor->ShowCurrentPresetSettings(1); },
            [ok](HWND dialog, CSeen &) {
                HWND inputs = PageWithButton(dialog, "Learn");
                ASSERT_TRUE(WaitUntilOnlyPageShown(dialog, inputs));
                // The "All Parameters " channel box is the topmost edit box of the page.
                TypeInto(ControlsOf(inputs, "Edit").front(), "9");
                SelectTab(dialog, 0);
                HWND general = PageWithButton(dialog, "Browse...");
                ASSERT_TRUE(WaitUntilOnlyPageShown(dialog, general));
                // Posted, the click comes before the closing button's.
                PostMessageA(CheckBoxOf(general), BM_CLICK, 0, 0);
                Press(dialog, ok ? "Ok" : "Cancel");
            });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ok ? 9 : 0, m_midi.GetInputSettings().GetAt(i).GetChannel()) << ok << " " << i;
        EXPECT_EQ(ok ? !usedGlobalSkin : usedGlobalSkin, m_editor->UsesGlobalSkin()) << ok;
        EXPECT_EQ(ok, m_editor->IsChangedSincePresetLoaded());
        EXPECT_EQ(ok ? 1 : 0, modified.Take());
    }
}

// The global variant edits the global settings: a refresh rate typed beyond 500 Hz is stored as
// 500, and "Ok" saves it.
TEST_F(SettingsDialog, GlobalDialogLimitsAndSavesTheRefreshRate) {
    OpenEditorWindow();
    const CSeen seen = Run([&] { m_editor->ShowGlobalSettings(); },
                           [](HWND dialog, CSeen &seen) {
                               std::vector<HWND> edits = ControlsOf(dialog, "Edit");
                               // The rate's box is the narrow one, below the skin path's.
                               HWND rate = edits.back();
                               TypeInto(rate, "1000");
                               seen.typedShows = CDialogDriver::TextOf(rate);
                               Press(dialog, "Ok");
                           },
                           "settings-dialog-global");
    EXPECT_EQ("Global Settings", seen.title);
    EXPECT_EQ("500", seen.typedShows);
    EXPECT_EQ(500, m_settings->GetOutputRefreshRate());
    Wexel::Audio::Plugin::CAudioPluginDefaultSettings reread(*m_folders);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(500, reread.GetOutputRefreshRate()) << "saved";
}

// "Save As Global Skin": the preset's own skin becomes the global one, and the preset counts as
// changed; a preset already on the global skin saves nothing.
TEST_F(SettingsDialog, SaveAsGlobalSkinMakesThePresetsSkinTheGlobalOne) {
    OpenEditorWindow();
    const std::string own = UserSkin("own.xml", ColorSkin("#A05030", 150, 90));
    ASSERT_TRUE(m_editor->LoadSkinFile(own.c_str()));
    ASSERT_FALSE(m_editor->UsesGlobalSkin());
    m_editor->SaveAsGlobalSkin();
    EXPECT_TRUE(m_editor->UsesGlobalSkin());
    EXPECT_TRUE(m_editor->IsChangedSincePresetLoaded());
    EXPECT_EQ(own, GlobalSkin());

    m_editor->SetChangedSincePresetLoaded(true);
    m_editor->SaveAsGlobalSkin();
    EXPECT_FALSE(m_editor->IsChangedSincePresetLoaded()) << "already on the global skin";
    EXPECT_EQ(own, GlobalSkin());
}

} // namespace SettingsDialogTest
