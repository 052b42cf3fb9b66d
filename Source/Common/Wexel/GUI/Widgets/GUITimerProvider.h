#pragma once

#include <cstdint>
#include <unordered_map>

#include "Wexel/Core/System/Threads/TimerProvider.h"

struct HWND__;

namespace Wexel::GUI {

// Timers on the window of a widget or a window, run on its thread from WM_TIMER. A timer's
// identifier is its command's address. Every timer is remembered, so that a window made anew gets
// them again (RestartAll, at its WM_CREATE). GUI thread only; never owns its commands.
class CGUIWin32TimerProviderBase : public System::ITimerProvider {
public:
    CGUIWin32TimerProviderBase() = default;
    CGUIWin32TimerProviderBase(const CGUIWin32TimerProviderBase &) = delete;
    CGUIWin32TimerProviderBase &operator=(const CGUIWin32TimerProviderBase &) = delete;
    // Forgets the timers without killing them: the window is gone or going.
    ~CGUIWin32TimerProviderBase() override = default;

    void AddTimer(int milliseconds, Core::ICommand *command) override;
    void RemoveTimer(Core::ICommand *command, bool deleteCommand) override;

    // Runs the command of a WM_TIMER's identifier; false for a timer that is not one of these.
    bool RunTimer(std::uintptr_t identifier);
    // Sets every remembered timer on the owner's current window.
    void RestartAll();

protected:
    virtual HWND__ *GetWindow() const = 0;

private:
    std::unordered_map<Core::ICommand *, std::uint32_t> m_timers;
};

// The timer provider of an owner whose GetHandle gives its window of the moment (IWidget, IWindow).
template <class T> class TGUIWin32TimerProvider : public CGUIWin32TimerProviderBase {
public:
    explicit TGUIWin32TimerProvider(T *owner) : m_owner(owner) {}

protected:
    HWND__ *GetWindow() const override { return m_owner->GetHandle(); }

private:
    T *m_owner;
};

} // namespace Wexel::GUI
