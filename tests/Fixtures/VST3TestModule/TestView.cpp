/*
 * Shows a plug-in's editor as a plain child window in two flat colours and logs much of what the
 * host does with it. A host sets the frame, asks for the size, then calls attached to create the
 * window and removed to destroy it, with m_rect holding the size between calls. RequestResize runs
 * the other way, asking the host through the frame. The newest view is reachable through an atomic
 * pointer that holds no reference.
 */
#include "Fixtures/VST3TestModule/TestView.h"

#include "Fixtures/VST3TestModule/CallLog.h"

#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

#include <atomic>
#include <cstring>
#include <string>

namespace VST3TestModule {

using namespace Steinberg;

namespace {

std::atomic<CTestView *> CurrentView{nullptr};

// The module's own instance: its window class goes with it when it is unloaded.
HINSTANCE ModuleInstance() {
    // The linker places this symbol at the module's base, so its address, not its contents, is the
    // handle; GetModuleHandle(nullptr) would name the host's executable instead.
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

const char *const ViewClassName = "WexelTestVST3View";

// A deep blue, with a lighter band along the top that shows where the view begins.
LRESULT CALLBACK ViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // BeginPaint marks the area as painted; without it Windows would keep sending WM_PAINT.
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH body = CreateSolidBrush(RGB(30, 60, 150));
        FillRect(dc, &client, body);
        DeleteObject(body);
        RECT band = client;
        band.bottom = band.top + 20;
        HBRUSH top = CreateSolidBrush(RGB(240, 200, 40));
        FillRect(dc, &band, top);
        DeleteObject(top);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterViewClass() {
    WNDCLASSA windowClass = {};
    // A second view finds the class already there, and registering the name twice would fail.
    if (GetClassInfoA(ModuleInstance(), ViewClassName, &windowClass))
        return;
    windowClass.lpfnWndProc = ViewWindowProc;
    windowClass.hInstance = ModuleInstance();
    windowClass.lpszClassName = ViewClassName;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&windowClass);
}

void LogView(const std::string &call) {
    LogCall("view." + call);
}

} // namespace

CTestView::CTestView() {
    CurrentView.store(this);
}

CTestView::~CTestView() {
    LogView("destroyed");
    if (m_window)
        DestroyWindow(m_window);
    // Must follow DestroyWindow: the call fails while a window of the class exists, so another
    // view's open window keeps the class registered.
    UnregisterClassA(ViewClassName, ModuleInstance());
    CTestView *self = this;
    // Clears the pointer only if it is still this view: with A and then B created, destroying A
    // leaves B current.
    CurrentView.compare_exchange_strong(self, nullptr);
}

CTestView *CTestView::GetCurrent() {
    return CurrentView.load();
}

tresult CTestView::RequestResize(int width, int height) {
    if (!m_frame)
        return kNotInitialized;
    ViewRect rect{0, 0, width, height};
    const tresult result = m_frame->resizeView(this, &rect);
    if (result == kResultOk) {
        // A refused request leaves the size and the window as they were.
        m_rect = rect;
        if (m_window)
            SetWindowPos(m_window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    return result;
}

tresult PLUGIN_API CTestView::isPlatformTypeSupported(FIDString type) {
    LogView(std::string("isPlatformTypeSupported ") + (type ? type : "null"));
    if (HasFlag("view-no-hwnd"))
        return kResultFalse;
    return type && std::strcmp(type, kPlatformTypeHWND) == 0 ? kResultOk : kResultFalse;
}

tresult PLUGIN_API CTestView::attached(void *parent, FIDString type) {
    LogView(std::string("attached ") + (type ? type : "null"));
    // A view that is already attached refuses, as a second window would overwrite the handle of
    // the first.
    if (!parent || !type || std::strcmp(type, kPlatformTypeHWND) != 0 || m_window)
        return kResultFalse;
    RegisterViewClass();
    m_window = CreateWindowExA(0, ViewClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, m_rect.getWidth(), m_rect.getHeight(),
                               static_cast<HWND>(parent), nullptr, ModuleInstance(), nullptr);
    return m_window ? kResultOk : kResultFalse;
}

tresult PLUGIN_API CTestView::removed() {
    LogView("removed");
    if (m_window)
        DestroyWindow(m_window);
    // Cleared so that the destructor does not destroy the window again and attached can succeed
    // once more.
    m_window = nullptr;
    return kResultOk;
}

tresult PLUGIN_API CTestView::onWheel(float) {
    // False tells the host that the event was not consumed.
    return kResultFalse;
}

tresult PLUGIN_API CTestView::onKeyDown(char16, int16, int16) {
    return kResultFalse;
}

tresult PLUGIN_API CTestView::onKeyUp(char16, int16, int16) {
    return kResultFalse;
}

tresult PLUGIN_API CTestView::getSize(ViewRect *size) {
    LogView("getSize");
    if (!size)
        return kInvalidArgument;
    *size = m_rect;
    return kResultOk;
}

tresult PLUGIN_API CTestView::onSize(ViewRect *newSize) {
    LogView("onSize");
    if (!newSize)
        return kInvalidArgument;
    m_rect = *newSize;
    return kResultOk;
}

tresult PLUGIN_API CTestView::onFocus(TBool) {
    return kResultOk;
}

tresult PLUGIN_API CTestView::setFrame(IPlugFrame *frame) {
    LogView(std::string("setFrame ") + (frame ? "frame" : "null"));
    // Borrowed, as plug-ins keep their frame: the host clears it or outlives the view.
    m_frame = frame;
    return kResultOk;
}

tresult PLUGIN_API CTestView::canResize() {
    return kResultOk;
}

// Accepts any proposed rectangle as it stands.
tresult PLUGIN_API CTestView::checkSizeConstraint(ViewRect *) {
    return kResultOk;
}

} // namespace VST3TestModule
