#include "Fixtures/PluginSlotEffect/PluginSlotSkinGUI.h"

#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginActionFactory.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"

namespace PluginSlotEffect {

void CPluginSlotSkinGUI::Connect(Wexel::Audio::Plugin::IPluginGUIConnections *connections) {
    CAudioPluginSkinGUI::Connect(connections);
    GetSkinWidget().GetFactory().GetHandler().GetModelFactory().UnregisterCustomActionFactory(
        Wexel::Audio::PluginHost::CLoadAudioPluginActionFactory::TypeName);
    if (connections)
        Wexel::Audio::PluginHost::RegisterLoadAudioPluginAction(*this, nullptr);
}

} // namespace PluginSlotEffect
