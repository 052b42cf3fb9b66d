// The plug-in slot's test effect with its editor on the property page, as a host shows it: the DLL
// registered, an instance made through COM (its state restored when the test gives one), the page
// made from the instance's page list and shown in a host window, and the slot's menu opened by the
// skin's button and read and chosen through Win32, as a user meets it.
#pragma once

#include "Audio/PluginSlotDX/Support/PluginSlotDX.h"

#include "Audio/Plugin/Editor/EditorMenus.h"
#include "GUI/Support/DialogDriver.h"
#include "WexelExt/DXPlugin/Support/HostedPropertyPage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace PluginSlotDX {

// The class of the framework's own dialogs (the choice of a module's plug-in, the audio I/O window).
constexpr const char *FrameworkDialogClass = "::_Wexel_GUI_DialogWindowClass64_";

// The first visible child window, at any depth, of the class with the text (any text when null).
inline HWND FindChild(HWND parent, const char *windowClass, const char *text) {
    struct CSearch {
        const char *windowClass, *text;
        HWND found;
    } search = {windowClass, text, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto *search = reinterpret_cast<CSearch *>(data);
            char name[64] = {}, caption[256] = {};
            GetClassNameA(child, name, sizeof name);
            GetWindowTextA(child, caption, sizeof caption);
            if (!IsWindowVisible(child) || std::string(name) != search->windowClass ||
                (search->text && std::string(caption) != search->text))
                return TRUE;
            search->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A drag across the test VST 2 plug-in's editor: the band of the parameter pressed (one band per
// parameter, top to bottom), the mouse moved to each share of the editor's width, released.
inline void DragInVST2Editor(HWND hostedEditor, int parameter, const std::vector<double> &shares) {
    HWND editor = FindChild(hostedEditor, "WexelVST2TestEditor", nullptr);
    ASSERT_NE(nullptr, editor);
    RECT client{};
    GetClientRect(editor, &client);
    const int y = (2 * parameter + 1) * client.bottom / 6;
    int x = client.right / 2;
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    for (double share : shares) {
        x = static_cast<int>(share * (client.right - 1) + 0.5);
        SendMessageA(editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    }
    SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
inline void DragInVST2Editor(HWND hostedEditor, int parameter, double share) {
    DragInVST2Editor(hostedEditor, parameter, std::vector<double>{share});
}

// An edit of the test VST3 plug-in's controller, as its own editor makes one: begin, each new
// normalised value, end.
inline void EditInVST3Controller(unsigned id, const std::vector<double> &values) {
    HMODULE module = GetModuleHandleA("WexelTestVST3.vst3");
    ASSERT_NE(nullptr, module);
    using THandlerCall = int (*)(const char *, unsigned, double);
    auto call =
        reinterpret_cast<THandlerCall>(reinterpret_cast<void *>(GetProcAddress(module, "WexelTestVST3HandlerCall")));
    ASSERT_NE(nullptr, call);
    call("begin", id, 0.0);
    for (double value : values)
        call("perform", id, value);
    call("end", id, 0.0);
}
inline void EditInVST3Controller(unsigned id, double value) {
    EditInVST3Controller(id, std::vector<double>{value});
}

// A GUI thread of a host: COM in a single-threaded apartment, the DLL registered for the suite.
class CSlotEditorTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(S_OK, Register()); }
    static void TearDownTestSuite() { Unregister(); }
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override {
        Close();
        CoFreeUnusedLibraries();
        CoUninitialize();
    }

    // A new instance, given the kept state when there is one, with its editor shown on its page.
    // A dialog that comes up meanwhile is closed and fails the test, unless the test asked for the
    // dialogs seen (title and texts).
    bool Open(const std::vector<char> &state = {}, std::vector<std::string> *dialogs = nullptr) {
        Close();
        filter = CreateInstance();
        if (!filter)
            return false;
        if (!state.empty() && LoadState(filter, state) != S_OK)
            return false;
        return ShowPage(dialogs);
    }
    // The instance's editor on a new page, the page shown before closed first, as a host opens the
    // editor again; the dialogs as for Open.
    bool ShowPage(std::vector<std::string> *dialogs = nullptr) {
        host.reset();
        DXPluginPageTest::CNoDialogWatch watch;
        host = std::make_unique<DXPluginPageTest::CHostedPage>(DXPluginPageTest::FirstPageOf(filter), filter);
        const bool shown = host->page && host->Activate();
        host->PumpFor(200);
        const std::vector<std::string> seen = watch.Stop();
        if (dialogs)
            *dialogs = seen;
        else
            EXPECT_EQ(std::vector<std::string>(), seen);
        return shown && MenuButton() != nullptr;
    }
    void Close() {
        host.reset();
        if (filter)
            filter->Release();
        filter = nullptr;
    }

    // The skin's button that opens the slot's menu.
    HWND MenuButton() const { return host ? FindChild(host->window, "Button", "Plug-In...") : nullptr; }
    // Clicks one of the skin's buttons ("Undo", "Redo"), as a user does; false when it is missing or
    // disabled.
    bool Click(const char *button) {
        HWND window = host ? FindChild(host->window, "Button", button) : nullptr;
        if (!window || !IsWindowEnabled(window))
            return false;
        SendMessageA(window, BM_CLICK, 0, 0);
        host->PumpFor(200);
        return true;
    }

    // Clicks the skin's button; a second thread reads the slot's menu, then chooses the item at the
    // path of labels (sub-menus first) or closes the menu when the path is empty.
    EditorTest::CShownMenu Menu(const std::vector<std::string> &path = {}, const std::string &picture = "") {
        HWND button = MenuButton();
        EXPECT_NE(nullptr, button);
        EditorTest::CShownMenu shown = EditorTest::CMenuUser::Use(
            [&] {
                if (button)
                    SendMessageA(button, BM_CLICK, 0, 0);
            },
            path, picture);
        host->PumpFor(100);
        return shown;
    }

    // The top-level items of the slot's menu, without their sub-menus' lines.
    std::vector<std::string> TopItems() {
        std::vector<std::string> items;
        for (const std::string &line : Menu().lines)
            if (line.rfind("  ", 0) != 0)
                items.push_back(line);
        return items;
    }

    // The slot's name as the skin shows it.
    std::string SlotName() const {
        HWND box = host ? FindChild(host->window, "Edit", nullptr) : nullptr;
        char text[256] = {};
        if (box)
            GetWindowTextA(box, text, sizeof text);
        return box ? text : "(no name box)";
    }

    // The menu's "Load VST..." or "Load VST3...": the module typed into the open dialog and, when
    // the module holds several plug-ins, the first one chosen, as a user loads a plug-in. What went
    // wrong with the dialogs, empty when nothing did.
    std::string LoadThroughMenu(const char *item, const std::string &module, bool choosePlugin = false) {
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND dialog = driver.WaitForDialog();
            if (!dialog)
                return;
            driver.TypeIntoFileName(dialog, module.c_str());
            GUITest::CDialogDriver::Press(dialog, IDOK);
            driver.WaitUntilGone(dialog);
            if (!choosePlugin)
                return;
            HWND choice = driver.WaitForDialog(dialog, FrameworkDialogClass);
            if (choice)
                PostMessageA(FindWindowExA(choice, nullptr, "Button", "Ok"), BM_CLICK, 0, 0);
        });
        Menu({item});
        const std::string failures = driver.Finish();
        host->PumpFor(200);
        return failures;
    }
    std::string LoadVST2() { return LoadThroughMenu("Load VST...", VST2Module()); }
    // The test module's first plug-in ("Wexel Test Gain"), its library picked inside the bundle.
    std::string LoadVST3() {
        return LoadThroughMenu("Load VST3...", VST3Bundle() + "\\Contents\\x86_64-win\\WexelTestVST3.vst3", true);
    }

    // The skin's values the host keeps with the instance's state, by name ("knob0"...).
    std::map<std::string, double> KeptSkinParams() const {
        const std::string text = StateText(SaveState(filter));
        std::map<std::string, double> values;
        static const std::regex param("<p\\d+ name=\"([^\"]+)\" value=\"([^\"]+)\"/>");
        for (std::sregex_iterator it(text.begin(), text.end(), param), end; it != end; ++it)
            values[(*it)[1]] = std::stod((*it)[2]);
        return values;
    }

    // The slot's parameter map as the host keeps it: "<map mCount=...>" and its entries.
    std::string KeptMap() const {
        const std::string text = StateText(SaveState(filter));
        std::smatch map;
        return std::regex_search(text, map, std::regex("<map mCount=\"[^\"]*\"(/>|>.*?</map>)")) ? map.str() : "";
    }

    // The hosted plug-in's editor window (titled with the skin's display prefix), null when none
    // shows.
    HWND HostedEditor() const {
        struct CSearch {
            HWND found;
        } search = {nullptr};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM data) -> BOOL {
                char title[256] = {};
                GetWindowTextA(window, title, sizeof title);
                if (!IsWindowVisible(window) || std::string(title).rfind("Plug-In Slot: ", 0) != 0)
                    return TRUE;
                reinterpret_cast<CSearch *>(data)->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    IBaseFilter *filter = nullptr;
    std::unique_ptr<DXPluginPageTest::CHostedPage> host;
};

} // namespace PluginSlotDX
