// Pictures of the toolkit's windows: a white pane to build in, and what a window shows read back
// from its device context into a picture that is also saved as GUI/<name>.png in the build folder,
// so that a failing paint test leaves it behind. Colours are compared where the code fixes them.
#pragma once

#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

#include "GUI/Support/TestWindows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace GUITest {

// A visible white pane, a child of the program's shared top-level window (a top-level window of
// its own would cost the display's round trips at every test), destroyed with the holder.
class CTestWindow {
public:
    CTestWindow(int width = 240, int height = 160) {
        static const char *paneClass = [] {
            WNDCLASSEXA windowClass = {};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            windowClass.lpszClassName = "GUITest.WhitePane";
            RegisterClassExA(&windowClass);
            return "GUITest.WhitePane";
        }();
        m_window = CreateWindowExA(0, paneClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                                   SharedTopLevel(), nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(nullptr, m_window);
        PumpMessages();
    }
    CTestWindow(const CTestWindow &) = delete;
    CTestWindow &operator=(const CTestWindow &) = delete;
    ~CTestWindow() {
        DestroyWindow(m_window);
        PumpMessages();
    }
    HWND Handle() const { return m_window; }

private:
    HWND m_window = nullptr;
};

// What the window's client area shows after every pending paint, children included.
class CWindowPicture {
public:
    CWindowPicture(HWND window, const std::string &name) : m_bitmap(ClientSize(window), 32) {
        RedrawWindow(window, nullptr, nullptr, RDW_ERASENOW | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpMessages();
        const Wexel::Core::C2DSize size = ClientSize(window);
        HDC dc = GetDC(window);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, m_bitmap.GetHandle());
        BitBlt(memory, 0, 0, size.width, size.height, dc, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
        ReleaseDC(window, dc);
        auto *pixels = static_cast<uint8_t *>(m_bitmap.GetBits());
        for (int i = 0; pixels && i < size.width * size.height; ++i)
            pixels[i * 4 + 3] = 255;
        CreateDirectoryA("GUI", nullptr);
        Wexel::Graphics::SaveBitmapAsPNG(m_bitmap, ("GUI/" + name + ".png").c_str());
    }

    Wexel::Graphics::CRGBColor At(int x, int y) {
        Wexel::Core::C2DSize size;
        m_bitmap.GetSize(size);
        const auto *pixel = static_cast<const uint8_t *>(m_bitmap.GetBits()) + (y * size.width + x) * 4;
        return Wexel::Graphics::CRGBColor(pixel[2], pixel[1], pixel[0]);
    }

    static Wexel::Core::C2DSize ClientSize(HWND window) {
        RECT client = {};
        GetClientRect(window, &client);
        return Wexel::Core::C2DSize(client.right, client.bottom);
    }

private:
    Wexel::Graphics::CDIBBitmap m_bitmap;
};

// Colours equal within the rounding of one blend.
inline ::testing::AssertionResult NearColor(const Wexel::Graphics::CRGBColor &expected,
                                            const Wexel::Graphics::CRGBColor &actual) {
    if (std::abs(expected.r - actual.r) <= 2 && std::abs(expected.g - actual.g) <= 2 &&
        std::abs(expected.b - actual.b) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << "), got (" << int(actual.r) << ", " << int(actual.g)
                                         << ", " << int(actual.b) << ")";
}

// A box of one colour that takes the mouse only inside its own rectangle, applies an opacity
// itself and counts how often it was drawn.
class CBoxGraphics : public Wexel::Graphics::C2DGraphicsBase {
public:
    CBoxGraphics(const Wexel::Graphics::CRGBColor &color, const Wexel::Core::C2DSize &size) : m_color(color) {
        SetSize(size);
    }
    void Draw(Wexel::Graphics::IDrawSurface &surface) override {
        ++m_draws;
        Wexel::Graphics::SetSourceColor(surface, m_color, m_opacity);
        Wexel::Graphics::FillRectangle(surface, Wexel::Core::C2DRectangle(Wexel::Core::C2DPoint(), Size()));
    }
    bool HitTest(const Wexel::Core::C2DPoint &point) override {
        return point.x >= 0 && point.y >= 0 && point.x < Size().width && point.y < Size().height;
    }
    bool SetOpacity(double opacity) override {
        if (!m_appliesOpacity)
            return false;
        m_opacity = opacity;
        return true;
    }
    bool IsTransparent() override { return false; }

    void SetAppliesOpacity(bool applies) { m_appliesOpacity = applies; }
    void SetColor(const Wexel::Graphics::CRGBColor &color) {
        m_color = color;
        RequestRedraw(Wexel::Core::C2DRectangle(Wexel::Core::C2DPoint(), Size()));
    }
    int TakeDraws() {
        const int draws = m_draws;
        m_draws = 0;
        return draws;
    }

private:
    Wexel::Graphics::CRGBColor m_color;
    double m_opacity = 1.0;
    bool m_appliesOpacity = true;
    int m_draws = 0;
};

} // namespace GUITest
