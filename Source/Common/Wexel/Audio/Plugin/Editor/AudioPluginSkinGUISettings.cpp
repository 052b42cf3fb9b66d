/*
 * Runs the two settings dialogs and makes the shown skin the global one. Both dialogs work in the
 * same way: current values are copied into local objects, CSettingsDialogValues points the dialog
 * at them, RunSettingsDialog shows it, and only a confirmed dialog has its values written back.
 * The dialog for the current preset writes to the MIDI controller, the default switches and the
 * editor's skin, while the global one writes to the default settings and saves them. The local
 * copies must outlive the dialog, which is why they are declared before it.
 */
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Wexel/Audio/Plugin/Editor/PluginSettingsDialog.h"
#include "Wexel/Audio/Plugin/MIDICCMessage.h"
#include "Wexel/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/Serialization/HistoryManager.h"
#include "Wexel/DataModel/CaptureText.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/GUI/Widgets/WidgetWindowRoutines.h"

#include <cstring>
#include <string>

// The settings dialogs, current preset's and global, and "Save As Global Skin": the dialogs edit
// working copies, applied only when closed with "Ok".
namespace Wexel::Audio::Plugin {

namespace {

using CSettingsCopy = CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;

// Accepts null and then returns an empty list. The result holds pointers into the parameters, not
// copies, so the parameters must outlive the dialog that uses them.
template <class Params> std::vector<const DataModel::Objects::IConstParamInfo *> RecordsOf(const Params *params) {
    std::vector<const DataModel::Objects::IConstParamInfo *> records;
    for (int i = 0; params && i < params->GetCount(); ++i)
        records.push_back(&params->GetAt(i).GetInfo());
    return records;
}

// A product named "Echo" gives "Echo Global Settings"; without a product or a product name the
// title is the variant alone.
std::string DialogTitle(const DSP::IConstFilterProductInfo *product, const char *variant) {
    const char *name = product ? product->GetName() : nullptr;
    return name ? std::string(name) + " " + variant : std::string(variant);
}

} // namespace

// Returns the address of a member, so the command stays the editor's: the caller must not delete
// it or keep it longer than the editor.
Core::ICommand *CAudioPluginSkinGUI::GetControlsSettingsCommand(bool outputs) {
    return outputs ? &m_outputControlsSettingsCommand : &m_inputControlsSettingsCommand;
}

void CAudioPluginSkinGUI::ShowInputControlsSettings() {
    ShowCurrentPresetSettings(1);
}

void CAudioPluginSkinGUI::ShowOutputControlsSettings() {
    ShowCurrentPresetSettings(2);
}

// Returns true only when the user confirmed. The dialog's own state is kept between runs in the
// given object, one for each of the two dialogs; if the window cannot be created, that state is
// left as it was.
bool CAudioPluginSkinGUI::RunSettingsDialog(CPluginSettingsDialog &dialog, const char *variant,
                                            Serialization::CMemDataObject &state, int tab) {
    // Kept hidden until title, position, restored state and tab are in place, so the user does not
    // see it change.
    dialog.Show(false);
    if (!dialog.Create(m_skinWidget.IsCreated() ? m_skinWidget.GetHandle() : nullptr))
        return false;
    dialog.SetTitle(DialogTitle(m_connections.GetProductInfo(), variant).c_str());
    GUI::CenterWindow(dialog);
    dialog.DeSerializeFrom(state);
    // Selected after the state is restored, so that the tab asked for has the last word over one
    // the state may bring back.
    dialog.SelectTab(tab);
    dialog.Show(true);
    const bool ok = dialog.DoModal();
    // The dialog's state is kept after a cancel too, since it is separate from the edited values.
    // It is cleared first so that nothing from the last run remains in it.
    state.Clear();
    dialog.SerializeTo(state);
    return ok;
}

// Needs a MIDI controller, whose settings are the ones edited; the default settings and both
// default switches may be missing.
void CAudioPluginSkinGUI::ShowCurrentPresetSettings(int tab) {
    IMIDIController *midi = m_connections.GetMIDIController();
    if (!midi)
        return;
    IAudioPluginDefaultSettings *defaults = m_connections.GetDefaultSettings();
    Core::TIValue<bool> *inputDefault = m_connections.GetDefaultInputCCSwitch();
    Core::TIValue<bool> *outputDefault = m_connections.GetDefaultOutputCCSwitch();

    CConstMIDICCMessageTimerProxy lastMessage(midi->GetLastMessage(), m_skinWidget.GetTimerProvider());
    DataModel::CCaptureText skinFile(m_skinFilePath.GetCString());
    CSettingsCopy inputs, outputs;
    CopyMIDICCSettingsFrom(inputs, midi->GetInputSettings());
    CopyMIDICCSettingsFrom(outputs, midi->GetOutputSettings());
    Core::TValue<bool> useGlobalSkin(m_useGlobalSkin);
    // A missing switch counts as off, so the preset's own settings are then the ones written back.
    Core::TValue<bool> inputUseGlobal(inputDefault && inputDefault->GetValue());
    Core::TValue<bool> outputUseGlobal(outputDefault && outputDefault->GetValue());

    CSettingsDialogValues values;
    values.lastMessage = &lastMessage;
    values.skinFile = &skinFile;
    values.inputParams = RecordsOf(m_connections.GetInputParams());
    values.inputSettings = &inputs;
    values.outputParams = RecordsOf(m_connections.GetOutputParams());
    values.outputSettings = &outputs;
    values.useGlobalSkin = &useGlobalSkin;
    values.inputUseGlobal = &inputUseGlobal;
    values.outputUseGlobal = &outputUseGlobal;
    CPluginSettingsDialog dialog(values);
    if (!RunSettingsDialog(dialog, "Current Preset Settings", m_currentPresetDialogState, tab))
        return;

    // When the global settings are to be used, the edits in the copy are dropped and the
    // controller is filled from the defaults. Without default settings the controller keeps what
    // it had. Inputs and outputs are decided separately.
    if (!inputUseGlobal.GetValue())
        CopyMIDICCSettings(inputs, midi->GetInputSettings());
    else if (defaults)
        defaults->GetInputCCSettings(midi->GetInputSettings());
    if (!outputUseGlobal.GetValue())
        CopyMIDICCSettings(outputs, midi->GetOutputSettings());
    else if (defaults)
        defaults->GetOutputCCSettings(midi->GetOutputSettings());
    if (inputDefault)
        inputDefault->SetValue(inputUseGlobal.GetValue());
    if (outputDefault)
        outputDefault->SetValue(outputUseGlobal.GetValue());

    m_useGlobalSkin = useGlobalSkin.GetValue();
    Core::CString path(skinFile.GetValue());
    // With the global skin switched on, the file named in the dialog gives way to the stored
    // global one.
    if (m_useGlobalSkin)
        LoadGlobalSkinPath(path);
    // The skin is loaded only when the file really differs. LoadSkin works on the member, so the
    // path has to be stored first, and it may end up with another file if this one fails.
    if (path != m_skinFilePath && m_skinWidget.IsCreated()) {
        m_skinFilePath = path;
        LoadSkin();
    }
    // Confirming the dialog marks the preset as changed even if no value was edited.
    SetChangedSincePresetLoaded(true);
    // No snapshot is stored while the history is applying one, because that would record a restore
    // as a new step.
    if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager();
        history && !history->IsApplyingState())
        history->StoreState();
    m_modifiedEvent.Notify();
}

void CAudioPluginSkinGUI::ShowGlobalSettings() {
    IAudioPluginDefaultSettings *defaults = m_connections.GetDefaultSettings();
    if (!defaults)
        return;
    IMIDIController *midi = m_connections.GetMIDIController();
    // Stands in for the last message when there is no MIDI controller, since this dialog can open
    // without one.
    CMIDICCMessage noMessage;
    CConstMIDICCMessageTimerProxy lastMessage(midi ? midi->GetLastMessage() : noMessage,
                                              m_skinWidget.GetTimerProvider());
    const std::vector<const DataModel::Objects::IConstParamInfo *> inputParams =
        RecordsOf(m_connections.GetInputParams());
    const std::vector<const DataModel::Objects::IConstParamInfo *> outputParams =
        RecordsOf(m_connections.GetOutputParams());
    // The copies are sized to the parameter counts before the defaults fill them.
    CSettingsCopy inputs(static_cast<int>(inputParams.size()));
    CSettingsCopy outputs(static_cast<int>(outputParams.size()));
    defaults->GetInputCCSettings(inputs);
    defaults->GetOutputCCSettings(outputs);
    Core::TValue<double> refreshRate(defaults->GetOutputRefreshRate());
    Core::CString globalSkin;
    LoadGlobalSkinPath(globalSkin);
    DataModel::CCaptureText skinFile(globalSkin.GetCString());

    CSettingsDialogValues values;
    values.lastMessage = &lastMessage;
    values.skinFile = &skinFile;
    values.inputParams = inputParams;
    values.inputSettings = &inputs;
    values.outputParams = outputParams;
    values.outputSettings = &outputs;
    values.refreshRate = &refreshRate;
    CPluginSettingsDialog dialog(values);
    if (!RunSettingsDialog(dialog, "Global Settings", m_globalDialogState, -1))
        return;

    // Everything is set first and then saved once. The skin file must also be set before the
    // LoadSkin below, which reads the global path back from these settings.
    defaults->SetInputCCSettings(inputs);
    defaults->SetOutputCCSettings(outputs);
    defaults->SetSkinFile(skinFile.GetValue());
    defaults->SetOutputRefreshRate(refreshRate.GetValue());
    defaults->Save();
    // A preset with a skin of its own is not affected by a new global skin; only an editor that
    // follows the global skin loads it, and only if the file differs from the current one.
    if (m_useGlobalSkin && std::strcmp(skinFile.GetValue(), m_skinFilePath.GetCString()) != 0 &&
        m_skinWidget.IsCreated()) {
        m_skinFilePath = skinFile.GetValue();
        LoadSkin();
        SetChangedSincePresetLoaded(true);
        if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager())
            history->StoreState();
    }
}

// The skin is not loaded again: it is the one shown. A preset that had a skin of its own counts as
// changed, one on the global skin already as it was.
void CAudioPluginSkinGUI::SaveAsGlobalSkin() {
    if (!m_connections.GetDefaultSettings())
        return;
    // Must run before the flag is set below, because it reads the old value: a preset with its own
    // skin has false there and becomes changed.
    SetChangedSincePresetLoaded(!m_useGlobalSkin);
    // A skin refused to a document is not the one shown: the global skin in its place stays the
    // global skin.
    if (IsSkinRefused()) {
        m_useGlobalSkin = true;
        LoadGlobalSkinPath(m_skinFilePath);
        return;
    }
    // Set only after the IsSkinRefused test, which is always false once the global skin is in use.
    m_useGlobalSkin = true;
    Core::CString global;
    LoadGlobalSkinPath(global);
    // Settings are written and saved only if the global skin really becomes another file.
    if (global != m_skinFilePath)
        StoreGlobalSkin(m_skinFilePath.GetCString());
}

} // namespace Wexel::Audio::Plugin
