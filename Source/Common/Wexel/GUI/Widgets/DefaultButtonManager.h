#pragma once

#include <list>
#include <utility>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/GUI/Widgets/Button.h"

namespace Wexel::GUI {

// Keeps track of a window's default push button, the one Enter presses: a registered button
// becomes the default whenever it gains or loses the focus. Buttons are not owned; a button
// leaves the manager (RemoveButton, RemoveAllButtons) before it is destroyed.
class CDefaultButtonManager {
public:
    CDefaultButtonManager() = default;
    CDefaultButtonManager(const CDefaultButtonManager &) = delete;
    CDefaultButtonManager &operator=(const CDefaultButtonManager &) = delete;
    virtual ~CDefaultButtonManager();

    void AddButton(IButton *button);
    // Registers the button when needed; the former default is told first, then the new one (also
    // when they are the same button). Null only forgets the current default, telling nobody.
    void SetDefaultButton(IButton *button);
    IButton *GetDefaultButton() const { return m_default; }
    // Forgets the button, and the default when it is this one.
    void RemoveButton(IButton *button);
    // Forgets every registered button and the default.
    void RemoveAllButtons();

    // Listens to one button's focus changes.
    class CButtonFocusCommand : public Core::ICommand {
    public:
        CButtonFocusCommand(CDefaultButtonManager *manager, IButton *button) : m_manager(manager), m_button(button) {}
        void Execute() override { m_manager->SetDefaultButton(m_button); }

    private:
        CDefaultButtonManager *m_manager;
        IButton *m_button;
    };

private:
    IButton *m_default = nullptr;
    std::list<std::pair<IButton *, CButtonFocusCommand *>> m_buttons;
};

} // namespace Wexel::GUI
