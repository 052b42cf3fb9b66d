/*
 * Maps WM_TIMER identifiers back to commands: the command's address is both the Win32 timer
 * identifier and the key in m_timers.
 */
#include "Wexel/GUI/Widgets/GUITimerProvider.h"

#include <windows.h>

namespace Wexel::GUI {

void CGUIWin32TimerProviderBase::AddTimer(int milliseconds, Core::ICommand *command) {
    if (!command)
        return;
    if (HWND window = GetWindow())
        SetTimer(window, reinterpret_cast<UINT_PTR>(command), static_cast<UINT>(milliseconds), nullptr);
    // Remembered even when there is no window yet; RestartAll sets it later. Adding the same
    // command again replaces its interval: 100 and then 250 leaves one timer at 250 ms.
    m_timers[command] = static_cast<std::uint32_t>(milliseconds);
}

void CGUIWin32TimerProviderBase::RemoveTimer(Core::ICommand *command, bool deleteCommand) {
    if (HWND window = GetWindow(); window && command)
        KillTimer(window, reinterpret_cast<UINT_PTR>(command));
    m_timers.erase(command);
    if (deleteCommand)
        delete command;
}

bool CGUIWin32TimerProviderBase::RunTimer(std::uintptr_t identifier) {
    if (!identifier)
        return false;
    auto timer = m_timers.find(reinterpret_cast<Core::ICommand *>(identifier));
    if (timer == m_timers.end())
        return false;
    // The command may remove its own timer, so the iterator must not be used after this call.
    timer->first->Execute();
    return true;
}

void CGUIWin32TimerProviderBase::RestartAll() {
    HWND window = GetWindow();
    if (!window)
        return;
    for (const auto &timer : m_timers)
        SetTimer(window, reinterpret_cast<UINT_PTR>(timer.first), timer.second, nullptr);
}

} // namespace Wexel::GUI
