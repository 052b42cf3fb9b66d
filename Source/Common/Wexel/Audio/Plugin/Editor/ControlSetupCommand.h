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

namespace Wexel::Audio::Plugin {

class CMIDILearner;
class IConstMIDICCMessage;
class IMIDICCSetting;

// The command a skin runs on a parameter's control (usually on a right click): a small menu to
// learn or unlearn a MIDI controller for the parameter and, for an output parameter, to switch
// host automation. A learn runs until it is chosen again or the command goes; what it learned
// stays in the setting. The whole command is one edit gesture of the skin, and every change of
// the setting or of the plug-in's flag that its MIDI settings are the global ones reaches the skin
// as a model change. GUI thread only; the setting, the message, the capture, the flag and the
// command must outlive it.
class CControlSetupCommand : public Core::ICommand {
public:
    CControlSetupCommand(GUI::IObject &parent, IMIDICCSetting &setting, const IConstMIDICCMessage &lastMessage,
                         Core::ICapture &skinCapture, Core::ICommand &modelChanged, Core::TIValue<bool> *defaults,
                         bool isOutput);
    CControlSetupCommand(const CControlSetupCommand &) = delete;
    CControlSetupCommand &operator=(const CControlSetupCommand &) = delete;
    ~CControlSetupCommand() override;

    void Execute() override;
    // The menu's choices, as Execute runs them.
    void ToggleLearn();
    void Unlearn();
    void ToggleAutomation();
    bool IsLearning() const { return m_learner != nullptr; }

private:
    void LeaveDefaults();

    GUI::IObject &m_parent;
    IMIDICCSetting &m_setting;
    const IConstMIDICCMessage &m_lastMessage;
    Core::ICapture &m_skinCapture;
    Core::ICommand &m_modelChanged;
    Core::TIValue<bool> *m_defaults;
    bool m_isOutput;
    std::unique_ptr<CMIDILearner> m_learner;
};

} // namespace Wexel::Audio::Plugin
