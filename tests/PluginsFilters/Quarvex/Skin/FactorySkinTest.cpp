// The effect's factory skin, as the build installs it beside the DLL, opened over an instance of the
// effect made in this program the way its module makes it: the skin must load without a message
// for its author, reach every parameter of the effect, and show what a user pays for (its picture
// is saved as GUI/FactorySkin.png, or FactorySkinMono.png, in the tests' folder). The program is
// built once per deliverable, stereo and mono.
#include "PluginsFilters/Quarvex/Definition/QuarvexDefinition.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/Plugin/SkinExport/PluginObjectsExport.h"
#include "Wexel/DataModel/GUIWidgets/GUIPushableWidgets.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/SkinEngine/UI/Elements/ControlElements.h"
#include "Wexel/SkinEngine/UI/Elements/GraphElements.h"
#include "Wexel/SkinEngine/UI/Elements/ParamControlElements.h"
#include "Wexel/SkinEngine/UI/GUISkinAboutDialog.h"
#include "Wexel/SkinEngine/UI/GUISkinWidget.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/PopupMenus.h"
#include "SkinEngine/UI/RecordingExtension.h"
#include "WexelExt/DXPlugin/Support/QuarvexFilter.h"
#include "GUI/Support/TestWindows.h"
#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace FactorySkinTest {

using namespace Wexel::DataModel::Objects;
using Wexel::AppEngine::CGUISkinWidget;
using Wexel::AppEngine::ISkinModel;
using Wexel::AppEngine::ISkinModelExposure;

#ifdef WEXEL_QUARVEX_MONO
constexpr int kChannels = 1;
const char *const kPictureName = "FactorySkinMono";
#else
constexpr int kChannels = 2;
const char *const kPictureName = "FactorySkin";
#endif

// What the editor gives the skin: the effect's objects through the plug-in's own export, and
// stand-ins of the editor's actions and current preset's name.
void ExportEffectObjects(const Wexel::Audio::Plugin::IPluginGUIConnections &connections, ISkinModel &model,
                         ISkinModelExposure &used) {
    EXPECT_TRUE(Wexel::Audio::Plugin::ExportPluginObjects(connections, model, &used, {}));
    for (const char *action : {"OpenMenu", "OpenPresetsMenu", "DisplayAbout", "Undo", "Redo", "SavePreset",
                               "NextPreset", "PreviousPreset"})
        model.AddConstAction(action, new CAction(), &used, 1);
    model.AddConstString("current_preset.name", new CCaptureString("No Name"), &used, 1);
}

// Runs what opens a skin and gives the title and texts of every box it showed meanwhile (each box is
// answered with OK); empty when the skin told its author nothing.
std::string BoxesShownWhile(const std::function<void()> &open) {
    std::string boxes;
    std::atomic<bool> done{false};
    GUITest::CDialogDriver driver(
        [&](GUITest::CDialogDriver &) {
            while (!done) {
                // A box of this program's: the other test programs running beside it show theirs.
                HWND box = nullptr;
                DWORD process = 0;
                while ((box = FindWindowExA(nullptr, box, "#32770", nullptr)) &&
                       (GetWindowThreadProcessId(box, &process), process != GetCurrentProcessId())) {
                }
                if (box) {
                    boxes += GUITest::CDialogDriver::TextOf(box) + ": " + GUITest::CDialogDriver::TextsOf(box);
                    GUITest::CDialogDriver::Press(box, IDOK);
                }
                Sleep(20);
            }
        },
        60000);
    open();
    GUITest::PumpMessages();
    done = true;
    driver.Finish();
    return boxes;
}

// The widgets of the data-bound libraries, as the editor gives them to its skins.
std::shared_ptr<Wexel::AppEngine::CSkinUIExtension> Extension() {
    auto extension = std::make_shared<Wexel::AppEngine::CSkinUIExtension>();
    Wexel::AppEngine::AddParamControlElements(*extension);
    Wexel::AppEngine::AddControlElements(*extension);
    Wexel::AppEngine::AddGraphElements(*extension);
    return extension;
}

class FactorySkin : public ::testing::Test {
protected:
    FactorySkin() {
        m_widget.SetShowReport(true);
        // The elements as the editor adds them, each noting the widget it built.
        m_widget.AddExtension(SkinUITest::RecordingExtension(*Extension(), m_built));
    }
    ~FactorySkin() override {
        if (m_window)
            DestroyWindow(m_window);
        GUITest::PumpMessages();
    }

    // Pre-parses the skin, exports the effect's objects to it and opens it in a window of its own;
    // gives the boxes the load showed.
    std::string Open() {
        return BoxesShownWhile([this] {
            m_used = m_widget.PreParse(QUARVEX_SKIN_FILE);
            if (!m_used)
                return;
            ExportEffectObjects(*m_effect.plug->GetGUIConnections(), m_widget.GetSkinData().GetSkinModel(), *m_used);
            m_window = GUITest::CreateTopLevel(1240, 960, WS_POPUP | WS_VISIBLE);
            m_opened = m_widget.Open(*Wexel::GUI::GetWidgetOfWindow(m_window), QUARVEX_SKIN_FILE, true);
        });
    }

    DXPluginTest::CQuarvexFilter m_effect;
    CGUISkinWidget m_widget;
    ISkinModelExposure *m_used = nullptr;
    HWND m_window = nullptr;
    bool m_opened = false;
    std::vector<Wexel::GUI::ILightWidget *> m_built;
};

TEST_F(FactorySkin, LoadsWithoutAMessageAndReachesEveryParameterOfTheEffect) {
    const std::string boxes = Open();
    ASSERT_NE(nullptr, m_used) << "the pre-parse failed: " << boxes;
    EXPECT_TRUE(m_opened);
    EXPECT_EQ("", boxes);

    auto &connections = *m_effect.plug->GetGUIConnections();
    auto &dictionary = m_widget.GetSkinData().GetSkinModel().GetObjectsDictionary();
    ASSERT_NE(nullptr, connections.GetInputParams());
    EXPECT_EQ(89, connections.GetInputParams()->GetCount());
    for (int i = 0; i < connections.GetInputParams()->GetCount(); ++i) {
        const std::string id = "dsp.input" + std::to_string(i);
        EXPECT_TRUE(m_used->IsExposed(id.c_str()) && dictionary.GetParam(id.c_str(), false))
            << id << " (" << connections.GetInputParams()->GetAt(i).GetInfo().GetName() << ") has no control";
    }
    // The skin reaches the effect's published values, curves and meters by index: each must be the
    // object it was drawn for.
    const std::string channel = kChannels == 2 ? "(1)" : "";
    struct {
        std::string id, name;
    } const published[] = {
        {"dsp.output0", "Dyn Level"},
        {"dsp.output1", "Dist Level"},
        {"dsp.output_curve0", "Input EQ"},
        {"dsp.output_curve12", "Response"},
        {"dsp.output_curve13", "Full Response"},
        {"dsp.output_curve15", "Input EQ"},
        {"dsp.private_output0", "Peak" + channel},
        {"dsp.private_output" + std::to_string(2 * kChannels), "G Attenuation"},
        {"dsp.private_output" + std::to_string(2 * kChannels + 1), "Attenuation"},
        {"dsp.private_output" + std::to_string(10 * kChannels + 2), "Attenuation"},
    };
    for (const auto &object : published) {
        EXPECT_TRUE(m_used->IsExposed(object.id.c_str())) << object.id;
        const Wexel::DataModel::IConstObjectInfo *info = nullptr;
        if (auto *param = dictionary.GetConstParam(object.id.c_str(), false))
            info = &param->GetInfo();
        else if (auto *curve = dictionary.GetConstCurve(object.id.c_str(), false))
            info = &curve->GetInfo();
        ASSERT_NE(nullptr, info) << object.id;
        EXPECT_EQ(object.name, info->GetName()) << object.id;
    }
    // Each meter shows every channel, and no more: the mono skin asks for no second channel.
    ASSERT_NE(nullptr, connections.GetSecondaryOutputParams());
    const int meters = connections.GetSecondaryOutputParams()->GetCount();
    EXPECT_EQ(kChannels == 2 ? 27 : 15, meters);
    EXPECT_FALSE(m_used->IsExposed(("dsp.private_output" + std::to_string(meters)).c_str()));

    RECT client = {};
    GetClientRect(m_widget.GetHandle(), &client);
    EXPECT_GE(client.right, 1000);
    GUITest::CWindowPicture picture(m_widget.GetHandle(), kPictureName);
}

// A list opens from a click on its value (which lies under the list's button): the side chain's
// sources, the current one checked, and the one chosen with the keys reaches the effect.
TEST_F(FactorySkin, AListOpensFromAClickOnItsValueAndSetsTheEffect) {
    ASSERT_EQ("", Open());
    auto &sideChain = m_effect.plug->GetGUIConnections()->GetInputParams()->GetAt(2);
    ASSERT_STREQ("Side Chain", sideChain.GetInfo().GetName());
    auto *proxy = m_widget.GetSkinData().GetSkinModel().GetObjectsDictionary().GetParam("dsp.input2", false);
    Wexel::DataModel::GUIWidgets::CGUIImageParamDropDownList *list = nullptr;
    for (Wexel::GUI::ILightWidget *widget : m_built)
        if (auto *found = dynamic_cast<Wexel::DataModel::GUIWidgets::CGUIImageParamDropDownList *>(widget))
            if (&found->GetParamControl().GetControlledObject() == proxy)
                list = found;
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, list->GetHostObject());
    const HWND host = list->GetHostObject()->GetHandle();
    const Wexel::Core::C2DPoint place = list->GetPositionInHost();
    const LPARAM onTheValue = MAKELPARAM(place.x + 12, place.y + 10);

    SetForegroundWindow(m_window);
    const DWORD thread = GetCurrentThreadId();
    GUITest::CMenuItems shown;
    std::thread user([&] {
        HWND menuWindow = nullptr;
        if (GUITest::CDialogDriver::WaitUntil([&] {
                menuWindow = FindWindowA("#32768", nullptr);
                return menuWindow && IsWindowVisible(menuWindow) &&
                       GetWindowThreadProcessId(menuWindow, nullptr) == thread;
            })) {
            shown = GUITest::ReadPopupMenu(menuWindow);
        }
        // The first Down selects the first item.
        for (WPARAM key : {WPARAM(VK_DOWN), WPARAM(VK_DOWN), WPARAM(VK_RETURN)}) {
            PostMessageA(m_window, WM_KEYDOWN, key, 1);
            PostMessageA(m_window, WM_KEYUP, key, 0xC0000001);
            Sleep(50);
        }
        if (!GUITest::CDialogDriver::WaitUntil([] { return !IsWindowVisible(FindWindowA("#32768", nullptr)); }))
            PostMessageA(m_window, WM_CANCELMODE, 0, 0);
    });
    SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, onTheValue);
    SendMessageA(host, WM_LBUTTONUP, 0, onTheValue);
    user.join();
    EXPECT_EQ((std::vector<std::string>{"Input", "Gate", "Comp", "Preamp", "External"}), shown.labels);
    EXPECT_EQ(0, shown.checked);
    EXPECT_EQ(1.0, sideChain.GetValue()) << "the second source, Gate";
}

// The about box as the editor shows it: the product's texts, the skin's, and a button that closes it.
TEST(FactoryAboutBox, ShowsTheProductAndClosesFromItsButton) {
    Wexel::AppEngine::CGUISkinAboutDialog dialog(QUARVEX_ABOUT_FILE);
    dialog.GetSkinWidget().AddExtension(Extension());
    dialog.GetSkinWidget().SetShowReport(true);
    dialog.SetProductInfo(PluginsFilters::GetPluginProductInfo());
    dialog.SetVariable("SKIN_NAME", "Quarvex");
    dialog.SetVariable("SKIN_AUTHOR", "Vorlin Audio");
    dialog.SetVariable("SKIN_ENGINE_VERSION", "1.0");
    bool created = false;
    const std::string boxes = BoxesShownWhile([&] { created = dialog.Create(GUITest::SharedTopLevel()); });
    ASSERT_TRUE(created) << boxes;
    EXPECT_EQ("", boxes);
    EXPECT_EQ(std::string("About ") + PluginsFilters::GetPluginProductInfo().GetProductName(), dialog.GetTitle());
    RECT client = {};
    GetClientRect(dialog.GetHandle(), &client);
    EXPECT_EQ(420, client.right);
    EXPECT_EQ(240, client.bottom);
    GUITest::CWindowPicture picture(dialog.GetHandle(), std::string(kPictureName) + "About");

    // The button sits at the lower right and runs the dialog's own close action.
    POINT button = {client.right - 60, client.bottom - 30};
    HWND target = dialog.GetHandle();
    while (HWND child = ChildWindowFromPointEx(target, button, CWP_SKIPINVISIBLE)) {
        if (child == target)
            break;
        MapWindowPoints(target, child, &button, 1);
        target = child;
    }
    SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
    SendMessageA(target, WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y));
    GUITest::CDialogDriver::WaitUntil([&] {
        GUITest::PumpMessages();
        return !dialog.IsCreated();
    });
    EXPECT_FALSE(dialog.IsCreated());
}

} // namespace FactorySkinTest
