#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/DataModel/ConstCaptureValueWrapper.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"

// One attempt to open a skin file: what the editor offers skins is registered between the skin's
// pre-parse (which tells which names the skin uses) and its full parse.
namespace Wexel::Audio::Plugin {

namespace {

using PresetNameValue = DataModel::TConstCaptureValueWrapper<CAudioPluginSkinGUI, DataModel::Objects::IConstStringInfo,
                                                             DataModel::Objects::CStringInfo, const char *>;
using PresetModifiedValue =
    DataModel::TConstCaptureValueWrapper<CAudioPluginSkinGUI, DataModel::Objects::IConstParamInfo,
                                         DataModel::Objects::CParamInfo, bool>;

} // namespace

bool CAudioPluginSkinGUI::OpenSkin() {
    if (m_skinWidget.IsCreated())
        m_skinWidget.Destroy();
    ClearControlSetupCommands();
    if (m_skinFilePath.IsEmpty())
        return false;
    AppEngine::ISkinModelExposure *used = m_skinWidget.PreParse(m_skinFilePath.GetCString());
    if (!used)
        return false;
    ExportToSkinModel(*used);
    return m_skinWidget.Open(m_container, m_skinFilePath.GetCString(), true);
}

void CAudioPluginSkinGUI::ExportToSkinModel(const AppEngine::ISkinModelExposure &used) {
    AppEngine::ISkinModel &model = m_skinWidget.GetSkinData().GetSkinModel();
    const bool presets = m_connections.GetPresetsManager() != nullptr;
    const struct {
        const char *name;
        DataModel::Objects::CAction *action;
        bool available;
    } actions[] = {
        {"OpenMenu", m_mainMenuAction.get(), true},
        {"OpenPresetsMenu", m_presetsMenuAction.get(), true},
        {"DisplayAbout", m_aboutAction.get(), true},
        {"OpenManual", m_manualAction.get(), true},
        {"OpenWebsite", m_updatesAction.get(), true},
        {"Undo", m_undoAction.get(), m_undoAction != nullptr},
        {"Redo", m_redoAction.get(), m_redoAction != nullptr},
        {"LoadPreset", m_loadPresetAction.get(), presets},
        {"SavePreset", m_saveAsAction.get(), presets},
        {"SaveCurrentPreset", m_saveAction.get(), presets},
        {"SaveAsDefaultPreset", m_saveAsDefaultAction.get(), presets},
        {"NextPreset", m_nextPresetAction.get(), presets},
        {"PreviousPreset", m_previousPresetAction.get(), presets},
        {"ResetPresetMIDISettings", m_resetMIDIAction.get(), true},
    };
    for (const auto &entry : actions) {
        if (entry.available && used.IsExposed(entry.name))
            model.AddConstAction(entry.name, entry.action, &used, 0);
    }

    if (!m_connections.GetMIDIController())
        return;
    if (used.IsExposed("current_preset.name")) {
        auto *name = new PresetNameValue(
            this, [](CAudioPluginSkinGUI &editor) { return editor.GetPresetName(); }, &m_presetNameChangedEvent,
            nullptr, nullptr);
        name->GetInfoRecord() = DataModel::Objects::CStringInfo("Preset Name", nullptr, "No Name");
        model.AddConstStringWrapper("current_preset.name", name, &used, 1);
    }
    if (used.IsExposed("current_preset.modified")) {
        auto *modified = new PresetModifiedValue(
            this, [](CAudioPluginSkinGUI &editor) { return editor.IsChangedSincePresetLoaded(); },
            &m_changedSincePresetLoadedEvent, nullptr, nullptr);
        modified->GetInfoRecord() = DataModel::Objects::CParamInfo(0, 0, 1, 0, "Preset Modified", nullptr, nullptr);
        model.AddConstParamWrapper("current_preset.modified", modified, &used, 1);
    }
}

} // namespace Wexel::Audio::Plugin
