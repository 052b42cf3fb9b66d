/*
 * Hosts a plug-in's property page in a top-level window and can save its picture as a PNG. Open
 * creates the page, gives it a site and the filter, sizes the window from the page's own figures
 * and activates it. Pump then runs the message loop, since the page lives on the calling thread's
 * messages. Deactivate and Reopen close and open the same page again, while Release lets go of it
 * for good. The window can be destroyed by its user at any time and m_window keeps the old handle,
 * so Pump and the destructor ask IsWindow.
 */
#include "QuarvexHost/PropertyPageFrame.h"

#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/RefCountedObject.h"
#include "QuarvexHost/UserFiles.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace QuarvexHost {

namespace {

// Open repeats this text as a wide literal, and the two must stay the same or the window class is
// not found.
constexpr const char *FrameClass = "QuarvexHost.EditorFrame";

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // No quit message is posted: Pump learns of the closing from IsWindow, and the thread's
        // message loop stays usable.
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterFrameClass() {
    // A static local runs the registration once per process, however many frames are opened.
    static const bool registered = [] {
        WNDCLASSA frameClass{};
        frameClass.lpfnWndProc = &FrameProc;
        frameClass.hInstance = GetModuleHandleA(nullptr);
        frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // A system colour can stand in for a brush when one is added to its index.
        frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        frameClass.lpszClassName = FrameClass;
        return RegisterClassA(&frameClass) != 0;
    }();
    (void)registered;
}

// Why no window could be made, and what to do. Under Wine a window needs the X display that DISPLAY
// names: without one, Wine has no display driver, and CreateWindowEx fails without setting an error
// (what GetLastError holds then is left from an earlier call).
std::string WhyNoWindow() {
    // Read first, before the calls below can change the thread's last error.
    const std::string reason = LastErrorText();
    // Wine's ntdll exports wine_get_version and the Windows one does not, so its absence means
    // plain Windows.
    if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version"))
        return "no window for the editor: " + reason;
    char display[256] = "";
    const DWORD length = GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    if (length == 0 || length >= sizeof display)
        return "the editor shows its window on a display, and there is none (DISPLAY is not set): set DISPLAY to "
               "your X display (for example DISPLAY=:0), or give --capture FILE.png to take its picture on a virtual "
               "display";
    return std::string("no window for the editor: Wine cannot open the X display that DISPLAY=") + display +
           " names: start its X server, set DISPLAY to a running one, or unset DISPLAY and give --capture FILE.png "
           "or --seconds N, for which scripts/host.sh makes a virtual display of its own";
}

// The part of the screen that windows may take (the screen but for the desktop's task bars).
RECT ScreenArea() {
    RECT area{};
    // An empty work area is treated like a failed call, and the whole primary screen is used
    // instead.
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) || area.right <= area.left || area.bottom <= area.top)
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return area;
}

// cairo hands over the PNG in pieces, so each call appends to the vector that Capture passed as
// closure.
cairo_status_t AppendBytes(void *closure, const unsigned char *data, unsigned int length) {
    auto *bytes = static_cast<std::vector<uint8_t> *>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// The host's side of the page: it counts the times the page says it is dirty.
class CPropertyPageFrame::CSite final : public TRefCountedObject<IPropertyPageSite> {
public:
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) override {
        // The flags are bits: 1 (dirty) and 3 (dirty and validate) both count, 2 (validate alone)
        // does not.
        if (flags & PROPPAGESTATUS_DIRTY)
            ++dirty;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID *locale) override {
        *locale = LOCALE_USER_DEFAULT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown **container) override {
        *container = nullptr;
        return E_NOTIMPL;
    }
    // S_FALSE tells the page that the site did not use the key, so the page can handle it itself.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG *) override { return S_FALSE; }

    int dirty = 0;
};

// The page goes first, while the window it sits in and the site and object it refers to still
// exist.
CPropertyPageFrame::~CPropertyPageFrame() {
    Release();
    if (m_object) {
        m_object->Release();
        m_object = nullptr;
    }
    if (m_site) {
        m_site->Release();
        m_site = nullptr;
    }
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

bool CPropertyPageFrame::Open(IUnknown *filter, const std::string &title, std::string *error) {
    ISpecifyPropertyPages *pages = nullptr;
    HRESULT result = filter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void **>(&pages));
    if (FAILED(result)) {
        *error = "the plug-in has no property page: " + DescribeResult(result);
        return false;
    }
    CAUUID ids{};
    result = pages->GetPages(&ids);
    pages->Release();
    // A plug-in may succeed with an empty list. The array still has to be freed, and E_NOINTERFACE
    // replaces the success code in the message.
    if (FAILED(result) || ids.cElems == 0) {
        if (SUCCEEDED(result))
            CoTaskMemFree(ids.pElems);
        *error = "the plug-in names no property page: " + DescribeResult(FAILED(result) ? result : E_NOINTERFACE);
        return false;
    }
    // Only the first page named is shown. The list can be freed straight after, as the class id is
    // needed just for this call.
    result = CoCreateInstance(ids.pElems[0], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                              reinterpret_cast<void **>(&m_page));
    CoTaskMemFree(ids.pElems);
    if (FAILED(result)) {
        m_page = nullptr;
        *error = "the plug-in's property page cannot be created: " + DescribeResult(result);
        return false;
    }
    // The frame's own reference to the plug-in, held until the destructor because the page is
    // given this pointer.
    filter->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&m_object));
    m_site = new CSite();
    m_page->SetPageSite(m_site);
    IUnknown *objects[] = {m_object};
    // A property page tells its size only before it opens: Activate places it in a rectangle the
    // frame must have made for it.
    PROPPAGEINFO info{};
    info.cb = sizeof info;
    // The page must know its object before it is asked for its size. On failure m_page stays set,
    // and the destructor lets go of it.
    if (FAILED(result = m_page->SetObjects(1, objects)) || FAILED(result = m_page->GetPageInfo(&info))) {
        *error = "the plug-in's property page refuses the plug-in: " + DescribeResult(result);
        return false;
    }
    m_size = info.size;
    // These strings belong to the caller of GetPageInfo; CoTaskMemFree accepts null for those the
    // page left out.
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);
    RegisterFrameClass();
    // The 320 x 200 default shapes the window only; m_size keeps what the page reported, and
    // ShowsWholePage compares against that.
    RECT outer = {0, 0, m_size.cx > 0 ? m_size.cx : 320, m_size.cy > 0 ? m_size.cy : 200};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // Grows the rectangle from client area to whole window, so left and top become negative and
    // the size must be taken as a difference.
    AdjustWindowRect(&outer, style, FALSE);
    // The whole window, its frame too, within the screen: a page larger than the screen is cut, and
    // the window stands 40 pixels in from the screen's corner where it leaves room for that.
    const RECT area = ScreenArea();
    const LONG width = std::min(outer.right - outer.left, area.right - area.left);
    const LONG height = std::min(outer.bottom - outer.top, area.bottom - area.top);
    // In an area 800 wide, a window of 790 stands 10 pixels in, and one cut to 800 stands at the
    // edge.
    const LONG left = area.left + std::min<LONG>(40, area.right - area.left - width);
    const LONG top = area.top + std::min<LONG>(40, area.bottom - area.top - height);
    const std::wstring wideTitle = FromUtf8(title);
    m_window = CreateWindowExW(0, L"QuarvexHost.EditorFrame", wideTitle.c_str(), style, left, top, width, height,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!m_window) {
        *error = WhyNoWindow();
        return false;
    }
    ShowWindow(m_window, SW_SHOWNORMAL);
    return Activate(error);
}

// Shared by Open and Reopen. The page is given the window's present client area, which may be
// smaller than the page asked for.
bool CPropertyPageFrame::Activate(std::string *error) {
    RECT client{};
    GetClientRect(m_window, &client);
    HRESULT result = m_page->Activate(m_window, &client, FALSE);
    if (SUCCEEDED(result))
        result = m_page->Show(SW_SHOWNORMAL);
    if (FAILED(result)) {
        *error = "the plug-in's property page does not open: " + DescribeResult(result);
        return false;
    }
    // Paints the window and its children at once, without waiting for the message loop.
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return true;
}

// Deactivate leaves the site and the object with the page, so activating it again is enough.
bool CPropertyPageFrame::Reopen(std::string *error) {
    if (!m_page || !m_window) {
        *error = "the editor is not open";
        return false;
    }
    return Activate(error);
}

void CPropertyPageFrame::Deactivate() {
    if (m_page)
        m_page->Deactivate();
}

// Deactivates the page before taking away its object and site, then drops the reference. Clearing
// m_page makes a second call harmless, as when the destructor follows an explicit Release.
void CPropertyPageFrame::Release() {
    if (!m_page)
        return;
    m_page->Deactivate();
    m_page->SetObjects(0, nullptr);
    m_page->SetPageSite(nullptr);
    m_page->Release();
    m_page = nullptr;
}

// Returns true if the window is still there when the time is up and false if it is gone. A
// negative time sets no deadline; zero handles the messages already waiting and returns.
bool CPropertyPageFrame::Pump(double seconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds > 0 ? seconds * 1000 : 0);
    while (m_window && IsWindow(m_window)) {
        MSG message;
        // No window filter: messages for the page's child windows and others on this thread must
        // be dispatched too.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Read after the queue is emptied, because handling messages takes time. Past the test
        // below, now is less than end, so the unsigned difference used for the wait cannot wrap.
        const ULONGLONG now = GetTickCount64();
        if (seconds >= 0 && now >= end)
            return IsWindow(m_window) != FALSE;
        // Asleep until a message comes, as a host's message loop is: a wake-up of its own at short
        // intervals would be counted as the editor's work.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, seconds >= 0 ? static_cast<DWORD>(end - now) : INFINITE,
                                  QS_ALLINPUT);
    }
    return false;
}

bool CPropertyPageFrame::ShowsWholePage(std::string *reason) const {
    RECT client{};
    GetClientRect(m_window, &client);
    // A client rectangle starts at 0,0, so right and bottom are its size. A 900-wide page on an
    // 800-wide screen fails here, and *reason is written only then.
    if (client.right >= m_size.cx && client.bottom >= m_size.cy)
        return true;
    const RECT area = ScreenArea();
    char text[200];
    std::snprintf(text, sizeof text, "the editor's window shows %ld x %ld of its %ld x %ld page, on a screen of %ld x %ld",
                  client.right, client.bottom, m_size.cx, m_size.cy, area.right - area.left, area.bottom - area.top);
    *reason = text;
    return false;
}

bool CPropertyPageFrame::Capture(CPendingFile &file, std::string *error) const {
    RECT client{};
    GetClientRect(m_window, &client);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0) {
        *error = "the editor's window has no area to capture";
        return false;
    }
    std::string cropped;
    // A cut page is refused rather than saved as a partial picture.
    if (!ShowsWholePage(&cropped)) {
        *error = "no picture of the editor: " + cropped;
        return false;
    }
    // Without RDW_INVALIDATE this only finishes painting that is still due, so the picture is not
    // taken halfway.
    RedrawWindow(m_window, nullptr, nullptr, RDW_ERASENOW | RDW_UPDATENOW | RDW_ALLCHILDREN);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height stores the top row first, the order cairo expects; with 32 bits a pixel,
    // rows are width * 4 bytes with no padding.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    // This is the window's client area, not the whole screen, so 0,0 is the corner inside the
    // frame.
    HDC screen = GetDC(m_window);
    HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // GDI may hold drawing calls back in a batch; they must be done before the pixels are touched
    // directly.
    GdiFlush();
    auto *pixels = static_cast<uint8_t *>(bits);
    // BitBlt supplies no usable alpha, and cairo's ARGB32 would read a zero there as transparent.
    // Byte 3 of each pixel is the alpha; at 255 the colours count as they are.
    for (int i = 0; pixels && i < width * height; ++i)
        pixels[i * 4 + 3] = 255;
    std::vector<uint8_t> png;
    cairo_surface_t *surface =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, width * 4);
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, &AppendBytes, &png);
    // The surface uses the bitmap's memory without owning it, so it goes before the bitmap. The
    // bitmap in turn must be out of the device context before it is deleted. All this precedes the
    // status test, so a failed encoding frees it too.
    cairo_surface_destroy(surface);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(m_window, screen);
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = std::string("cannot encode the editor's picture: ") + cairo_status_to_string(status);
        return false;
    }
    return file.Write(png, error);
}

// Zero until Open has made the site. The count outlives Release, because the site is kept until
// the destructor.
int CPropertyPageFrame::DirtyCount() const {
    return m_site ? m_site->dirty : 0;
}

} // namespace QuarvexHost
