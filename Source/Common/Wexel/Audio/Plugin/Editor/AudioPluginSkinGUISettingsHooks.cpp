#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"

// What the main menu's settings entries run. The settings dialogs are not built yet: their entries
// open nothing. "Save As Global Skin" makes the skin shown the global skin.
namespace Wexel::Audio::Plugin {

void CAudioPluginSkinGUI::ShowCurrentPresetSettings(int) {}

void CAudioPluginSkinGUI::ShowGlobalSettings() {}

// The skin is not loaded again: it is the one shown. A preset that had a skin of its own counts as
// changed, one on the global skin already as it was.
void CAudioPluginSkinGUI::SaveAsGlobalSkin() {
    IAudioPluginDefaultSettings *settings = m_connections.GetDefaultSettings();
    if (!settings)
        return;
    SetChangedSincePresetLoaded(!m_useGlobalSkin);
    m_useGlobalSkin = true;
    Core::CString global;
    LoadGlobalSkinPath(global);
    if (global != m_skinFilePath)
        StoreGlobalSkin(m_skinFilePath.GetCString());
}

} // namespace Wexel::Audio::Plugin
