// What the data-bound widget tests share: film strips and pictures drawn for them, a parameter of
// a chosen range, a light-widget host in the white test pane, and the real messages a user's mouse
// and keyboard send to it.
#pragma once

#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/WindowPictures.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace WidgetDriving {

using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;

// A parameter of the type and range given, named "Drive".
class CTestParam : public Wexel::DataModel::Objects::CCaptureParam {
public:
    CTestParam(int type, double min, double max, double defaultValue) {
        GetInfoRecord().CopyFrom(
            Wexel::DataModel::Objects::CParamInfo(type, min, max, defaultValue, "Drive", nullptr, nullptr));
        SetValue(defaultValue);
    }
};

// The colour that tells frame f of strip s apart at the top-left pixel of a frame.
inline uint32_t FrameTag(int frame, int strip) {
    return 0xFF000000u | uint32_t(frame) << 16 | uint32_t(strip * 40) << 8 | 0x20u;
}

inline Wexel::Graphics::CRGBColor FrameColor(int frame, int strip) {
    const uint32_t tag = FrameTag(frame, strip);
    return Wexel::Graphics::CRGBColor(uint8_t(tag >> 16), uint8_t(tag >> 8), uint8_t(tag));
}

// A film strip of dial pictures, frames stacked: a disk in the strip's colour with a pointer from
// -135 to +135 degrees, each frame's top-left pixel its FrameTag.
inline std::unique_ptr<Wexel::Graphics::CDIBBitmap> DialStrip(int frames, int side, int strip, COLORREF face) {
    auto bitmap = std::make_unique<Wexel::Graphics::CDIBBitmap>(C2DSize(side, side * frames), 32);
    std::memset(bitmap->GetBits(), 0xFF, size_t(side) * side * frames * 4);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap->GetHandle());
    HBRUSH brush = CreateSolidBrush(face);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(250, 250, 250));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    for (int f = 0; f < frames; ++f) {
        const int top = f * side;
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Ellipse(dc, 2, top + 2, side - 2, top + side - 2);
        const double angle = (-135.0 + 270.0 * (frames > 1 ? double(f) / (frames - 1) : 0)) * 3.14159265 / 180;
        SelectObject(dc, pen);
        MoveToEx(dc, side / 2, top + side / 2, nullptr);
        LineTo(dc, side / 2 + int(std::sin(angle) * side * 0.4), top + side / 2 - int(std::cos(angle) * side * 0.4));
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, previous);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteDC(dc);
    GdiFlush();
    auto *pixels = static_cast<uint32_t *>(bitmap->GetBits());
    for (int i = 0; i < side * side * frames; ++i)
        pixels[i] |= 0xFF000000u;
    for (int f = 0; f < frames; ++f)
        pixels[size_t(f) * side * side] = FrameTag(f, strip);
    return bitmap;
}

// A plain picture of one colour.
inline std::unique_ptr<Wexel::Graphics::CDIBBitmap> Plain(int width, int height, uint32_t color) {
    auto bitmap = std::make_unique<Wexel::Graphics::CDIBBitmap>(C2DSize(width, height), 32);
    auto *pixels = static_cast<uint32_t *>(bitmap->GetBits());
    for (int i = 0; i < width * height; ++i)
        pixels[i] = color | 0xFF000000u;
    return bitmap;
}

// Holds keys down in the thread's keyboard state (what the events' modifier tests read) while it
// lives.
class CHeldKeys {
public:
    CHeldKeys(std::initializer_list<int> keys) {
        GetKeyboardState(m_saved);
        BYTE state[256];
        std::memcpy(state, m_saved, sizeof state);
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    CHeldKeys(const CHeldKeys &) = delete;
    CHeldKeys &operator=(const CHeldKeys &) = delete;
    ~CHeldKeys() { SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256] = {};
};

// A white pane with a light-widget host over a white root of 240 by 160; the widget under test is
// added to the root at a place of the test's choosing and the messages go to the host's window.
class CWidgetHost {
public:
    CWidgetHost()
        : m_root(new Wexel::GUI::LightWidgets::CGraphicsLightWidget(
              new GUITest::CBoxGraphics(Wexel::Graphics::CRGBColor(255, 255, 255), C2DSize(240, 160)), true)) {
        m_host = std::make_unique<Wexel::GUI::CLightWidgetAdapter>(m_root, true);
        EXPECT_TRUE(m_host->CreateInParent(*Wexel::GUI::GetWidgetOfWindow(m_window.Handle())));
        GUITest::PumpMessages();
    }
    ~CWidgetHost() {
        m_host.reset();
        GUITest::PumpMessages();
    }

    // The root owns the widget.
    template <class Widget> Widget &Add(Widget *widget, const C2DPoint &place) {
        widget->SetPosition(place);
        m_root->AddChild(widget, true);
        GUITest::PumpMessages();
        return *widget;
    }
    HWND Handle() const { return m_host->GetHandle(); }
    Wexel::GUI::CLightWidgetAdapter &Host() { return *m_host; }

    void Send(UINT message, WPARAM wParam, int x, int y) { SendMessageA(Handle(), message, wParam, MAKELPARAM(x, y)); }
    void Press(int x, int y) { Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y); }
    void DragTo(int x, int y) { Send(WM_MOUSEMOVE, MK_LBUTTON, x, y); }
    void Release(int x, int y) { Send(WM_LBUTTONUP, 0, x, y); }
    void Drag(int x, int y, int dx, int dy) {
        Press(x, y);
        DragTo(x + dx, y + dy);
        Release(x + dx, y + dy);
    }
    // The wheel goes to the focused light widget; its position is on the screen.
    void Wheel(int delta) {
        POINT point = {0, 0};
        ClientToScreen(Handle(), &point);
        SendMessageA(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(point.x, point.y));
    }
    // A key's press with its repeat count and its release, as the keyboard sends them.
    void KeyDown(WPARAM key, int repeats = 1) {
        SendMessageA(Handle(), WM_KEYDOWN, key, LPARAM(MapVirtualKeyA(UINT(key), 0)) << 16 | repeats);
    }
    void KeyUp(WPARAM key) {
        SendMessageA(Handle(), WM_KEYUP, key, LPARAM(MapVirtualKeyA(UINT(key), 0)) << 16 | 0xC0000001);
    }
    // The character a key types, with that key's scan code.
    void Character(char character, WPARAM key) {
        SendMessageA(Handle(), WM_CHAR, WPARAM(static_cast<unsigned char>(character)),
                     LPARAM(MapVirtualKeyA(UINT(key), 0)) << 16 | 1);
    }
    GUITest::CTestWindow &Pane() { return m_window; }

private:
    GUITest::CTestWindow m_window;
    Wexel::GUI::LightWidgets::CGraphicsLightWidget *m_root;
    std::unique_ptr<Wexel::GUI::CLightWidgetAdapter> m_host;
};

} // namespace WidgetDriving
