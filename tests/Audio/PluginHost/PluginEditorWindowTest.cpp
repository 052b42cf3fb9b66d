#include "Wexel/Audio/PluginHost/PluginEditorWindow.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "GUI/Support/WindowPictures.h"
#include "Platform/VST2/Opcodes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace PluginEditorWindowTest {

using VST2TestSupport::CDriver;
using Wexel::Audio::PluginHost::CPluginEditorWindow;
using Wexel::Core::C2DSize;
using namespace VST2;

std::string TitleOf(HWND window) {
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

C2DSize ClientOf(HWND window) {
    return GUITest::CWindowPicture::ClientSize(window);
}

size_t IdleCount(const CDriver &driver) {
    return driver.Requests(EffectOpcode::EditIdle).size();
}

TEST(PluginEditorWindowTest, TheWindowShowsTheEditorFollowsItsSizeAndIdlesIt) {
    CDriver driver;
    auto adapter = driver.Create();
    CPluginEditorWindow window;
    window.SetTitlePrefix("Hosted: ");
    ASSERT_TRUE(window.SetEditor(adapter->GetEditor(), &adapter->GetProductInfo(), nullptr));
    HWND handle = window.GetHandle();
    ASSERT_NE(nullptr, handle);
    // While the editor opened, the window read "Loading...".
    ASSERT_EQ(1u, driver.Requests(EffectOpcode::EditOpen).size());
    EXPECT_STREQ("Loading...", driver.Requests(EffectOpcode::EditOpen)[0].text);
    EXPECT_EQ("Hosted: Wexel Test Gain", TitleOf(handle));
    EXPECT_EQ(C2DSize(320, 200), ClientOf(handle));
    EXPECT_EQ(handle, GetParent(driver.EditorWindow()));

    // The idle timer runs every 50 ms.
    driver.ClearLog();
    EXPECT_TRUE(GUITest::PumpUntil([&] { return IdleCount(driver) >= 3; }, 2000));

    // The plug-in asks for a new size: the window follows.
    driver.ResizeEditor(400, 250, true);
    GUITest::PumpMessages();
    EXPECT_EQ(C2DSize(400, 250), ClientOf(handle));
    {
        GUITest::CWindowPicture picture(handle, "PluginEditorWindow");
        EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(40, 120, 200), picture.At(200, 125)));
        EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(40, 120, 200), picture.At(399, 249)));
    }
    window.SetTitlePrefix("Slot 2: ");
    EXPECT_EQ("Slot 2: Wexel Test Gain", TitleOf(handle));

    // Destroying the window closes the editor and stops the idle calls.
    driver.ClearLog();
    window.Destroy();
    GUITest::PumpMessages();
    EXPECT_EQ(1u, driver.Requests(EffectOpcode::EditClose).size());
    EXPECT_EQ(nullptr, driver.EditorWindow());
    Sleep(120);
    GUITest::PumpMessages();
    EXPECT_EQ(0u, IdleCount(driver));

    // Without product information the plug-in is "Plug-In"; a null editor shows nothing.
    ASSERT_TRUE(window.SetEditor(adapter->GetEditor(), nullptr, nullptr));
    EXPECT_EQ("Slot 2: Plug-In", TitleOf(window.GetHandle()));
    EXPECT_EQ(2u, driver.Requests(EffectOpcode::EditOpen).size() + driver.Requests(EffectOpcode::EditClose).size());
    EXPECT_FALSE(window.SetEditor(nullptr, nullptr, nullptr));
    EXPECT_EQ(2u, driver.Requests(EffectOpcode::EditClose).size());
    EXPECT_FALSE(window.IsCreated());
}

TEST(PluginEditorWindowTest, APolledEditorsSizeIsFollowedAtIdle) {
    CDriver driver;
    auto adapter = driver.Create();
    CPluginEditorWindow window;
    ASSERT_TRUE(window.SetEditor(adapter->GetEditor(), &adapter->GetProductInfo(), nullptr));
    driver.ResizeEditor(240, 180, false);
    EXPECT_TRUE(GUITest::PumpUntil([&] { return ClientOf(window.GetHandle()) == C2DSize(240, 180); }, 2000));
    window.Destroy();
    GUITest::PumpMessages();
}

// Every window of this process, child windows included.
int ProcessWindows() {
    struct CCount {
        static BOOL CALLBACK Child(HWND, LPARAM count) {
            ++*reinterpret_cast<int *>(count);
            return TRUE;
        }
        static BOOL CALLBACK TopLevel(HWND window, LPARAM count) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId()) {
                ++*reinterpret_cast<int *>(count);
                EnumChildWindows(window, Child, count);
            }
            return TRUE;
        }
    };
    int count = 0;
    EnumWindows(CCount::TopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

// An editor that draws with OpenGL, opened and closed again and again in the window: every cycle
// ends with what the one before ended with, no window and no OpenGL context of it left.
TEST(PluginEditorWindowTest, AnOpenGLEditorOpenedAndClosedAgainAndAgainLeavesNothingBehind) {
    CDriver driver;
    driver.Config().openGLEditor = true;
    auto adapter = driver.Create();
    CPluginEditorWindow window;
    const int closedWindows = ProcessWindows();
    int openWindows = -1;
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(window.SetEditor(adapter->GetEditor(), &adapter->GetProductInfo(), nullptr));
        window.Show(true);
        GUITest::PumpMessages();
        EXPECT_EQ(1, driver.LiveGLContexts()) << cycle;
        if (openWindows < 0)
            openWindows = ProcessWindows();
        EXPECT_EQ(openWindows, ProcessWindows()) << cycle;
        EXPECT_LT(closedWindows, openWindows);
        window.Destroy();
        GUITest::PumpMessages();
        EXPECT_EQ(0, driver.LiveGLContexts()) << cycle;
        EXPECT_EQ(closedWindows, ProcessWindows()) << cycle;
    }
    EXPECT_EQ(3u, driver.Requests(EffectOpcode::EditOpen).size());
    EXPECT_EQ(3u, driver.Requests(EffectOpcode::EditClose).size());
}

} // namespace PluginEditorWindowTest
