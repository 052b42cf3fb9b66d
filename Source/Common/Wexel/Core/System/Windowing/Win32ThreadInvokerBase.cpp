#include "Wexel/Core/System/Windowing/Win32ThreadInvokerBase.h"

#include <windows.h>

#include <atomic>
#include <unordered_set>
#include <vector>

#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/UserGesture.h"

namespace Wexel::GUI {
namespace {

// Asks a window that its invoker let go from another thread to destroy itself.
constexpr unsigned int DestroyMessage = 0x8002;

std::atomic<int> liveWindows{0};

// A synchronous request lives on its caller's stack and tells it, through ran, that it ran; an
// asynchronous one is made on the heap and freed by whoever takes it from the set.
struct CRequest {
    std::intptr_t tag;
    Core::ICommand *command;
    bool owned;
    bool *ran;
};

void ReleaseRequest(CRequest *request) {
    if (request->owned)
        delete request->command;
    if (!request->ran)
        delete request;
}

} // namespace

class CWin32ThreadInvokerBase::CShared {
public:
    // A counted share, taken for as long as the holder may touch the state.
    class CReference {
    public:
        explicit CReference(CShared *shared) : m_shared(shared) { m_shared->AddRef(); }
        CReference(const CReference &) = delete;
        CReference &operator=(const CReference &) = delete;
        ~CReference() { m_shared->Release(); }

    private:
        CShared *m_shared;
    };

    void AddRef() { ++m_references; }
    void Release() {
        if (--m_references == 0)
            delete this;
    }

    static CShared *OfWindow(HWND window) {
        return reinterpret_cast<CShared *>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }

    void AddRequest(CRequest *request) {
        Core::CAutoLock lock(&m_setLock);
        m_pending.insert(request);
    }

    bool TakeRequest(CRequest *request) {
        Core::CAutoLock lock(&m_setLock);
        return m_pending.erase(request) != 0;
    }

    // from: the window whose procedure handles the message, null when called directly.
    bool HandleRequest(HWND from, std::uintptr_t record, std::intptr_t tag) {
        auto *request = reinterpret_cast<CRequest *>(record);
        if (tag != RequestTag || !request)
            return false;
        // The request may delete the invoker and destroy the window, which release their shares.
        CReference keep(this);
        Core::CAutoLock processing(&m_processingLock);
        // A window that was let go runs nothing more; its records stay with their synchronous
        // callers or go with the next discard.
        if (from && window != from)
            return false;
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

    void DiscardPendingRequests() {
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

    // Read from any thread; written by the invoker's owner and by the window's procedure.
    std::atomic<HWND> window{nullptr};

private:
    ~CShared() = default;

    std::atomic<int> m_references{1};
    std::unordered_set<CRequest *> m_pending;
    System::CCriticalSection m_setLock;
    System::CCriticalSection m_processingLock;
};

CWin32ThreadInvokerBase::CWin32ThreadInvokerBase() : m_shared(new CShared) {}

CWin32ThreadInvokerBase::~CWin32ThreadInvokerBase() {
    ReleaseWindow();
    m_shared->DiscardPendingRequests();
    m_shared->Release();
}

bool CWin32ThreadInvokerBase::InvokeSync(Core::ICommand *command, bool owned) {
    // Only the shared state is used from here on: the command may delete this invoker.
    CShared *shared = m_shared;
    CShared::CReference keep(shared);
    HWND window = shared->window;
    if (!command || !IsWindow(window)) {
        if (owned)
            delete command;
        return false;
    }
    // The caller keeps its record: once the message has been handled, the address may already
    // belong to another request, so only the party that takes it from the set may touch it.
    bool ran = false;
    CRequest request{RequestTag, command, owned, &ran};
    shared->AddRequest(&request);
    SendMessageA(window, RequestMessage, reinterpret_cast<WPARAM>(&request), RequestTag);
    // Still pending here: the window went, or was let go, before it could handle the request.
    if (shared->TakeRequest(&request) && owned)
        delete command;
    return ran;
}

bool CWin32ThreadInvokerBase::InvokeAsync(Core::ICommand *command, bool owned) {
    CShared *shared = m_shared;
    CShared::CReference keep(shared);
    HWND window = shared->window;
    if (!command || !IsWindow(window)) {
        if (owned)
            delete command;
        return false;
    }
    auto *request = new CRequest{RequestTag, command, owned, nullptr};
    shared->AddRequest(request);
    if (PostMessageA(window, RequestMessage, reinterpret_cast<WPARAM>(request), RequestTag))
        return true;
    if (shared->TakeRequest(request))
        ReleaseRequest(request);
    return false;
}

bool CWin32ThreadInvokerBase::IsInvokerThread() const {
    HWND window = m_shared->window;
    return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

bool CWin32ThreadInvokerBase::HandleRequest(std::uintptr_t record, std::intptr_t tag) {
    return m_shared->HandleRequest(nullptr, record, tag);
}

void CWin32ThreadInvokerBase::DiscardPendingRequests() {
    m_shared->DiscardPendingRequests();
}

HWND__ *CWin32ThreadInvokerBase::GetWindow() const {
    return m_shared->window;
}

void *CWin32ThreadInvokerBase::GetWindowCreationParameter() const {
    return m_shared;
}

void CWin32ThreadInvokerBase::AdoptWindow(HWND__ *window) {
    m_shared->window = window;
}

void CWin32ThreadInvokerBase::ReleaseWindow() {
    HWND window = m_shared->window.exchange(nullptr);
    if (!window)
        return;
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        DestroyWindow(window);
    else
        PostMessageA(window, DestroyMessage, 0, RequestTag);
}

void CWin32ThreadInvokerBase::HandleWindowMessage(HWND__ *window, unsigned int message, std::uintptr_t wParam,
                                                  std::intptr_t lParam) {
    switch (message) {
    case WM_NCCREATE:
        if (auto *shared = static_cast<CShared *>(reinterpret_cast<const CREATESTRUCTA *>(lParam)->lpCreateParams)) {
            shared->AddRef();
            ++liveWindows;
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(shared));
        }
        break;
    case RequestMessage:
        if (CShared *shared = CShared::OfWindow(window)) {
            // A posted request works for nobody, whatever gesture a dialog's loop that runs it
            // interrupted.
            const System::CUserGestureScope nobodys(false);
            shared->HandleRequest(window, wParam, lParam);
        }
        break;
    case DestroyMessage:
        if (CShared *shared = CShared::OfWindow(window))
            if (lParam == RequestTag && shared->window != window)
                DestroyWindow(window);
        break;
    case WM_NCDESTROY:
        // Also reached when the system destroys the window with its owner: the handle may soon
        // name another window, so the invoker forgets it.
        if (CShared *shared = CShared::OfWindow(window)) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            HWND expected = window;
            shared->window.compare_exchange_strong(expected, nullptr);
            --liveWindows;
            shared->Release();
        }
        break;
    default:
        break;
    }
}

int CWin32ThreadInvokerBase::GetLiveWindowCount() {
    return liveWindows;
}

} // namespace Wexel::GUI
