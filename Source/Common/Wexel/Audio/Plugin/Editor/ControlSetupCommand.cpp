#include "Wexel/Audio/Plugin/Editor/ControlSetupCommand.h"

#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Audio/Plugin/MIDILearner.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/GUI/Native/HandleFunctions.h"

namespace Wexel::Audio::Plugin {

namespace {

enum EControlSetupItem { LearnItem, UnlearnItem, AutomationItem, ControlSettingsItem, AllControlsItem };

} // namespace

CControlSetupCommand::CControlSetupCommand(GUI::IObject &parent, IMIDICCSetting &setting,
                                           const IConstMIDICCMessage &lastMessage, Core::ICapture &skinCapture,
                                           Core::ICommand &modelChanged, Core::TIValue<bool> *defaults, bool isOutput)
    : m_parent(parent), m_setting(setting), m_lastMessage(lastMessage), m_skinCapture(skinCapture),
      m_modelChanged(modelChanged), m_defaults(defaults), m_isOutput(isOutput) {
    m_setting.GetChangedEvent().AddListener(m_modelChanged);
    if (m_defaults)
        m_defaults->GetValueChangedEventProvider().AddListener(m_modelChanged);
}

CControlSetupCommand::~CControlSetupCommand() {
    m_learner.reset();
    m_setting.GetChangedEvent().RemoveListener(m_modelChanged);
    if (m_defaults)
        m_defaults->GetValueChangedEventProvider().RemoveListener(m_modelChanged);
}

void CControlSetupCommand::Execute() {
    m_skinCapture.Capture();
    GUI::CPopupMenu menu;
    menu.AddItem("MIDI Learn", nullptr);
    menu.AddItem("MIDI Unlearn", nullptr);
    menu.AddItem("Enable Automation", nullptr);
    // The parameter's own setup dialog and the settings dialog are not part of this editor yet.
    menu.AddItem("Control Settings...", nullptr);
    menu.AddItem("All Controls Settings...", nullptr);
    menu.CheckItem(LearnItem, IsLearning());
    menu.CheckItem(AutomationItem, m_setting.IsAutomationEnabled());
    menu.EnableItem(AutomationItem, m_isOutput);
    menu.EnableItem(ControlSettingsItem, false);
    menu.EnableItem(AllControlsItem, false);
    switch (menu.Popup(&m_parent, GUI::GetMouseCursorPosition())) {
    case LearnItem:
        ToggleLearn();
        break;
    case UnlearnItem:
        Unlearn();
        break;
    case AutomationItem:
        ToggleAutomation();
        break;
    default:
        break;
    }
    m_skinCapture.Release();
}

void CControlSetupCommand::ToggleLearn() {
    if (m_learner) {
        m_learner.reset();
        return;
    }
    m_learner = std::make_unique<CMIDILearner>(m_lastMessage, m_setting, false);
    m_learner->Enable(true);
    LeaveDefaults();
    m_setting.SetMIDIEnabled(true);
}

void CControlSetupCommand::Unlearn() {
    m_learner.reset();
    m_setting.SetMIDIEnabled(false);
}

void CControlSetupCommand::ToggleAutomation() {
    LeaveDefaults();
    m_setting.SetAutomationEnabled(!m_setting.IsAutomationEnabled());
}

void CControlSetupCommand::LeaveDefaults() {
    if (m_defaults)
        m_defaults->SetValue(false);
}

} // namespace Wexel::Audio::Plugin
