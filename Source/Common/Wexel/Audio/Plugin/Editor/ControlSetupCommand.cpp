/*
 * Shows a popup menu for one control and applies the choice to the MIDI CC setting. Execute opens
 * the skin capture, waits for the menu, hands the choice to one of the public methods or to
 * m_allControls, and releases the capture. The existence of m_learner is itself the learning
 * state, while m_dialog is kept between uses so that its window can be opened again. The toggles
 * and the window's gestures clear the defaults flag before they switch the setting, and
 * m_modelChanged hears both.
 */
#include "Wexel/Audio/Plugin/Editor/ControlSetupCommand.h"

#include "Wexel/Audio/Plugin/Editor/ControlSetupDialog.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Audio/Plugin/MIDILearner.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/GUI/Native/HandleFunctions.h"

namespace Wexel::Audio::Plugin {

namespace {

// The values are menu positions, so they must follow the order of the AddItem calls in Execute:
// AutomationItem is 2 because "Enable Automation" is added third.
enum EControlSetupItem { LearnItem, UnlearnItem, AutomationItem, ControlSettingsItem, AllControlsItem };

} // namespace

CControlSetupCommand::CControlSetupCommand(GUI::IObject &parent, IMIDICCSetting &setting,
                                           const IConstMIDICCMessage &lastMessage,
                                           const DataModel::Objects::IConstParamInfo &info, Core::ICapture &skinCapture,
                                           Core::ICommand &modelChanged, Core::TIValue<bool> *defaults,
                                           Core::ICommand *allControls, bool isOutput)
    : m_parent(parent), m_setting(setting), m_lastMessage(lastMessage), m_info(info), m_skinCapture(skinCapture),
      m_modelChanged(modelChanged), m_defaults(defaults), m_allControls(allControls), m_isOutput(isOutput) {
    m_setting.GetChangedEvent().AddListener(m_modelChanged);
    if (m_defaults)
        m_defaults->GetValueChangedEventProvider().AddListener(m_modelChanged);
}

CControlSetupCommand::~CControlSetupCommand() {
    // m_dialogChanged is declared after m_dialog and would be destroyed before it, so the listener
    // is removed and the dialog deleted here, while the command is still whole.
    if (m_dialog)
        m_dialog->GetChangedEvent().RemoveListener(m_dialogChanged);
    m_learner.reset();
    m_dialog.reset();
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
    menu.AddItem("Control Settings...", nullptr);
    menu.AddItem("All Controls Settings...", nullptr);
    menu.CheckItem(LearnItem, IsLearning());
    menu.CheckItem(AutomationItem, m_setting.IsAutomationEnabled());
    menu.EnableItem(AutomationItem, m_isOutput);
    menu.EnableItem(AllControlsItem, m_allControls != nullptr);
    // Read before the menu opens, so that the set-up window appears where the menu was asked for
    // and not where the pointer was when the item was picked.
    const Core::C2DPoint cursor = GUI::GetMouseCursorPosition();
    switch (menu.Popup(&m_parent, cursor)) {
    case LearnItem:
        ToggleLearn();
        break;
    case UnlearnItem:
        Unlearn();
        break;
    case AutomationItem:
        ToggleAutomation();
        break;
    case ControlSettingsItem:
        ShowControlSettings(cursor.x, cursor.y);
        break;
    case AllControlsItem:
        if (m_allControls)
            m_allControls->Execute();
        break;
    // A result that matches no item changes nothing but still reaches the Release below, which
    // pairs with the Capture at the top.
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
    // The flag is cleared before the setting is switched, so listeners to the setting's change
    // already see the preset using its own settings.
    LeaveDefaults();
    m_setting.SetMIDIEnabled(true);
}

void CControlSetupCommand::Unlearn() {
    // The learner goes first, so a learn still in progress ends together with the assignment. The
    // channel and number are not touched here.
    m_learner.reset();
    m_setting.SetMIDIEnabled(false);
}

void CControlSetupCommand::ToggleAutomation() {
    LeaveDefaults();
    m_setting.SetAutomationEnabled(!m_setting.IsAutomationEnabled());
}

void CControlSetupCommand::ShowControlSettings(int x, int y) {
    if (!m_dialog) {
        m_dialog = std::make_unique<CGUIControlSetupDialog>(m_setting, m_lastMessage, m_info, m_skinCapture, m_isOutput);
        m_dialog->GetChangedEvent().AddListener(m_dialogChanged);
    }
    if (!m_dialog->IsCreated()) {
        // The window is created hidden and shown only after SetPosition, so it does not flash up
        // at another place. If creation fails, the dialog object stays and the next call tries
        // again.
        m_dialog->Show(false);
        if (!m_dialog->Create(m_parent.GetOwnerHandle()))
            return;
    }
    m_dialog->BringToFront();
    m_dialog->SetPosition(Core::C2DPoint(x, y));
    m_dialog->Show(true);
}

void CControlSetupCommand::OnDialogChanged() {
    if (!m_defaults)
        return;
    // The dialog announces a gesture after capturing the skin itself, so this pair nests inside
    // the capture that the gesture already holds.
    m_skinCapture.Capture();
    m_defaults->SetValue(false);
    m_skinCapture.Release();
}

void CControlSetupCommand::LeaveDefaults() {
    if (m_defaults)
        m_defaults->SetValue(false);
}

} // namespace Wexel::Audio::Plugin
