/*
 * Opens a skin in the editor's window and offers it the plug-in's actions, MIDI setup commands,
 * preset values and parameters. OpenSkinFile drives the rest in a fixed order: constants are set,
 * a pre-parse reports the names the skin uses, the objects behind those names are registered in
 * the skin model, and then the skin is opened. The model is handed bare pointers to actions the
 * editor owns, so those have to live as long as the open skin.
 */
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Audio/Plugin/AudioPluginModel.h"
#include "Wexel/Audio/Plugin/Editor/ControlSetupCommand.h"
#include "Wexel/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Audio/Plugin/SkinExport/PluginConstants.h"
#include "Wexel/Audio/Plugin/SkinExport/PluginObjectsExport.h"
#include "Wexel/Core/Containers/Iterator.h"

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
    return OpenSkinFile(m_skinFilePath.GetCString());
}

// Any skin already open is closed first, so a null or empty path, a failed pre-parse or a failed
// Open returns false with the old skin gone; a caller that wants it back has to open it again.
bool CAudioPluginSkinGUI::OpenSkinFile(const char *path) {
    if (m_skinWidget.IsCreated())
        m_skinWidget.Destroy();
    // Comes after Destroy because the old skin's model was given pointers to these actions, and
    // their commands were built on the widget's skin data.
    ClearControlSetupCommands();
    if (!path || !*path)
        return false;
    DefineSkinConstants();
    // Needs the constants in place, since the parse reads them. The result tells which names the
    // skin uses and is what ExportToSkinModel filters on; null ends the attempt before anything is
    // registered.
    AppEngine::ISkinModelExposure *used = m_skinWidget.PreParse(path);
    if (!used)
        return false;
    ExportToSkinModel(*used);
    return m_skinWidget.Open(m_container, path, true);
}

// The plug-in's constants and the editor's variables, which the skin reads while it is parsed.
void CAudioPluginSkinGUI::DefineSkinConstants() {
    Containers::CNamedAttributes constants;
    // The Plugin:: prefix is needed: this method has the same name as the namespace's function and
    // would hide it.
    Plugin::DefineSkinConstants(m_connections, m_skinVariables, constants);
    std::unique_ptr<Containers::IConstValueIterator<const char *>> names(constants.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> values(constants.CreateValuesIterator());
    // Names and values come from two separate iterators, paired by position, so both must walk the
    // attributes in the same order. The loop ends with the shorter of the two.
    for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        m_skinWidget.SetVariable(names->GetValue(), values->GetValue());
}

void CAudioPluginSkinGUI::ExportToSkinModel(AppEngine::ISkinModelExposure &used) {
    AppEngine::ISkinModel &model = m_skinWidget.GetSkinData().GetSkinModel();
    const bool presets = m_connections.GetPresetsManager() != nullptr;
    // Skin files refer to these names, so renaming one cuts off the skins that use it. Without a
    // presets manager the six rows marked presets are left out even if the skin asks for them,
    // while OpenPresetsMenu stays.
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

    // ExportControlSetupCommands dereferences both the controller and the proxy without checking,
    // so this test is its precondition.
    if (m_connections.GetMIDIController() && m_lastMIDIMessageProxy) {
        ExportControlSetupCommands(used, false);
        ExportControlSetupCommands(used, true);
        ExportPresetValues(model, used);
    }

    CEditorSkinExports exports;
    if (IAudioPluginModel *pluginModel = m_connections.GetModel())
        exports.collections = {pluginModel->GetModel(), pluginModel->GetSharedModel(), pluginModel->GetGlobalModel()};
    CPluginExportListeners listeners;
    listeners.onInputChanged = &m_modelChangedCommand;
    listeners.onStateChanged = &m_modelChangedCommand;
    listeners.onMIDIInputChanged = &m_clearMIDIInputDefaultCommand;
    listeners.onMIDIOutputChanged = &m_clearMIDIOutputDefaultCommand;
    Plugin::ExportToSkinModel(model, m_connections, &used, exports, listeners);
}

// One control-setup command per parameter of a side that has a MIDI setting, "Show_dsp.input<i>_ControlSetup"
// or "Show_dsp.output<i>_ControlSetup", each only when the skin uses it.
void CAudioPluginSkinGUI::ExportControlSetupCommands(AppEngine::ISkinModelExposure &used, bool outputs) {
    IMIDIController &midi = *m_connections.GetMIDIController();
    Containers::IVector<IMIDICCSetting> &settings = outputs ? midi.GetOutputSettings() : midi.GetInputSettings();
    Core::TIValue<bool> *defaults =
        outputs ? m_connections.GetDefaultOutputCCSwitch() : m_connections.GetDefaultInputCCSwitch();
    AppEngine::ISkinModel &model = m_skinWidget.GetSkinData().GetSkinModel();
    // Describes a setting that has no matching parameter, as a real value from 0 to 1. Being
    // static, it outlives this call, so a command may go on referring to it.
    static const DataModel::Objects::CParamInfo unknownParam(DataModel::Objects::ParamType::Real, 0, 1, 0, nullptr,
                                                             nullptr, nullptr);
    const int count = settings.GetCount();
    for (int i = 0; i < count; ++i) {
        Core::CString name;
        name.Format("Show_dsp.%s%d_ControlSetup", outputs ? "output" : "input", i);
        if (!used.IsExposed(name.GetCString()))
            continue;
        const DataModel::Objects::IConstParamInfo *info = &unknownParam;
        // The MIDI settings may outnumber the parameters, hence the bound: with 5 input settings
        // and 3 input parameters, i = 3 and i = 4 keep unknownParam.
        if (CInputParams *inputs = m_connections.GetInputParams(); !outputs && inputs && i < inputs->GetCount())
            info = &inputs->GetAt(i).GetInfo();
        if (COutputParams *outputParams = m_connections.GetOutputParams();
            outputs && outputParams && i < outputParams->GetCount())
            info = &outputParams->GetAt(i).GetInfo();
        auto *command = new CControlSetupCommand(m_skinWidget, settings.GetAt(i), *m_lastMIDIMessageProxy, *info,
                                                 m_skinWidget.GetSkinData(), m_modelChangedCommand, defaults,
                                                 GetControlsSettingsCommand(outputs), outputs);
        // Names the skin does not use were skipped, so a position in this vector is not the
        // parameter's index. The vector holds pointers, so its growth moves no CAction and the
        // address given to the model stays good.
        m_controlSetupCommands.push_back(std::make_unique<DataModel::Objects::CAction>(command, true));
        model.AddConstAction(name.GetCString(), m_controlSetupCommands.back().get(), &used, 0);
    }
}

void CAudioPluginSkinGUI::ExportPresetValues(AppEngine::ISkinModel &model, AppEngine::ISkinModelExposure &used) {
    if (used.IsExposed("current_preset.name")) {
        // The name is read from the editor through the lambda instead of being stored here. The
        // editor keeps no pointer to the wrapper, and the last argument of the registration is 1
        // where the editor's own actions pass 0.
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
