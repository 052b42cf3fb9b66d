#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginActionFactory.h"

#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginAction.h"
#include "Wexel/Audio/PluginHost/Actions/LoadPluginSlotTables.h"

namespace Wexel::Audio::PluginHost {

namespace {

// A factory that owns the editor command it hands its actions.
class CEditorLoadPluginActionFactory final : public CLoadAudioPluginActionFactory {
public:
    CEditorLoadPluginActionFactory(Plugin::CAudioPluginSkinGUI &editor, Plugin::IPreferencesModel *preferences,
                                   ILoadPluginSlotExtension *extension)
        : CLoadAudioPluginActionFactory(&editor.GetSkinWidget().GetSkinData(), &m_changed, preferences, extension),
          m_editor(editor) {}

private:
    // The hosted plug-in changed: the preset is changed, and the skin's edit gesture in progress, if
    // any (the commit of a gesture made inside the plug-in), is a step of the undo history.
    void MarkChanged() {
        m_editor.SetChangedSincePresetLoaded(true);
        m_editor.GetSkinWidget().NoteExternalValueChanged();
    }

    Plugin::CAudioPluginSkinGUI &m_editor;
    Core::TCommand<CEditorLoadPluginActionFactory> m_changed{this, &CEditorLoadPluginActionFactory::MarkChanged};
};

} // namespace

CLoadAudioPluginActionFactory::CLoadAudioPluginActionFactory(Core::ICapture *skinCapture, Core::ICommand *stateChanged,
                                                             Plugin::IPreferencesModel *preferences,
                                                             ILoadPluginSlotExtension *extension)
    : m_skinCapture(skinCapture), m_stateChanged(stateChanged), m_preferences(preferences),
      m_ownExtension(extension ? nullptr : new CLoadPluginSlotTables),
      m_extension(extension ? extension : m_ownExtension.get()) {}

CLoadAudioPluginActionFactory::~CLoadAudioPluginActionFactory() = default;

AppEngine::ICustomAction *
CLoadAudioPluginActionFactory::Create(const Containers::IConstNamedAttributes &attributes) const {
    return new CLoadAudioPluginAction(attributes, m_skinCapture, m_stateChanged, m_preferences, m_extension);
}

void RegisterLoadAudioPluginAction(Plugin::CAudioPluginSkinGUI &editor, Plugin::IPreferencesModel *preferences,
                                   ILoadPluginSlotExtension *extension) {
    editor.RegisterCustomActionFactory(CLoadAudioPluginActionFactory::TypeName,
                                       new CEditorLoadPluginActionFactory(editor, preferences, extension), true);
}

} // namespace Wexel::Audio::PluginHost
