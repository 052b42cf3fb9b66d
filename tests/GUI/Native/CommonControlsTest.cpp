#include "Wexel/Core/System/Windowing/ActivationContext.h"
#include "Wexel/GUI/Native/CommonControls.h"

#include "GUI/Support/TestWindows.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

namespace CommonControlsTest {

using namespace GUITest;
using namespace Wexel::GUI;

// The file of the module whose code is the window class's procedure, in lower case.
std::string ClassProcedureModule(HWND window) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(GetClassLongPtrW(window, GCLP_WNDPROC)), &module);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Every control class the toolkit makes comes, inside the module's context, from the version 6
// library of the side-by-side store. The classes that the system also has in an older form answer
// a message only their version 6 form knows; made outside the context (this program carries no
// process manifest) they are the older ones and do not.
TEST(CommonControls, ControlsMadeInTheModulesContextAreVersion6) {
    ASSERT_TRUE(IsolationAwareInitCommonControlsEx(ICC_WIN95_CLASSES));
    IsolationAwareInitCommonControls();
    SIZE ideal = {};
    struct CCase {
        const char *className;
        DWORD style;
        std::function<LRESULT(HWND)> version6Only;
    } const cases[] = {
        {"Button", WS_CHILD | BS_PUSHBUTTON,
         [&ideal](HWND window) { return SendMessageA(window, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)); }},
        {"Edit", WS_CHILD | ES_AUTOHSCROLL,
         [](HWND window) { return SendMessageW(window, EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(L"dB")); }},
        {"ComboBox", WS_CHILD | CBS_DROPDOWNLIST,
         [](HWND window) { return SendMessageA(window, CB_GETMINVISIBLE, 0, 0); }},
        {"SysTabControl32", WS_CHILD, nullptr},
        {"tooltips_class32", TTS_ALWAYSTIP, nullptr},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.className);
        HWND control = IsolationAwareCreateWindowExA(0, test.className, nullptr, test.style, 0, 0, 80, 24,
                                                     SharedTopLevel(), nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, control);
        const std::string module = ClassProcedureModule(control);
        EXPECT_NE(std::string::npos, module.find("common-controls")) << module;
        EXPECT_NE(std::string::npos, module.find("_6.0.")) << module;
        if (test.version6Only) {
            EXPECT_NE(0, test.version6Only(control));
            HWND older = CreateWindowExA(0, test.className, nullptr, test.style, 0, 0, 80, 24, SharedTopLevel(),
                                         nullptr, nullptr, nullptr);
            ASSERT_NE(nullptr, older);
            EXPECT_EQ(0, test.version6Only(older));
            DestroyWindow(older);
        }
        DestroyWindow(control);
    }
}

TEST(CommonControls, ImageListsAreMadeFilledAndDestroyed) {
    HIMAGELIST list = IsolationAwareImageListCreate(16, 16, ILC_COLORDDB, 5, 4);
    ASSERT_NE(nullptr, list);
    HDC screen = GetDC(nullptr);
    HBITMAP first = CreateCompatibleBitmap(screen, 16, 16);
    HBITMAP second = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(0, IsolationAwareImageListAdd(list, first, nullptr));
    EXPECT_EQ(1, IsolationAwareImageListAdd(list, second, nullptr));
    EXPECT_EQ(-1, IsolationAwareImageListAdd(nullptr, first, nullptr));
    EXPECT_TRUE(IsolationAwareImageListDestroy(list));
    DeleteObject(first);
    DeleteObject(second);
}

} // namespace CommonControlsTest
