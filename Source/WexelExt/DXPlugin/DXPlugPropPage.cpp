/*
 * Shows the plug-in's editor inside a host's COM property page. SetObjects finds the plug-in among
 * the host's objects, takes the editor from it and listens to its events; until that succeeds, the
 * methods that need an editor return E_FAIL. Activate opens the editor in the host's window and
 * creates a hidden child window whose timer gives the page regular ticks, and Deactivate undoes
 * both. Editor events travel the other way, to the page site, while a dirty flag remembers changes
 * until an Apply clears it. The page borrows the editor but owns its event commands, and it holds
 * references to the site and the plug-in's interfaces.
 */
#include "WexelExt/DXPlugin/DXPlugPropPage.h"

#include "Platform/DXiHost/DXCustomData.h"
#include "Platform/DXiHost/MediaParams.h"
#include "Wexel/Audio/Plugin/PluginGUI.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/UserGesture.h"
#include "Wexel/Core/System/Windowing/ActivationContext.h"

#include <cstdio>
#include <new>

namespace WexelExt {
namespace DXPlugin {

namespace {

// The id only has to be unique within its window, and SetTimer and KillTimer must be given the
// same one.
constexpr UINT_PTR kTimerId = 0;
// In milliseconds, so at most about 20 ticks a second.
constexpr UINT kTimerPeriod = 50;
// What a host's page site is told.
constexpr DWORD kStatusDirty = PROPPAGESTATUS_DIRTY;
constexpr DWORD kStatusClean = PROPPAGESTATUS_CLEAN;
// Lies outside the standard PROPPAGESTATUS values, so it reaches the host without marking the page
// dirty or clean.
constexpr DWORD kStatusRefresh = 0x10000000;

// The module that holds this code (a DLL's, not the host's).
HINSTANCE ThisModule() {
    MEMORY_BASIC_INFORMATION region{};
    // The address of this very function lies in the module's image, and the allocation base of
    // that image is the module handle.
    VirtualQuery(reinterpret_cast<const void *>(&ThisModule), &region, sizeof region);
    return static_cast<HINSTANCE>(region.AllocationBase);
}

void RegisterClassInModuleContext(const char *name, WNDPROC procedure, int extraBytes) {
    // Stays active to the end of the function, so the class is registered under the module's own
    // activation context.
    Wexel::GUI::CScopedModuleActivationContext context;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = extraBytes;
    windowClass.hInstance = ThisModule();
    windowClass.lpszClassName = name;
    // A class left registered by an earlier page serves as well.
    RegisterClassA(&windowClass);
}

constexpr const char *kTimerWindowClass = "_TimerWindowClass_";

} // namespace

CDXPlugPropPage::CDXPlugPropPage(IUnknown *outer, HRESULT *) : CUnknown(L"PlugInPropPage", outer) {
    const HINSTANCE module = ThisModule();
    char className[96];
    std::snprintf(className, sizeof className, "%p::_DummyDXPlugPropPageWindowClass64_", static_cast<void *>(module));
    RegisterClassInModuleContext(className, DefWindowProcA, 0);
    m_dummyWindow = Wexel::GUI::IsolationAwareCreateWindowExA(0, className, "Dummy", 0, 0, 0, 10, 10, nullptr, nullptr,
                                                              module, nullptr);
}

// Returns null when memory runs out, instead of throwing across the COM boundary.
DirectShowBase::CUnknown *CDXPlugPropPage::CreateInstance(IUnknown *outer, HRESULT *status) {
    return new (std::nothrow) CDXPlugPropPage(outer, status);
}

// The editor closes first, while its pointer is still held and the dummy window it may have been
// opened in still exists.
CDXPlugPropPage::~CDXPlugPropPage() {
    if (m_editor) {
        m_editor->Close();
    }
    ForgetObjects();
    DestroyTimerWindow();
    if (m_dummyWindow) {
        DestroyWindow(m_dummyWindow);
    }
    if (m_site) {
        m_site->Release();
    }
}

// Answers for the page itself, apart from any outer object. Unknown interfaces must also clear the
// result, as COM requires.
HRESULT STDMETHODCALLTYPE CDXPlugPropPage::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IUnknown)) {
        return DirectShowBase::GetInterface(GetNonDelegatingUnknown(), result);
    }
    if (IsEqualIID(id, IID_IPropertyPage)) {
        return DirectShowBase::GetInterface(static_cast<IPropertyPage *>(this), result);
    }
    *result = nullptr;
    return E_NOINTERFACE;
}

// Listeners are removed before their commands are deleted, or the editor could call a freed
// object. The editor is only dropped, not deleted, and its pointer goes before the reference to
// the custom data it came from. Calling this with nothing held does no harm.
void CDXPlugPropPage::ForgetObjects() {
    if (m_editor) {
        m_editor->GetChangedEvent().RemoveListener(m_changeSubscription, true);
        m_editor->GetStatusEvent().RemoveListener(m_statusSubscription, true);
        m_editor = nullptr;
    }
    delete m_changeSubscription;
    delete m_statusSubscription;
    m_changeSubscription = nullptr;
    m_statusSubscription = nullptr;
    // All three are COM interfaces and so begin with IUnknown's methods, which lets one loop
    // release them. Each pointer is cleared so that a second call finds nothing to release.
    for (IUnknown **held :
         {reinterpret_cast<IUnknown **>(&m_mediaParams), reinterpret_cast<IUnknown **>(&m_mediaParamsCallback),
          reinterpret_cast<IUnknown **>(&m_customData)}) {
        if (*held) {
            (*held)->Release();
            *held = nullptr;
        }
    }
}

void CDXPlugPropPage::DestroyTimerWindow() {
    if (m_timerWindow) {
        // The window must never reach this page again, even if its destruction is delayed.
        SetWindowLongPtrA(m_timerWindow, GWLP_USERDATA, 0);
        DestroyWindow(m_timerWindow);
        // Activate takes a set handle as the sign of an active page, so clearing it allows the
        // next activation.
        m_timerWindow = nullptr;
    }
}

// Without a site there is nobody to tell, and the dirty flag stays as it was.
void CDXPlugPropPage::OnEditorChanged() {
    if (m_site) {
        m_site->OnStatusChange(kStatusDirty);
        m_dirty = true;
    }
}

void CDXPlugPropPage::OnEditorStatus() {
    if (m_site) {
        m_site->OnStatusChange(kStatusRefresh);
    }
}

// A site must be cleared with null before another can be set. Its reference is held until then, or
// until the page is destroyed.
HRESULT STDMETHODCALLTYPE CDXPlugPropPage::SetPageSite(IPropertyPageSite *site) {
    if (!site) {
        if (!m_site) {
            return E_UNEXPECTED;
        }
        m_site->Release();
        m_site = nullptr;
        return S_OK;
    }
    if (m_site) {
        return E_UNEXPECTED;
    }
    m_site = site;
    m_site->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Activate(HWND parent, LPCRECT rect, BOOL) {
    if (!m_editor) {
        return E_FAIL;
    }
    if (!rect) {
        return E_POINTER;
    }
    // The timer window doubles as the mark of an active page, so a second Activate without
    // Deactivate is refused.
    if (m_timerWindow) {
        return E_UNEXPECTED;
    }
    m_editor->Open(parent);
    m_editor->SetRect(rect->left, rect->top, rect->right, rect->bottom);
    m_editor->Show(true);
    RegisterClassInModuleContext(kTimerWindowClass, TimerWindowProc, 32);
    // The page's pointer travels as the last argument and reaches TimerWindowProc with WM_CREATE.
    // If creation fails the page still works, only without ticks.
    m_timerWindow =
        Wexel::GUI::IsolationAwareCreateWindowExA(0, kTimerWindowClass, "", WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT,
                                                  CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, ThisModule(), this);
    if (m_timerWindow) {
        // A hidden window still receives WM_TIMER.
        ShowWindow(m_timerWindow, SW_HIDE);
    }
    m_visible = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Deactivate() {
    if (!m_editor) {
        return E_FAIL;
    }
    m_editor->Close();
    DestroyTimerWindow();
    return S_OK;
}

// Can be called before Activate, as it needs only an editor. The title is allocated with COM's
// task allocator because the caller frees it.
HRESULT STDMETHODCALLTYPE CDXPlugPropPage::GetPageInfo(PROPPAGEINFO *info) {
    if (!m_editor) {
        return E_FAIL;
    }
    if (!info) {
        return E_POINTER;
    }
    IMalloc *allocator = nullptr;
    if (FAILED(CoGetMalloc(1, &allocator))) {
        return E_FAIL;
    }
    constexpr int kTitleLength = 256;
    auto *title = static_cast<WCHAR *>(allocator->Alloc(kTitleLength * sizeof(WCHAR)));
    // Only the allocator's reference is given up; the title block stays valid.
    allocator->Release();
    if (!title) {
        return E_OUTOFMEMORY;
    }
    title[0] = L'\0';
    const char *text = m_editor->GetTitle();
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, title, kTitleLength - 1);
    // The length counts the terminator: "Reverb" gives 7, and the write below lands harmlessly
    // after it. A title that does not fit gives 0 with this error, and the string is then ended at
    // index 255, the last of the 256 cells.
    if (length == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        length = kTitleLength - 1;
    }
    title[length > 0 && length < kTitleLength ? length : kTitleLength - 1] = L'\0';
    // The editor is opened in the hidden window before it is asked for its size, as there is no
    // host window yet. It is not closed here; Activate opens it again with the real parent.
    if (m_dummyWindow) {
        m_editor->Open(m_dummyWindow);
    }
    int width = 0, height = 0;
    m_editor->GetSize(width, height);
    info->pszTitle = title;
    info->size.cx = width;
    info->size.cy = height;
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    return S_OK;
}

// The first object that offers IMediaParams is taken and the rest are ignored; the other two
// interfaces are optional. Everything from an earlier call is released first, so an empty list
// simply detaches the page. The result is S_OK even if no object fits.
HRESULT STDMETHODCALLTYPE CDXPlugPropPage::SetObjects(ULONG count, IUnknown **objects) {
    ForgetObjects();
    for (ULONG i = 0; objects && i < count; ++i) {
        if (!objects[i] ||
            FAILED(objects[i]->QueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&m_mediaParams)))) {
            m_mediaParams = nullptr;
            continue;
        }
        if (FAILED(objects[i]->QueryInterface(__uuidof(IMediaParamsUICallback),
                                              reinterpret_cast<void **>(&m_mediaParamsCallback)))) {
            m_mediaParamsCallback = nullptr;
        }
        if (FAILED(objects[i]->QueryInterface(__uuidof(IDXCustomData), reinterpret_cast<void **>(&m_customData)))) {
            m_customData = nullptr;
        }
        break;
    }
    if (m_customData) {
        // The custom data interface is the only source of the editor, so a plug-in without it
        // leaves the page empty.
        m_editor = m_customData->GetPluginGUI();
        if (m_editor) {
            m_changeSubscription = new Wexel::Core::TCommand<CDXPlugPropPage>(this, &CDXPlugPropPage::OnEditorChanged);
            m_statusSubscription = new Wexel::Core::TCommand<CDXPlugPropPage>(this, &CDXPlugPropPage::OnEditorStatus);
            m_editor->GetChangedEvent().AddListener(m_changeSubscription);
            m_editor->GetStatusEvent().AddListener(m_statusSubscription);
        }
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Show(UINT command) {
    // Set ahead of the checks, so even a refused Show makes the next Apply a skipped one.
    m_skipApply = true;
    if (!m_editor) {
        return E_FAIL;
    }
    if (command != SW_HIDE && command != SW_SHOWNORMAL && command != SW_SHOW) {
        return E_INVALIDARG;
    }
    m_visible = command != SW_HIDE;
    m_editor->Show(m_visible);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Move(LPCRECT rect) {
    if (!m_editor) {
        return E_FAIL;
    }
    if (!rect) {
        return E_POINTER;
    }
    m_editor->SetRect(rect->left, rect->top, rect->right, rect->bottom);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::IsPageDirty() {
    if (!m_editor) {
        return E_FAIL;
    }
    // S_FALSE is a success code too, so a caller has to compare with S_OK and not use SUCCEEDED.
    return m_dirty ? S_OK : S_FALSE;
}

// The first Apply after Show only re-arms: hosts apply right after showing a page.
HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Apply() {
    if (!m_skipApply) {
        // Acting sets the flag again, so calls take turns: after Show the first Apply is skipped,
        // the second acts and the third is skipped. No values are passed on here; only the dirty
        // state is cleared.
        m_skipApply = true;
        if (!m_editor) {
            return E_FAIL;
        }
        if (m_site && m_dirty) {
            m_site->OnStatusChange(kStatusClean);
        }
        m_dirty = false;
        return S_OK;
    }
    m_skipApply = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::Help(LPCOLESTR) {
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDXPlugPropPage::TranslateAccelerator(MSG *) {
    return E_NOTIMPL;
}

// Finds the page through the window's user data, which is filled at WM_CREATE. Earlier creation
// messages go to the default handler and need no page.
LRESULT CALLBACK CDXPlugPropPage::TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams));
        // With no callback given, ticks arrive as WM_TIMER messages in this procedure.
        SetTimer(window, kTimerId, kTimerPeriod, nullptr);
        return 0;
    case WM_DESTROY:
        KillTimer(window, kTimerId);
        return 0;
    case WM_TIMER: {
        auto *page = reinterpret_cast<CDXPlugPropPage *>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // DestroyTimerWindow clears the pointer before destroying the window, so a tick still on
        // its way ends here.
        if (!page) {
            return 1;
        }
        // The editor's tick works for nobody, whatever gesture a dialog's loop that runs it
        // interrupted.
        const Wexel::System::CUserGestureScope nobodys(false);
        page->OnTimer();
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace DXPlugin
} // namespace WexelExt
