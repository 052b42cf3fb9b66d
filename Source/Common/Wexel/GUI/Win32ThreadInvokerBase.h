#pragma once

#include <cstdint>
#include <unordered_set>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"

struct HWND__;

namespace Wexel::GUI {

// An invoker that runs commands on the thread of a window: each invocation becomes a request
// record sent or posted to the window, whose procedure hands it back to HandleRequest. Records
// stay in a locked set until they run or are discarded, so a late message never runs a discarded
// request. A derived class creates the window.
class CWin32ThreadInvokerBase : public virtual System::IThreadInvoker {
public:
    static constexpr unsigned int RequestMessage = 0x8001;
    static constexpr std::intptr_t RequestTag = 1234567;

    CWin32ThreadInvokerBase() = default;
    CWin32ThreadInvokerBase(const CWin32ThreadInvokerBase &) = delete;
    CWin32ThreadInvokerBase &operator=(const CWin32ThreadInvokerBase &) = delete;
    ~CWin32ThreadInvokerBase() override;

    // True only when the command ran on the window's thread.
    bool InvokeSync(Core::ICommand *command, bool owned) override;
    bool InvokeAsync(Core::ICommand *command, bool owned) override;
    bool IsInvokerThread() const override;

    // Called by the window procedure with the request message's two parameters; returns whether
    // it ran a request.
    bool HandleRequest(std::uintptr_t record, std::intptr_t tag);
    // Deletes every pending request unrun (owned commands with them).
    void DiscardPendingRequests();

    HWND__ *GetWindow() const { return m_window; }

protected:
    HWND__ *m_window = nullptr;

private:
    // A synchronous request lives on its caller's stack and tells it, through ran, that it ran;
    // an asynchronous one is made on the heap and freed by whoever takes it from the set.
    struct CRequest {
        std::intptr_t tag;
        Core::ICommand *command;
        bool owned;
        bool *ran;
    };

    // False, with an owned command deleted, when there is no command or no window to send it to.
    bool CanReachWindow(Core::ICommand *command, bool owned) const;
    void AddRequest(CRequest *request);
    bool TakeRequest(CRequest *request);
    static void ReleaseRequest(CRequest *request);

    std::unordered_set<CRequest *> m_pending;
    System::CCriticalSection m_setLock;
    System::CCriticalSection m_processingLock;
};

} // namespace Wexel::GUI
