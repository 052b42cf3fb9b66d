/*
 * Connects the skinned editor and gives its skins a load-plugin action bound to the current
 * model's preferences.
 */
#include "Fixtures/PluginSlotEffect/PluginSlotSkinGUI.h"

#include "Wexel/Audio/Plugin/AudioPluginModel.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginActionFactory.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"

namespace PluginSlotEffect {

void CPluginSlotSkinGUI::Connect(Wexel::Audio::Plugin::IPluginGUIConnections *connections) {
    CAudioPluginSkinGUI::Connect(connections);
    // The factory from an earlier connection goes first, even when connections is null, so a
    // disconnected editor keeps no action tied to the old preferences.
    GetSkinWidget().GetFactory().GetHandler().GetModelFactory().UnregisterCustomActionFactory(
        Wexel::Audio::PluginHost::CLoadAudioPluginActionFactory::TypeName);
    if (!connections)
        return;
    Wexel::Audio::Plugin::IAudioPluginModel *model = connections->GetModel();
    Wexel::Audio::PluginHost::RegisterLoadAudioPluginAction(*this, model ? model->GetPreferences() : nullptr);
}

} // namespace PluginSlotEffect
