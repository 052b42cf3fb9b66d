#pragma once
// What the load-plugin action's sources share: the generic editor of a plug-in without its own,
// and one edit gesture on a skin parameter.

#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/Plugin/PluginEditor.h"
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginAction.h"

namespace Wexel::Audio::PluginHost {

// The framework's skinned editor connected to a hosted plug-in, for a plug-in without an editor of
// its own; the skin is the action's "generic_editor_skin_path".
struct CLoadAudioPluginAction::CGenericEditor {
    Plugin::CGUIConnections connections;
    Plugin::CAudioPluginSkinGUI gui;
    Plugin::CPluginEditor editor{gui};
};

// Captures the parameter, sets the value and releases it: one edit gesture.
inline void SetCaptured(DataModel::Objects::ICaptureParam &param, double value) {
    param.Capture();
    param.SetValue(value);
    param.Release();
}

} // namespace Wexel::Audio::PluginHost
