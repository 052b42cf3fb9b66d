#pragma once

#include "Wexel/Core/Events/Command.h"

#include <memory>

namespace Wexel::Core {
class ICapture;
template <class T> class TIValue;
} // namespace Wexel::Core

namespace Wexel::GUI {
class IObject;
}
namespace Wexel::DataModel::Objects {
class IConstParamInfo;
}

namespace Wexel::Audio::Plugin {

class CGUIControlSetupDialog;
class CMIDILearner;
class IConstMIDICCMessage;
class IMIDICCSetting;

// The command a skin runs on a parameter's control (usually on a right click): a small menu to
// learn or unlearn a MIDI controller for the parameter, for an output parameter to switch host
// automation, to open the parameter's own MIDI and automation set-up window, or to open the
// settings dialog on all controls of the parameter's side. A learn runs until it is chosen again or
// the command goes; what it learned stays in the setting. The whole command is one edit gesture of
// the skin, and every change of the setting or of the plug-in's flag that its MIDI settings are the
// global ones reaches the skin as a model change; any edit begun in the set-up window makes the
// preset's MIDI settings of that side its own. GUI thread only; the setting, the message, the
// record, the capture, the flag and the commands must outlive it.
class CControlSetupCommand : public Core::ICommand {
public:
    CControlSetupCommand(GUI::IObject &parent, IMIDICCSetting &setting, const IConstMIDICCMessage &lastMessage,
                         const DataModel::Objects::IConstParamInfo &info, Core::ICapture &skinCapture,
                         Core::ICommand &modelChanged, Core::TIValue<bool> *defaults, Core::ICommand *allControls,
                         bool isOutput);
    CControlSetupCommand(const CControlSetupCommand &) = delete;
    CControlSetupCommand &operator=(const CControlSetupCommand &) = delete;
    ~CControlSetupCommand() override;

    void Execute() override;
    // The menu's choices, as Execute runs them.
    void ToggleLearn();
    void Unlearn();
    void ToggleAutomation();
    // Makes the set-up window when needed and shows it at the point, on screen.
    void ShowControlSettings(int x, int y);
    bool IsLearning() const { return m_learner != nullptr; }
    // Null until the set-up window was first asked for.
    CGUIControlSetupDialog *GetDialog() const { return m_dialog.get(); }

private:
    void LeaveDefaults();
    void OnDialogChanged();

    GUI::IObject &m_parent;
    IMIDICCSetting &m_setting;
    const IConstMIDICCMessage &m_lastMessage;
    const DataModel::Objects::IConstParamInfo &m_info;
    Core::ICapture &m_skinCapture;
    Core::ICommand &m_modelChanged;
    Core::TIValue<bool> *m_defaults;
    Core::ICommand *m_allControls;
    bool m_isOutput;
    std::unique_ptr<CMIDILearner> m_learner;
    std::unique_ptr<CGUIControlSetupDialog> m_dialog;
    Core::TCommand<CControlSetupCommand> m_dialogChanged{this, &CControlSetupCommand::OnDialogChanged};
};

} // namespace Wexel::Audio::Plugin
