#pragma once

#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

namespace PluginSlotEffect {

// The test effect's editor: the framework's skinned editor whose skins may declare plug-in slots
// (ACTION type="load_plugin_action"), made afresh for every plug-in the editor is connected to; the
// plug-ins a slot loads read the plug-in's preferences (the VST 2 plug-ins folder).
class CPluginSlotSkinGUI final : public Wexel::Audio::Plugin::CAudioPluginSkinGUI {
public:
    void Connect(Wexel::Audio::Plugin::IPluginGUIConnections *connections) override;
};

} // namespace PluginSlotEffect
