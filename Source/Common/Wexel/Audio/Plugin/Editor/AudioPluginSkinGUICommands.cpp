#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/Preset.h"
#include "Wexel/Audio/Plugin/PresetsManager.h"
#include "Wexel/Core/Serialization/HistoryManager.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/GUI/Dialogs/FileDialog.h"
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/GUI/Native/HandleFunctions.h"
#include "Wexel/SkinEngine/UI/GUISkinAboutDialog.h"

#include <windows.h>

#include <shellapi.h>

// The editor's commands, as its actions run them: the main and presets menus, the preset files,
// undo and redo, the about box and the documents beside the plug-in.
namespace Wexel::Audio::Plugin {

namespace {

constexpr const char *PresetFilter = "*.preset";

void OpenDocument(const char *path) {
    if (path && *path && System::FileExists(path))
        ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace

void CAudioPluginSkinGUI::ShowMainMenu() {
    GUI::CPopupMenu menu;
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (m_undoAction) {
        menu.AddCommandItem(m_undoAction.get(), false, nullptr);
        menu.AddCommandItem(m_redoAction.get(), false, nullptr);
        menu.AddSeparator();
    }
    if (presets) {
        menu.AddCommandItem(m_loadPresetAction.get(), false, nullptr);
        menu.AddCommandItem(m_saveAction.get(), false, nullptr);
        menu.AddCommandItem(m_saveAsAction.get(), false, nullptr);
        menu.AddCommandItem(m_saveAsDefaultAction.get(), false, nullptr);
        menu.AddCommandItem(m_clearDefaultAction.get(), false, nullptr);
        menu.AddSeparator();
        menu.AddCommandItem(m_previousPresetAction.get(), false, nullptr);
        menu.AddCommandItem(m_nextPresetAction.get(), false, nullptr);
        menu.AddSeparator();
    }
    menu.AddCommandItem(m_manualAction.get(), false, nullptr);
    menu.AddCommandItem(m_legalAction.get(), false, nullptr);
    menu.AddCommandItem(m_aboutAction.get(), false, nullptr);
    if (m_container.IsCreated())
        menu.Popup(&m_container, GUI::GetMouseCursorPosition());
}

void CAudioPluginSkinGUI::ShowPresetsMenu() {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (!presets || !m_container.IsCreated())
        return;
    GUI::CPopupMenu menu;
    for (Containers::IVector<IPreset> *list : {&presets->GetFactoryPresets(), &presets->GetUserPresets()}) {
        for (int i = 0; i < list->GetCount(); ++i)
            menu.AddItem(list->GetAt(i).GetName(), nullptr);
    }
    const int chosen = menu.Popup(&m_container, GUI::GetMouseCursorPosition());
    if (chosen < 0)
        return;
    const int factoryCount = presets->GetFactoryPresets().GetCount();
    IPreset &preset = chosen < factoryCount ? presets->GetFactoryPresets().GetAt(chosen)
                                            : presets->GetUserPresets().GetAt(chosen - factoryCount);
    if (preset.Apply())
        SetChangedSincePresetLoaded(false);
}

void CAudioPluginSkinGUI::ShowAbout() {
    const IAudioPluginDataPath *folders = m_connections.GetDataPath();
    if (!folders || !System::FileExists(folders->GetAboutFilePath()) || !m_container.IsCreated())
        return;
    AppEngine::CGUISkinAboutDialog about(folders->GetAboutFilePath());
    if (const DSP::IConstFilterProductInfo *product = m_connections.GetProductInfo())
        about.SetProductInfo(*product);
    if (about.Create(m_container.GetHandle()))
        about.RunModal();
}

void CAudioPluginSkinGUI::LoadPresetFromFile() {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (!presets)
        return;
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle("Load Preset");
    dialog.AddFilter("Preset Files (*.preset)", PresetFilter);
    if (const IAudioPluginDataPath *folders = m_connections.GetDataPath())
        dialog.SetInitialDirectory(folders->GetUserPresetsFolder());
    char *path = nullptr;
    if (!dialog.Display(m_container.IsCreated() ? &m_container : nullptr, path))
        return;
    const bool loaded = presets->LoadPresetFile(path);
    delete[] path;
    if (loaded)
        SetChangedSincePresetLoaded(false);
    else
        GUI::ShowErrorMessage(GetMessageOwner(), "Could not load the preset file.", "Load Preset Error");
}

void CAudioPluginSkinGUI::StepToNextPreset() {
    if (IPresetsManager *presets = m_connections.GetPresetsManager()) {
        presets->LoadNextPreset();
        SetChangedSincePresetLoaded(false);
    }
}

void CAudioPluginSkinGUI::StepToPreviousPreset() {
    if (IPresetsManager *presets = m_connections.GetPresetsManager()) {
        presets->LoadPreviousPreset();
        SetChangedSincePresetLoaded(false);
    }
}

void CAudioPluginSkinGUI::SaveCurrentPreset() {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (!presets || m_currentPresetPath.IsEmpty())
        return;
    if (presets->SavePresetFile(m_currentPresetPath.GetCString()))
        SetChangedSincePresetLoaded(false);
    else
        GUI::ShowErrorMessage(GetMessageOwner(), "Could not save the preset file.", "Save Preset Error");
}

void CAudioPluginSkinGUI::SavePresetAs() {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (!presets)
        return;
    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset");
    dialog.AddFilter("Preset Files (*.preset)", PresetFilter);
    dialog.SetDefaultExtension("preset");
    if (const IAudioPluginDataPath *folders = m_connections.GetDataPath())
        dialog.SetInitialDirectory(folders->GetUserPresetsFolder());
    char *path = nullptr;
    if (!dialog.Display(m_container.IsCreated() ? &m_container : nullptr, path))
        return;
    const bool saved = presets->SavePresetFile(path);
    delete[] path;
    if (!saved) {
        GUI::ShowErrorMessage(GetMessageOwner(), "Could not save the preset file.", "Save Preset Error");
        return;
    }
    presets->RescanPresets();
    SetChangedSincePresetLoaded(false);
}

void CAudioPluginSkinGUI::SavePresetAsUserDefault() {
    if (IPresetsManager *presets = m_connections.GetPresetsManager(); presets && !presets->SaveUserDefaultPreset())
        GUI::ShowErrorMessage(GetMessageOwner(), "Could not save the default preset.", "Save Preset Error");
}

void CAudioPluginSkinGUI::ClearUserDefaultPreset() {
    if (IPresetsManager *presets = m_connections.GetPresetsManager())
        presets->ClearUserDefaultPreset();
}

void CAudioPluginSkinGUI::OpenUserManual() {
    if (const IAudioPluginDataPath *folders = m_connections.GetDataPath())
        OpenDocument(folders->GetManualFilePath());
}

void CAudioPluginSkinGUI::OpenUpdatesWebPage() {
    if (m_makerWebAddress.IsEmpty())
        return;
    Core::CString page(m_makerWebAddress);
    page.Append("?plugin");
    ShellExecuteA(nullptr, "open", page.GetCString(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CAudioPluginSkinGUI::ResetMIDISettingsToGlobal() {
    if (Core::TIValue<bool> *inputs = m_connections.GetDefaultInputCCSwitch())
        inputs->SetValue(true);
    if (Core::TIValue<bool> *outputs = m_connections.GetDefaultOutputCCSwitch())
        outputs->SetValue(true);
}

void CAudioPluginSkinGUI::OpenLegalInformation() {
    if (const IAudioPluginDataPath *folders = m_connections.GetDataPath(); folders && *folders->GetLegalFolder())
        ShellExecuteA(nullptr, "open", folders->GetLegalFolder(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CAudioPluginSkinGUI::Undo() {
    if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager())
        history->Undo();
}

void CAudioPluginSkinGUI::Redo() {
    if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager())
        history->Redo();
}

} // namespace Wexel::Audio::Plugin
