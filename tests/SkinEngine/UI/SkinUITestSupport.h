// Skins for the skin widget's tests: written as files in a folder of each test's own under SkinUI/ in
// the tests' folder (with the pictures they use), opened in a skin widget inside a white pane of the
// shared test window, and the native windows they make counted.
#pragma once

#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/SkinEngine/UI/GUISkinWidget.h"

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/WindowPictures.h"
#include "Support/TestFileNames.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace SkinUITest {

using GUITest::CTestWindow;
using GUITest::CWindowPicture;
using GUITest::NearColor;
using Wexel::AppEngine::CGUISkinWidget;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CRGBColor;

// The folder of the running test's files, SkinUI\<Suite>.<Test> in the tests' folder (made when
// missing): the program's shards run side by side in that folder, and a test that rewrote a file
// of the same name (a picture another test reads, a skin of another content) would change what
// another test loads meanwhile.
inline std::string TestFilesFolder() {
    std::string folder = "SkinUI";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string test = WexelTest::RunningTestName();
    if (!test.empty()) {
        folder += "\\" + test;
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    return folder;
}

// The full path of a file in the running test's folder.
inline std::string SkinPath(const std::string &name) {
    char full[MAX_PATH] = {};
    GetFullPathNameA((TestFilesFolder() + "\\" + name).c_str(), MAX_PATH, full, nullptr);
    return full;
}

inline std::string WriteFile(const std::string &name, const std::string &content) {
    const std::string path = SkinPath(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// A picture of one colour, opaque.
inline std::string WritePicture(const std::string &name, const C2DSize &size, const CRGBColor &color) {
    Wexel::Graphics::CDIBBitmap bitmap(size, 32);
    auto *pixels = static_cast<uint8_t *>(bitmap.GetBits());
    for (int i = 0; i < size.width * size.height; ++i) {
        pixels[i * 4] = color.b;
        pixels[i * 4 + 1] = color.g;
        pixels[i * 4 + 2] = color.r;
        pixels[i * 4 + 3] = 255;
    }
    const std::string path = SkinPath(name);
    Wexel::Graphics::SaveBitmapAsPNG(bitmap, path.c_str());
    return path;
}

// The windows inside the window, at any depth.
inline int CountDescendants(HWND window) {
    int count = 0;
    EnumChildWindows(
        window,
        [](HWND, LPARAM data) {
            ++*reinterpret_cast<int *>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// The rectangle of a window in the client coordinates of another.
inline RECT RectangleIn(HWND window, HWND reference) {
    RECT rectangle = {};
    GetWindowRect(window, &rectangle);
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT *>(&rectangle), 2);
    return rectangle;
}

// The visible message box of the thread, if any.
inline HWND MessageBoxOf(DWORD thread) {
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM result) {
            char name[16] = {};
            GetClassNameA(window, name, sizeof name);
            if (std::string(name) != "#32770" || !IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<HWND *>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A white pane with a skin widget that reports nothing by default (the report box would wait for a
// user); each test opens its skin text in it.
class CSkinFixture {
public:
    explicit CSkinFixture(int width = 360, int height = 260) : m_pane(width, height) {
        m_widget = std::make_unique<CGUISkinWidget>();
        m_widget->SetShowReport(false);
    }
    ~CSkinFixture() {
        m_widget.reset();
        GUITest::PumpMessages();
    }

    bool Open(const std::string &name, const std::string &skin) {
        const bool opened = m_widget->Open(Parent(), WriteFile(name + ".xml", skin).c_str(), true);
        GUITest::PumpMessages();
        return opened;
    }
    // Opens the skin with its report shown, and gives the report's texts (the box is closed; the
    // next loads report nothing again).
    bool OpenReported(const std::string &name, const std::string &skin, std::string &texts) {
        m_widget->SetShowReport(true);
        GUITest::CDialogDriver driver([&texts](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                texts = GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        const bool opened = Open(name, skin);
        EXPECT_EQ("", driver.Finish());
        m_widget->SetShowReport(false);
        return opened;
    }
    // Opens the skin with its reports shown, the skin's and its sub-skins', and gives each box as
    // "title: texts" in the order shown (each is closed).
    bool OpenReportedInBoxes(const std::string &name, const std::string &skin, std::vector<std::string> &boxes) {
        m_widget->SetShowReport(true);
        std::atomic<bool> opening{true};
        const DWORD gui = GetCurrentThreadId();
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &) {
            HWND box = nullptr;
            while (GUITest::CDialogDriver::WaitUntil([&] { return !opening || (box = MessageBoxOf(gui)) != nullptr; },
                                                     30000) &&
                   opening) {
                boxes.push_back(GUITest::CDialogDriver::TextOf(box) + ": " + GUITest::CDialogDriver::TextsOf(box));
                GUITest::CDialogDriver::Press(box, IDOK);
                GUITest::CDialogDriver::WaitUntil([box] { return !IsWindow(box) || !IsWindowVisible(box); });
            }
        });
        const bool opened = Open(name, skin);
        opening = false;
        EXPECT_EQ("", driver.Finish());
        m_widget->SetShowReport(false);
        return opened;
    }
    Wexel::GUI::IWidget &Parent() { return *Wexel::GUI::GetWidgetOfWindow(m_pane.Handle()); }
    HWND Pane() const { return m_pane.Handle(); }
    CGUISkinWidget &Widget() { return *m_widget; }
    HWND SkinWindow() const { return m_widget->GetHandle(); }
    C2DSize SkinSize() {
        RECT client = {};
        GetClientRect(SkinWindow(), &client);
        return C2DSize(client.right, client.bottom);
    }

protected:
    CTestWindow m_pane;
    std::unique_ptr<CGUISkinWidget> m_widget;
};

} // namespace SkinUITest
