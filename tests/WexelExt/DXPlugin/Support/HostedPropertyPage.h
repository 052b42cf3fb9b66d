#pragma once
// A DirectX plug-in's property page shown as a host shows it: the page object made through the
// plug-in DLL's class object or through COM from the filter's page list, in a host window sized to
// the page, with the host's side of the page (its site), and a watch that closes and notes every
// dialog that comes up meanwhile. Each test thread makes its own.

#include <windows.h>
#include <ocidl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace DXPluginPageTest {

// An object of the DLL made through its own class object, as COM would make it once registered.
template <class T> T *NewObjectOf(const char *dll, const char *classId, REFIID id) {
    std::string path = std::string("Z:") + dll;
    std::replace(path.begin(), path.end(), '/', '\\');
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module)
        return nullptr;
    using TGetClassObject = HRESULT(__stdcall *)(REFCLSID, REFIID, void **);
    auto getClassObject =
        reinterpret_cast<TGetClassObject>(reinterpret_cast<void *>(GetProcAddress(module, "DllGetClassObject")));
    CLSID clsid = GUID_NULL;
    const std::string text = classId;
    CLSIDFromString(std::wstring(text.begin(), text.end()).c_str(), &clsid);
    IClassFactory *factory = nullptr;
    if (!getClassObject || FAILED(getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void **>(&factory))))
        return nullptr;
    T *object = nullptr;
    factory->CreateInstance(nullptr, id, reinterpret_cast<void **>(&object));
    factory->Release();
    return object;
}

// The filter's first property page, made through COM from the classes the filter lists, as a host
// makes it; null when the filter lists none or COM cannot make it.
inline IPropertyPage *FirstPageOf(IUnknown *filter) {
    ISpecifyPropertyPages *specify = nullptr;
    if (!filter || FAILED(filter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void **>(&specify))))
        return nullptr;
    CAUUID pages{};
    const HRESULT listed = specify->GetPages(&pages);
    specify->Release();
    IPropertyPage *page = nullptr;
    if (SUCCEEDED(listed) && pages.cElems > 0)
        CoCreateInstance(pages.pElems[0], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                         reinterpret_cast<void **>(&page));
    CoTaskMemFree(pages.pElems);
    return page;
}

// The innermost visible window at a point of a window's client area; the point becomes that
// window's.
inline HWND InnermostWindowAt(HWND window, POINT *point) {
    for (;;) {
        HWND child = ChildWindowFromPointEx(window, *point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == window)
            return window;
        MapWindowPoints(window, child, point, 1);
        window = child;
    }
}

// Watches the process's windows while it lives: a message box or dialog that comes up is noted
// and closed, so that a test that should show none fails instead of waiting for a user.
class CNoDialogWatch {
public:
    CNoDialogWatch() : m_thread([this] { Watch(); }) {}
    ~CNoDialogWatch() { Stop(); }
    CNoDialogWatch(const CNoDialogWatch &) = delete;
    CNoDialogWatch &operator=(const CNoDialogWatch &) = delete;
    // Every dialog seen: its title and texts.
    std::vector<std::string> Stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_seen;
    }

private:
    void Watch() {
        while (!m_stop) {
            EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    DWORD process = 0;
                    GetWindowThreadProcessId(window, &process);
                    char name[32] = {};
                    GetClassNameA(window, name, sizeof name);
                    if (process == GetCurrentProcessId() && IsWindowVisible(window) && std::strcmp(name, "#32770") == 0)
                        reinterpret_cast<CNoDialogWatch *>(data)->Close(window);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(this));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    void Close(HWND dialog) {
        char title[256] = {};
        GetWindowTextA(dialog, title, sizeof title);
        std::string texts = title;
        EnumChildWindows(
            dialog,
            [](HWND child, LPARAM data) -> BOOL {
                char text[512] = {};
                GetWindowTextA(child, text, sizeof text);
                *reinterpret_cast<std::string *>(data) += std::string(" | ") + text;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&texts));
        if (m_seen.empty() || m_seen.back() != texts)
            m_seen.push_back(texts);
        // As its buttons tell it: a message box takes a command only from its own button.
        for (int id : {IDCANCEL, IDOK})
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    std::atomic<bool> m_stop{false};
    std::vector<std::string> m_seen;
    std::thread m_thread;
};

// The host's side of a property page: no container, no accelerators.
class CPageSite : public IPropertyPageSite {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **result) override {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG *) override { return S_FALSE; }
};

// A host's window with a plug-in's page in it, on the calling thread. It takes the page's
// reference (null: nothing is shown) and tells the page about the filter.
class CHostedPage {
public:
    CHostedPage(IPropertyPage *propertyPage, IUnknown *filter) : page(propertyPage) {
        static const bool registered = [] {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = &DefWindowProcA;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.lpszClassName = kHostClass;
            return RegisterClassA(&windowClass) != 0;
        }();
        (void)registered;
        if (!page)
            return;
        page->SetPageSite(&m_site);
        IUnknown *objects[] = {filter};
        page->SetObjects(1, objects);
        info.cb = sizeof info;
        page->GetPageInfo(&info);
        // The host sizes its window to the page.
        RECT frame = {0, 0, info.size.cx, info.size.cy};
        AdjustWindowRectEx(&frame, kHostStyle, FALSE, 0);
        window = CreateWindowExA(0, kHostClass, "host", kHostStyle, 20, 20, frame.right - frame.left,
                                 frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(window, SW_SHOWNOACTIVATE);
    }
    ~CHostedPage() {
        if (page) {
            page->Deactivate();
            page->SetObjects(0, nullptr);
            page->SetPageSite(nullptr);
            page->Release();
        }
        CoTaskMemFree(info.pszTitle);
        if (window)
            DestroyWindow(window);
    }
    CHostedPage(const CHostedPage &) = delete;
    CHostedPage &operator=(const CHostedPage &) = delete;

    bool Activate() {
        RECT client{};
        GetClientRect(window, &client);
        return page->Activate(window, &client, FALSE) == S_OK && page->Show(SW_SHOWNORMAL) == S_OK;
    }
    // The page's own window inside the host's window (the editor's container), null while closed.
    HWND PageWindow() const { return window ? GetWindow(window, GW_CHILD) : nullptr; }
    void Pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Handles the messages that come within the time (the editor's timers among them).
    void PumpFor(DWORD milliseconds) {
        const DWORD end = GetTickCount() + milliseconds;
        do {
            Pump();
            Sleep(5);
        } while (static_cast<LONG>(end - GetTickCount()) > 0);
    }

    IPropertyPage *page = nullptr;
    PROPPAGEINFO info{};
    HWND window = nullptr;

private:
    static constexpr const char *kHostClass = "DXPluginPageTest.Host";
    static constexpr DWORD kHostStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    CPageSite m_site;
};

} // namespace DXPluginPageTest
