/*
 * Moves the default state between buttons as the focus changes. AddButton hangs a command on a
 * button's focus event, and that command calls SetDefaultButton; the list pairs each button with
 * its command so that the same listener can be taken off again.
 */
#include "Wexel/GUI/Widgets/DefaultButtonManager.h"

#include <algorithm>

#include "Wexel/Core/Events/EventProvider.h"

namespace Wexel::GUI {

CDefaultButtonManager::~CDefaultButtonManager() {
    // Calls into every button still registered, so those must be alive here.
    RemoveAllButtons();
}

void CDefaultButtonManager::AddButton(IButton *button) {
    if (!button)
        return;
    // Registered without a look for duplicates: a button added twice has two entries and needs two
    // RemoveButton calls.
    auto *command = new CButtonFocusCommand(this, button);
    button->GetFocusChangedEvent().AddListener(command);
    m_buttons.emplace_back(button, command);
}

void CDefaultButtonManager::SetDefaultButton(IButton *button) {
    if (button) {
        const bool registered = std::any_of(m_buttons.begin(), m_buttons.end(),
                                            [button](const auto &entry) { return entry.first == button; });
        if (!registered)
            AddButton(button);
        // The old default is cleared before the new one is set, so a button that is already the
        // default ends up set.
        if (m_default)
            m_default->SetDefault(false);
        button->SetDefault(true);
    }
    m_default = button;
}

void CDefaultButtonManager::RemoveButton(IButton *button) {
    auto entry = std::find_if(m_buttons.begin(), m_buttons.end(),
                              [button](const auto &candidate) { return candidate.first == button; });
    if (entry == m_buttons.end())
        return;
    Core::ICommand *command = entry->second;
    entry->first->GetFocusChangedEvent().RemoveListener(command, true);
    m_buttons.erase(entry);
    // A button that left is about to go: Enter must not press it any more.
    if (m_default == button)
        m_default = nullptr;
}

void CDefaultButtonManager::RemoveAllButtons() {
    for (auto &entry : m_buttons) {
        Core::ICommand *command = entry.second;
        entry.first->GetFocusChangedEvent().RemoveListener(command, true);
    }
    m_buttons.clear();
    m_default = nullptr;
}

} // namespace Wexel::GUI
