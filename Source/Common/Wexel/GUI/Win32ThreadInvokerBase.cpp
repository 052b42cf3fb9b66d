#include "Wexel/GUI/Win32ThreadInvokerBase.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

#include <windows.h>

#include <vector>

namespace Wexel::GUI {

CWin32ThreadInvokerBase::~CWin32ThreadInvokerBase() {
    DiscardPendingRequests();
}

void CWin32ThreadInvokerBase::AddRequest(CRequest *request) {
    Core::CAutoLock lock(&m_setLock);
    m_pending.insert(request);
}

bool CWin32ThreadInvokerBase::TakeRequest(CRequest *request) {
    Core::CAutoLock lock(&m_setLock);
    return m_pending.erase(request) != 0;
}

void CWin32ThreadInvokerBase::ReleaseRequest(CRequest *request) {
    if (request->owned)
        delete request->command;
    if (!request->ran)
        delete request;
}

bool CWin32ThreadInvokerBase::CanReachWindow(Core::ICommand *command, bool owned) const {
    if (command && IsWindow(m_window))
        return true;
    if (owned)
        delete command;
    return false;
}

bool CWin32ThreadInvokerBase::InvokeSync(Core::ICommand *command, bool owned) {
    if (!CanReachWindow(command, owned))
        return false;
    // The caller keeps its record: once the message has been handled, the address may already
    // belong to another request, so only the party that takes it from the set may touch it.
    bool ran = false;
    CRequest request{RequestTag, command, owned, &ran};
    AddRequest(&request);
    SendMessageA(m_window, RequestMessage, reinterpret_cast<WPARAM>(&request), RequestTag);
    // Still pending here: the window went before it could handle the request.
    if (TakeRequest(&request) && owned)
        delete command;
    return ran;
}

bool CWin32ThreadInvokerBase::InvokeAsync(Core::ICommand *command, bool owned) {
    if (!CanReachWindow(command, owned))
        return false;
    auto *request = new CRequest{RequestTag, command, owned, nullptr};
    AddRequest(request);
    if (PostMessageA(m_window, RequestMessage, reinterpret_cast<WPARAM>(request), RequestTag))
        return true;
    if (TakeRequest(request))
        ReleaseRequest(request);
    return false;
}

bool CWin32ThreadInvokerBase::IsInvokerThread() const {
    return m_window && GetWindowThreadProcessId(m_window, nullptr) == GetCurrentThreadId();
}

bool CWin32ThreadInvokerBase::HandleRequest(std::uintptr_t record, std::intptr_t tag) {
    auto *request = reinterpret_cast<CRequest *>(record);
    if (tag != RequestTag || !request)
        return false;
    Core::CAutoLock processing(&m_processingLock);
    // Membership is checked before the record is read: a discarded record is already freed.
    if (!TakeRequest(request))
        return false;
    if (request->tag == RequestTag) {
        request->command->Execute();
        if (request->ran)
            *request->ran = true;
    }
    ReleaseRequest(request);
    return true;
}

void CWin32ThreadInvokerBase::DiscardPendingRequests() {
    // What is needed of each record is copied under the lock: a synchronous caller whose window
    // went frees its record as soon as it can take the set lock.
    std::vector<CRequest> discarded;
    {
        Core::CAutoLock processing(&m_processingLock);
        Core::CAutoLock lock(&m_setLock);
        for (CRequest *request : m_pending) {
            discarded.push_back(*request);
            if (!request->ran)
                delete request;
        }
        m_pending.clear();
    }
    for (CRequest &request : discarded)
        if (request.owned)
            delete request.command;
}

} // namespace Wexel::GUI
