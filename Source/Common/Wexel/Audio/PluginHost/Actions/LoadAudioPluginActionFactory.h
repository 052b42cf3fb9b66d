#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/SkinEngine/UI/Actions/BaseCustomAction.h"

#include <memory>

namespace Wexel::Audio::Plugin {
class CAudioPluginSkinGUI;
class IPreferencesModel;
} // namespace Wexel::Audio::Plugin

namespace Wexel::Audio::PluginHost {

class ILoadPluginSlotExtension;

// Makes the load-plugin actions of one editor's skins, each with the editor's skin capture (one
// edit gesture of the undo history), its state-changed command, the preferences that hosted values
// read their plug-ins folder from (the plug-in model's, IAudioPluginModel::GetPreferences; any may
// be null), and the mapping and routing extension: the given one, else the factory's own tables
// (CLoadPluginSlotTables).
class CLoadAudioPluginActionFactory : public AppEngine::CBaseCustomActionFactory {
public:
    static constexpr const char *TypeName = "load_plugin_action";

    CLoadAudioPluginActionFactory(Core::ICapture *skinCapture, Core::ICommand *stateChanged,
                                  Plugin::IPreferencesModel *preferences,
                                  ILoadPluginSlotExtension *extension = nullptr);
    ~CLoadAudioPluginActionFactory() override;

    // The factory keeps no log.
    Core::IMessageLog *SetMessageLog(Core::IMessageLog *) override { return nullptr; }
    AppEngine::ICustomAction *Create(const Containers::IConstNamedAttributes &attributes) const override;

private:
    Core::ICapture *m_skinCapture;
    Core::ICommand *m_stateChanged;
    Plugin::IPreferencesModel *m_preferences;
    std::unique_ptr<ILoadPluginSlotExtension> m_ownExtension;
    ILoadPluginSlotExtension *m_extension;
};

// Registers "load_plugin_action" in the editor's skin engine: the skin's edit gestures are the
// editor's, and a hosted plug-in's edits mark the editor's state changed. The editor owns the
// factory; the preferences and the extension must outlive it.
void RegisterLoadAudioPluginAction(Plugin::CAudioPluginSkinGUI &editor, Plugin::IPreferencesModel *preferences,
                                   ILoadPluginSlotExtension *extension = nullptr);

} // namespace Wexel::Audio::PluginHost
