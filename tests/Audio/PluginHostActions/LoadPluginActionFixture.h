// A skin with one plug-in slot served by the load-plugin action, open in a skin widget on the test
// display: the action made by the skin is kept, with the skin's objects it reached, the edit
// gestures of the skin it opened and the editor state changes it reported.
#pragma once

#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginAction.h"
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginActionFactory.h"
#include "Wexel/Audio/PluginHost/Actions/LoadPluginSlotTables.h"
#include "Wexel/Audio/PluginHost/PluginEditorWindow.h"
#include "Wexel/Audio/PluginHost/VST/VSTPluginPropertyValue.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginPropertyValue.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Audio/Plugin/PreferencesModel.h"
#include "Wexel/Core/Runtime/NamedObjectsFactory.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/PopupMenus.h"
#include "SkinEngine/UI/SkinUITestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace LoadPluginActionTest {

using Wexel::Audio::PluginHost::CLoadAudioPluginAction;
using Wexel::Audio::PluginHost::CLoadAudioPluginActionFactory;

// The folder the tests run in, where the test plug-ins lie.
inline std::string CurrentFolder() {
    char buffer[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, buffer);
    return buffer;
}
inline std::string VST2Module() {
    return CurrentFolder() + "\\VST2TestPlugin.dll";
}
inline std::string VST3Bundle() {
    return CurrentFolder() + "\\WexelTestVST3.vst3";
}

// The test VST3 module's behaviours, chosen through its export while it is held loaded.
class CVST3Behaviours {
public:
    explicit CVST3Behaviours(const char *flags)
        : m_module(LoadLibraryA((VST3Bundle() + "\\Contents\\x86_64-win\\WexelTestVST3.vst3").c_str())) {
        EXPECT_NE(nullptr, m_module);
        Configure(flags);
    }
    CVST3Behaviours(const CVST3Behaviours &) = delete;
    CVST3Behaviours &operator=(const CVST3Behaviours &) = delete;
    ~CVST3Behaviours() {
        Configure("");
        FreeLibrary(m_module);
    }

private:
    void Configure(const char *flags) {
        using Configure = void (*)(const char *);
        if (auto configure = reinterpret_cast<Configure>(
                reinterpret_cast<void *>(GetProcAddress(m_module, "WexelTestVST3Configure"))))
            configure(flags);
    }

    HMODULE m_module;
};

// The preference as a value takes it: an object of its own that reads the preferences' folder
// when asked, as a proxy of the preferences' thread does.
class CFolderReader final : public Wexel::DataModel::Objects::CCaptureString {
public:
    explicit CFolderReader(const Wexel::DataModel::Objects::CCaptureString &folder) : m_folder(folder) {}
    const char *GetValue() const override { return m_folder.GetValue(); }

private:
    const Wexel::DataModel::Objects::CCaptureString &m_folder;
};

// Runs a command at once on the calling thread: the tests' preferences live on the thread that
// uses them.
class CDirectInvoker final : public Wexel::System::IThreadInvoker {
public:
    bool InvokeSync(Wexel::Core::ICommand *command, bool owned) override {
        command->Execute();
        if (owned)
            delete command;
        return true;
    }
    bool InvokeAsync(Wexel::Core::ICommand *command, bool owned) override {
        if (owned)
            delete command;
        return false;
    }
    bool IsInvokerThread() const override { return true; }
};

// The preferences' VST plug-ins folder, the tests' folder: as the plug-in's model offers it to the
// slots (its objects on its thread, which the values reach through proxies), and asked directly a
// reader of its own per question, which the value takes.
class CPreferences final : public Wexel::Audio::Plugin::IPreferencesModel, public Wexel::Runtime::INamedObjectsFactory {
public:
    void *GetNamedObject(const char *name, const char *interfaceId, Wexel::System::IThreadInvoker *) override {
        auto *found = static_cast<Wexel::DataModel::Objects::ICaptureString *>(
            m_objects.GetNamedObject(name, interfaceId, nullptr));
        return found ? static_cast<Wexel::DataModel::Objects::ICaptureString *>(new CFolderReader(folder)) : nullptr;
    }
    Wexel::Runtime::INamedObjectsFactory &GetNamedObjectsFactory() override { return m_objects; }
    Wexel::System::IThreadInvoker *GetThreadInvoker() override { return &m_invoker; }

    Wexel::DataModel::Objects::CCaptureString folder{CurrentFolder().c_str()};

private:
    struct CObjects final : Wexel::Runtime::INamedObjectsFactory {
        explicit CObjects(Wexel::DataModel::Objects::CCaptureString &folder) : folder(folder) {}
        void *GetNamedObject(const char *name, const char *interfaceId, Wexel::System::IThreadInvoker *) override {
            const char *stringId =
                Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::ICaptureString>::GetInstance()->GetTypeID();
            if (std::string("vst_plugins_path") != name || std::string(stringId) != interfaceId)
                return nullptr;
            return static_cast<Wexel::DataModel::Objects::ICaptureString *>(&folder);
        }
        Wexel::DataModel::Objects::CCaptureString &folder;
    };
    CObjects m_objects{folder};
    CDirectInvoker m_invoker;
};

// The skin's edit gestures, counted.
class CSkinCapture final : public Wexel::Core::CCapture {
public:
    void Capture() override {
        ++captures;
        log->push_back("capture");
        CCapture::Capture();
    }
    void Release() override {
        log->push_back("release");
        CCapture::Release();
    }
    int captures = 0;
    std::vector<std::string> *log = nullptr;
};

class CStateChanged final : public Wexel::Core::ICommand {
public:
    void Execute() override { log->push_back("state changed"); }
    std::vector<std::string> *log = nullptr;
};

// Keeps every action the skin makes.
class CRecordingFactory final : public CLoadAudioPluginActionFactory {
public:
    CRecordingFactory(Wexel::Core::ICapture *capture, Wexel::Core::ICommand *changed,
                      Wexel::Audio::Plugin::IPreferencesModel *preferences, std::vector<CLoadAudioPluginAction *> &made,
                      Wexel::Audio::PluginHost::ILoadPluginSlotExtension *extension)
        : CLoadAudioPluginActionFactory(capture, changed, preferences, extension), m_made(made) {}
    Wexel::AppEngine::ICustomAction *Create(const Wexel::Containers::IConstNamedAttributes &attributes) const override {
        auto *action = dynamic_cast<CLoadAudioPluginAction *>(CLoadAudioPluginActionFactory::Create(attributes));
        m_made.push_back(action);
        return action;
    }

private:
    std::vector<CLoadAudioPluginAction *> &m_made;
};

// The title and texts of a message box.
struct CBox {
    std::string title;
    std::string texts;
};
// Reads the next message box of the GUI thread after the window given, and closes it.
inline void ReadBox(GUITest::CDialogDriver &driver, HWND after, CBox &box) {
    if (HWND window = driver.WaitForDialog(after)) {
        box.title = GUITest::CDialogDriver::TextOf(window);
        box.texts = GUITest::CDialogDriver::TextsOf(window);
        GUITest::CDialogDriver::Press(window, IDOK);
        driver.WaitUntilGone(window);
    }
}

// The items of a menu, each as a user sees it: "-" for a separator,
// "[x] " before a checked item, "(off) " before a disabled one, " >" after a sub-menu.
inline std::vector<std::string> ReadMenu(HMENU menu) {
    std::vector<std::string> items;
    for (int item = 0; menu && item < GetMenuItemCount(menu); ++item) {
        char label[160] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = label;
        info.cch = sizeof label;
        GetMenuItemInfoA(menu, UINT(item), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            items.push_back("-");
            continue;
        }
        std::string text;
        if (info.fState & MFS_CHECKED)
            text += "[x] ";
        if (info.fState & MFS_DISABLED)
            text += "(off) ";
        text += label;
        if (info.hSubMenu)
            text += " >";
        items.push_back(text);
    }
    return items;
}

// The skin's objects of one slot; the ACTION names every one of them unless the test gives its
// own attributes.
inline std::string SlotObjects() {
    return "<PARAM id='dsp.sample_rate' min='0' max='384000' default='44100'/>"
           "<PARAM id='dsp.max_block_size' min='0' max='65536' default='512'/>"
           "<PARAM id='dsp.connected_inputs_count' min='-1' max='64' default='2'/>"
           "<PARAM id='dsp.connected_outputs_count' min='-1' max='64' default='2'/>"
           "<PARAM id='dsp.input_busses_count' min='0' max='16' default='1'/>"
           "<PARAM id='dsp.output_busses_count' min='0' max='16' default='1'/>"
           "<PROPERTY id='dsp.input_property0'/>"
           "<STRING id='name'/><STRING id='custom'/><STRING id='message'/><STRING id='vst_path'/>"
           "<PARAM id='error' min='0' max='1'/><PARAM id='loaded' min='0' max='1'/>"
           "<PARAM id='bypass' min='0' max='1'/><PARAM id='show' min='0' max='1'/>"
           "<PARAM id='x' min='-100000' max='10000000' default='9999999'/>"
           "<PARAM id='y' min='-100000' max='10000000' default='9999999'/>"
           "<PARAM id='undo' min='0' max='1' default='1'/>";
}
inline std::string FullAction() {
    return "<ACTION id='slot' type='load_plugin_action' plugin_property_id='dsp.input_property0' "
           "plugin_name_string_id='name' plugin_custom_name_string_id='custom' plugin_error_param_id='error' "
           "plugin_bypass_param_id='bypass' plugin_show_editor_param_id='show' "
           "plugin_editor_h_position_param_id='x' plugin_editor_v_position_param_id='y' "
           "plugin_loaded_param_id='loaded' track_plugin_undo_param_id='undo' vst_path_string_id='vst_path' "
           "message_string_id='message' display_prefix='Test: '/>";
}

// The mapping and routing tables the slots share; they outlive the skin.
struct CTablesHolder {
    Wexel::Audio::PluginHost::CLoadPluginSlotTables tables;
};

class CSlotFixture : public CTablesHolder, public SkinUITest::CSkinFixture {
public:
    CSlotFixture() : CSkinFixture(320, 200) {
        m_capture.log = &log;
        m_changed.log = &log;
        m_widget->GetFactory().GetHandler().GetModelFactory().RegisterCustomActionFactory(
            CLoadAudioPluginActionFactory::TypeName,
            new CRecordingFactory(&m_capture, &m_changed, &m_preferences, m_made, &tables), true);
    }
    ~CSlotFixture() { Close(); }

    bool OpenSlot(const std::string &content = SlotObjects() + FullAction()) {
        return Open("slot", "<SKIN width='320' height='200'><EXPOSED_OBJECTS object_ids='*'/>" + content + "</SKIN>");
    }
    void Close() {
        if (m_widget && m_widget->IsCreated())
            m_widget->Destroy();
        GUITest::PumpMessages();
    }
    // The last action made (the full parse's).
    CLoadAudioPluginAction &Action() { return *m_made.back(); }
    const CLoadAudioPluginAction::CObjects &Objects() { return Action().GetObjects(); }
    double Value(CLoadAudioPluginAction::CParam *param) { return param ? param->GetValue() : -1.0; }
    std::string Text(CLoadAudioPluginAction::CString *text) {
        const char *value = text ? text->GetValue() : nullptr;
        return value ? value : "(null)";
    }
    // Sets the slot's value, as a state, a paste or a load does.
    void SetSlot(const Wexel::DataModel::Objects::IDynamicPropertyValue &value) {
        Objects().pluginProperty->SetValue(value);
    }
    // Opens the slot's menu as a click does, reads it (and the sub-menu at the position given) and
    // dismisses it.
    std::vector<std::string> Menu(int subMenu = -1, std::vector<std::string> *subItems = nullptr) {
        HWND root = GetAncestor(SkinWindow(), GA_ROOT);
        std::vector<std::string> items;
        SetForegroundWindow(root);
        const bool shown = GUITest::DrivePopupMenu(
            root,
            [&](HWND menuWindow) {
                DWORD_PTR result = 0;
                if (SendMessageTimeoutA(menuWindow, MN_GETHMENU, 0, 0, SMTO_NORMAL, 5000, &result)) {
                    HMENU menu = reinterpret_cast<HMENU>(result);
                    items = ReadMenu(menu);
                    if (subItems && subMenu >= 0)
                        *subItems = ReadMenu(GetSubMenu(menu, subMenu));
                }
                GUITest::DismissPopupMenu(root);
            },
            [&] { Action().Execute(); });
        EXPECT_TRUE(shown) << "the menu never showed";
        return items;
    }
    // Runs the command and reads the message box it shows.
    CBox BoxOf(const std::function<void()> &command) {
        CBox box;
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) { ReadBox(driver, nullptr, box); });
        command();
        EXPECT_EQ("", driver.Finish());
        return box;
    }
    // Opens the slot's editor as the menu's "Show Editor" does: its window, shown, or null.
    HWND ToggleEditorOpen() {
        Action().ToggleEditor();
        GUITest::PumpMessages();
        HWND window = Action().GetEditorWindow() ? Action().GetEditorWindow()->GetHandle() : nullptr;
        EXPECT_TRUE(window && IsWindowVisible(window));
        EXPECT_EQ(1.0, Value(Objects().showEditor));
        return window && IsWindowVisible(window) ? window : nullptr;
    }
    // A VST 2 value loaded with the test plug-in, ready for the skin's audio set-up.
    std::unique_ptr<Wexel::Audio::VSTHost::CVSTPluginPropertyValue> LoadedVST2() {
        auto value = std::make_unique<Wexel::Audio::VSTHost::CVSTPluginPropertyValue>();
        value->ConnectPreferences(m_preferences);
        EXPECT_TRUE(value->LoadPlugin(VST2Module().c_str(), 0));
        return value;
    }

    // A VST 2 value read from a stored form whose module is not there, as a restored state makes it.
    std::unique_ptr<Wexel::Audio::VSTHost::CVSTPluginPropertyValue> MissingVST2() {
        Wexel::Serialization::CMemDataObject stored;
        stored.WriteString("path", "Vendor/Missing");
        stored.WriteInt("pluginID", 5);
        stored.WriteBool("savedState", false);
        auto value = std::make_unique<Wexel::Audio::VSTHost::CVSTPluginPropertyValue>();
        value->ConnectPreferences(m_preferences);
        value->DeSerializeFrom(stored);
        return value;
    }

    std::vector<std::string> log;
    CPreferences m_preferences;

private:
    CSkinCapture m_capture;
    CStateChanged m_changed;
    std::vector<CLoadAudioPluginAction *> m_made;
};

} // namespace LoadPluginActionTest
