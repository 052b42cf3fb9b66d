// A plug-in instance of the test filter with the skin editor as its editor, over the folders of an
// editor test: its presets, state, undo history, MIDI settings and global settings are the
// framework's own, so that what the editor's commands do is what a host would see.
#pragma once

#include "Audio/Plugin/Editor/EditorTestSupport.h"
#include "Audio/Plugin/Support/InternalsTestSupport.h"

#include "Wexel/Audio/Plugin/AudioPluginConfig.h"
#include "Wexel/Audio/Plugin/PackageInfo.h"

#include <memory>

namespace EditorTest {

// The test's folders as a plug-in's file-path layout.
class CEditorFilePaths : public Wexel::Audio::Plugin::CAudioPluginFilePathsBase {
public:
    explicit CEditorFilePaths(const Wexel::Audio::Plugin::IAudioPluginDataPath &folders) {
        m_manualFile = folders.GetManualFilePath();
        m_aboutFile = folders.GetAboutFilePath();
        m_defaultSkinFile = folders.GetDefaultSkinFilePath();
        m_factorySkinsFolder = folders.GetFactorySkinsFolder();
        m_factoryPresetsFolder = folders.GetFactoryPresetsFolder();
        m_legalFolder = folders.GetLegalFolder();
        m_globalSettingsFile = folders.GetGlobalSettingsFilePath();
        m_userDataFolder = folders.GetUserDataFolder();
        m_userDocumentsFolder = folders.GetUserDocumentsFolder();
        m_userPresetsFolder = folders.GetUserPresetsFolder();
        m_userSkinsFolder = folders.GetUserSkinsFolder();
    }
};

// One instance, connected as the format wrapper connects it; the instance owns its editor.
struct CEditedPlugin {
    CEditedPlugin(const Wexel::Audio::Plugin::IAudioPluginDataPath &folders,
                  const Wexel::Audio::Plugin::IPackageInfo *package)
        : staticSettings(folders) {
        Wexel::Audio::Plugin::CPluginDefinition definition;
        definition.dsp = new PluginTest::CInternalsTestFilter(false);
        editor = new CAudioPluginSkinGUI();
        definition.gui = editor;
        definition.packageInfo = package;
        internals = std::make_unique<Wexel::Audio::Plugin::CAudioPluginInternals>(definition, staticSettings);
        inputs = std::make_unique<PluginTest::CInputAdapter>(internals->GetInputParamInfos());
        outputs = std::make_unique<PluginTest::COutputAdapter>(internals->GetOutputParamInfos());
        internals->Connect(inputs.get(), outputs.get(), nullptr, nullptr);
    }
    ~CEditedPlugin() {
        editor->Close();
        internals->Shutdown();
    }

    // The DSP's first parameter (after the instance's Bypass).
    Wexel::DataModel::Objects::CMTCaptureParam &Param() { return (*inputs)[1]; }

    Wexel::Audio::Plugin::TAudioPluginConfig<CEditorFilePaths> staticSettings;
    CAudioPluginSkinGUI *editor = nullptr;
    std::unique_ptr<Wexel::Audio::Plugin::CAudioPluginInternals> internals;
    std::unique_ptr<PluginTest::CInputAdapter> inputs;
    std::unique_ptr<PluginTest::COutputAdapter> outputs;
};

} // namespace EditorTest
