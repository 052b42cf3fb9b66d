// The hosted plug-in's editor window as the slot's skin objects drive it: where it opens from the
// position parameters (kept on the screen, centred without a place), the skin's show switch, the
// user closing it, the skin asleep ("alive"), and the generic skinned editor of a plug-in without
// an editor of its own.
#include "Audio/PluginHostActions/LoadPluginActionFixture.h"

#include "Wexel/Audio/PluginHost/PluginEditorWindow.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "GUI/Support/WindowPictures.h"

#include <algorithm>

namespace LoadPluginActionTest {

class LoadPluginActionEditorTest : public CSlotFixture, public testing::Test {
protected:
    void LoadPlugin() {
        auto loaded = LoadedVST2();
        SetSlot(*loaded);
    }
    // The editor's native window, null while there is none.
    HWND Editor() {
        Wexel::Audio::PluginHost::CPluginEditorWindow *window = Action().GetEditorWindow();
        return window && window->IsCreated() ? window->GetHandle() : nullptr;
    }
    void Place(double x, double y) {
        Objects().hPosition->SetValue(x);
        Objects().vPosition->SetValue(y);
        GUITest::PumpMessages();
    }
    // The skin's "alive" switch, as the skin model writes it.
    Wexel::DataModel::Objects::ICaptureParam *Alive() {
        return dynamic_cast<Wexel::DataModel::Objects::ICaptureParam *>(
            const_cast<Wexel::DataModel::Objects::IConstCaptureParam *>(Objects().alive));
    }
};

TEST_F(LoadPluginActionEditorTest, TheEditorOpensAtItsPlaceKeptOnTheScreenOrCentredWithoutOne) {
    ASSERT_TRUE(OpenSlot());
    LoadPlugin();
    const int screenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), screenTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int screenRight = screenLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int screenBottom = screenTop + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    enum Where { At, Centred, HalfOnScreen };
    const struct {
        const char *what;
        double x, y;
        Where where;
    } cases[] = {
        {"a stored place", 40, 30, At},
        {"no place", 9999999, 9999999, Centred},
        {"only a horizontal place", 40, 9999999, Centred},
        {"far right and below", 50000, 40000, HalfOnScreen},
        {"far left and above", -90000, -90000, HalfOnScreen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Place(c.x, c.y);
        Action().ShowEditor(true, true);
        GUITest::PumpMessages();
        HWND editor = Editor();
        ASSERT_NE(nullptr, editor);
        EXPECT_TRUE(IsWindowVisible(editor));
        RECT window = {};
        GetWindowRect(editor, &window);
        const int width = window.right - window.left, height = window.bottom - window.top;
        switch (c.where) {
        case At:
            EXPECT_EQ(40, window.left);
            EXPECT_EQ(30, window.top);
            break;
        case Centred: {
            RECT owner = {};
            GetWindowRect(GetWindow(editor, GW_OWNER), &owner);
            EXPECT_EQ(std::max(0L, owner.left + (owner.right - owner.left - width) / 2), window.left);
            EXPECT_EQ(std::max(0L, owner.top + (owner.bottom - owner.top - height) / 2), window.top);
            break;
        }
        case HalfOnScreen: {
            const long shownWidth = std::min<long>(window.right, screenRight) - std::max<long>(window.left, screenLeft);
            const long shownHeight =
                std::min<long>(window.bottom, screenBottom) - std::max<long>(window.top, screenTop);
            EXPECT_GE(shownWidth, width / 2) << window.left;
            EXPECT_GE(shownHeight, height / 2) << window.top;
            break;
        }
        }
        // Wherever it opened, the parameters keep where it is now.
        GUITest::PumpMessages();
        EXPECT_EQ(window.left, static_cast<long>(Value(Objects().hPosition)));
        EXPECT_EQ(window.top, static_cast<long>(Value(Objects().vPosition)));
        Action().ShowEditor(false, true);
        GUITest::PumpMessages();
        EXPECT_EQ(nullptr, Editor());
    }
}

// The skin's switch opens the editor of a loaded plug-in and only that; the user's own commands
// write it back, and the user closing the window is one edit gesture of the editor.
TEST_F(LoadPluginActionEditorTest, TheSkinsShowSwitchOpensTheEditorOfALoadedPluginOnly) {
    ASSERT_TRUE(OpenSlot());
    SetSlot(*MissingVST2());
    Objects().showEditor->SetValue(1.0);
    GUITest::PumpMessages();
    EXPECT_EQ(nullptr, Action().GetEditorWindow());
    EXPECT_EQ(1.0, Value(Objects().showEditor)) << "the skin's value stays";
    Objects().showEditor->SetValue(0.0);

    LoadPlugin();
    EXPECT_EQ(nullptr, Editor());
    Objects().showEditor->SetValue(1.0);
    GUITest::PumpMessages();
    HWND editor = Editor();
    ASSERT_NE(nullptr, editor);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(GetAncestor(SkinWindow(), GA_ROOT), GetWindow(editor, GW_OWNER));

    // "Hide Editor": the window goes and stays gone.
    Action().ToggleEditor();
    GUITest::PumpMessages();
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(nullptr, Editor());
    EXPECT_EQ(0.0, Value(Objects().showEditor));

    Objects().showEditor->SetValue(1.0);
    GUITest::PumpMessages();
    editor = Editor();
    ASSERT_NE(nullptr, editor);
    log.clear();
    SendMessageA(editor, WM_SYSCOMMAND, SC_CLOSE, 0); // its close button
    GUITest::PumpMessages();
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(0.0, Value(Objects().showEditor));
    EXPECT_EQ((std::vector<std::string>{"capture", "release"}), log);
}

// While the skin sleeps the editor stays as it is and a new place waits; awake, the editor moves
// there and shows, also when it opened while the skin slept.
TEST_F(LoadPluginActionEditorTest, AnAsleepSkinLeavesTheEditorAndWakesItAtItsPlace) {
    ASSERT_TRUE(OpenSlot());
    auto *alive = Alive();
    ASSERT_NE(nullptr, alive);
    LoadPlugin();
    Place(60, 50);
    Action().ShowEditor(true, true);
    GUITest::PumpMessages();
    HWND editor = Editor();
    ASSERT_NE(nullptr, editor);

    alive->SetValue(0.0);
    Place(100, 80);
    RECT window = {};
    GetWindowRect(editor, &window);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(60, window.left);
    alive->SetValue(1.0);
    GUITest::PumpMessages();
    GetWindowRect(editor, &window);
    EXPECT_EQ(100, window.left);
    EXPECT_EQ(80, window.top);

    Action().ShowEditor(false, true);
    alive->SetValue(0.0);
    Action().ShowEditor(true, true);
    GUITest::PumpMessages();
    editor = Editor();
    ASSERT_NE(nullptr, editor);
    EXPECT_FALSE(IsWindowVisible(editor)) << "opened asleep";
    alive->SetValue(1.0);
    GUITest::PumpMessages();
    EXPECT_TRUE(IsWindowVisible(editor));
}

// A plug-in without an editor of its own shows the skin named by "generic_editor_skin_path" over
// its parameters; without that skin there is nothing to show.
TEST_F(LoadPluginActionEditorTest, APluginWithoutAnEditorShowsTheGenericSkin) {
    VST2TestSupport::CDriver driver(VST2Module().c_str());
    driver.Config().hasEditor = false;
    driver.Apply();
    const std::string skin = SkinUITest::SkinPath("GenericEditor.xml");
    std::ofstream(skin) << "<SKIN width='200' height='120' background_color='#00A000' text_color='#FFFFFF' "
                           "font_size='20'><PARAM_TEXT param_id='dsp.input1' width='200' height='120'/></SKIN>";
    for (bool generic : {false, true}) {
        SCOPED_TRACE(generic ? "with a generic skin" : "without");
        ASSERT_TRUE(OpenSlot(SlotObjects() +
                             "<ACTION id='slot' type='load_plugin_action' plugin_property_id='dsp.input_property0' "
                             "plugin_show_editor_param_id='show' generic_editor_skin_path='" +
                             (generic ? skin : std::string()) + "'/>"));
        LoadPlugin();
        Action().ShowEditor(true, true);
        GUITest::PumpMessages();
        if (!generic) {
            EXPECT_EQ(nullptr, Editor());
            Close();
            continue;
        }
        HWND editor = Editor();
        ASSERT_NE(nullptr, editor);
        EXPECT_TRUE(IsWindowVisible(editor));
        GUITest::CWindowPicture picture(editor, "PluginHostActions-GenericEditor");
        EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(0x00, 0xA0, 0x00), picture.At(4, 4)));
        Close();
    }
    driver.Config().hasEditor = true;
    driver.Apply();
}

// The generic skin of a synth that lists its hidden slots for MIDI controllers in front of its
// parameters sees the parameters the user is offered alone: four, the first of them the gain
// (the skin is a hundred pixels wide per parameter).
TEST_F(LoadPluginActionEditorTest, TheGenericSkinSeesNoHiddenParameters) {
    CVST3Behaviours module("hidden-parameters-first no-view");
    const std::string skin = SkinUITest::SkinPath("GenericEditorHidden.xml");
    std::ofstream(skin) << "<SKIN width='$PLUGIN_INPUT_PARAMS_COUNT$00' height='50' background_color='#00A000'>"
                           "<PARAM_TEXT param_id='dsp.input0' width='40' height='50'/></SKIN>";
    ASSERT_TRUE(OpenSlot(SlotObjects() +
                         "<ACTION id='slot' type='load_plugin_action' plugin_property_id='dsp.input_property0' "
                         "plugin_show_editor_param_id='show' generic_editor_skin_path='" +
                         skin + "'/>"));
    Wexel::Audio::VST3Host::CVST3PluginPropertyValue value;
    ASSERT_TRUE(value.LoadPlugin(VST3Bundle().c_str(), Steinberg::FUID(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17)));
    SetSlot(value);
    Action().ShowEditor(true, true);
    GUITest::PumpMessages();
    HWND editor = Editor();
    ASSERT_NE(nullptr, editor);
    RECT client = {};
    GetClientRect(editor, &client);
    EXPECT_EQ(400, client.right - client.left);
    GUITest::CWindowPicture picture(editor, "PluginHostActions-GenericEditorHidden");
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(0x00, 0xA0, 0x00), picture.At(300, 25)));
    Close();
}

} // namespace LoadPluginActionTest
