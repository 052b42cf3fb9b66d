#pragma once
// What the load-plugin action's sources share: the generic editor of a plug-in without its own,
// one edit gesture on a skin parameter or on the whole skin, and the items of the slot's menus.

#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/Plugin/PluginEditor.h"
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginAction.h"
#include "Wexel/Audio/PluginHost/Mapping/HiddenParams.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/DataModel/Objects/Action.h"

#include <functional>
#include <utility>

namespace Wexel::Audio::PluginHost {

// The framework's skinned editor connected to a hosted plug-in, for a plug-in without an editor of
// its own; the skin is the action's "generic_editor_skin_path". Its skin sees the parameters the
// user is offered, not those the plug-in keeps to itself.
struct CLoadAudioPluginAction::CGenericEditor {
    explicit CGenericEditor(CHostedParams &hosted) : params(hosted) {}

    COfferedParams params;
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

// One edit gesture of the editor's undo history while it lives (none without a skin capture): what
// a command changes in the slot, the slot's map and name included, is one step.
class CSkinGesture {
public:
    explicit CSkinGesture(Core::ICapture *skin) : m_skin(skin) {
        if (m_skin)
            m_skin->Capture();
    }
    CSkinGesture(const CSkinGesture &) = delete;
    CSkinGesture &operator=(const CSkinGesture &) = delete;
    ~CSkinGesture() {
        if (m_skin)
            m_skin->Release();
    }

private:
    Core::ICapture *m_skin;
};

// A menu item's command: runs what the item was made with.
class CMenuCommand final : public Core::ICommand {
public:
    explicit CMenuCommand(std::function<void()> run) : m_run(std::move(run)) {}
    void Execute() override { m_run(); }

private:
    std::function<void()> m_run;
};

// A menu item named as given, owned by the menu it is added to.
inline DataModel::Objects::CAction *MakeItem(const char *name, std::function<void()> run, bool enabled = true) {
    auto *action = new DataModel::Objects::CAction(new CMenuCommand(std::move(run)), true);
    action->GetInfoRecord().SetName(name);
    action->Enable(enabled);
    return action;
}

} // namespace Wexel::Audio::PluginHost
