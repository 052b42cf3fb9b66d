/*
 * Carries out the preset commands through the presets manager, the clipboard and the plug-in's
 * serializable state. Services taken from m_connections are tested for null, so a command whose
 * service is missing does nothing. LoadPresetFromFile and SavePresetAs ask for a path, hand it to
 * the manager, report a failure to the user, and on success clear the modified flag and then post
 * an undo step; cancelling the dialog ends them without a message. Copy and paste meet through a
 * type name built from the product's identity.
 */
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Audio/Plugin/PackageInfo.h"
#include "Wexel/Audio/Plugin/PresetsManager.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Serialization/HistoryManager.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/Clipboard/Clipboard.h"
#include "Wexel/Core/System/Clipboard/ObjectClipboard.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/GUI/Dialogs/FileDialog.h"
#include "Wexel/GUI/Native/HandleFunctions.h"

// The preset commands: preset files chosen in the system's file dialogs, the preset through the
// clipboard, the user's default preset, stepping through the presets, and the MIDI settings back
// to the global ones. The modified flag goes down only once the preset was saved or loaded: a save
// or load that failed leaves the preset shown as modified.
namespace Wexel::Audio::Plugin {

namespace {

constexpr const char *PresetFilterName = "Presets Files (*.preset)";
constexpr const char *PresetFilter = "*.preset";
constexpr const char *SaveFailed = "Could not save preset file.";
constexpr const char *SaveError = "Save Preset Error";

} // namespace

void CAudioPluginSkinGUI::ClearPresetModified() {
    SetChangedSincePresetLoaded(false);
}

void CAudioPluginSkinGUI::PostUndoStep() {
    Core::CAutoLock guard(m_lock);
    Serialization::IHistoryManager *history = m_connections.GetHistoryManager();
    // No step is posted while the history is applying a state, since an undo or redo would
    // otherwise add a step of its own.
    if (!m_skinWidget.IsCreated() || !history || history->IsApplyingState())
        return;
    // RecordUndoStep is queued through the container's thread invoker instead of being called
    // directly from under this lock.
    m_container.GetThreadInvoker().InvokeAsync(
        new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::RecordUndoStep), true);
}

// The current preset's file when it has one of the user's, else the name in the user presets
// folder; empty without the plug-in's folders.
Core::CString CAudioPluginSkinGUI::GetPresetFileInitialPath(const char *fileName) const {
    const IAudioPluginDataPath *folders = m_connections.GetDataPath();
    if (!folders)
        return Core::CString();
    // The current path wins over fileName, so Save As for a preset with a path starts at that
    // file. With no path set, a name such as Warm Pad is placed inside the user presets folder.
    if (!m_currentPresetPath.IsEmpty())
        return m_currentPresetPath;
    Core::CString path(folders->GetUserPresetsFolder());
    CoreUtilities::AppendToPath(path, fileName);
    return path;
}

void CAudioPluginSkinGUI::LoadPresetFromFile() {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (!presets)
        return;
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle("Load Preset");
    const Core::CString initial = GetPresetFileInitialPath("Preset File");
    if (!initial.IsEmpty())
        dialog.SetFileName(initial.GetCString());
    dialog.AddFilter(PresetFilterName, PresetFilter);
    char *chosen = nullptr;
    if (!dialog.Display(m_container.IsCreated() ? &m_container : nullptr, chosen))
        return;
    const Core::CString path(chosen, true);
    if (!presets->LoadPresetFile(path.GetCString())) {
        GUI::ShowErrorMessage(GetMessageOwner(), "Could not load preset file. Invalid preset file.",
                              "Load Preset Error");
        return;
    }
    // Flag first, then the undo step, so the preset is no longer marked as modified when the step
    // is recorded.
    ClearPresetModified();
    PostUndoStep();
}

// Why the file refused the preset (read-only, held by another program) follows the message: the
// user can mend it.
void CAudioPluginSkinGUI::ShowSaveFailure(const IPresetsManager &presets) {
    Core::CString message(SaveFailed);
    const Core::CString reason = presets.GetSaveError();
    // Without a reason from the manager the fixed message stands alone, with no trailing line
    // break.
    if (!reason.IsEmpty()) {
        message.Append("\n");
        message.Append(reason.GetCString());
    }
    GUI::ShowErrorMessage(GetMessageOwner(), message.GetCString(), SaveError);
}

void CAudioPluginSkinGUI::SavePresetAs() {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (!presets)
        return;
    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset As");
    const Core::CString initial = GetPresetFileInitialPath(m_presetName.GetCString());
    if (!initial.IsEmpty())
        dialog.SetFileName(initial.GetCString());
    dialog.AddFilter(PresetFilterName, PresetFilter);
    // Gives a name typed without an extension the ending that PresetFilter lists, so the saved
    // file shows up in the load dialog.
    dialog.SetDefaultExtension("preset");
    char *chosen = nullptr;
    if (!dialog.Display(m_container.IsCreated() ? &m_container : nullptr, chosen))
        return;
    const Core::CString path(chosen, true);
    if (!presets->SavePresetFile(path.GetCString())) {
        ShowSaveFailure(*presets);
        return;
    }
    ClearPresetModified();
    PostUndoStep();
}

void CAudioPluginSkinGUI::SaveCurrentPreset() {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    // Without a current path there is no file to overwrite, and the command ends silently instead
    // of opening the Save As dialog.
    if (!presets || m_currentPresetPath.IsEmpty())
        return;
    if (presets->SavePresetFile(m_currentPresetPath.GetCString()))
        ClearPresetModified();
    else
        ShowSaveFailure(*presets);
}

Core::CString CAudioPluginSkinGUI::GetPresetClipboardType() const {
    // Copy, paste and the paste test all build the type here, so they agree on it, and products
    // with different names get different types. Package info with Acme, Verb and V2 gives
    // Preset_Acme_Verb_V2; product info alone gives Preset_Acme_Verb_, with a trailing underscore.
    // A null vendor or product name counts as empty text, and with neither source the type is just
    // Preset_.
    Core::CString type("Preset_");
    if (const IPackageInfo *package = m_connections.GetPackageInfo()) {
        for (const char *part :
             {package->GetCompanyName(), "_", package->GetPackageName(), "_", package->GetUserSubFolder()})
            type.Append(part);
    } else if (const DSP::IConstFilterProductInfo *product = m_connections.GetProductInfo()) {
        for (const char *part : {product->GetVendor(), "_", product->GetName(), "_"})
            type.Append(part ? part : "");
    }
    return type;
}

void CAudioPluginSkinGUI::CopyPreset() {
    Serialization::ISerializable *preset = m_connections.GetSerializable();
    if (!preset)
        return;
    Serialization::CObjectClipboard clipboard(System::CClipboard::GetInstance());
    const Core::CString type = GetPresetClipboardType();
    // A failed Clear skips Copy through the ||; either failure gives the same message.
    if (!clipboard.Clear() || !clipboard.Copy(*preset, nullptr, type.GetCString()))
        GUI::ShowErrorMessage(GetMessageOwner(), "Failed to copy preset to clipboard.", "Copy Preset Error");
}

void CAudioPluginSkinGUI::PastePreset() {
    Serialization::ISerializable *preset = m_connections.GetSerializable();
    if (!preset)
        return;
    Serialization::CObjectClipboard clipboard(System::CClipboard::GetInstance());
    if (!clipboard.Paste(*preset, nullptr, GetPresetClipboardType().GetCString())) {
        GUI::ShowErrorMessage(GetMessageOwner(), "Could not paste preset from clipboard.", "Paste Preset Error");
        return;
    }
    PostUndoStep();
}

bool CAudioPluginSkinGUI::CanPastePreset() {
    // PastePreset would have nothing to fill, so the answer is no whatever the clipboard holds.
    if (!m_connections.GetSerializable())
        return false;
    Serialization::CObjectClipboard clipboard(System::CClipboard::GetInstance());
    return clipboard.CanPaste(nullptr, GetPresetClipboardType().GetCString());
}

void CAudioPluginSkinGUI::SavePresetAsUserDefault() {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (!presets)
        return;
    // The manager is given no path for the default preset, so no dialog is needed; a failure is
    // reported the same way as for the file saves.
    if (!presets->SaveUserDefaultPreset()) {
        ShowSaveFailure(*presets);
        return;
    }
    ClearPresetModified();
    PostUndoStep();
}

void CAudioPluginSkinGUI::ClearUserDefaultPreset() {
    if (IPresetsManager *presets = m_connections.GetPresetsManager())
        presets->ClearUserDefaultPreset();
}

void CAudioPluginSkinGUI::StepToNextPreset() {
    if (IPresetsManager *presets = m_connections.GetPresetsManager()) {
        presets->LoadNextPreset();
        ClearPresetModified();
        PostUndoStep();
    }
}

void CAudioPluginSkinGUI::StepToPreviousPreset() {
    if (IPresetsManager *presets = m_connections.GetPresetsManager()) {
        presets->LoadPreviousPreset();
        ClearPresetModified();
        PostUndoStep();
    }
}

void CAudioPluginSkinGUI::ResetMIDISettingsToGlobal() {
    IMIDIController *midi = m_connections.GetMIDIController();
    IAudioPluginDefaultSettings *settings = m_connections.GetDefaultSettings();
    if (!midi || !settings)
        return;
    // Despite their names these calls fill their argument: the global settings are copied into the
    // MIDI controller's own settings.
    settings->GetInputCCSettings(midi->GetInputSettings());
    settings->GetOutputCCSettings(midi->GetOutputSettings());
    // Set after the copy, so the switches end up true whatever the change of settings set off.
    // They are the same switches the control-setup commands are given, and either may be absent.
    if (Core::TIValue<bool> *inputs = m_connections.GetDefaultInputCCSwitch())
        inputs->SetValue(true);
    if (Core::TIValue<bool> *outputs = m_connections.GetDefaultOutputCCSwitch())
        outputs->SetValue(true);
    RecordUndoStep();
}

} // namespace Wexel::Audio::Plugin
