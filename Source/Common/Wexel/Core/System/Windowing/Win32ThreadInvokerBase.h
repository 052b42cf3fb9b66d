#pragma once

#include <cstdint>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"

struct HWND__;

namespace Wexel::GUI {

// An invoker that runs commands on the thread of a window: each invocation becomes a request
// record sent or posted to the window, whose procedure hands it back to the request handler.
// Records stay in a locked set until they run or are discarded, so a late message never runs a
// discarded request. The set, its locks and the window handle are shared, with a reference count,
// by the invoker, its window and every call in progress: a request may delete the invoker, and any
// thread may delete it while a request runs or a caller waits. The window is always destroyed on
// its own thread. A derived class creates the window.
class CWin32ThreadInvokerBase : public virtual System::IThreadInvoker {
public:
    static constexpr unsigned int RequestMessage = 0x8001;
    static constexpr std::intptr_t RequestTag = 1234567;

    CWin32ThreadInvokerBase();
    CWin32ThreadInvokerBase(const CWin32ThreadInvokerBase &) = delete;
    CWin32ThreadInvokerBase &operator=(const CWin32ThreadInvokerBase &) = delete;
    // Lets the window go and deletes every pending request unrun, after a request that runs
    // meanwhile on the window's thread returned.
    ~CWin32ThreadInvokerBase() override;

    // True only when the command ran on the window's thread.
    bool InvokeSync(Core::ICommand *command, bool owned) override;
    bool InvokeAsync(Core::ICommand *command, bool owned) override;
    bool IsInvokerThread() const override;

    // Runs the request of a request message's two parameters; returns whether it ran one.
    bool HandleRequest(std::uintptr_t record, std::intptr_t tag);
    // Deletes every pending request unrun (owned commands with them).
    void DiscardPendingRequests();

    HWND__ *GetWindow() const;

    // The part of an invoker window's procedure that every message goes through, before the
    // default procedure: the window holds the shared state from its creation (with
    // GetWindowCreationParameter as creation parameter) to its destruction, runs its requests, and
    // destroys itself when its invoker let it go from another thread.
    static void HandleWindowMessage(HWND__ *window, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);

    // The invoker windows of this module that still exist. The module must not be unloaded while
    // there are any: their procedure is its code.
    static int GetLiveWindowCount();

protected:
    void *GetWindowCreationParameter() const;
    // Takes the window that the derived class created (null when the creation failed).
    void AdoptWindow(HWND__ *window);
    // Forgets the window at once and destroys it: right away on its own thread, otherwise by
    // asking that thread to; a window let go runs no more requests meanwhile.
    void ReleaseWindow();

private:
    class CShared;

    CShared *m_shared;
};

} // namespace Wexel::GUI
