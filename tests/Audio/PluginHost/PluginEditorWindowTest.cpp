#include "Wexel/Audio/PluginHost/PluginEditorWindow.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Audio/PluginHost/VST3/TestModule.h"
#include "GUI/Support/WindowPictures.h"
#include "Platform/VST2/Opcodes.h"
#include "Platform/VST3/FUID.h"
#include "Support/LiveAllocations.h"
#include "Support/ProcessMemory.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginAdapter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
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

// A test plug-in of each kind the window shows, loaded for the length of a test.
struct CEditorKind {
    const char *name;
    bool vst3;
    const char *vst2Path;
    bool openGL;
};

void PrintTo(const CEditorKind &kind, std::ostream *out) {
    *out << kind.name;
}

const CEditorKind kEditorKinds[] = {
    {"VST2", false, VST2TestSupport::PluginPath, false},
    {"VST2OpenGL", false, VST2TestSupport::PluginPath, true},
    {"VST3", true, nullptr, false},
};

class CLoadedPlugin {
public:
    explicit CLoadedPlugin(const CEditorKind &kind) {
        if (kind.vst3) {
            m_vst3Module = std::make_unique<VST3HostTest::CTestModule>();
            const Steinberg::FUID gain(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);
            m_plugin.reset(Wexel::Audio::VST3Host::CreateVST3PluginAdapter(VST3HostTest::TestBundle().c_str(), gain));
        } else {
            m_vst2Driver = std::make_unique<CDriver>(kind.vst2Path);
            m_vst2Driver->Config().openGLEditor = kind.openGL;
            m_plugin = m_vst2Driver->Create(0, kind.vst2Path);
        }
    }
    Wexel::Audio::Plugin::IAudioPlugin *Get() const { return m_plugin.get(); }
    // The OpenGL contexts the plug-in's editor holds; 0 for a plug-in that draws without.
    int LiveGLContexts() const { return m_vst2Driver ? m_vst2Driver->LiveGLContexts() : 0; }

private:
    std::unique_ptr<CDriver> m_vst2Driver;
    std::unique_ptr<VST3HostTest::CTestModule> m_vst3Module;
    std::unique_ptr<Wexel::Audio::Plugin::IAudioPlugin> m_plugin;
};

class PluginEditorWindowCycles : public testing::TestWithParam<CEditorKind> {};

// A plug-in's editor opened and closed in the window again and again, as a user shows and hides
// it: each cycle leaves the process's windows as they were, the editor's OpenGL context gone, and
// nothing of the host's own allocated (its idle timer and command, its event listeners, the
// window's state): what the process keeps beyond the first cycle is the plug-in's and the system's.
TEST_P(PluginEditorWindowCycles, EachOpenAndCloseLeavesNothingOfTheHostsBehind) {
    constexpr int Cycles = 6;
    CLoadedPlugin plugin(GetParam());
    ASSERT_NE(nullptr, plugin.Get());
    CPluginEditorWindow window;
    const int closedWindows = ProcessWindows();
    int openWindows = -1;
    auto cycle = [&](int k) {
        ASSERT_TRUE(window.SetEditor(plugin.Get()->GetEditor(), &plugin.Get()->GetProductInfo(), nullptr)) << k;
        window.Show(true);
        GUITest::PumpMessages();
        if (openWindows < 0)
            openWindows = ProcessWindows();
        EXPECT_EQ(openWindows, ProcessWindows()) << k;
        EXPECT_LT(closedWindows, openWindows) << k;
        window.Destroy();
        GUITest::PumpMessages();
        EXPECT_EQ(closedWindows, ProcessWindows()) << k;
        EXPECT_EQ(0, plugin.LiveGLContexts()) << k;
    };
    // The first cycle makes what the process makes once (the window's class, the toolkit's shared
    // objects).
    cycle(0);
    const WexelTest::CLiveAllocations level = WexelTest::GetLiveAllocations();
    const WexelTest::SHeapUse heapLevel = WexelTest::GetHeapUse();
    for (int k = 1; k <= Cycles; ++k)
        cycle(k);
    const WexelTest::SHeapUse heapAfter = WexelTest::GetHeapUse();
    const WexelTest::CLiveAllocations after = WexelTest::GetLiveAllocations();
    // One block kept per cycle would be six.
    EXPECT_LE(after.blocks - level.blocks, 2) << "blocks kept over " << Cycles << " cycles";
    EXPECT_LE(after.bytes - level.bytes, 512) << "bytes kept over " << Cycles << " cycles";
    // The same on every heap of the process, what the C runtime's malloc keeps too (the threads
    // library's lock records); only blocks, as the test plug-in's log of requests grows in place.
    EXPECT_LE(heapAfter.blocks - heapLevel.blocks, 2) << "heap blocks kept over " << Cycles << " cycles";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PluginEditorWindowCycles, testing::ValuesIn(kEditorKinds),
                         [](const testing::TestParamInfo<CEditorKind> &kind) { return std::string(kind.param.name); });

} // namespace PluginEditorWindowTest
