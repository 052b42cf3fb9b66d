// The plug-in's folders in a temporary folder of each test's own, the global settings over them,
// small skins written into them, and an editor connected to those and opened in a white pane of
// the shared test window.
#pragma once

#include "Audio/Plugin/FilePathsTestSupport.h"
#include "GUI/Support/WindowPictures.h"

#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/Plugin/PresetsListing.h"

#include <windows.h>

#include <memory>
#include <string>

namespace EditorTest {

using Wexel::Audio::Plugin::CAudioPluginSkinGUI;

// The folders a plug-in has, all under one root: "Plugin data" beside the module, the user's
// documents and application data.
class CEditorFolders : public Wexel::Audio::Plugin::IAudioPluginDataPath {
public:
    explicit CEditorFolders(const std::string &root)
        : m_data(root + "\\Plugin data\\"), m_factorySkins(m_data + "Skins\\"),
          m_defaultSkin(m_factorySkins + "default.xml"), m_about(m_data + "About\\about.xml"),
          m_legal(m_data + "About\\Legal\\"), m_manual(m_data + "manual.pdf"), m_factoryPresets(m_data + "Presets\\"),
          m_userData(root + "\\AppData\\"), m_settings(m_userData + "global.pref"), m_documents(root + "\\Documents\\"),
          m_userPresets(m_documents + "Presets\\"), m_userSkins(m_documents + "Skins\\") {
        for (const std::string *folder : {&m_data, &m_factorySkins, &m_userData, &m_documents, &m_userSkins})
            CreateDirectoryA(folder->c_str(), nullptr);
    }
    const char *GetModelFilePath() const override { return ""; }
    const char *GetSharedModelFilePath() const override { return ""; }
    const char *GetGlobalModelFilePath() const override { return ""; }
    const char *GetManualFilePath() const override { return m_manual.c_str(); }
    const char *GetAboutFilePath() const override { return m_about.c_str(); }
    const char *GetDefaultSkinFilePath() const override { return m_defaultSkin.c_str(); }
    const char *GetFactoryPresetsFolder() const override { return m_factoryPresets.c_str(); }
    const char *GetFactorySkinsFolder() const override { return m_factorySkins.c_str(); }
    const char *GetLegalFolder() const override { return m_legal.c_str(); }
    const char *GetGlobalSettingsFilePath() const override { return m_settings.c_str(); }
    const char *GetUserDataFolder() const override { return m_userData.c_str(); }
    const char *GetUserDocumentsFolder() const override { return m_documents.c_str(); }
    const char *GetUserPresetsFolder() const override { return m_userPresets.c_str(); }
    const char *GetUserSkinsFolder() const override { return m_userSkins.c_str(); }

    const std::string &DataFolder() const { return m_data; }

private:
    std::string m_data, m_factorySkins, m_defaultSkin, m_about, m_legal, m_manual, m_factoryPresets, m_userData,
        m_settings, m_documents, m_userPresets, m_userSkins;
};

// A skin of one colour and size, with the text given inside its root.
inline std::string ColorSkin(const char *color, int width, int height, const std::string &content = "") {
    return "<SKIN background_color='" + std::string(color) + "'><WIDGET width='" + std::to_string(width) +
           "' height='" + std::to_string(height) + "'/>" + content + "</SKIN>";
}

// A test's folders, the global settings over them and an editor connected to both, which a test
// opens in its pane. The factory default skin is a green box of 120 by 80.
class EditorFixture : public PluginTest::CTempFolderTest {
protected:
    void SetUp() override {
        CTempFolderTest::SetUp();
        m_folders = std::make_unique<CEditorFolders>(m_root);
        m_settings = std::make_unique<Wexel::Audio::Plugin::CAudioPluginDefaultSettings>(*m_folders);
        PluginTest::WriteFile(m_folders->GetDefaultSkinFilePath(), ColorSkin("#00A000", 120, 80));
        m_connections.dataPath = m_folders.get();
        m_connections.defaultSettings = m_settings.get();
        m_editor = std::make_unique<CAudioPluginSkinGUI>();
        m_pane = std::make_unique<GUITest::CTestWindow>(360, 260);
    }
    void TearDown() override {
        m_editor.reset();
        m_pane.reset();
        GUITest::PumpMessages();
        m_settings.reset();
        m_folders.reset();
        CTempFolderTest::TearDown();
    }

    void Connect() { m_editor->Connect(&m_connections); }
    // Empty preset folders, listed afresh (not from an earlier test's listing).
    void MakePresetFolders() {
        for (const char *folder : {m_folders->GetFactoryPresetsFolder(), m_folders->GetUserPresetsFolder()})
            CreateDirectoryA(folder, nullptr);
        Wexel::Audio::Plugin::CPresetsListingCache::Invalidate();
    }
    bool OpenEditor() {
        const bool opened = m_editor->Open(m_pane->Handle());
        GUITest::PumpMessages();
        return opened;
    }
    std::string FactorySkin(const std::string &name, const std::string &skin) {
        const std::string path = std::string(m_folders->GetFactorySkinsFolder()) + name;
        CreateDirectoryA(path.substr(0, path.rfind('\\')).c_str(), nullptr);
        PluginTest::WriteFile(path, skin);
        return path;
    }
    std::string UserSkin(const std::string &name, const std::string &skin) {
        const std::string path = std::string(m_folders->GetUserSkinsFolder()) + name;
        PluginTest::WriteFile(path, skin);
        return path;
    }
    HWND Container() { return GetWindow(m_pane->Handle(), GW_CHILD); }
    std::string GlobalSkin() {
        char *path = nullptr;
        m_settings->GetSkinFile(&path);
        std::string text = path ? path : "";
        delete[] path;
        return text;
    }

    std::unique_ptr<CEditorFolders> m_folders;
    std::unique_ptr<Wexel::Audio::Plugin::CAudioPluginDefaultSettings> m_settings;
    Wexel::Audio::Plugin::CGUIConnections m_connections;
    std::unique_ptr<CAudioPluginSkinGUI> m_editor;
    std::unique_ptr<GUITest::CTestWindow> m_pane;
};

} // namespace EditorTest
