// The user's preferences (the plug-in's global model) as the editor's skin sees them: the ones that
// bound what documents may load are read-only to the skin, the others stay writable.
#include "Audio/Plugin/Editor/EditorTestSupport.h"

#include "Support/LambdaCommand.h"
#include "Wexel/Audio/Plugin/AudioPluginModel.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace EditorPreferencesTest {

using namespace EditorTest;
namespace Plugin = Wexel::Audio::Plugin;

// The editor's folders with a global model file beside the factory skins.
class CFoldersWithPreferences : public CEditorFolders {
public:
    explicit CFoldersWithPreferences(const std::string &root)
        : CEditorFolders(root), m_global(DataFolder() + "global.model") {}
    const char *GetGlobalModelFilePath() const override { return m_global.c_str(); }

private:
    std::string m_global;
};

class EditorPreferences : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        m_preferenceFolders = std::make_unique<CFoldersWithPreferences>(m_root);
        PluginTest::WriteFile(m_preferenceFolders->GetGlobalModelFilePath(),
                              "<MODEL id='preferences'>"
                              "<STRING id='vst_plugins_path' default='C:\\Plugins' exposed='true'/>"
                              "<STRING id='vst_plugins_path_x64' default='C:\\Plugins64' exposed='true'/>"
                              "<STRING id='theme' default='dark' exposed='true'/></MODEL>");
        m_modelConnections.dataPath = m_preferenceFolders.get();
        m_model.SetConnections(&m_modelConnections);
        ASSERT_NE(nullptr, m_model.GetGlobalModel());
        m_connections.model = &m_model;
    }
    void TearDown() override {
        m_editor->Close();
        m_model.SetConnections(nullptr);
        m_preferenceFolders.reset();
        EditorFixture::TearDown();
    }

    // The preference's text in the global model, read on the model's thread.
    std::string Preference(const char *name) {
        std::string text;
        Wexel::AppEngine::ISkinModel &global = *m_model.GetGlobalModel();
        WexelTest::CLambdaCommand read([&] {
            if (auto *value = global.GetObjectsDictionary().GetString(name, false))
                text = value->GetValue() ? value->GetValue() : "";
        });
        global.GetThreadInvoker()->InvokeSync(&read, false);
        return text;
    }
    Wexel::AppEngine::IAppObjectsDictionary &SkinObjects() {
        return m_editor->GetSkinWidget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    }

    std::unique_ptr<CFoldersWithPreferences> m_preferenceFolders;
    Plugin::CGUIConnections m_modelConnections;
    Plugin::CAudioPluginModel m_model;
};

// A skin that binds the preferences reads every one of them; it gets none that bounds what loads
// as a writable string, so that a write through it (an edit box, a link, a script) has nothing to
// write to, and the plug-ins folder stays what the user set.
TEST_F(EditorPreferences, APluginsFolderIsReadOnlyToTheSkinAndOtherPreferencesStayWritable) {
    PluginTest::WriteFile(m_folders->GetDefaultSkinFilePath(),
                          ColorSkin("#00A000", 120, 80,
                                    "<EXPOSED_OBJECTS object_ids='preferences.vst_plugins_path;"
                                    "preferences.vst_plugins_path_x64;preferences.theme'/>"));
    Connect();
    ASSERT_TRUE(OpenEditor());
    ASSERT_TRUE(m_editor->GetSkinWidget().IsLoaded());
    for (const char *id : {"preferences.vst_plugins_path", "preferences.vst_plugins_path_x64"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(nullptr, SkinObjects().GetString(id, false));
        auto *shown = SkinObjects().GetConstString(id, false);
        ASSERT_NE(nullptr, shown);
        GUITest::PumpUntil([&] { return shown->GetValue() && *shown->GetValue(); });
        EXPECT_STREQ(std::string(id).find("x64") != std::string::npos ? "C:\\Plugins64" : "C:\\Plugins",
                     shown->GetValue());
    }
    auto *theme = SkinObjects().GetString("preferences.theme", false);
    ASSERT_NE(nullptr, theme);
    theme->SetValue("light");
    GUITest::PumpUntil([&] { return Preference("theme") == "light"; });
    EXPECT_EQ("light", Preference("theme"));
    EXPECT_EQ("C:\\Plugins", Preference("vst_plugins_path"));
    EXPECT_EQ("C:\\Plugins64", Preference("vst_plugins_path_x64"));
}

} // namespace EditorPreferencesTest
