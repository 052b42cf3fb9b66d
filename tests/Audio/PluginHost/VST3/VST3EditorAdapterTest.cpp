/*
 * Opens a hosted VST3 plug-in's editor in a real window and checks both the calls its view
 * receives and the pixels it leaves on screen. The test module logs the view's calls and can make
 * the view ask for a new size, while the captured image shows whether the window followed. The
 * editor reports a size of 0 by 0 while no view is open. Messages are pumped after the window is
 * created, redrawn or destroyed, so that pending painting is done before anything is read.
 */
#include "Audio/PluginHost/VST3/TestModule.h"
#include "Support/EventCounter.h"

#include "Platform/VST3/FUID.h"
#include "Platform/VST3/PlugView.h"
#include "Wexel/Audio/Plugin/PluginEditor.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginAdapter.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VST3EditorAdapterTest {

using namespace VST3HostTest;
using Wexel::Audio::VST3Host::CreateVST3PluginAdapter;
using Wexel::Audio::VST3Host::CVST3PluginAdapter;
using Wexel::Core::C2DSize;
using WexelTest::CEventCounter;
using Lines = std::vector<std::string>;

const Steinberg::FUID GainClass(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);

// Empties the thread's queue and returns; PeekMessage does not wait, so an empty queue costs
// nothing.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A visible top-level window for the plug-in's view.
class CHostWindow {
public:
    // Registering the class again in the same process fails, and that result is not looked at: the
    // class then exists already, and creating the window is what is checked.
    CHostWindow() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "VST3EditorAdapterTest.Host";
        RegisterClassA(&windowClass);
        // A popup without border or caption has a client area as large as the window, so the 480
        // by 320 captured later covers all of it.
        m_window = CreateWindowExA(0, windowClass.lpszClassName, "Hosted editor", WS_POPUP | WS_VISIBLE, 0, 0, 480, 320,
                                   nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(nullptr, m_window);
        PumpMessages();
    }
    CHostWindow(const CHostWindow &) = delete;
    CHostWindow &operator=(const CHostWindow &) = delete;
    ~CHostWindow() {
        DestroyWindow(m_window);
        PumpMessages();
    }
    HWND Handle() const { return m_window; }

private:
    HWND m_window = nullptr;
};

// What the window shows, read back from its device context, saved as PluginHost/<name>.png in the
// tests' folder; pixels as 0xRRGGBB.
std::vector<uint32_t> Capture(HWND window, const std::string &name, int width, int height) {
    // Erases and repaints the window together with its children at once. The plug-in's view is a
    // child window, so without RDW_ALLCHILDREN its old content could be captured.
    RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so the pixel at x, y is found at y * width + x,
    // as the tests assume.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HDC dc = GetDC(window);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // GDI may still hold the copy in its batch. The bits are read directly from memory next, so
    // the batch must be flushed first.
    GdiFlush();
    // The pixels are copied out because the bitmap's memory goes away with DeleteObject.
    std::vector<uint32_t> pixels(static_cast<const uint32_t *>(bits),
                                 static_cast<const uint32_t *>(bits) + width * height);
    // GDI leaves no useful alpha, while cairo's ARGB32 reads the top byte as alpha. It is set to
    // opaque for the PNG and stripped again at the end, so callers can compare plain 0xRRGGBB
    // values.
    for (uint32_t &pixel : pixels)
        pixel = (pixel & 0xFFFFFF) | 0xFF000000u;
    CreateDirectoryA("PluginHost", nullptr);
    // The surface uses the vector's memory without copying it, so the vector must stay alive and
    // unchanged in size until the surface is destroyed.
    cairo_surface_t *surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(surface, ("PluginHost/" + name + ".png").c_str()));
    cairo_surface_destroy(surface);
    // The bitmap has to leave the device context before it can be deleted, so the previous object
    // goes back first.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(window, dc);
    for (uint32_t &pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// The view's size is asked once it is attached, never before: a plug-in may build an editor of its
// own to answer a detached view's.
TEST(VST3EditorAdapterTest, TheViewOpensInTheWindowAndFollowsItsOwnSize) {
    CTestModule module;
    std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
    ASSERT_NE(nullptr, adapter);
    Wexel::Audio::Plugin::IPluginEditor *editor = adapter->GetEditor();
    ASSERT_NE(nullptr, editor);
    // Listening starts before the editor opens, so that the change from 0 by 0 to the view's own
    // size is counted.
    CEventCounter sizeChanged(editor->GetSizeChangedEvent());
    C2DSize size;
    editor->GetSize(size);
    EXPECT_EQ(C2DSize(0, 0), size);

    CHostWindow window;
    module.ClearLog();
    ASSERT_TRUE(editor->Open(window.Handle()));
    EXPECT_EQ((Lines{"view.isPlatformTypeSupported HWND", "view.attached HWND", "view.getSize"}),
              module.Log({"view."}));
    editor->GetSize(size);
    EXPECT_EQ(C2DSize(300, 200), size);
    // The size was read once, and changed.
    EXPECT_EQ(1, sizeChanged.Take());
    std::vector<uint32_t> pixels = Capture(window.Handle(), "vst3-view-opened", 480, 320);
    // Indexes are y * 480 + x. The first two points, (10, 5) and (150, 100), lie inside the 300 by
    // 200 view; (400, 100) lies to its right and shows the window's white background.
    EXPECT_EQ(0xF0C828u, pixels[5 * 480 + 10]);
    EXPECT_EQ(0x1E3C96u, pixels[100 * 480 + 150]);
    EXPECT_EQ(0xFFFFFFu, pixels[100 * 480 + 400]);

    // The plug-in asks its frame for a larger size: the editor follows, the view is not resized
    // by the host.
    module.ClearLog();
    // The request starts in the plug-in and arrives at the editor as its frame. No onSize call may
    // follow, as the log check below shows.
    EXPECT_EQ(Steinberg::kResultOk, module.ResizeView(420, 260));
    editor->GetSize(size);
    EXPECT_EQ(C2DSize(420, 260), size);
    EXPECT_EQ(1, sizeChanged.Take());
    EXPECT_TRUE(module.Log({"view.onSize"}).empty());
    pixels = Capture(window.Handle(), "vst3-view-resized", 480, 320);
    // (400, 250) was outside the old 300 by 200 and is inside 420 by 260, so its colour proves
    // that the view grew. (460, 300) is still outside.
    EXPECT_EQ(0x1E3C96u, pixels[250 * 480 + 400]);
    EXPECT_EQ(0xFFFFFFu, pixels[300 * 480 + 460]);

    module.ClearLog();
    editor->Close();
    EXPECT_EQ((Lines{"view.removed"}), module.Log({"view."}));
    editor->GetSize(size);
    // Closing takes the size back to 0 by 0, which counts as one more change; the second close
    // finds it there already and stays silent.
    EXPECT_EQ(C2DSize(0, 0), size);
    EXPECT_EQ(1, sizeChanged.Take());
    // Closing again only keeps the size.
    editor->Close();
    EXPECT_EQ(0, sizeChanged.Take());
    EXPECT_EQ((Lines{"view.removed"}), module.Log({"view."}));
}

TEST(VST3EditorAdapterTest, AResizeFromAnotherViewOrWithoutRectangleIsRefused) {
    CTestModule module;
    std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
    ASSERT_NE(nullptr, adapter);
    // The editor object is itself the frame that the plug-in talks to, so the interface is reached
    // by a cast and not through a getter.
    auto *frame = dynamic_cast<Steinberg::IPlugFrame *>(adapter->GetEditor());
    ASSERT_NE(nullptr, frame);
    Steinberg::ViewRect rect{0, 0, 50, 50};
    // No view is open and none is named, so the 50 by 50 rectangle must not become the editor's
    // size.
    EXPECT_EQ(Steinberg::kInvalidArgument, frame->resizeView(nullptr, &rect));
    C2DSize size;
    adapter->GetEditor()->GetSize(size);
    EXPECT_EQ(C2DSize(0, 0), size);
    void *object = nullptr;
    EXPECT_EQ(Steinberg::kResultOk, frame->queryInterface(Steinberg::IPlugFrame::iid.bytes, &object));
    EXPECT_EQ(frame, object);
    // A successful queryInterface adds a reference, which is given back here.
    frame->release();
    // The pointer still holds the frame from the query above, so the null check also proves that a
    // refused query clears it.
    EXPECT_EQ(Steinberg::kNoInterface, frame->queryInterface(Steinberg::IPlugView::iid.bytes, &object));
    EXPECT_EQ(nullptr, object);
}

} // namespace VST3EditorAdapterTest
