/*
 * Decides which skin file the editor opens and keeps the choice consistent with the stored global
 * skin. LoadSkin is the centre: it settles the path from m_useGlobalSkin and m_skinFilePath, opens
 * it, and works through the fallbacks on failure. The other methods change those two members first
 * and then call LoadSkin, or only record the change for undo. A refused skin takes a separate way,
 * which shows a replacement but leaves the preset's path alone.
 */
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Wexel/Core/Containers/DocumentPath.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/GUI/Dialogs/FileDialog.h"
#include "Wexel/GUI/Native/HandleFunctions.h"

// Which skin the editor loads, and what it does when a skin cannot be loaded: ask the user for
// another file, then try the global skin, then the factory default skin.
namespace Wexel::Audio::Plugin {

namespace {

constexpr const char *CouldNotLoadSkin = "Could not load skin. Please choose a valid skin file or cancel.";

} // namespace

// Without default settings the path keeps its former value, so a caller that needs to notice this
// must pass an empty string. The text is handed over with Attach and therefore not freed here.
void CAudioPluginSkinGUI::LoadGlobalSkinPath(Core::CString &path) const {
    if (IAudioPluginDefaultSettings *settings = m_connections.GetDefaultSettings()) {
        char *text = nullptr;
        settings->GetSkinFile(&text);
        path.Attach(text);
    }
}

void CAudioPluginSkinGUI::LoadFactoryDefaultSkinPath(Core::CString &path) const {
    if (IAudioPluginDefaultSettings *settings = m_connections.GetDefaultSettings()) {
        char *text = nullptr;
        settings->GetDefaultSkinFile(&text);
        path.Attach(text);
    }
}

// Saves at once, so each call writes the settings; callers first check that the path differs.
void CAudioPluginSkinGUI::StoreGlobalSkin(const char *path) {
    if (IAudioPluginDefaultSettings *settings = m_connections.GetDefaultSettings()) {
        settings->SetSkinFile(path);
        settings->Save();
    }
}

void CAudioPluginSkinGUI::ShowMessage(const char *text, bool error) {
    if (error)
        GUI::ShowErrorMessage(GetMessageOwner(), text, "Error");
    else
        GUI::ShowInfoMessage(GetMessageOwner(), text, "Information");
}

// The refusal holds only for the exact file it was given for. Once the path changes or the global
// skin is used, it no longer counts, even if it has not been cleared.
bool CAudioPluginSkinGUI::IsSkinRefused() const {
    return !m_useGlobalSkin && !m_refusedSkinFile.IsEmpty() && m_refusedSkinFile == m_skinFilePath;
}

// Opens the replacement by its own path and leaves m_skinFilePath and m_useGlobalSkin untouched,
// so the preset still names its own skin when it is stored.
bool CAudioPluginSkinGUI::ShowInPlaceOfRefusedSkin() {
    // The reason is told once for a refused file; loading the same one again stays silent.
    if (m_toldRefusal != m_refusedSkinFile) {
        m_toldRefusal = m_refusedSkinFile;
        ShowMessage(m_skinRefusal.GetCString(), false);
    }
    Core::CString shown;
    LoadGlobalSkinPath(shown);
    if (!shown.IsEmpty() && OpenSkinFile(shown.GetCString()))
        return true;
    LoadFactoryDefaultSkinPath(shown);
    if (OpenSkinFile(shown.GetCString()))
        return true;
    ShowMessage("Could not load factory default skin. Please reinstall the software.", true);
    return false;
}

// Call it after m_skinFilePath is set, as it copies that path. It also drops a refusal, since a
// file the user chose is not held back.
void CAudioPluginSkinGUI::RememberUserSkin() {
    m_userSkinFile = m_skinFilePath;
    m_refusedSkinFile.Clear();
}

bool CAudioPluginSkinGUI::LoadSkin() {
    // A preset without a skin path is switched to the global skin. When the global skin is in use,
    // its path is read anew on each load, so a change in the settings is picked up.
    if (m_skinFilePath.IsEmpty() || m_useGlobalSkin) {
        LoadGlobalSkinPath(m_skinFilePath);
        m_useGlobalSkin = true;
    }
    if (IsSkinRefused())
        return ShowInPlaceOfRefusedSkin();
    bool loaded = OpenSkin();
    if (!loaded) {
        ShowMessage(CouldNotLoadSkin, true);
        loaded = ChooseSkinFile();
    }
    // Skipped when the global skin is already in use, because that is the file that has just
    // failed.
    if (!loaded && !m_useGlobalSkin) {
        m_useGlobalSkin = true;
        ShowMessage("Loading global skin.", false);
        LoadGlobalSkinPath(m_skinFilePath);
        loaded = OpenSkin();
        if (!loaded)
            ShowMessage("Could not load global skin. Loading factory default skin instead.", true);
    }
    // By now m_useGlobalSkin is true on every way here, so a factory skin that opens is also
    // stored as the global one below.
    if (!loaded) {
        LoadFactoryDefaultSkinPath(m_skinFilePath);
        if (!OpenSkin()) {
            ShowMessage("Could not load factory default skin. Please reinstall the software.", true);
            return false;
        }
    }
    if (!m_useGlobalSkin)
        return true;
    Core::CString stored;
    LoadGlobalSkinPath(stored);
    // The file that opened may not be the one stored: if global skin A fails and the user picks B,
    // B becomes the global skin.
    if (stored != m_skinFilePath)
        StoreGlobalSkin(m_skinFilePath.GetCString());
    return true;
}

bool CAudioPluginSkinGUI::ChooseSkinFile() {
    // Copied because each pick overwrites m_skinFilePath; every round of the loop offers the
    // original file again if it exists.
    const Core::CString initialFile = m_skinFilePath;
    for (;;) {
        GUI::Dialogs::CFileOpenDialog dialog;
        dialog.SetTitle(m_useGlobalSkin ? "Choose global skin" : "Choose skin for current preset");
        dialog.AddFilter("Skin Files (*.xml)", "*.xml");
        if (!initialFile.IsEmpty() && System::FileExists(initialFile.GetCString()))
            dialog.SetFileName(initialFile.GetCString());
        char *chosen = nullptr;
        if (!dialog.Display(m_container.IsCreated() ? &m_container : nullptr, chosen))
            return false;
        m_skinFilePath.Attach(chosen);
        // Only a file that opened is remembered as the user's choice. After a failure the dialog
        // comes back until a skin opens or the user cancels.
        if (OpenSkin()) {
            RememberUserSkin();
            return true;
        }
        ShowMessage(CouldNotLoadSkin, true);
    }
}

bool CAudioPluginSkinGUI::LoadSkinFile(const char *path) {
    m_useGlobalSkin = false;
    m_skinFilePath = path;
    // Has to come before LoadSkin, which would otherwise show a replacement if this same file had
    // been refused.
    RememberUserSkin();
    return LoadSkin();
}

// Only records which skin the preset names and does not open it.
void CAudioPluginSkinGUI::SetPresetSkinFile(const char *path) {
    Core::CString normalized(path);
    CoreUtilities::NormalizeDocumentPath(normalized);
    if (normalized == m_skinFilePath)
        return;
    m_skinFilePath = path;
    m_useGlobalSkin = false;
    RememberUserSkin();
    SetChangedSincePresetLoaded(true);
    RecordUndoStep();
}

void CAudioPluginSkinGUI::UseGlobalSkin() {
    if (m_useGlobalSkin)
        return;
    m_useGlobalSkin = true;
    // If the preset's own skin is the same file as the global one, the right skin is already in
    // place and is not loaded again.
    const Core::CString previous = m_skinFilePath;
    LoadGlobalSkinPath(m_skinFilePath);
    if (m_skinFilePath == previous)
        return;
    LoadSkin();
    SetChangedSincePresetLoaded(true);
    RecordUndoStep();
}

} // namespace Wexel::Audio::Plugin
